#include "MessageDlgCaptions.h"
#include "GuiTestHelpers.h"
#include "WidgetPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Captions are handed out in creation order, whereas the visual order of a button box varies with
// the platform.
QStringList ButtonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *button : ButtonsInCreationOrder(box))
        texts << button->text();
    return texts;
}

// The match is exact and includes the mnemonic sign: "Oui" would not find "&Oui". Null means that
// no button has this text.
QAbstractButton *ButtonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == text)
            return button;
    return nullptr;
}

struct PressCase {
    const char *pressed;
    int result;
};

TEST(MessageDlgCaptions, CaptionsReplaceYesAndNoAndResultsKeepTheirKinds)
{
    const PressCase cases[] = {{"V1", mrYes}, {"V2", mrNo}};
    for (const PressCase &c : cases) {
        QStringList seenTexts;
        // The starting values differ from the expected ones, so a callback that did not run cannot
        // pass for an empty title or a Critical icon.
        QString seenTitle = QStringLiteral("unset");
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        WhenModalShown([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            seenTexts = ButtonTexts(box);
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            QAbstractButton *button = ButtonWithText(box, QString::fromLatin1(c.pressed));
            ASSERT_NE(button, nullptr);
            // The click closes the box and lets MessageDlgCaptions return, so everything read from
            // the box comes before it.
            button->click();
        });
        const int result = MessageDlgCaptions("VRO introuvable. Quel type d'appareil ?", MsgKind::Error,
                                              MsgButton::Yes | MsgButton::No, QString(), {"V1", "V2"});
        EXPECT_EQ(result, c.result) << c.pressed;
        EXPECT_EQ(seenTexts, QStringList({"V1", "V2"}));
        EXPECT_EQ(seenTitle, QString()) << "an empty title stays empty";
        EXPECT_EQ(seenIcon, QMessageBox::Critical);
    }
}

TEST(MessageDlgCaptions, EmptyTitleReachesThePlatformBlankAndTheBoxIsCentredOnTheScreen)
{
    // The owner sits in a corner of the screen: the box is centred on the screen, not on it.
    QWidget owner;
    // The owner's centre is near (99, 74): a box centred on it would miss the screen's centre by
    // far more than the tolerance below.
    owner.setGeometry(QRect(QPoint(0, 0), QSize(200, 150)));
    owner.show();
    QString platformTitle = QStringLiteral("unset");
    QPoint boxCentre;
    WhenModalShown([&](QWidget *modal) {
        ASSERT_NE(modal->windowHandle(), nullptr);
        // The platform puts the application name ("VRO") on a window whose title is empty.
        platformTitle = modal->windowHandle()->title();
        // Taken with the window frame, and before close() ends the box.
        boxCentre = modal->frameGeometry().center();
        modal->close();
    });
    MessageDlgCaptions("VRO introuvable. Quel type d'appareil ?", MsgKind::Error,
                       MsgButton::Yes | MsgButton::No, QString(), {"V1", "V2"}, &owner);
    EXPECT_FALSE(platformTitle.isEmpty());
    // A title made of one space meets both checks; an empty one fails the first and a visible name
    // fails the second.
    EXPECT_TRUE(platformTitle.trimmed().isEmpty()) << platformTitle.toStdString();
    const QPoint screenCentre = owner.screen()->availableGeometry().center();
    // Centres are whole pixels, so odd and even sizes may differ by one pixel on each axis, two in
    // all.
    EXPECT_LE((boxCentre - screenCentre).manhattanLength(), 2)
        << boxCentre.x() << "," << boxCentre.y() << " vs " << screenCentre.x() << ","
        << screenCentre.y();
}

// Before: "Fichier incorrect !" came in a box so narrow that its title read "Ave…ment".
TEST(MessageDlgCaptions, AShortMessageStillLeavesRoomForTheWholeTitle)
{
    int width = 0;
    int wanted = 0;
    WhenModalShown([&](QWidget *modal) {
        width = modal->width();
        wanted = TitleFittingWidth(modal->windowTitle(), modal->fontMetrics());
        modal->close();
    });
    MessageDlgCaptions("!", MsgKind::Warning, MsgButton::Ok, "Avertissement", {});
    EXPECT_GT(wanted, 0);
    EXPECT_GE(width, wanted);
}

