#include "../ParamsFixture.h"
#include "ParamFile.h"
#include "ParamWindows.h"
#include "TFormParam.h"
#include "TFormParamV2.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sends a full press and release straight to the widget, so handlers have run when it returns. The
// point lies near the left edge at mid-height, where a check box has its indicator.
void press(QWidget *w, Qt::MouseButton button)
{
    const QPointF pos(5, w->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), button, button,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    // On release no button is held any more, hence NoButton as the set of pressed buttons.
    QMouseEvent up(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

} // namespace

// The window is built on the link and the prompt of the base fixture, which sets its lifetime:
// created after the base SetUp has made the link, destroyed before the base TearDown removes it.
class ParamWindowV1 : public ParamsTest {
protected:
    void SetUp() override
    {
        ParamsTest::SetUp();
        form = std::make_unique<TFormParam>(state, *link);
        // Questions, messages and file choices go to the scripted prompt, so no dialog blocks the
        // test.
        form->setUserPrompt(&prompt);
    }
    void TearDown() override
    {
        // Must come first: the window was given a reference to the link that the next call
        // destroys.
        form.reset();
        ParamsTest::TearDown();
    }
    std::unique_ptr<TFormParam> form;
};

TEST_F(ParamWindowV1, ControlsHaveTheirNamesDefaultsAndTypingLimits)
{
    EXPECT_EQ(form->windowTitle(), "Paramètres VRO");
    // The status label is already empty after construction, before the window is shown.
    EXPECT_TRUE(form->LabelStatut->text().isEmpty()) << "FormCreate";
    struct Edit {
        const char *name;
        const char *text;
        int limit;
    };
    // These texts are the ones set at construction; showing the window clears the edits. The limit
    // concerns typing and is checked apart from the text.
    const Edit edits[] = {
        {"EditParamNumero", "100", 6},        {"EditParamRadonCoef", "1.0", 5},
        {"EditParamRadonBdf", "1.0", 5},      {"EditParamDateLancement", "01/07/16", 8},
        {"EditParamDateMaint", "07/16", 8},   {"EditParamSeuilSmiley1", "300", 5},
        {"EditParamSeuilSmiley2", "300", 5},  {"EditParamSeuilPile", "140", 5},
        {"EditParamSeuilSortie1", "200", 5},  {"EditParamSeuilSortie4", "800", 5},
        {"EditParamSeuilChauffage", "0", 5},  {"EditParamSeuilHumidite", "80", 5},
    };
    for (const Edit &e : edits) {
        // Looked up by object name, so renaming a control breaks this test even if the member
        // keeps its name. ASSERT, because the pointer is used on the next lines.
        auto *edit = form->findChild<ParamEdit *>(e.name);
        ASSERT_NE(edit, nullptr) << e.name;
        EXPECT_EQ(edit->text(), e.text) << e.name;
        EXPECT_EQ(edit->typingLimit(), e.limit) << e.name;
    }
    auto *period = form->findChild<QComboBox *>("ComboBoxParamPeriod");
    ASSERT_NE(period, nullptr);
    // A fixed list in this window; the second-generation window lets the user type into its lists.
    EXPECT_FALSE(period->isEditable());
    EXPECT_EQ(period->count(), 5);
    EXPECT_EQ(period->itemText(4), "240");
    EXPECT_EQ(period->currentIndex(), 0);
    for (const char *name : {"CheckBoxParamModem", "CheckBoxParamBlind", "CheckBoxParamHideLowRn",
                             "CheckBoxParamReportUART"})
        EXPECT_NE(form->findChild<QCheckBox *>(name), nullptr) << name;
    for (const char *name : {"ButtonLire", "ButtonEcrire", "ButtonCharger", "ButtonSauver",
                             "ButtonSigfox"})
        EXPECT_NE(form->findChild<QAbstractButton *>(name), nullptr) << name;
    EXPECT_EQ(form->GroupBox1->title(), " Configuration utilisateur ");
    EXPECT_EQ(form->ButtonEcrire->toolTip(),
              "Cliquer d'abord sur \"Lire\" pour pouvoir modifier les paramètres");
}

TEST(ParamEditTest, LimitStopsTypingButNotLongerTextsFromTheProgram)
{
    ParamEdit edit(QStringLiteral("e"), 5);
    // A text that does not fit is refused whole: the edit stays empty and does not keep "12345".
    edit.insert("123456");
    EXPECT_EQ(edit.text(), "") << "typing a text longer than the limit";
    edit.insert("12345");
    edit.insert("6");
    EXPECT_EQ(edit.text(), "12345");
    // Texts set by the program, such as an answer of the monitor, may exceed the limit and are not
    // cut. Above the limit typing is refused, but deleting still works: 24 becomes 23.
    edit.setText(QString(24, QChar('9')));
    EXPECT_EQ(edit.text().size(), 24);
    edit.insert("1");
    EXPECT_EQ(edit.text().size(), 24);
    edit.backspace();
    EXPECT_EQ(edit.text().size(), 23);
}

// "č" would reach the monitor as a CR (see the link): refused as typed or pasted; what the
// monitor can take (accents, "€") goes in. A text set by the program can still be shortened.
TEST(ParamEditTest, CharactersTheMonitorCannotTakeAreRefusedAsTyped)
{
    ParamEdit edit(QStringLiteral("EditParamComments"), 24);
    edit.insert(QStringLiteral("x"));
    edit.insert(QStringLiteral("\u010D"));
    // One bad character refuses the whole pasted text; dropping just the CR would have left
    // "SMSM".
    edit.insert(QStringLiteral("SM\rSM"));
    // A character beyond U+FFFF, held by QString as two code units.
    edit.insert(QStringLiteral("\U0001F600"));
    EXPECT_EQ(edit.text(), "x");
    edit.insert(QStringLiteral("é 5\u20AC"));
    EXPECT_EQ(edit.text(), QStringLiteral("xé 5\u20AC"));

    // The program may set a text the user could not type. Only what is being inserted is judged
    // there, so backspace works even while the "č" remains, and typing goes on as usual once it is
    // gone.
    edit.setText(QStringLiteral("a\u010Db"));
    edit.insert(QStringLiteral("\u010D"));
    EXPECT_EQ(edit.text(), QStringLiteral("a\u010Db"));
    edit.backspace();
    EXPECT_EQ(edit.text(), QStringLiteral("a\u010D"));
    edit.backspace();
    edit.insert(QStringLiteral("c"));
    EXPECT_EQ(edit.text(), QStringLiteral("ac"));
}

TEST_F(ParamWindowV1, ShowingClearsFieldsAndAppliesTheLevel)
{
    // All three levels run on one window, so each pass also shows that the state of the previous
    // one is replaced.
    for (int level : {0, 1, 2}) {
        state.AccessLevel = level;
        // Set by hand, to show later that showing the window leaves this control alone.
        form->EditParamSeuilChauffage->setEnabled(true);
        form->show();
        EXPECT_TRUE(form->EditParamNumero->text().isEmpty());
        EXPECT_TRUE(form->EditParamSeuilHumidite->text().isEmpty());
        EXPECT_EQ(form->ComboBoxParamPeriod->currentIndex(), -1);
        EXPECT_FALSE(form->CheckBoxParamModem->isChecked());
        // Levels 0 and 1 give the same result here; just level 2 opens these controls.
        const bool l2 = level == 2;
        for (QWidget *w : std::initializer_list<QWidget *>{
                 form->EditParamNumero, form->EditParamRadonCoef, form->EditParamDateMaint,
                 form->CheckBoxParamModem, form->EditParamSeuilPile, form->EditParamSeuilSmiley2,
                 form->EditParamSeuilSortie3, form->ButtonEcrire})
            EXPECT_EQ(w->isEnabled(), l2) << level << " " << w->objectName().toStdString();
        EXPECT_TRUE(form->EditParamSeuilChauffage->isEnabled()) << "not changed by showing";
        EXPECT_TRUE(form->ComboBoxParamPeriod->isEnabled());
        // isVisible() also needs the window itself to be shown, so this has to come before hide().
        EXPECT_EQ(form->ButtonCharger->isVisible(), l2);
        EXPECT_EQ(form->ButtonSauver->isVisible(), l2);
        // A window that is already visible gets no new show event, so without this the next level
        // would not be applied.
        form->hide();
    }
}

// One continuous story: each step starts from the button state the previous one left, so the order
// of the steps matters.
TEST_F(ParamWindowV1, WriteButtonStateAfterEachEvent)
{
    state.AccessLevel = 1;
    form->show();
    EXPECT_FALSE(form->ButtonEcrire->isEnabled()) << "showing below level 2";

    // Fails for lack of a monitor: writing stays off, while the read button comes back for another
    // try.
    form->ButtonLireClick(); // no monitor
    EXPECT_FALSE(form->ButtonEcrire->isEnabled());
    EXPECT_TRUE(form->ButtonLire->isEnabled());

    auto sim = attach(1);
    // The number is chosen for its beginning, 103, on which the threshold controls checked below
    // depend.
    sim->model().parameters[0] = "103123";
    form->ButtonLireClick();
    EXPECT_TRUE(form->ButtonEcrire->isEnabled()) << "read succeeded";
    EXPECT_EQ(form->EditParamNumero->text(), "103123");
    EXPECT_EQ(form->ComboBoxParamPeriod->currentText(), "60");
    EXPECT_TRUE(form->EditParamSeuilSmiley1->isEnabled()) << "level 1, number 103...";
    EXPECT_TRUE(form->EditParamSeuilHumidite->isEnabled());
    EXPECT_TRUE(form->LabelStatut->text().isEmpty());

    // Used up by the first write. The second write finds no scripted answer, and its question
    // counts as accepted.
    prompt.answers = {mrCancel};
    form->ButtonEcrireClick();
    EXPECT_TRUE(form->ButtonEcrire->isEnabled()) << "write cancelled";

    form->CheckBoxParamModem->setChecked(true);
    form->ButtonEcrireClick();
    // The modem box alone gives option word 1.
    EXPECT_EQ(sim->model().parameters[8], "1");
    EXPECT_FALSE(form->ButtonEcrire->isEnabled()) << "write succeeded at level 1";
    EXPECT_FALSE(form->writeHintShown());

    state.AccessLevel = 2;
    // Needed to have the button enabled again, so that the Sigfox test has something to switch
    // off.
    form->ButtonLireClick();
    EXPECT_TRUE(form->ButtonEcrire->isEnabled());
    form->ButtonSigfoxClick();
    EXPECT_FALSE(form->ButtonEcrire->isEnabled()) << "Sigfox test, even at level 2";
}

TEST_F(ParamWindowV1, BusyStateDisablesButtonsAndShowsHourglass)
{
    // Starts hidden, so the check below shows that the busy state itself turns the hint on.
    form->setWriteHintShown(false);
    form->ScreenDisable(true);
    for (QWidget *w : std::initializer_list<QWidget *>{form->ButtonLire, form->ButtonEcrire,
                                                       form->ButtonSigfox})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(form->writeHintShown());
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(form->GroupBox1->cursor().shape(), Qt::WaitCursor);
    // Going idle enables all three buttons.
    form->ScreenDisable(false);
    for (QWidget *w : std::initializer_list<QWidget *>{form->ButtonLire, form->ButtonEcrire,
                                                       form->ButtonSigfox})
        EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

// Takes values through a file and back: window to file, cleared window, file to window.
TEST_F(ParamWindowV1, SaveAndLoadThroughTheWindow)
{
    QTemporaryDir dir;
    state.AccessLevel = 2;
    form->show();
    // Index 2 is the item "60", which the last part of the test expects back.
    form->ComboBoxParamPeriod->setCurrentIndex(2);
    form->CheckBoxParamModem->setChecked(true);
    form->EditParamNumero->setText("103999");
    // Disabled by hand to show that saving ends in the idle state with the button on, not in the
    // state from before.
    form->ButtonEcrire->setEnabled(false);
    // Given without an extension; the save adds ".vro".
    prompt.saveFiles << dir.filePath("set");
    form->ButtonSauverClick();
    EXPECT_TRUE(form->ButtonEcrire->isEnabled()) << "idle state after saving";
    EXPECT_TRUE(QFile::exists(dir.filePath("set.vro")));

    // Hiding and showing again empties the fields, so what is found after loading can come only
    // from the file.
    form->hide();
    form->show();
    EXPECT_TRUE(form->EditParamNumero->text().isEmpty());
    prompt.openFiles << dir.filePath("set.vro");
    form->ButtonChargerClick();
    EXPECT_EQ(form->EditParamNumero->text(), "103999");
    EXPECT_EQ(form->ComboBoxParamPeriod->currentText(), "60");
    EXPECT_TRUE(form->CheckBoxParamModem->isChecked());
    // Neither the save nor the load reports anything when it succeeds.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// Same lifetime rule as the first-generation fixture: the window exists only while the base
// fixture's link does.
class ParamWindowV2 : public ParamsTest {
protected:
    void SetUp() override
    {
        ParamsTest::SetUp();
        form = std::make_unique<TFormParamV2>(state, *link);
        form->setUserPrompt(&prompt);
    }
    void TearDown() override
    {
        form.reset();
        ParamsTest::TearDown();
    }
    std::unique_ptr<TFormParamV2> form;
};

TEST_F(ParamWindowV2, ControlsHaveTheirNamesAndDefaults)
{
    EXPECT_EQ(form->windowTitle(), "Paramètres VRO 2");
    EXPECT_EQ(form->PageControlTab->count(), 3);
    EXPECT_EQ(form->PageControlTab->currentIndex(), 0);
    EXPECT_EQ(form->PageControlTab->tabText(2), "Internet des Objets");
    struct Edit {
        const char *name;
        const char *text;
        int limit;
    };
    // The number may have 8 characters here against 6 in the first window. The key edits report a
    // limit of 0.
    const Edit edits[] = {
        {"EditParamType", "Basique", 10},          {"EditParamNumero", "100", 8},
        {"EditParamComments", "chgmt Pile 06-2022", 24}, {"EditParamSeuil10V", "300", 5},
        {"EditParamSeuilPile", "1.5", 5},          {"EditParamGammaCoef", "1.000", 8},
        {"EditParamGammaOffset", "0.000", 8},      {"EditParamDateLancement", "01/01/22", 8},
        {"EditParamSigfoxID", "02A45BB3", 0},      {"EditParamLoraAppEUI", "01 01 01 01 01 01 01 01", 0},
        {"EditParamLoraDevEUI", "00 80 E1 15 00 4E 1F 8D", 0},
    };
    for (const Edit &e : edits) {
        auto *edit = form->findChild<ParamEdit *>(e.name);
        ASSERT_NE(edit, nullptr) << e.name;
        EXPECT_EQ(edit->text(), e.text) << e.name;
        EXPECT_EQ(edit->typingLimit(), e.limit) << e.name;
    }
    EXPECT_EQ(form->ComboBoxParamMemoire->currentIndex(), 2);
    EXPECT_EQ(form->ComboBoxParamGammaUnite->itemText(1), "usv/h");
    EXPECT_EQ(form->ComboBoxParamLangue->itemText(0), "Francais");
    EXPECT_EQ(form->CheckBoxParamModemAucun->text(), "    Désactivé");
    EXPECT_EQ(form->ButtonCopyLoraAppKey->toolTip(), "Copier dans le presse-papiers");
    EXPECT_EQ(form->ButtonLoraJoin->text(), "Rejoindre le réseau");
}

TEST_F(ParamWindowV2, ShowingClearsOnlyAtLevel2AndAppliesTheLevel)
{
    state.AccessLevel = 1;
    // Checked before showing, because below level 2 the enable box of a modem is usable only if
    // its "allow" box is set. The LoRa box is left unset and serves as the counterexample.
    form->CheckBoxParamAllowSigfox->setChecked(true);
    form->show();
    // Differs from the first-generation window, which clears its edits at each level tested.
    EXPECT_EQ(form->EditParamNumero->text(), "100") << "kept below level 2";
    EXPECT_FALSE(form->EditParamNumero->isEnabled());
    EXPECT_FALSE(form->CheckBoxParamAllowSigfox->isEnabled());
    EXPECT_FALSE(form->EditParamLoraAppKey->isEnabled());
    EXPECT_TRUE(form->CheckBoxParamEnableSigfox->isEnabled()) << "Sigfox modem fitted";
    EXPECT_FALSE(form->CheckBoxParamEnableLora->isEnabled());
    // The comment stays editable at level 1, while the number and the keys do not.
    EXPECT_TRUE(form->EditParamComments->isEnabled());
    EXPECT_FALSE(form->ButtonCharger->isVisible());
    form->hide();

    // Showing at level 2 unchecks the modem boxes and the user options; the other option
    // boxes of the factory tab keep what they show.
    const std::initializer_list<QCheckBox *> cleared{
        form->CheckBoxParamAllowSigfox, form->CheckBoxParamAllowLora,
        form->CheckBoxParamEnableSigfox, form->CheckBoxParamEnableLora, form->CheckBoxParamBlind,
        form->CheckBoxParamHideLowRn, form->CheckBoxParamReportUART};
    const std::initializer_list<QCheckBox *> kept{
        form->CheckBoxParamGamma, form->CheckBoxParamBluetooth, form->CheckBoxParam010V,
        form->CheckBoxParamRelais, form->CheckBoxParamChauffage};
    // Both groups are checked first, so a box found unchecked later was cleared by showing.
    for (QCheckBox *box : cleared)
        box->setChecked(true);
    for (QCheckBox *box : kept)
        box->setChecked(true);
    state.AccessLevel = 2;
    form->show();
    EXPECT_TRUE(form->EditParamNumero->text().isEmpty());
    EXPECT_TRUE(form->EditParamLoraAppKey->text().isEmpty());
    EXPECT_TRUE(form->EditParamComments->text().isEmpty());
    for (QComboBox *c : {form->ComboBoxParamLangue, form->ComboBoxParamPeriod,
                         form->ComboBoxParamGammaUnite, form->ComboBoxParamMemoire}) {
        // Index -1 selects no item. A write with the period in this state is refused.
        EXPECT_EQ(c->currentIndex(), -1);
        EXPECT_TRUE(c->isEditable()) << "text may also be typed";
    }
    for (QCheckBox *box : cleared)
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    for (QCheckBox *box : kept)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // With both enable boxes cleared, the no-modem choice takes over.
    EXPECT_TRUE(form->CheckBoxParamModemAucun->isChecked());
    EXPECT_TRUE(form->EditParamNumero->isEnabled());
    // At level 2 the box is usable although its "allow" box has just been cleared.
    EXPECT_TRUE(form->CheckBoxParamEnableLora->isEnabled());
    EXPECT_TRUE(form->ButtonSauver->isVisible());
}

// Two effects have to be told apart: the press clears the other choices and sets the panels, and
// the release of a left button then toggles the box itself.
TEST_F(ParamWindowV2, ModemChoiceActsOnMouseDownWithAnyButton)
{
    state.AccessLevel = 2;
    form->show();
    // The modem boxes are on the third tab. It is brought to the front and pending events are
    // handled, so they are laid out before they are pressed.
    form->PageControlTab->setCurrentIndex(2);
    QApplication::processEvents();
    QCheckBox *none = form->CheckBoxParamModemAucun;
    QCheckBox *sigfox = form->CheckBoxParamEnableSigfox;
    QCheckBox *lora = form->CheckBoxParamEnableLora;
    none->setChecked(true);

    press(lora, Qt::LeftButton);
    EXPECT_TRUE(lora->isChecked());
    EXPECT_FALSE(sigfox->isChecked() || none->isChecked());
    EXPECT_TRUE(form->PanelLora->isEnabled());
    EXPECT_FALSE(form->PanelSigfox->isEnabled());

    // The release unchecks the box again, which leaves no choice at all, yet the LoRa panel stays
    // enabled: the panels follow the press and not the check mark.
    press(lora, Qt::LeftButton); // already checked
    EXPECT_FALSE(lora->isChecked() || sigfox->isChecked() || none->isChecked());
    EXPECT_TRUE(form->PanelLora->isEnabled());

    // Puts LoRa back as the current choice, so that the right button has something to clear.
    lora->setChecked(true);
    none->setChecked(false);
    // The press still clears LoRa and switches the panels, but a right-button release does not
    // toggle, so all three boxes end up unchecked.
    press(sigfox, Qt::RightButton);
    EXPECT_FALSE(sigfox->isChecked()) << "a right button does not toggle";
    EXPECT_FALSE(lora->isChecked() || none->isChecked());
    EXPECT_TRUE(form->PanelSigfox->isEnabled());
    EXPECT_FALSE(form->PanelLora->isEnabled());

    // The no-modem choice disables both panels.
    press(none, Qt::LeftButton);
    EXPECT_TRUE(none->isChecked());
    EXPECT_FALSE(form->PanelSigfox->isEnabled() || form->PanelLora->isEnabled());
}

TEST_F(ParamWindowV2, CopyButtonsPutTheKeyWithoutSeparatorsOnTheClipboard)
{
    // A disabled panel disables the buttons inside it, and click() does nothing on a disabled
    // button; the clipboard would then stay as it was.
    form->PanelSigfox->setEnabled(true);
    form->PanelLora->setEnabled(true);
    struct Case {
        QToolButton *button;
        ParamEdit *edit;
        const char *shown;
        const char *copied;
    };
    // Spaces, "-" and ":" are removed, including the space that closes a LoRa key. The five keys
    // differ, so a text left over from the previous case cannot pass for the next.
    const Case cases[] = {
        {form->ButtonCopyLoraAppKey, form->EditParamLoraAppKey,
         "2B 7E 15 16 28 AE D2 A6 AB F7 15 88 09 CF 4F 3C ", "2B7E151628AED2A6ABF7158809CF4F3C"},
        {form->ButtonCopySigfoxPAC, form->EditParamSigfoxPAC, "01-23:45 67", "01234567"},
        {form->ButtonCopyLoraDevEUI, form->EditParamLoraDevEUI, "00 80 E1 15 00 4E 1F 8D ",
         "0080E115004E1F8D"},
        {form->ButtonCopySigfoxID, form->EditParamSigfoxID, "004D3F1A", "004D3F1A"},
        {form->ButtonCopyLoraAppEUI, form->EditParamLoraAppEUI, "70 B3 D5 7E D0 00 00 01 ",
         "70B3D57ED0000001"},
    };
    for (const Case &c : cases) {
        c.edit->setText(c.shown);
        c.button->click();
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied);
    }
}

TEST_F(ParamWindowV2, ReadShowsOptionsAndKeysAndModemMessageDisablesWrite)
{
    auto sim = attach(2);
    // 2048 + 1, Sigfox fitted and enabled: the read fetches the Sigfox keys and leaves the LoRa
    // ones empty.
    sim->model().parameters[8] = "2049";
    state.AccessLevel = 1;
    form->ButtonLireClick();
    EXPECT_TRUE(form->ButtonEcrire->isEnabled());
    EXPECT_TRUE(form->CheckBoxParamAllowSigfox->isChecked());
    EXPECT_TRUE(form->CheckBoxParamEnableSigfox->isChecked());
    EXPECT_FALSE(form->CheckBoxParamModemAucun->isChecked());
    EXPECT_FALSE(form->CheckBoxParamAllowLora->isChecked() || form->CheckBoxParamGamma->isChecked());
    // After a read the panels follow the enabled modem, with no mouse press needed.
    EXPECT_TRUE(form->PanelSigfox->isEnabled());
    EXPECT_FALSE(form->PanelLora->isEnabled());
    EXPECT_EQ(form->EditParamSigfoxID->text(), "004D3F1A");
    EXPECT_TRUE(form->EditParamLoraAppKey->text().isEmpty());
    EXPECT_EQ(form->ComboBoxParamMemoire->currentText(), "2 Mb");

    // Comes after the successful read that enabled writing, so the change is due to the message.
    // The other buttons return to use; the write button alone stays off.
    form->ButtonSigfoxMessageClick();
    EXPECT_FALSE(form->ButtonEcrire->isEnabled());
    EXPECT_TRUE(form->ButtonLire->isEnabled());
    EXPECT_TRUE(form->ButtonSigfoxMessage->isEnabled());
    EXPECT_EQ(sim->model().sigfoxTests, 1);
}

TEST_F(ParamWindowV2, FirstGenerationFileLoadsWithDefaultsAndNoModem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("v1.vro");
    {
        // The inner block closes the file, so its content is on disk before the window loads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[VRO Parameters]\r\nPARAM_NUMERO=103\r\nPARAM_SEUILSMILEY2=450\r\nPARAM_MODEM=1\r\n"
                "PARAM_BLIND=1\r\nPARAM_TRAME=1\r\n");
    }
    // Fills every field and checks two boxes first. The empty edits and unchecked boxes below are
    // then the work of the load and not leftovers.
    form->showFieldsV2(ParamFieldsV2::designDefaults());
    form->CheckBoxParamEnableLora->setChecked(true);
    form->CheckBoxParamGamma->setChecked(true);
    form->ButtonEcrire->setEnabled(false);
    prompt.openFiles << path;
    form->ButtonChargerClick();
    EXPECT_EQ(form->EditParamNumero->text(), "103");
    // The file's PARAM_SEUILSMILEY2 lands in the 0-10 V threshold, and its PARAM_TRAME in the UART
    // report box.
    EXPECT_EQ(form->EditParamSeuil10V->text(), "450");
    // Keys the file lacks are treated in two ways: coefficient and memory size get a default,
    // while type and LoRa key are emptied.
    EXPECT_EQ(form->EditParamGammaCoef->text(), "1.000");
    EXPECT_EQ(form->ComboBoxParamMemoire->currentText(), "4 Mb");
    EXPECT_TRUE(form->EditParamType->text().isEmpty());
    EXPECT_TRUE(form->EditParamLoraDevEUI->text().isEmpty());
    EXPECT_FALSE(form->CheckBoxParamGamma->isChecked() || form->CheckBoxParamEnableLora->isChecked());
    // PARAM_MODEM=1 in such a file selects neither modem here.
    EXPECT_TRUE(form->CheckBoxParamModemAucun->isChecked());
    EXPECT_FALSE(form->PanelSigfox->isEnabled() || form->PanelLora->isEnabled());
    EXPECT_TRUE(form->CheckBoxParamBlind->isChecked() && form->CheckBoxParamReportUART->isChecked());
    EXPECT_TRUE(form->ButtonEcrire->isEnabled());
}

TEST_F(ParamWindowV2, OpenerDisablesMainWindowUntilTheWindowIsHidden)
{
    TFormParam formV1(state, *link);
    QWidget mainWindow;
    mainWindow.show();
    // Declared after the windows it refers to, so it is destroyed before them.
    ParamWindows windows(formV1, *form, &mainWindow);
    state.AccessLevel = 2;
    // With no monitor attached the user is asked: Yes opens the first-generation window, No the
    // second.
    prompt.answers = {mrYes};
    OpenConfiguration(prompt, *link, state, windows);
    EXPECT_TRUE(formV1.isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    // One window is closed and the other merely hidden; both must give the main window back, since
    // the user would otherwise be locked out of it.
    formV1.close();
    EXPECT_TRUE(mainWindow.isEnabled());

    prompt.answers = {mrNo};
    OpenConfiguration(prompt, *link, state, windows);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    form->hide();
    EXPECT_TRUE(mainWindow.isEnabled());
}

// The lists that take typing write what they show: the text typed names an item (without
// Return), or the write is refused naming the box and nothing is sent.
TEST_F(ParamWindowV2, TypedListTextIsWrittenAsShownOrRefusedNamingTheBox)
{
    struct Case {
        const char *typed;
        QComboBox *TFormParamV2::*box;
        const char *sent;  // the command expected, or nullptr: refused
        const char *named; // the box the refusal names
        int shownItem;     // the box's item afterwards
    };
    const Case cases[] = {
        {"240", &TFormParamV2::ComboBoxParamPeriod, "SH03240", nullptr, 4},
        {"45", &TFormParamV2::ComboBoxParamPeriod, nullptr,
         "Période de mesure (mn) : aucune valeur de la liste (15, 30, 60, 120, 240)", 0},
        {"Allemand", &TFormParamV2::ComboBoxParamLangue, nullptr,
         "Langue d'affichage : aucune valeur de la liste (Francais, Anglais)", 0},
        {"anglais", &TFormParamV2::ComboBoxParamLangue, "SH161", nullptr, 1},
    };
    auto sim = attach(2);
    state.AccessLevel = 2;
    form->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        form->showFieldsV2(ParamFieldsV2::designDefaults());
        QComboBox *box = form.get()->*c.box;
        box->clearEditText();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->currentText().compare(QString::fromLatin1(c.typed), Qt::CaseInsensitive), 0);
        EXPECT_EQ(box->property("paramProblem").toString().isEmpty(), c.sent != nullptr)
            << "a text naming no item is marked as typed";
        sim->clearLog();
        prompt = ScriptedPrompt();
        prompt.answers = {mrOk};
        QTest::mouseClick(form->ButtonEcrire, Qt::LeftButton);
        if (c.sent) {
            EXPECT_TRUE(work(*sim).contains(QString::fromLatin1(c.sent))) << work(*sim).join(' ').toStdString();
            EXPECT_EQ(prompt.messageTexts().value(1), "Eriture des paramètres terminée");
            EXPECT_EQ(box->currentIndex(), c.shownItem);
            EXPECT_EQ(box->currentText(), box->itemText(c.shownItem)) << "the typed text is committed";
        } else {
            EXPECT_TRUE(sim->commandLines().isEmpty());
            EXPECT_EQ(prompt.messageTexts(),
                      QStringList{QStringLiteral("Paramètres non écrits :\r\n") + QString::fromUtf8(c.named)});
            EXPECT_EQ(box->currentText(), QString::fromLatin1(c.typed)) << "left as typed";
        }
    }
}

