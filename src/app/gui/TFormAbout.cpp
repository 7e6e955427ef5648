#include "TFormAbout.h"

#include "Pictures.h"
#include "Language.h"
#include "ProgramInfo.h"
#include "WindowPlacement.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace {

// Sized in pixels because the controls are placed in pixels: a point size would grow with the
// screen's DPI and could overflow a label 20 pixels high.
QFont CalibriPixels(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *Question(QWidget *parent, const char *name, int top, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(20, top, 419, 20);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(CalibriPixels(15, true));
    return label;
}

QTextEdit *Answer(QWidget *parent, const char *name, const QRect &geometry, const QString &text)
{
    auto *memo = new QTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometry);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, lines that do not fit the given height are simply cut, so a
    // translated answer has to fit too.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFont(CalibriPixels(14));
    memo->setPlainText(text);
    // Alignment belongs to the paragraph, and setPlainText makes one paragraph per line break. The
    // whole document is therefore selected after the text is in, so that every line gets centred.
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    return memo;
}

// A flag carrying its language code (property "tag"), named by its language for the keyboard
// and screen readers.
QToolButton *FlagButton(QWidget *parent, const char *name, int left, Picture flag, int code,
                        const QString &languageName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 4, 34, 22);
    button->setIcon(QIcon(DrawPicture(flag, QSize(28, 16))));
    button->setIconSize(QSize(28, 16));
    button->setToolTip(languageName);
    button->setAccessibleName(languageName);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setProperty("tag", code);
    return button;
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(tr("A propos..."));
    setFont(CalibriPixels(13));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    // The page scrolls when the screen is too small for the whole dialog; the strip below it
    // with the language flags and the two buttons stays in sight.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PageAbout"));
    page->setFixedSize(ClientWidth, StripTop);
    page->setAutoFillBackground(true);
    page->setPalette(white);
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("StripAbout"));
    strip->setFixedHeight(ClientHeight - StripTop);

    ImageLogo = new QLabel(page);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setGeometry((ClientWidth - 72) / 2, 12, 72, 72);
    ImageLogo->setPixmap(DrawPicture(Picture::Logo, QSize(72, 72)));

    LabelQuestionNom = Question(page, "LabelQuestionNom", 96, tr("D'où vient le nom du moniteur ?"));
    MemoReponseNom = Answer(
        page, "MemoReponseNom", QRect(30, 120, 399, 92),
        tr("VRO est un nom court, facile à lire sur l'appareil\ncomme sur ses fichiers "
           "de mesures.\nLe radon qu'il mesure doit le sien au radium,\ndont il naît."));
    LabelQuestionLogo = Question(page, "LabelQuestionLogo", 222, tr("Que représente le logo ?"));
    MemoReponseLogo = Answer(
        page, "MemoReponseLogo", QRect(30, 246, 399, 92),
        tr("Les quatre éléments des Anciens, avec leurs symboles :\nle radon sort de la "
           "terre, se dissout dans l'eau\net se répand dans l'air ; sa radioactivité "
           "est un feu\nqui ne s'éteint qu'au fil des jours."));

    struct Element {
        Picture picture;
        const char *name;
        QString caption;
    };
    const Element elements[] = {
        {Picture::Earth, "ImageTerre", tr("La terre")},
        {Picture::Water, "ImageEau", tr("L'eau")},
        {Picture::Air, "ImageAir", tr("L'air")},
        {Picture::Fire, "ImageFeu", tr("Le feu")},
    };
    for (int i = 0; i < 4; ++i) {
        const int column = 30 + 100 * i;
        auto *picture = new QLabel(page);
        picture->setObjectName(QString::fromLatin1(elements[i].name));
        picture->setGeometry(column + 26, 342, 48, 48);
        picture->setPixmap(DrawPicture(elements[i].picture, QSize(48, 48)));
        auto *caption = new QLabel(elements[i].caption, page);
        caption->setGeometry(column, 394, 100, 18);
        caption->setAlignment(Qt::AlignCenter);
    }

    LabelSource = new QLabel(tr("(Source : Wikipedia 06/2022)"), page);
    LabelSource->setObjectName(QStringLiteral("LabelSource"));
    LabelSource->setGeometry(20, 426, 419, 18);
    LabelSource->setAlignment(Qt::AlignCenter);
    LabelSource->setFont(CalibriPixels(11));

    LabelLicence = new QLabel(LicenceLine(), page);
    LabelLicence->setObjectName(QStringLiteral("LabelLicence"));
    LabelLicence->setGeometry(20, 444, 419, 18);
    LabelLicence->setAlignment(Qt::AlignCenter);
    LabelLicence->setFont(CalibriPixels(11));

    ButtonAhBon = new QPushButton(tr("Ah bon d'accord !"), strip);
    ButtonAhBon->setObjectName(QStringLiteral("ButtonAhBon"));
    ButtonAhBon->setGeometry(60, 34, 150, 32);
    ButtonDejaSu = new QPushButton(tr("Je le savais déjà !"), strip);
    ButtonDejaSu->setObjectName(QStringLiteral("ButtonDejaSu"));
    ButtonDejaSu->setGeometry(249, 34, 150, 32);
    connect(ButtonAhBon, &QPushButton::clicked, this, &TFormAbout::ButtonAboutClick);
    connect(ButtonDejaSu, &QPushButton::clicked, this, &TFormAbout::ButtonAboutClick);

    // The language, also when the main window shows no flags (no access marker file).
    LabelLangue = new QLabel(tr("Langue :"), strip);
    LabelLangue->setObjectName(QStringLiteral("LabelLangue"));
    LabelLangue->setGeometry(112, 4, 130, 22);
    LabelLangue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ButtonLangueEn = FlagButton(strip, "ButtonLangueEn", 250, Picture::FlagEn, LanguageEnglish,
                                tr("English"));
    ButtonLangueFr = FlagButton(strip, "ButtonLangueFr", 292, Picture::FlagFr, LanguageFrench,
                                tr("Français"));
    for (QToolButton *flag : {ButtonLangueEn, ButtonLangueFr})
        connect(flag, &QToolButton::clicked, this,
                [this, flag] { emit languageChosen(flag->property("tag").toInt()); });
    setTabOrder(ButtonAhBon, ButtonDejaSu);
    setTabOrder(ButtonDejaSu, ButtonLangueEn);
    setTabOrder(ButtonLangueEn, ButtonLangueFr);

    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    QScrollArea *area = ScreenFittingArea(this, page);
    frame->addWidget(area);
    frame->addWidget(strip);
    const QSize stripSize(0, strip->height());
    FitToScreen(this, area, stripSize);
    FitToScreenWhenShown(this, area, stripSize);
}

// accept() hides the dialog and ends exec() without deleting the object, so the same dialog can be
// shown again.
void TFormAbout::ButtonAboutClick() { accept(); }
