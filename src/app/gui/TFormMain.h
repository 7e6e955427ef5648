#pragma once

#include <QList>
#include <QString>
#include <QWidget>

struct MeasurementsState;
class Settings;
class QGroupBox;
class QLabel;
class QFrame;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QToolButton;
class PictureLabel;
class TFormAbout;
class Prompt;
class MonitorLink;
class ChartDisplay;
class ConfigurationWindows;

// The main window: four big buttons that start the operations, the header with the logos, the
// language and About buttons, the status line and the progress bar.
class TFormMain : public QWidget {
    Q_OBJECT
public:
    // Builds the window and runs FormCreate (language, access level from the marker file in the
    // current directory, lists, status).
    TFormMain(MeasurementsState &state, Settings &settings, QWidget *parent = nullptr);
    ~TFormMain() override;

    static constexpr int ClientWidth = 450;
    static constexpr int ClientHeight = 552;
    // How much less high the window is without the access marker file.
    static constexpr int ShortenedBy = 80;
    // The status line (15 pixels) and the progress bar (20) below the page of buttons.
    static constexpr int BottomStripHeight = 35;

    MeasurementsState &state() { return m_state; }
    Settings &settings() { return m_settings; }

    // Busy state: true disables the seven buttons that start operations and gives them and the
    // window the hourglass cursor; false enables them, restores the default cursor and puts the
    // progress bar back to 0. The window's own enabled state is left alone.
    void ScreenDisable(bool attente);
    // The status line's text. With a simulated monitor the line also says so, and shows that
    // alone in place of the empty text.
    void ScreenStatus(const QString &stat);
    // Shows (true) or hides the Cancel button beside the progress bar; showing it clears an
    // earlier request.
    void ShowCancel(bool shown);
    // The Cancel button was pressed (or the window asked to close) since it was shown.
    bool CancelRequested() const { return m_cancelRequested; }
    // An operation started by one of the big buttons is running.
    bool OperationRunning() const { return m_operationDepth > 0; }

    // A simulated monitor stands in for a real one: the window title and the status line say
    // so for the whole run, so that its made-up measurements are not taken for real ones.
    // `generation` 1 or 2: the simulated monitor's; 0: none.
    void setSimulatedMonitor(int generation);
    bool simulatedMonitor() const { return m_simulated; }

    // The About dialog shown by "Le saviez-vous ?" (created after the main window); its flags
    // change the language as this window's flags do.
    void setAboutForm(TFormAbout *about);

    // What the four big buttons work with; a button does nothing while its part is missing.
    struct Operations {
        Prompt *prompt = nullptr;
        MonitorLink *link = nullptr;
        ChartDisplay *charts = nullptr;
        ConfigurationWindows *paramWindows = nullptr;
    };
    void setOperations(const Operations &operations) { m_operations = operations; }

    // A measurement file named on the command line or dropped on the window: shown in the chart
    // window of its generation, as "Visualiser" shows the file chosen.
    void OuvrirFichier(const QString &fichier);

    // Language code carried by a flag button (its "tag" property: 1036 or 2057).
    static int Tag(const QWidget *button);

    // The seven buttons ScreenDisable acts on, in its order.
    QList<QToolButton *> operationButtons() const;

    QToolButton *ButtonLire = nullptr;
    QToolButton *ButtonInit = nullptr;
    QToolButton *ButtonOuvrir = nullptr;
    QToolButton *ButtonParam = nullptr;
    // The archive of measurements, in the row of "Visualiser": files added, a monitor's history.
    QToolButton *ButtonArchiver = nullptr;
    QToolButton *ButtonHistorique = nullptr;
    QToolButton *ButtonLangueEn = nullptr;
    QToolButton *ButtonLangueFr = nullptr;
    QToolButton *ButtonAbout = nullptr;
    QGroupBox *LMDGroupBox1 = nullptr;
    QLabel *LabelTitre = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelCopyright = nullptr;
    PictureLabel *Image1 = nullptr;
    PictureLabel *Image2 = nullptr;
    QFrame *PanelLire = nullptr;
    QFrame *PanelInit = nullptr;
    QFrame *PanelOuvrir = nullptr;
    QFrame *PanelParam = nullptr;
    QPlainTextEdit *LMDMemo1 = nullptr;
    QPlainTextEdit *LMDMemo2 = nullptr;
    QPlainTextEdit *LMDMemo5 = nullptr;
    QPlainTextEdit *LMDMemo3 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *LabelStatut = nullptr;
    QProgressBar *LMDProgressBar = nullptr;
    // Stops the running download; shown beside the progress bar while one runs.
    QToolButton *ButtonAnnuler = nullptr;

signals:
    // The window was closed: the program ends.
    void closed();

public slots:
    void ButtonLireClick();
    void ButtonInitClick();
    void ButtonOuvrirClick();
    void ButtonParamClick();
    void ButtonArchiverClick();
    void ButtonHistoriqueClick();
    void ButtonLangueClick();
    void Image2Click();
    void ButtonAboutClick();
    void ButtonAnnulerClick();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    // Captions and texts of the controls in the language in force.
    void ReloadWindowTexts();
    // Runs a button's operation; an error that ends it early is reported in an error box and
    // the buttons are given back.
    template <typename Operation> void RunOperation(Operation &&operation);
    void FormCreate();
    void FormClose();
    void PlaceBottomControls();
    void ShowStatus();

    MeasurementsState &m_state;
    Settings &m_settings;
    TFormAbout *m_about = nullptr;
    QWidget *m_page = nullptr;
    QScrollArea *m_area = nullptr;
    Operations m_operations;
    bool m_simulated = false;
    int m_simulatedGeneration = 0;
    QString m_status;
    int m_operationDepth = 0;
    bool m_cancelRequested = false;
    // The user asked to close during an operation: the window closes when it ends.
    bool m_closeAfterOperation = false;
};
