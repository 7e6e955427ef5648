#include "TFormMain.h"

#include "AccessLevel.h"
#include "AppState.h"
#include "Pictures.h"
#include "PictureLabel.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "TFormAbout.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>
#include <QUrl>

namespace {

// Face colours of the picture buttons: 16316664 and 16053492 (light greys).
const char PictureButtonStyle[] =
    "QToolButton { background-color: #f8f8f8; border: 1px solid white; border-radius: 4px;"
    " color: black; padding: 2px; }"
    "QToolButton:pressed, QToolButton:disabled { background-color: #f4f4f4; }";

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

QToolButton *PictureButton(QWidget *parent, const char *name, const QRect &geometry,
                           const QString &caption, Picture picture, const QSize &pictureSize)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setFont(ArialPixels(12));
    button->setIcon(QIcon(DrawPicture(picture, pictureSize)));
    button->setIconSize(pictureSize);
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextUnderIcon);
    button->setCheckable(false);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::TabFocus);
    button->setStyleSheet(QString::fromLatin1(PictureButtonStyle));
    return button;
}

// A white, borderless, disabled panel whose read-only memo only shows its lines.
QFrame *MemoPanel(QWidget *parent, const char *panelName, const char *memoName, const QRect &geometry,
                  const QStringList &lines, QPlainTextEdit **memo)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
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
    text->setPlainText(lines.join(QLatin1Char('\n')));
    panel->setEnabled(false);
    *memo = text;
    return panel;
}

QLabel *HeaderLabel(QWidget *parent, const char *name, const QRect &geometry, const QString &text,
                    const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}

} // namespace

