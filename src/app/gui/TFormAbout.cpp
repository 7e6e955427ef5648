#include "TFormAbout.h"

#include "Pictures.h"
#include "ProgramInfo.h"

#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>

namespace {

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
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFont(CalibriPixels(14));
    memo->setPlainText(text);
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    return memo;
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(tr("A propos..."));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(CalibriPixels(13));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    ImageLogo = new QLabel(this);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    ImageLogo->setGeometry((ClientWidth - 72) / 2, 12, 72, 72);
    ImageLogo->setPixmap(DrawPicture(Picture::Logo, QSize(72, 72)));

    LabelQuestionNom = Question(this, "LabelQuestionNom", 96, tr("D'où vient le nom du moniteur ?"));
    MemoReponseNom = Answer(
        this, "MemoReponseNom", QRect(30, 120, 399, 92),
        tr("VRO est un nom court, facile à lire sur l'appareil\ncomme sur ses fichiers "
           "de mesures.\nLe radon qu'il mesure doit le sien au radium,\ndont il naît."));
    LabelQuestionLogo = Question(this, "LabelQuestionLogo", 222, tr("Que représente le logo ?"));
    MemoReponseLogo = Answer(
        this, "MemoReponseLogo", QRect(30, 246, 399, 92),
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
        auto *picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(elements[i].name));
        picture->setGeometry(column + 26, 352, 48, 48);
        picture->setPixmap(DrawPicture(elements[i].picture, QSize(48, 48)));
        auto *caption = new QLabel(elements[i].caption, this);
        caption->setGeometry(column, 404, 100, 18);
        caption->setAlignment(Qt::AlignCenter);
    }

    LabelSource = new QLabel(tr("(Source : Wikipedia 06/2022)"), this);
    LabelSource->setObjectName(QStringLiteral("LabelSource"));
    LabelSource->setGeometry(20, 440, 419, 18);
    LabelSource->setAlignment(Qt::AlignCenter);
    LabelSource->setFont(CalibriPixels(11));

    LabelLicence = new QLabel(LicenceLine(), this);
    LabelLicence->setObjectName(QStringLiteral("LabelLicence"));
    LabelLicence->setGeometry(20, 460, 419, 18);
    LabelLicence->setAlignment(Qt::AlignCenter);
    LabelLicence->setFont(CalibriPixels(11));

    ButtonAhBon = new QPushButton(tr("Ah bon d'accord !"), this);
    ButtonAhBon->setObjectName(QStringLiteral("ButtonAhBon"));
    ButtonAhBon->setGeometry(60, 486, 150, 32);
    ButtonDejaSu = new QPushButton(tr("Je le savais déjà !"), this);
    ButtonDejaSu->setObjectName(QStringLiteral("ButtonDejaSu"));
    ButtonDejaSu->setGeometry(249, 486, 150, 32);
    connect(ButtonAhBon, &QPushButton::clicked, this, &TFormAbout::ButtonAboutClick);
    connect(ButtonDejaSu, &QPushButton::clicked, this, &TFormAbout::ButtonAboutClick);
}

void TFormAbout::ButtonAboutClick() { accept(); }
