#include "TFormMain.h"

#include "AccessLevel.h"
#include "OpenedMeasurements.h"
#include "ArchiveOperations.h"
#include "ArchiveWindows.h"
#include "ChartDisplay.h"
#include "Language.h"
#include "MessageDlgCaptions.h"
#include "MonitorLink.h"
#include "NewSeries.h"
#include "OpenConfiguration.h"
#include "OpenMeasurementFile.h"
#include "ReadOut.h"
#include "VroError.h"
#include "Pictures.h"
#include "PictureLabel.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "TFormAbout.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShortcut>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QUrl>

namespace {

// Face colours of the picture buttons: 16316664 and 16053492 (light greys).
const char PictureButtonStyle[] =
    "QToolButton { background-color: #f8f8f8; border: 1px solid white; border-radius: 4px;"
    " color: black; padding: 2px; }"
    "QToolButton:pressed, QToolButton:disabled { background-color: #f4f4f4; }"
    // The button that has the keyboard focus is framed.
    "QToolButton:focus { border: 2px solid #2a6fdb; padding: 1px; }";

QFont CalibriPixels(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont ArialPixels(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

// The caption is not set here: ReloadWindowTexts fills it in, so that it follows the language.
// With `captioned` false only the icon is drawn.
QToolButton *PictureButton(QWidget *parent, const char *name, const QRect &geometry, bool captioned,
                           Picture picture, const QSize &pictureSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setFont(ArialPixels(12));
    button->setIcon(QIcon(DrawPicture(picture, pictureSize)));
    button->setIconSize(pictureSize);
    button->setToolButtonStyle(captioned ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    button->setCheckable(false);
    button->setAutoRaise(false);
    // Strong focus lets a click as well as Tab give the button the keyboard focus, which the style
    // then frames.
    button->setFocusPolicy(Qt::StrongFocus);
    // The focus frame is one pixel thicker and its padding one pixel smaller (2 + 1 instead of 1 +
    // 2), so the content does not shift when the focus moves.
    button->setStyleSheet(QString::fromLatin1(PictureButtonStyle));
    return button;
}

// A white, borderless, disabled panel whose read-only memo only shows its lines.
QFrame *MemoPanel(QWidget *parent, const char *panelName, const char *memoName, const QRect &geometry,
                  QPlainTextEdit **memo)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    // The panel is disabled below, so it is drawn with the Disabled colours. Setting only the
    // active group would leave the text greyed.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        white.setColor(group, QPalette::Window, Qt::white);
        white.setColor(group, QPalette::Base, Qt::white);
        white.setColor(group, QPalette::Text, Qt::black);
        white.setColor(group, QPalette::WindowText, Qt::black);
    }
    panel->setPalette(white);

    auto *text = new QPlainTextEdit(panel);
    text->setObjectName(QString::fromLatin1(memoName));
    text->setGeometry(0, 0, geometry.width(), geometry.height());
    text->setFrameShape(QFrame::NoFrame);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFocusPolicy(Qt::NoFocus);
    text->setFont(CalibriPixels(15));
    text->setPalette(white);
    // Disabling the panel disables the memo inside it as well.
    panel->setEnabled(false);
    *memo = text;
    return panel;
}

QLabel *HeaderLabel(QWidget *parent, const char *name, const QRect &geometry, const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    // The header box is always white, so the text is forced to black instead of following a system
    // theme that may use light text.
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}

} // namespace

TFormMain::TFormMain(MeasurementsState &state, Settings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      m_state(state), m_settings(settings)
{
    setObjectName(QStringLiteral("FormMain"));
    CreateControls();
    FormCreate();
    FitToScreen(this, m_area, QSize(0, BottomStripHeight));
    FitToScreenWhenShown(this, m_area, QSize(0, BottomStripHeight));
}

TFormMain::~TFormMain() = default;

void TFormMain::CreateControls()
{
    setFixedSize(ClientWidth, ClientHeight);
    // A measurement file dropped on the window is shown as "Visualiser" shows it.
    setAcceptDrops(true);
    setFont(CalibriPixels(11));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Everything above the status line; it scrolls when the screen is too small for the window,
    // while the status line, the progress bar and "Annuler" stay at the window's bottom.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("PageMain"));
    m_page->setFixedSize(ClientWidth, ClientHeight - BottomStripHeight);
    m_page->setAutoFillBackground(true);
    m_page->setPalette(white);
    QWidget *page = m_page;

    LMDGroupBox1 = new QGroupBox(page);
    LMDGroupBox1->setObjectName(QStringLiteral("LMDGroupBox1"));
    LMDGroupBox1->setGeometry(12, 10, 421, 87);
    LMDGroupBox1->setStyleSheet(QStringLiteral(
        "QGroupBox#LMDGroupBox1 { border: 1px solid #c8ccd0; border-radius: 4px; background: white; }"));

    LabelTitre = HeaderLabel(LMDGroupBox1, "LabelTitre", QRect(97, 13, 240, 26), CalibriPixels(21, true));
    LabelVersion = HeaderLabel(LMDGroupBox1, "LabelVersion", QRect(97, 39, 240, 15), CalibriPixels(13));
    LabelCopyright = HeaderLabel(LMDGroupBox1, "LabelCopyright", QRect(97, 54, 240, 15), CalibriPixels(13));

    // The program's logo opens the About dialog, with its language flags: without the access
    // marker file the window is too short to show "Le saviez-vous ?" and the flags.
    Image1 = new PictureLabel(LMDGroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(13, 10, 64, 64);
    Image1->setPixmap(DrawPicture(Picture::Logo, QSize(64, 64)));
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &PictureLabel::clicked, this, &TFormMain::ButtonAboutClick);
    auto *aboutKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(aboutKey, &QShortcut::activated, this, &TFormMain::ButtonAboutClick);

    Image2 = new PictureLabel(LMDGroupBox1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(343, 15, 64, 64);
    Image2->setPixmap(DrawPicture(Picture::MakerLogo, QSize(64, 64)));
    Image2->setCursor(Qt::PointingHandCursor);
    connect(Image2, &PictureLabel::clicked, this, &TFormMain::Image2Click);

    const QSize big(40, 40);
    ButtonLire = PictureButton(page, "ButtonLire", QRect(25, 105, 109, 80), true, Picture::Read, big);
    PanelLire = MemoPanel(page, "PanelLire", "LMDMemo1", QRect(161, 105, 268, 80), &LMDMemo1);
    ButtonInit = PictureButton(page, "ButtonInit", QRect(25, 195, 109, 80), true, Picture::Restart, big);
    PanelInit = MemoPanel(page, "PanelInit", "LMDMemo2", QRect(161, 195, 268, 80), &LMDMemo2);
    ButtonOuvrir = PictureButton(page, "ButtonOuvrir", QRect(25, 285, 109, 80), true, Picture::Open, big);
    PanelOuvrir = MemoPanel(page, "PanelOuvrir", "LMDMemo5", QRect(161, 285, 268, 80), &LMDMemo5);
    ButtonParam = PictureButton(page, "ButtonParam", QRect(25, 376, 109, 80), true, Picture::Configure, big);
    PanelParam = MemoPanel(page, "PanelParam", "LMDMemo3", QRect(161, 376, 268, 80), &LMDMemo3);
    connect(ButtonLire, &QToolButton::clicked, this, &TFormMain::ButtonLireClick);
    connect(ButtonInit, &QToolButton::clicked, this, &TFormMain::ButtonInitClick);
    connect(ButtonOuvrir, &QToolButton::clicked, this, &TFormMain::ButtonOuvrirClick);
    connect(ButtonParam, &QToolButton::clicked, this, &TFormMain::ButtonParamClick);
    // Below the two lines of "Visualiser"'s text, inside its row.
    for (auto [button, name, x] : {std::tuple{&ButtonArchiver, "ButtonArchiver", 165},
                                   std::tuple{&ButtonHistorique, "ButtonHistorique", 297}}) {
        *button = new QToolButton(page);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setGeometry(x, 337, 128, 24);
        (*button)->setFont(ArialPixels(12));
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        (*button)->setFocusPolicy(Qt::StrongFocus);
        (*button)->setStyleSheet(QString::fromLatin1(PictureButtonStyle));
    }
    QWidget::setTabOrder(ButtonOuvrir, ButtonArchiver);
    QWidget::setTabOrder(ButtonArchiver, ButtonHistorique);
    QWidget::setTabOrder(ButtonHistorique, ButtonParam);
    connect(ButtonArchiver, &QToolButton::clicked, this, &TFormMain::ButtonArchiverClick);
    connect(ButtonHistorique, &QToolButton::clicked, this, &TFormMain::ButtonHistoriqueClick);

    Bevel1 = new QFrame(page);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(12, 472, 430, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    ButtonLangueEn = PictureButton(page, "ButtonLangueEn", QRect(176, 491, 34, 22), false,
                                   Picture::FlagEn, QSize(28, 16));
    ButtonLangueFr = PictureButton(page, "ButtonLangueFr", QRect(224, 491, 34, 22), false,
                                   Picture::FlagFr, QSize(28, 16));
    ButtonAbout = PictureButton(page, "ButtonAbout", QRect(329, 485, 113, 32), true, Picture::About,
                                QSize(12, 12));
    connect(ButtonLangueEn, &QToolButton::clicked, this, &TFormMain::ButtonLangueClick);
    connect(ButtonLangueFr, &QToolButton::clicked, this, &TFormMain::ButtonLangueClick);
    // A 32-pixel button has no room for a picture above its caption: beside it, with the
    // padding left to the caption.
    ButtonAbout->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ButtonAbout->setStyleSheet(QString::fromLatin1(PictureButtonStyle)
                               + QStringLiteral("QToolButton#ButtonAbout { padding: 0px 1px; }"));
    connect(ButtonAbout, &QToolButton::clicked, this, &TFormMain::ButtonAboutClick);
    m_area = ScreenFittingArea(this, m_page);

    LabelStatut = new QLabel(this);
    LabelStatut->setObjectName(QStringLiteral("LabelStatut"));
    LabelStatut->setFont(CalibriPixels(13));
    QPalette black = LabelStatut->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    LabelStatut->setPalette(black);
    LabelStatut->setText(tr("Statut"));

    LMDProgressBar = new QProgressBar(this);
    LMDProgressBar->setObjectName(QStringLiteral("LMDProgressBar"));
    LMDProgressBar->setRange(0, 100);
    LMDProgressBar->setValue(0);
    LMDProgressBar->setTextVisible(false);

    ButtonAnnuler = new QToolButton(this);
    ButtonAnnuler->setObjectName(QStringLiteral("ButtonAnnuler"));
    ButtonAnnuler->setFont(ArialPixels(12));
    ButtonAnnuler->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ButtonAnnuler->setFocusPolicy(Qt::TabFocus);
    ButtonAnnuler->setStyleSheet(QString::fromLatin1(PictureButtonStyle));
    // The window shows the hourglass while busy; this button stays a button to press.
    ButtonAnnuler->setCursor(Qt::ArrowCursor);
    ButtonAnnuler->hide();
    connect(ButtonAnnuler, &QToolButton::clicked, this, &TFormMain::ButtonAnnulerClick);
    // Escape stops the operation under way as "Annuler" does (and does nothing without one).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("ShortcutAnnuler"));
    connect(escape, &QShortcut::activated, this, [this] {
        if (!ButtonAnnuler->isHidden() && ButtonAnnuler->isEnabled())
            ButtonAnnuler->click();
    });

    PlaceBottomControls();
    ReloadWindowTexts();
}

void TFormMain::ReloadWindowTexts()
{
    // The program is "VRO 2" whatever the monitor; a simulated one says its generation.
    setWindowTitle(m_simulatedGeneration == 1   ? tr("VRO 2 – moniteur simulé (1re génération)")
                   : m_simulatedGeneration == 2 ? tr("VRO 2 – moniteur simulé (2e génération)")
                                                : tr("VRO 2"));
    LabelTitre->setText(tr("Moniteur Radon VRO"));
    // The version and copyright labels show the program's values from the start on.
    LabelVersion->setText(QString::fromLatin1(VersionText));
    LabelCopyright->setText(QString::fromUtf8(CopyrightText));
    ButtonLire->setText(tr("&Lire"));
    ButtonInit->setText(tr("R&elancer"));
    ButtonOuvrir->setText(tr("&Visualiser"));
    ButtonParam->setText(tr("&Configurer"));
    ButtonArchiver->setText(tr("&Archiver..."));
    ButtonArchiver->setToolTip(tr("Ajouter des fichiers de mesures à l'archive"));
    ButtonHistorique->setText(tr("&Historique..."));
    ButtonHistorique->setToolTip(tr("Voir tout l'historique d'un moniteur archivé"));
    ButtonAbout->setText(tr("Le saviez-vous ?"));
    ButtonAnnuler->setText(tr("Annuler"));
    Image1->setToolTip(tr("Le saviez-vous ? et choix de la langue (F1)"));
    const QChar newLine(QLatin1Char('\n'));
    LMDMemo1->setPlainText(QStringList{tr("Lire les mesures enregistrées"), tr("Afficher des graphes"),
                                       tr("Enregistrer les mesures dans un fichier")}
                               .join(newLine));
    LMDMemo2->setPlainText(QStringList{tr("Relancer une nouvelle série de mesures"),
                                       tr("Remettre les moyennes à zéro"), tr("Mettre à l'heure VRO ")}
                               .join(newLine));
    LMDMemo5->setPlainText(
        QStringList{tr("Ouvrir un fichier de mesures"), tr("sous forme de graphiques")}.join(newLine));
    LMDMemo3->setPlainText(
        QStringList{tr("Régler les paramètres"), tr("de fonctionnement ")}.join(newLine));
}

void TFormMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ReloadWindowTexts();
        // Only the simulated wording is translated in ShowStatus. A plain status text arrives
        // already translated and stays as it was given.
        if (m_simulated)
            ShowStatus();
    }
    QWidget::changeEvent(event);
}

// The page fills the window above the bottom strip. The status line keeps its distance to the
// bottom edge, below the flags and "Le saviez-vous ?"; the progress bar is docked at the edge,
// leaving room at its right for the Cancel button while that is shown.
void TFormMain::PlaceBottomControls()
{
    if (!LabelStatut || !LMDProgressBar || !ButtonAnnuler || !m_area)
        return;
    constexpr int cancelWidth = 80;
    m_area->setGeometry(0, 0, width(), height() - BottomStripHeight);
    LabelStatut->setGeometry(8, height() - BottomStripHeight, width() - 16, 15);
    const bool cancel = !ButtonAnnuler->isHidden();
    LMDProgressBar->setGeometry(0, height() - 20, cancel ? width() - cancelWidth - 4 : width(), 20);
    ButtonAnnuler->setGeometry(width() - cancelWidth - 2, height() - 20, cancelWidth, 20);
}

void TFormMain::ShowCancel(bool shown)
{
    // Showing the button starts a new request, except when the user has already asked to close the
    // window: then the flag stays set, so that a later stage of the same operation stops too.
    if (shown)
        m_cancelRequested = m_closeAfterOperation;
    // ButtonAnnulerClick disabled the button, so it has to be enabled again for its next use.
    ButtonAnnuler->setEnabled(true);
    ButtonAnnuler->setVisible(shown);
    PlaceBottomControls();
}

// Only records the wish. The button is greyed to show that the press was taken, while the
// operation goes on until it reads the flag.
void TFormMain::ButtonAnnulerClick()
{
    m_cancelRequested = true;
    ButtonAnnuler->setEnabled(false);
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceBottomControls();
}

void TFormMain::FormCreate()
{
    // 1. Language: the code stored in the settings; its translation, when there is one,
    //    replaces the built-in French texts of this window and of every window created later.
    ApplyStartLanguage(m_state, m_settings);

    // 2. The language buttons carry their codes whatever the translation says.
    ButtonLangueFr->setProperty("tag", LanguageFrench);
    ButtonLangueEn->setProperty("tag", LanguageEnglish);

    // 3.
    LabelVersion->setText(QString::fromLatin1(VersionText));
    LabelCopyright->setText(QString::fromUtf8(CopyrightText));

    // 4.
    const QString currentDir = QDir::currentPath();
    m_state.WorkingDir = WithTrailingSeparator(currentDir);

    // 5-7. The marker file's existence offers "Configurer"; its first line decides the level.
    const AccessDecision access = DecideAccessLevel(
        currentDir, AccessPhrases{m_settings.AccessPhraseLevel1(), m_settings.AccessPhraseLevel2()});
    m_state.AccessLevel = access.level;
    if (!access.markerPresent) {
        ButtonParam->hide();
        PanelParam->hide();
        m_page->setFixedHeight(m_page->height() - ShortenedBy);
        setFixedSize(width(), height() - ShortenedBy);
        PlaceBottomControls();
    }

    // 8.
    m_state.MeasurementTable.clear();
    m_state.AcquisitionStarts.clear();

    // 9.
    ScreenStatus(QString());
}

void TFormMain::FormClose()
{
    m_state.MeasurementTable.clear();
    m_state.AcquisitionStarts.clear();
}

// During an operation the event is refused in every case, even after Yes: the operation is still
// on the call stack below and uses this window. RunOperation then closes it when the outermost
// operation has returned.
void TFormMain::closeEvent(QCloseEvent *event)
{
    // Closing in the middle of an operation would drop what the monitor sent: the user is asked,
    // and on Yes the operation is stopped as by Cancel and the window closes once it has ended.
    if (m_operationDepth > 0) {
        event->ignore();
        // The user has already agreed to stop; further attempts to close do not ask again.
        if (m_closeAfterOperation)
            return;
        const int answer = MessageDlgCaptions(
            tr("Une opération avec le VRO est en cours.") + QLatin1Char('\n')
                + tr("L'arrêter et fermer le programme ? Les mesures déjà reçues seront enregistrées."),
            MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, StandardMessageTitle(MsgKind::Confirmation), {},
            this);
        if (answer == mrYes) {
            m_closeAfterOperation = true;
            m_cancelRequested = true;
        }
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
    // The signal is sent only for a close that really happens, since its receivers take it as the
    // end of the program.
    if (event->isAccepted())
        emit closed();
}

// The Cancel button is left out on purpose: it has to stay usable while the others are disabled.
QList<QToolButton *> TFormMain::operationButtons() const
{
    return {ButtonLire, ButtonInit, ButtonOuvrir, ButtonParam, ButtonLangueEn, ButtonLangueFr, ButtonAbout};
}

void TFormMain::ScreenDisable(bool attente)
{
    for (QToolButton *button : operationButtons() + QList<QToolButton *>{ButtonArchiver, ButtonHistorique}) {
        button->setEnabled(!attente);
        if (attente)
            button->setCursor(Qt::WaitCursor);
        else
            button->unsetCursor();
    }
    if (attente) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
        LMDProgressBar->setValue(0);
    }
}

// The text is stored as given, without the simulated wording, so that ShowStatus can build the
// line again later.
void TFormMain::ScreenStatus(const QString &stat)
{
    m_status = stat;
    ShowStatus();
    // Shown at once: operations may not return to the event loop before their next step.
    if (LabelStatut->isVisible())
        LabelStatut->repaint();
}

// Three cases: a real monitor shows the stored text unchanged, a simulated one with an empty text
// shows a notice of its own, and otherwise the notice is added in brackets after the text.
void TFormMain::ShowStatus()
{
    if (!m_simulated)
        LabelStatut->setText(m_status);
    else if (m_status.isEmpty())
        LabelStatut->setText(tr("Moniteur simulé : ses mesures sont inventées"));
    else
        LabelStatut->setText(tr("%1 (moniteur simulé)").arg(m_status));
}

void TFormMain::setSimulatedMonitor(int generation)
{
    const bool simulated = generation != 0;
    m_simulated = simulated;
    m_simulatedGeneration = generation;
    // Dark orange: the line stands out from the status texts of a real monitor.
    QPalette colours = LabelStatut->palette();
    colours.setColor(QPalette::WindowText, simulated ? QColor(0xA0, 0x4A, 0x00) : QColor(Qt::black));
    LabelStatut->setPalette(colours);
    ReloadWindowTexts();
    ShowStatus();
}

// Returns 0 for a null button and for a widget without the property, so 0 means that no language
// is known.
int TFormMain::Tag(const QWidget *button)
{
    return button ? button->property("tag").toInt() : 0;
}

// Runs the operation to its end before returning. Exceptions are caught here because Qt does not
// support letting them escape from a slot into its event loop.
template <typename Operation> void TFormMain::RunOperation(Operation &&operation)
{
    QString error;
    // A counter rather than a flag, because an operation that lets events through may have another
    // one started inside it. With a depth of 2, the end of the inner one brings it to 1 and the
    // window still counts as busy.
    ++m_operationDepth;
    try {
        operation();
    } catch (const VroError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    }
    --m_operationDepth;
    ShowCancel(false);
    if (!error.isEmpty()) {
        // The exception may have skipped the operation's own clean-up, so the buttons, cursor,
        // progress bar and status line are restored before the error box appears.
        ScreenDisable(false);
        ScreenStatus(QString());
        MessageDlgCaptions(error, MsgKind::Error, MsgButton::Ok, StandardMessageTitle(MsgKind::Error), {},
                           this);
    }
    // Only the outermost operation closes the window. The depth is 0 by then, so closeEvent takes
    // its normal path without a question. The close is queued so that the current click or drop
    // handler returns first.
    if (m_closeAfterOperation && m_operationDepth == 0) {
        m_closeAfterOperation = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TFormMain::ButtonLireClick()
{
    const Operations &op = m_operations;
    if (op.prompt && op.link && op.charts)
        RunOperation([&] {
            ArchiveReadOut archive(QString(), m_settings.ArchiveAddress());
            ::ButtonLireClick(*op.prompt, *op.link, m_state, *op.charts, &archive);
        });
}

void TFormMain::ButtonInitClick()
{
    const Operations &op = m_operations;
    if (op.prompt && op.link)
        RunOperation([&] { ::ButtonInitClick(*op.prompt, *op.link, m_state); });
}

void TFormMain::ButtonOuvrirClick()
{
    const Operations &op = m_operations;
    if (op.prompt && op.charts)
        RunOperation([&] { ::ButtonOuvrirClick(*op.prompt, m_state, *op.charts); });
}

void TFormMain::ButtonArchiverClick()
{
    const Operations &op = m_operations;
    if (op.prompt)
        RunOperation([&] { ::ArchiverClick(this, *op.prompt, ChosenArchiveAddress(QString(), m_settings.ArchiveAddress())); });
}

void TFormMain::ButtonHistoriqueClick()
{
    const Operations &op = m_operations;
    if (op.prompt && op.charts)
        RunOperation([&] {
            ::HistoriqueClick(this, *op.prompt, m_state, *op.charts,
                              ChosenArchiveAddress(QString(), m_settings.ArchiveAddress()));
        });
}

// Does not check whether another operation is running; dropEvent does that before calling it.
void TFormMain::OuvrirFichier(const QString &fichier)
{
    const Operations &op = m_operations;
    if (op.prompt && op.charts)
        RunOperation([&] { ::OuvrirFichier(*op.prompt, m_state, fichier, *op.charts); });
}

namespace {

// The one local file a drag carries, or the empty text.
QString DroppedFile(const QMimeData *data)
{
    // Several files dropped together count as none, rather than one of them being picked.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().constFirst();
    // A folder or a path that no longer exists fails isFile() and gives the empty text as well.
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile() : QString();
}

} // namespace

void TFormMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Not while an operation runs: its buttons are disabled then.
    if (ButtonOuvrir->isEnabled() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event)
{
    const QString fichier = DroppedFile(event->mimeData());
    // Checked again, because an operation may have started between the drag entering the window
    // and the drop.
    if (fichier.isEmpty() || !ButtonOuvrir->isEnabled())
        return;
    event->acceptProposedAction();
    OuvrirFichier(fichier);
}

void TFormMain::ButtonParamClick()
{
    const Operations &op = m_operations;
    if (op.prompt && op.link && op.paramWindows)
        RunOperation([&] { OpenConfiguration(*op.prompt, *op.link, m_state, *op.paramWindows); });
}

// sender() is the flag button only when a signal triggers this slot. Called directly, it is null
// and Tag gives 0.
void TFormMain::ButtonLangueClick()
{
    ::ButtonLangueClick(m_state, Tag(qobject_cast<QWidget *>(sender())), m_settings);
}

void TFormMain::setAboutForm(TFormAbout *about)
{
    if (m_about)
        disconnect(m_about, nullptr, this, nullptr);
    m_about = about;
    if (m_about)
        connect(m_about, &TFormAbout::languageChosen, this,
                [this](int code) { ::ButtonLangueClick(m_state, code, m_settings); });
}

void TFormMain::Image2Click()
{
    // Only a web address is opened; the result of the request is not used.
    const QUrl address(m_settings.MakerWebAddress(), QUrl::StrictMode);
    // A scheme such as "file" or a missing one leads to nothing being opened, and so does an
    // address that strict parsing finds malformed.
    const QString scheme = address.scheme().toLower();
    if (address.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        QDesktopServices::openUrl(address);
}

void TFormMain::ButtonAboutClick()
{
    // Not while an operation runs (the logo and F1 as the button, which is disabled then).
    if (m_about && ButtonAbout->isEnabled())
        m_about->exec();
}