TEST(MessageDlgCaptions, ClosingTheWindowIsACancel)
{
    WhenModalShown([](QWidget *modal) { modal->close(); });
    // Neither button is a Cancel, yet closing the window still has a defined result.
    EXPECT_EQ(MessageDlgCaptions("?", MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, "Titre",
                                 {"V1", "V2"}),
              mrCancel);
}

TEST(MessageDlgCaptions, EscapePressesCancelWhenPresent)
{
    WhenModalShown([](QWidget *modal) {
        // sendEvent delivers the event at once and takes no ownership, so it can live on the
        // stack.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(modal, &escape);
    });
    EXPECT_EQ(MessageDlgCaptions("?", MsgKind::Warning, MsgButton::Ok | MsgButton::Cancel, "T", {}),
              mrCancel);
}

TEST(MessageDlgCaptions, CaptionsGoToButtonsInTheFixedOrderOfKinds)
{
    QStringList seenTexts;
    QString seenTitle;
    WhenModalShown([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_NE(box, nullptr);
        seenTexts = ButtonTexts(box);
        seenTitle = box->windowTitle();
        ButtonWithText(box, "Annuler")->click();
    });
    // Given as Cancel | OK | Yes: created Yes, OK, Cancel; one caption only.
    const int result = MessageDlgCaptions("Texte", MsgKind::Information,
                                          MsgButton::Cancel | MsgButton::Ok | MsgButton::Yes,
                                          "Mon titre", {"Premier"});
    EXPECT_EQ(result, mrCancel);
    // "Premier" goes to Yes, the first button created, and not to Cancel, the first one named in
    // the call. Buttons beyond the end of the caption list keep their standard texts, which is why
    // "Annuler" can be found and clicked above.
    EXPECT_EQ(seenTexts, QStringList({"Premier", "OK", "Annuler"}));
    EXPECT_EQ(seenTitle, QStringLiteral("Mon titre"));
}

TEST(MessageDlgCaptions, StandardDialogHasFrenchCaptionsAndItsKindsTitle)
{
    // The box is not run here, so the test owns it and deletes it through the unique_ptr.
    std::unique_ptr<QMessageBox> box(CreateMessageDialog(
        "x", MsgKind::Warning, MsgButton::Yes | MsgButton::No | MsgButton::Ok | MsgButton::Cancel));
    EXPECT_EQ(ButtonTexts(box.get()), QStringList({"&Oui", "&Non", "OK", "Annuler"}));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Avertissement"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    // OK is the default although Yes and No are created before it.
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(box->defaultButton()->property("modalResult").toInt(), mrOk);
}

// A box shows the escapes a terminal shows: its own lines, but no control or override.
TEST(MessageDlgCaptions, BoxShowsControlCharactersAsEscapes)
{
    const QString text = QString::fromUtf8("'PWNED\a\x1b[2J\xE2\x80\xAE' n'est pas une valeur\r\nLigne 3");
    std::unique_ptr<QMessageBox> box(CreateMessageDialog(text, MsgKind::Error, MsgButton::Ok));
    EXPECT_EQ(box->text(), QStringLiteral("'PWNED\\x07\\x1b[2JU+202E' n'est pas une valeur\r\nLigne 3"));
}

TEST(NameFiltersFromPairs, MeasurementFilterAndCaptionsWithoutPatterns)
{
    // A caption that already ends with its pattern in parentheses is kept as it is; the next case
    // shows the pattern being appended when it is absent.
    EXPECT_EQ(NameFiltersFromPairs("Fichier csv (séparateur = point-virgule) (*.csv)|*.csv|"
                                   "Fichier texte (séparateur = tabulation) (*.txt)|*.txt"),
              QStringList({"Fichier csv (séparateur = point-virgule) (*.csv)",
                           "Fichier texte (séparateur = tabulation) (*.txt)"}));
    EXPECT_EQ(NameFiltersFromPairs("Paramètres VRO|*.vro|Tous|*.*"),
              QStringList({"Paramètres VRO (*.vro)", "Tous (*.*)"}));
    // Several patterns are separated by ";" in the pairs but by a space in a Qt name filter.
    EXPECT_EQ(NameFiltersFromPairs("Images|*.png;*.bmp"), QStringList({"Images (*.png *.bmp)"}));
    EXPECT_TRUE(NameFiltersFromPairs(QString()).isEmpty());
}

} // namespace