TFormMain::TFormMain(AppState &state, Settings &settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint),
      m_state(state), m_settings(settings)
{
    setObjectName(QStringLiteral("FormMain"));
    CreateControls();
    FormCreate();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormMain::~TFormMain() = default;

void TFormMain::CreateControls()
{
    setWindowTitle(tr("VRO 2"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(CalibriPixels(11));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    LMDGroupBox1 = new QGroupBox(this);
    LMDGroupBox1->setObjectName(QStringLiteral("LMDGroupBox1"));
    LMDGroupBox1->setGeometry(12, 10, 421, 87);
    LMDGroupBox1->setStyleSheet(QStringLiteral(
        "QGroupBox#LMDGroupBox1 { border: 1px solid #c8ccd0; border-radius: 4px; background: white; }"));

    LabelTitre = HeaderLabel(LMDGroupBox1, "LabelTitre", QRect(97, 13, 240, 26),
                             tr("Moniteur Radon VRO"), CalibriPixels(21, true));
    LabelVersion = HeaderLabel(LMDGroupBox1, "LabelVersion", QRect(97, 39, 240, 15), tr("Version"),
                               CalibriPixels(13));
    LabelCopyright = HeaderLabel(LMDGroupBox1, "LabelCopyright", QRect(97, 54, 240, 15), QString(),
                                 CalibriPixels(13));

    Image1 = new QLabel(LMDGroupBox1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(13, 10, 64, 64);
    Image1->setPixmap(DrawPicture(Picture::Logo, QSize(64, 64)));

    Image2 = new PictureLabel(LMDGroupBox1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(343, 15, 64, 64);
    Image2->setPixmap(DrawPicture(Picture::MakerLogo, QSize(64, 64)));
    Image2->setCursor(Qt::PointingHandCursor);
    connect(Image2, &PictureLabel::clicked, this, &TFormMain::Image2Click);

    const QSize big(40, 40);
    ButtonLire = PictureButton(this, "ButtonLire", QRect(25, 105, 109, 80), tr("Lire"), Picture::Read, big);
    PanelLire = MemoPanel(this, "PanelLire", "LMDMemo1", QRect(161, 105, 268, 80),
                          {tr("Lire les mesures enregistrées"), tr("Afficher des graphes"),
                           tr("Enregistrer les mesures dans un fichier")},
                          &LMDMemo1);
    ButtonInit = PictureButton(this, "ButtonInit", QRect(25, 195, 109, 80), tr("Relancer"),
                               Picture::Restart, big);
    PanelInit = MemoPanel(this, "PanelInit", "LMDMemo2", QRect(161, 195, 268, 80),
                          {tr("Relancer une nouvelle série de mesures"),
                           tr("Remettre les moyennes à zéro"), tr("Mettre à l'heure VRO ")},
                          &LMDMemo2);
    ButtonOuvrir = PictureButton(this, "ButtonOuvrir", QRect(25, 285, 109, 80), tr("Visualiser"),
                                 Picture::Open, big);
    PanelOuvrir = MemoPanel(this, "PanelOuvrir", "LMDMemo5", QRect(161, 285, 268, 80),
                            {tr("Ouvrir un fichier de mesures"), tr("sous forme de graphiques")},
                            &LMDMemo5);
    ButtonParam = PictureButton(this, "ButtonParam", QRect(25, 376, 109, 80), tr("Configurer"),
                                Picture::Configure, big);
    PanelParam = MemoPanel(this, "PanelParam", "LMDMemo3", QRect(161, 376, 268, 80),
                           {tr("Régler les paramètres"), tr("de fonctionnement ")}, &LMDMemo3);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(12, 472, 430, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    ButtonLangueEn = PictureButton(this, "ButtonLangueEn", QRect(176, 491, 34, 22), QString(),
                                   Picture::FlagEn, QSize(28, 16));
    ButtonLangueFr = PictureButton(this, "ButtonLangueFr", QRect(224, 491, 34, 22), QString(),
                                   Picture::FlagFr, QSize(28, 16));
    ButtonAbout = PictureButton(this, "ButtonAbout", QRect(329, 485, 113, 32), tr("Le saviez-vous ?"),
                                Picture::About, QSize(12, 12));
    connect(ButtonAbout, &QToolButton::clicked, this, &TFormMain::ButtonAboutClick);

    LabelStatut = new QLabel(tr("Statut"), this);
    LabelStatut->setObjectName(QStringLiteral("LabelStatut"));
    LabelStatut->setFont(CalibriPixels(13));
    QPalette black = LabelStatut->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    LabelStatut->setPalette(black);

    LMDProgressBar = new QProgressBar(this);
    LMDProgressBar->setObjectName(QStringLiteral("LMDProgressBar"));
    LMDProgressBar->setRange(0, 100);
    LMDProgressBar->setValue(0);
    LMDProgressBar->setTextVisible(false);

    PlaceBottomControls();
}

// The status line keeps its distance to the bottom edge; the progress bar is docked at it.
void TFormMain::PlaceBottomControls()
{
    if (!LabelStatut || !LMDProgressBar)
        return;
    LabelStatut->setGeometry(8, height() - (ClientHeight - 511), 430, 16);
    LMDProgressBar->setGeometry(0, height() - 20, width(), 20);
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceBottomControls();
}

void TFormMain::FormCreate()
{
    // 1. Language: the code stored in the settings. Texts are built in French; another language
    //    comes with a restart.
    m_state.LanguageID = m_settings.Language();

    // 2. The language buttons carry their codes whatever the texts loaded above say.
    ButtonLangueFr->setProperty("tag", 1036);
    ButtonLangueEn->setProperty("tag", 2057);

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
        setFixedSize(width(), height() - ShortenedBy);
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

void TFormMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

QList<QToolButton *> TFormMain::operationButtons() const
{
    return {ButtonLire, ButtonInit, ButtonOuvrir, ButtonParam, ButtonLangueEn, ButtonLangueFr, ButtonAbout};
}

void TFormMain::ScreenDisable(bool attente)
{
    for (QToolButton *button : operationButtons()) {
        button->setEnabled(!attente);
        if (attente)
            button->setCursor(Qt::WaitCursor);
        else
            button->unsetCursor();
    }
    if (attente)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void TFormMain::ScreenStatus(const QString &stat)
{
    LabelStatut->setText(stat);
    // Shown at once: operations may not return to the event loop before their next step.
    if (LabelStatut->isVisible())
        LabelStatut->repaint();
}

void TFormMain::Image2Click()
{
    // Only a web address is opened; the result of the request is not used.
    const QUrl address(m_settings.MakerWebAddress(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (address.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        QDesktopServices::openUrl(address);
}

void TFormMain::ButtonAboutClick()
{
    if (m_about)
        m_about->exec();
}