TEST_F(ParamWindowV2, SaveCommitsTheTypedPeriod)
{
    QTemporaryDir dir;
    state.AccessLevel = 2;
    form->show();
    form->showFieldsV2(ParamFieldsV2::designDefaults());
    form->ComboBoxParamPeriod->clearEditText();
    QTest::keyClicks(form->ComboBoxParamPeriod, QStringLiteral("120"));
    prompt.saveFiles << dir.filePath("set.vro");
    form->ButtonSauverClick();
    ProfileFile file;
    ASSERT_TRUE(file.load(dir.filePath("set.vro")));
    EXPECT_EQ(file.readString(QStringLiteral("VRO Parameters"), QStringLiteral("PARAM_RADONPERIODE"), QString()), "3");
    EXPECT_EQ(form->ComboBoxParamPeriod->currentIndex(), 3);
}

// A key the monitor cannot take loads into its field, which is marked; "Ecrire" refuses it.
TEST_F(ParamWindowV2, LoadedValueTheMonitorCannotTakeIsMarkedAndRefusedAtWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tab.vro");
    {
        ProfileFile file;
        StoreParamsV2(file, ParamFieldsV2::designDefaults());
        file.writeString(QStringLiteral("VRO Parameters"), QStringLiteral("PARAM_SIGFOXID"), "02A4\t5BB3");
        file.writeString(QStringLiteral("VRO Parameters"), QStringLiteral("PARAM_NUMERO"), "4321");
        ASSERT_TRUE(file.save(path));
    }
    auto sim = attach(2);
    state.AccessLevel = 2;
    form->show();
    prompt.openFiles << path;
    form->ButtonChargerClick();
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(form->EditParamNumero->text(), "4321") << "the other keys load";
    EXPECT_EQ(form->EditParamSigfoxID->text(), "02A4\t5BB3");
    const QString problem = "caractère U+0009 que le VRO ne peut pas recevoir";
    EXPECT_EQ(form->EditParamSigfoxID->property("paramProblem").toString(), problem);
    EXPECT_EQ(form->EditParamSigfoxID->toolTip(), problem);
    EXPECT_TRUE(form->EditParamNumero->property("paramProblem").toString().isEmpty());

    prompt.answers = {mrOk};
    QTest::mouseClick(form->ButtonEcrire, Qt::LeftButton);
    EXPECT_TRUE(sim->commandLines().isEmpty());
    EXPECT_EQ(prompt.messageTexts(), QStringList{"Paramètres non écrits :\r\nSigfox ID : " + problem});

    // Typed away, the mark goes; a value typed out of its form is marked as typed.
    form->EditParamSigfoxID->setText("02A45BB3");
    EXPECT_TRUE(form->EditParamSigfoxID->property("paramProblem").toString().isEmpty());
    form->EditParamRadonCoef->clear();
    QTest::keyClicks(form->EditParamRadonCoef, QStringLiteral("1,5"));
    EXPECT_EQ(form->EditParamRadonCoef->property("paramProblem").toString(),
              "« 1,5 » : un nombre, avec un point décimal (1.5)");
}
