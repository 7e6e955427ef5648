#pragma once

#include <QDialog>

class QLabel;
class QTextEdit;
class QPushButton;
class QToolButton;

// "A propos...": two questions on the monitor, the four elements of its logo, the program's
// licence, two buttons that only close the dialog, and the two language flags (the same choice
// as the main window's flags, which are out of sight without the access marker file).
class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 459;
    static constexpr int ClientHeight = 543;
    // Where the strip with the flags and the two buttons begins.
    static constexpr int StripTop = 466;

    QLabel *ImageLogo = nullptr;
    QLabel *LabelQuestionNom = nullptr;
    QTextEdit *MemoReponseNom = nullptr;
    QLabel *LabelQuestionLogo = nullptr;
    QTextEdit *MemoReponseLogo = nullptr;
    QLabel *LabelSource = nullptr;
    QLabel *LabelLicence = nullptr;
    QPushButton *ButtonAhBon = nullptr;
    QPushButton *ButtonDejaSu = nullptr;
    QLabel *LabelLangue = nullptr;
    // Carry their language codes (property "tag": 2057, 1036) as the main window's flags do.
    QToolButton *ButtonLangueEn = nullptr;
    QToolButton *ButtonLangueFr = nullptr;

signals:
    // A flag was clicked: the language code it carries.
    void languageChosen(int code);

public slots:
    void ButtonAboutClick();
};
