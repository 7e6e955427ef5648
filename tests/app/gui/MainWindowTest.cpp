#include "OpenedMeasurements.h"
#include "ChartDisplay.h"
#include "GuiTestHelpers.h"
#include "MessageDlgCaptions.h"
#include "MonitorLink.h"
#include "MonitorPresence.h"
#include "ParamWindows.h"
#include "PictureLabel.h"
#include "ScriptedPrompt.h"
#include "ProgramInfo.h"
#include "Settings.h"
#include "TFormAbout.h"
#include "TFormGraphes.h"
#include "TFormGraphesV2.h"
#include "TFormMain.h"
#include "TFormParam.h"
#include "TFormParamV2.h"
#include "MnemonicKey.h"
#include "TsTranslator.h"
#include "VroError.h"
#include "VroProgram.h"
#include "WidgetPrompt.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives level 2 when it is found in the marker file and the settings name no other phrase.
const QByteArray Level2Phrase = "Gr4ssH0pp3rD4nc1ngXy";

// Runs each test in a fresh current directory with its own settings file.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.entered());
        m_settings = std::make_unique<Settings>(m_dir.filePath("settings.ini"));
    }

    // Call it before CreateForm: the level and the layout are settled while the form is built.
    // Even empty content counts, since the presence of the file alone shows "Configurer"; the
    // content decides the level.
    void WriteMarker(const QByteArray &content)
    {
        QFile file(m_dir.filePath("ftwr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The form works on the fixture's m_state, so a test can read there what the form has set.
    std::unique_ptr<TFormMain> CreateForm()
    {
        return std::make_unique<TFormMain>(m_state, *m_settings);
    }

    FreshCurrentFolder m_dir;
    std::unique_ptr<Settings> m_settings;
    MeasurementsState m_state;
};

// One expected position; the control is looked up by its object name, so these names are part of
// what is tested.
struct Place {
    const char *name;
    QRect geometry; // relative to the control's parent
};

TEST_F(MainWindowTest, ControlsArePlacedAsDesigned)
{
    WriteMarker("");
    auto form = CreateForm();
    EXPECT_EQ(form->size(), QSize(450, 552));
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "not resizable";
    EXPECT_EQ(form->windowTitle(), QStringLiteral("VRO 2"));

    const Place places[] = {
        {"LMDGroupBox1", QRect(12, 10, 421, 87)},
        {"Image1", QRect(13, 10, 64, 64)},
        {"Image2", QRect(343, 15, 64, 64)},
        {"ButtonLire", QRect(25, 105, 109, 80)},
        {"PanelLire", QRect(161, 105, 268, 80)},
        {"ButtonInit", QRect(25, 195, 109, 80)},
        {"PanelInit", QRect(161, 195, 268, 80)},
        {"ButtonOuvrir", QRect(25, 285, 109, 80)},
        {"PanelOuvrir", QRect(161, 285, 268, 80)},
        {"ButtonParam", QRect(25, 376, 109, 80)},
        {"PanelParam", QRect(161, 376, 268, 80)},
        {"ButtonLangueEn", QRect(176, 491, 34, 22)},
        {"ButtonLangueFr", QRect(224, 491, 34, 22)},
        {"ButtonAbout", QRect(329, 485, 113, 32)},
        {"LMDProgressBar", QRect(0, 532, 450, 20)},
    };
    for (const Place &place : places) {
        auto *control = form->findChild<QWidget *>(QString::fromLatin1(place.name));
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.geometry) << place.name;
    }
    for (const char *label : {"LabelTitre", "LabelVersion", "LabelCopyright"}) {
        auto *control = form->findChild<QLabel *>(QString::fromLatin1(label));
        ASSERT_NE(control, nullptr) << label;
        EXPECT_EQ(control->parentWidget(), form->LMDGroupBox1) << label;
        EXPECT_EQ(control->x(), 97) << label;
    }
    EXPECT_EQ(form->LabelTitre->y(), 13);
    EXPECT_EQ(form->LabelVersion->y(), 39);
    EXPECT_EQ(form->LabelCopyright->y(), 54);
    // Below the flags and "Le saviez-vous ?", above the progress bar.
    EXPECT_EQ(form->LabelStatut->geometry(), QRect(8, 517, 434, 15));
    EXPECT_EQ(form->Bevel1->pos(), QPoint(12, 472));
    EXPECT_EQ(form->Bevel1->width(), 430);
    EXPECT_EQ(form->Image2->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(MainWindowTest, TextsAndFontsAsDesigned)
{
    WriteMarker("");
    auto form = CreateForm();
    EXPECT_EQ(form->LabelTitre->text(), QStringLiteral("Moniteur Radon VRO"));
    EXPECT_EQ(form->LabelVersion->text(), QStringLiteral("V2.0.3"));
    EXPECT_EQ(form->LabelCopyright->text(), QString::fromUtf8(CopyrightText));
    EXPECT_EQ(form->ButtonLire->text(), QStringLiteral("&Lire"));
    EXPECT_EQ(form->ButtonInit->text(), QStringLiteral("R&elancer"));
    EXPECT_EQ(form->ButtonOuvrir->text(), QStringLiteral("&Visualiser"));
    EXPECT_EQ(form->ButtonParam->text(), QStringLiteral("&Configurer"));
    EXPECT_EQ(form->ButtonAbout->text(), QStringLiteral("Le saviez-vous ?"));
    EXPECT_TRUE(form->ButtonLangueEn->text().isEmpty());
    EXPECT_TRUE(form->ButtonLangueFr->text().isEmpty());
    EXPECT_EQ(form->LabelStatut->text(), QString()) << "the status is emptied at start";

    EXPECT_EQ(form->LMDMemo1->toPlainText(), QStringLiteral("Lire les mesures enregistrées\nAfficher des "
                                                            "graphes\nEnregistrer les mesures dans un fichier"));
    EXPECT_EQ(form->LMDMemo2->toPlainText(),
              QStringLiteral("Relancer une nouvelle série de mesures\nRemettre les moyennes à zéro\n"
                             "Mettre à l'heure VRO "));
    EXPECT_EQ(form->LMDMemo5->toPlainText(),
              QStringLiteral("Ouvrir un fichier de mesures\nsous forme de graphiques"));
    EXPECT_EQ(form->LMDMemo3->toPlainText(), QStringLiteral("Régler les paramètres\nde fonctionnement "));
    for (QPlainTextEdit *memo : {form->LMDMemo1, form->LMDMemo2, form->LMDMemo5, form->LMDMemo3}) {
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_FALSE(memo->isEnabled()) << "inside a disabled panel";
        EXPECT_EQ(memo->font().pixelSize(), 15);
        EXPECT_EQ(memo->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::black));
    }

    EXPECT_EQ(form->font().family(), QStringLiteral("Calibri"));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_TRUE(form->LabelTitre->font().bold());
    EXPECT_EQ(form->LabelTitre->font().pixelSize(), 21);
    EXPECT_EQ(form->LabelVersion->font().pixelSize(), 13);
    EXPECT_EQ(form->LabelStatut->font().pixelSize(), 13);
    EXPECT_EQ(form->ButtonLire->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form->ButtonLire->font().pixelSize(), 12);
    EXPECT_EQ(form->ButtonLire->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(form->ButtonLire->isCheckable());
}

// The bottom row is readable and clickable: no control covers another, the caption of
// "Le saviez-vous ?" and the flags' pictures are whole inside their buttons.
TEST_F(MainWindowTest, BottomRowControlsDoNotOverlap)
{
    WriteMarker("");
    auto form = CreateForm();
    form->show();
    form->ScreenStatus(QStringLiteral("Lecture des mesures enregistrées dans le moniteur, 1234 sur 5678"));
    const auto inWindow = [&](QWidget *w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
    const QList<QWidget *> row{form->ButtonLangueEn, form->ButtonLangueFr, form->ButtonAbout, form->LabelStatut,
                               form->LMDProgressBar};
    for (QWidget *a : row)
        for (QWidget *b : row)
            if (a != b) {
                EXPECT_FALSE(inWindow(a).intersects(inWindow(b)))
                    << a->objectName().toStdString() << " covers " << b->objectName().toStdString();
            }
    // Picture and caption inside the focus frame (2 pixels) and padding (1) on each side.
    constexpr int edges = 2 * (2 + 1);
    for (QToolButton *button : {form->ButtonLangueEn, form->ButtonLangueFr, form->ButtonAbout}) {
        const QSize text = button->text().isEmpty() ? QSize(0, 0)
                                                    : button->fontMetrics().size(Qt::TextSingleLine, button->text());
        EXPECT_LE(button->iconSize().width() + (text.isEmpty() ? 0 : 4 + text.width()) + edges, button->width())
            << button->objectName().toStdString();
        EXPECT_LE(std::max(button->iconSize().height(), text.height()) + edges, button->height())
            << button->objectName().toStdString();
    }
    // A status text is drawn in the status line's own rectangle: fits its height.
    EXPECT_LE(form->LabelStatut->fontMetrics().height(), form->LabelStatut->height());
}

TEST_F(MainWindowTest, LanguageButtonsCarryTheirCodes)
{
    auto form = CreateForm();
    // The tags are the same numbers that Settings stores as the language: 1036 for the French
    // button, 2057 for the English one.
    EXPECT_EQ(TFormMain::Tag(form->ButtonLangueFr), 1036);
    EXPECT_EQ(TFormMain::Tag(form->ButtonLangueEn), 2057);
    EXPECT_EQ(m_state.LanguageID, 2057) << "default language";
}

TEST_F(MainWindowTest, WithoutMarkerTheWindowIsShorterAndConfigurerHidden)
{
    auto form = CreateForm();
    EXPECT_EQ(m_state.AccessLevel, 0);
    EXPECT_EQ(form->size(), QSize(450, 472));
    EXPECT_TRUE(form->ButtonParam->isHidden());
    EXPECT_TRUE(form->PanelParam->isHidden());
    // Bound to the bottom edge: moved up with it.
    EXPECT_EQ(form->LMDProgressBar->geometry(), QRect(0, 452, 450, 20));
    EXPECT_EQ(form->LabelStatut->pos(), QPoint(8, 437));
    // Bound to the top edge: out of sight below the shortened window.
    EXPECT_EQ(form->Bevel1->y(), 472);
    for (QWidget *control : {static_cast<QWidget *>(form->ButtonAbout), static_cast<QWidget *>(form->ButtonLangueEn),
                             static_cast<QWidget *>(form->ButtonLangueFr)})
        EXPECT_GE(control->y(), form->height()) << control->objectName().toStdString();
}

TEST_F(MainWindowTest, MarkerContentDecidesTheLevelAndPhrasesComeFromSettings)
{
    // Other characters stand on both sides of the phrase and a line end follows, so the phrase has
    // to be searched for in the content rather than compared with all of it.
    WriteMarker("xx" + Level2Phrase + "xx\r\n");
    {
        auto form = CreateForm();
        EXPECT_EQ(m_state.AccessLevel, 2);
        EXPECT_FALSE(form->ButtonParam->isHidden());
        EXPECT_EQ(form->height(), 552);
    }
    {
        // Writes the ini file directly, past the Settings object, as an edit by hand would; the
        // block ends the QSettings object and so puts the value on disk.
        QSettings raw(m_dir.filePath("settings.ini"), QSettings::IniFormat);
        raw.setValue("VRO/AccessPhraseLevel2", "AutrePhrase");
    }
    // A new object, so that the form built next works with the changed file.
    m_settings = std::make_unique<Settings>(m_dir.filePath("settings.ini"));
    auto form = CreateForm();
    // Level and visibility are separate: the marker still exists, so "Configurer" stays visible
    // although its content no longer matches and the level falls to 0.
    EXPECT_EQ(m_state.AccessLevel, 0) << "the built-in phrase no longer counts";
    EXPECT_FALSE(form->ButtonParam->isHidden());
}

TEST_F(MainWindowTest, WorkingDirIsTheCurrentDirectoryWithOneSeparator)
{
    auto form = CreateForm();
    EXPECT_EQ(m_state.WorkingDir, QDir::currentPath() + "/");

    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    MeasurementsState rootState;
    TFormMain rootForm(rootState, *m_settings);
    EXPECT_EQ(rootState.WorkingDir, QDir::rootPath());
    EXPECT_EQ(rootForm.ButtonParam->isHidden(), !QFileInfo(QDir::rootPath() + "ftwr").isFile());
}

TEST_F(MainWindowTest, ScreenDisableBusyPattern)
{
    auto form = CreateForm(); // no marker: "Configurer" hidden
    // This list is also what the other tests go through to see whether the window is busy or idle;
    // its order is the same as the Tab order.
    const QList<QToolButton *> seven = form->operationButtons();
    ASSERT_EQ(seven.size(), 7);
    EXPECT_EQ(seven, QList<QToolButton *>({form->ButtonLire, form->ButtonInit, form->ButtonOuvrir,
                                           form->ButtonParam, form->ButtonLangueEn, form->ButtonLangueFr,
                                           form->ButtonAbout}));

    WidgetPrompt prompt(*form);
    prompt.busy(true);
    for (QToolButton *button : seven) {
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(button->cursor().shape(), Qt::WaitCursor) << button->objectName().toStdString();
    }
    EXPECT_EQ(form->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(form->isEnabled()) << "the window's own state is left alone";
    // A widget without a cursor of its own shows that of its parent. The logo has its own, so the
    // wait cursor of the window does not reach it.
    EXPECT_EQ(form->Image2->cursor().shape(), Qt::PointingHandCursor);

    prompt.busy(false);
    for (QToolButton *button : seven) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(button->cursor().shape(), Qt::ArrowCursor) << button->objectName().toStdString();
    }
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form->ButtonParam->isHidden()) << "enabled again but still hidden";

    // The window can be disabled for another reason, as while a parameter window is open. The end
    // of an operation must then free the buttons only, not the window.
    form->setEnabled(false);
    form->ScreenDisable(false);
    EXPECT_FALSE(form->isEnabled());
}

TEST_F(MainWindowTest, PromptDrivesStatusLineAndProgressBar)
{
    auto form = CreateForm();
    WidgetPrompt prompt(*form);
    prompt.status("Recherche VRO...");
    EXPECT_EQ(form->LabelStatut->text(), QStringLiteral("Recherche VRO..."));
    prompt.progress(40);
    EXPECT_EQ(form->LMDProgressBar->value(), 40);
    // The value has to be limited before it reaches the bar: QProgressBar ignores a value outside
    // its range and would still show 40.
    prompt.progress(140);
    EXPECT_EQ(form->LMDProgressBar->value(), 100);
    prompt.status(QString());
    EXPECT_TRUE(form->LabelStatut->text().isEmpty());
}

TEST_F(MainWindowTest, PromptTitles)
{
    auto form = CreateForm();
    WidgetPrompt prompt(*form);
    struct TitleCase {
        QString title;
        QStringList captions;
        QString shown;
    };
    // The default title "Erreur" appears only if both title and captions are missing. A given
    // title is taken as it is, and with own captions an empty title stays empty.
    const TitleCase cases[] = {
        {QString(), {}, QStringLiteral("Erreur")},
        {QStringLiteral("VRO"), {}, QStringLiteral("VRO")},
        {QString(), {"V1", "V2"}, QString()},
    };
    for (const TitleCase &c : cases) {
        // A start value that no case expects: the third case expects an empty title and would
        // otherwise pass even if the dialog had not been looked at.
        QString seen = QStringLiteral("unset");
        // Arranged before the call, because message() returns only when its box is closed. The
        // callback runs inside that call, so the captured locals are still alive.
        WhenModalShown([&](QWidget *modal) {
            seen = modal->windowTitle();
            qobject_cast<QMessageBox *>(modal)->buttons().first()->click();
        });
        prompt.message("Texte", MsgKind::Error, MsgButton::Yes | MsgButton::No, c.title, c.captions);
        EXPECT_EQ(seen, c.shown) << c.title.toStdString();
    }
}

// Collects the addresses that would be opened. QDesktopServices calls the slot by its name, which
// is why the class needs Q_OBJECT, a slot called "open" and the moc file included at the end.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

TEST_F(MainWindowTest, MakerLogoOpensOnlyAWebAddress)
{
    UrlRecorder recorder;
    for (const char *scheme : {"https", "http", "file"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    CreateForm()->Image2Click();
    EXPECT_TRUE(recorder.urls.isEmpty()) << "no address set, nothing opened";
    {
        QSettings raw(m_dir.filePath("settings.ini"), QSettings::IniFormat);
        raw.setValue("VRO/MakerWebAddress", "https://vro.example.net/accueil");
    }
    m_settings = std::make_unique<Settings>(m_dir.filePath("settings.ini"));
    auto form = CreateForm();
    const QPointF centre(32, 32);
    QMouseEvent press(QEvent::MouseButtonPress, centre, form->Image2->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, form->Image2->mapToGlobal(centre),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->Image2, &press);
    QApplication::sendEvent(form->Image2, &release);
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.first(), QUrl("https://vro.example.net/accueil"));

    {
        QSettings raw(m_dir.filePath("settings.ini"), QSettings::IniFormat);
        raw.setValue("VRO/MakerWebAddress", "file:///etc/passwd");
    }
    m_settings = std::make_unique<Settings>(m_dir.filePath("settings.ini"));
    auto other = CreateForm();
    other->Image2Click();
    EXPECT_EQ(recorder.urls.size(), 1) << "a local file is not opened";
    for (const char *scheme : {"https", "http", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(MainWindowTest, AboutDialogIsModalAndEitherButtonClosesIt)
{
    auto form = CreateForm();
    TFormAbout about;
    form->setAboutForm(&about);
    for (const char *buttonName : {"ButtonAhBon", "ButtonDejaSu"}) {
        QString caption;
        QSize size;
        WhenModalShown([&](QWidget *modal) {
            caption = modal->windowTitle();
            size = modal->size();
            modal->findChild<QPushButton *>(QString::fromLatin1(buttonName))->click();
        });
        form->ButtonAbout->click();
        EXPECT_EQ(caption, QStringLiteral("A propos..."));
        EXPECT_EQ(size, QSize(459, 543));
        EXPECT_FALSE(about.isVisible());
    }
    EXPECT_EQ(about.ButtonAhBon->text(), QStringLiteral("Ah bon d'accord !"));
    EXPECT_EQ(about.ButtonDejaSu->text(), QStringLiteral("Je le savais déjà !"));
    QStringList captions;
    for (QLabel *label : about.findChildren<QLabel *>())
        captions << label->text();
    for (const char *element : {"La terre", "L'eau", "L'air", "Le feu", "(Source : Wikipedia 06/2022)"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(element))) << element;
    // The licence line, whole inside the dialog and above the buttons.
    EXPECT_EQ(about.LabelLicence->text(),
              QStringLiteral("Logiciel libre sous licence GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)"));
    EXPECT_LE(about.LabelLicence->fontMetrics().horizontalAdvance(about.LabelLicence->text()),
              about.LabelLicence->width());
    const auto inDialog = [&](QWidget *w) { return QRect(w->mapTo(&about, QPoint(0, 0)), w->size()); };
    EXPECT_LE(inDialog(about.LabelLicence).bottom(), inDialog(about.ButtonAhBon).y());
    EXPECT_EQ(inDialog(about.ButtonAhBon), QRect(60, 500, 150, 32));
    EXPECT_EQ(inDialog(about.ButtonDejaSu), QRect(249, 500, 150, 32));
    EXPECT_GE(about.LabelLicence->y(), about.LabelSource->geometry().bottom());
}

// Without the marker file "Le saviez-vous ?" and the flags are out of sight: the program's logo
// and F1 open the About dialog, whose flags offer the same choice with the same codes.
TEST_F(MainWindowTest, LogoAndF1OpenTheAboutDialogWithoutTheMarker)
{
    auto form = CreateForm();
    TFormAbout about;
    form->setAboutForm(&about);
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_GE(form->ButtonAbout->mapTo(form.get(), QPoint(0, 0)).y(), form->height()) << "out of sight";
    EXPECT_EQ(form->Image1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(form->Image1->toolTip().isEmpty());
    for (const char *how : {"logo", "F1"}) {
        bool shown = false;
        WhenModalShown([&](QWidget *modal) {
            shown = modal == &about;
            if (modal)
                modal->close();
        });
        QApplication::setActiveWindow(form.get());
        if (QByteArray(how) == "logo")
            QTest::mouseClick(form->Image1, Qt::LeftButton);
        else
            QTest::keyClick(form->ButtonLire, Qt::Key_F1);
        EXPECT_TRUE(shown) << how;
    }
    // Not during an operation, as the button.
    form->ScreenDisable(true);
    bool shown = false;
    WhenModalShown([&](QWidget *modal) {
        shown = modal != nullptr;
        if (modal)
            modal->close();
    }, 300);
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    QTest::qWait(400);
    EXPECT_FALSE(shown);
    form->ScreenDisable(false);
}

// The About dialog's flags carry the codes of the main window's flags.
TEST_F(MainWindowTest, AboutDialogFlagsChooseTheLanguage)
{
    TFormAbout about;
    QList<int> chosen;
    QObject::connect(&about, &TFormAbout::languageChosen, [&](int code) { chosen << code; });
    ASSERT_NE(about.ButtonLangueEn, nullptr);
    ASSERT_NE(about.ButtonLangueFr, nullptr);
    about.ButtonLangueEn->click();
    about.ButtonLangueFr->click();
    EXPECT_EQ(chosen, (QList<int>{2057, 1036}));
    EXPECT_EQ(TFormMain::Tag(about.ButtonLangueEn), 2057);
    EXPECT_EQ(TFormMain::Tag(about.ButtonLangueFr), 1036);
    EXPECT_EQ(about.LabelLangue->text(), QStringLiteral("Langue :"));
    EXPECT_FALSE(about.ButtonLangueEn->toolTip().isEmpty());
    // Between the licence line and the closing buttons.
    const auto inDialog = [&](QWidget *w) { return QRect(w->mapTo(&about, QPoint(0, 0)), w->size()); };
    for (QWidget *flag : {static_cast<QWidget *>(about.ButtonLangueEn), static_cast<QWidget *>(about.ButtonLangueFr),
                          static_cast<QWidget *>(about.LabelLangue)}) {
        EXPECT_GE(inDialog(flag).y(), inDialog(about.LabelLicence).bottom());
        EXPECT_LT(inDialog(flag).bottom(), inDialog(about.ButtonAhBon).y());
    }
}

TEST_F(MainWindowTest, ClosingEmptiesTheListsAndEndsTheProgram)
{
    auto form = CreateForm();
    m_state.MeasurementTable << "Date VRO;Radon";
    m_state.AcquisitionStarts << 1;
    int closed = 0;
    // Counts instead of setting a flag, so that a signal sent twice for one close would fail too.
    QObject::connect(form.get(), &TFormMain::closed, [&closed] { ++closed; });
    form->show();
    form->close();
    // The lists live in the fixture's state, not in the form, so they can be examined after the
    // window has closed.
    EXPECT_TRUE(m_state.MeasurementTable.isEmpty());
    EXPECT_TRUE(m_state.AcquisitionStarts.isEmpty());
    EXPECT_EQ(closed, 1);
}

TEST_F(MainWindowTest, ProgramCreatesItsWindowsOnceInOrderAllHidden)
{
    VroProgram program(*m_settings);
    // The whole list is compared, so a window created twice fails just as one created in the wrong
    // place does.
    EXPECT_EQ(program.creationOrder(),
              QStringList({"TFormMain", "TFormParamV2", "TFormAbout", "TFormParam", "TFormGraphesV2",
                           "TFormGraphes"}));
    for (QWidget *window : {static_cast<QWidget *>(program.FormMain.get()),
                            static_cast<QWidget *>(program.FormParamV2.get()),
                            static_cast<QWidget *>(program.FormAbout.get()),
                            static_cast<QWidget *>(program.FormParam.get())})
        EXPECT_FALSE(window->isVisible());
}

// "--simulate auto": the demo monitor only where no monitor can be attached, and then the title
// and the status line say so, whatever status an operation writes.
TEST_F(MainWindowTest, SimulatedMonitorIsNamedInTitleAndStatusLine)
{
    ProgramOptions options;
    options.simulate = SimulateAuto;
    qputenv("VRO_SERIAL_PORTS", "/dev/ttyUSB0"); // a listed port: a real monitor may answer
    {
        VroProgram program(*m_settings, options);
        EXPECT_EQ(program.simulatedGeneration(), 0);
        EXPECT_EQ(program.FormMain->windowTitle(), "VRO 2");
        EXPECT_EQ(program.FormMain->LabelStatut->text(), "");
    }
    qputenv("VRO_SERIAL_PORTS", ""); // nothing listed, no bridge on test machines
    VroProgram program(*m_settings, options);
    qunsetenv("VRO_SERIAL_PORTS");
    TFormMain &form = *program.FormMain;
    EXPECT_EQ(program.simulatedGeneration(), 2);
    EXPECT_EQ(form.windowTitle(), "VRO 2 – moniteur simulé (2e génération)");
    EXPECT_EQ(form.LabelStatut->text(), "Moniteur simulé : ses mesures sont inventées");
    EXPECT_NE(form.LabelStatut->palette().color(QPalette::WindowText), QColor(Qt::black));
    form.ScreenStatus("Recherche VRO...");
    EXPECT_EQ(form.LabelStatut->text(), "Recherche VRO... (moniteur simulé)");
    form.ScreenStatus(QString());
    EXPECT_EQ(form.LabelStatut->text(), "Moniteur simulé : ses mesures sont inventées");
    // The demo monitor is the one the operations find.
    EXPECT_EQ(program.Link->ChercheSonde(), 2);
    EXPECT_TRUE(program.State.SimulatedMonitor);

    // Before: the first generation's demo was named after the second generation alone.
    options.simulate = 1;
    VroProgram first(*m_settings, options);
    EXPECT_EQ(first.FormMain->windowTitle(), "VRO 2 – moniteur simulé (1re génération)");
}

// "Configurer" at level 2 with no monitor: the whole frame of an operation run from the button.
TEST_F(MainWindowTest, ConfigurerWithoutMonitorRunsInTheBusyFrame)
{
    WriteMarker(Level2Phrase);
    qputenv("VRO_SERIAL_PORTS", "");
    VroProgram program(*m_settings);
    TFormMain &form = *program.FormMain;
    form.show();
    ASSERT_EQ(program.State.AccessLevel, 2);

    // Both flags start as true and can only turn false, so a single button in the wrong state is
    // enough to fail the checks below.
    bool allDisabled = true;
    bool hourglass = true;
    QString status;
    QStringList texts;
    // The callback runs while the question is open, in the middle of the operation. That is the
    // moment when the buttons have to be disabled and the search status has to be shown.
    WhenModalShown([&](QWidget *modal) {
        for (QToolButton *button : form.operationButtons()) {
            allDisabled = allDisabled && !button->isEnabled();
            hourglass = hourglass && button->cursor().shape() == Qt::WaitCursor;
        }
        status = form.LabelStatut->text();
        auto *box = qobject_cast<QMessageBox *>(modal);
        for (QAbstractButton *button : box->buttons())
            texts << button->text();
        ButtonsInCreationOrder(box).first()->click(); // "V1"
    });
    form.ButtonParam->click();
    qunsetenv("VRO_SERIAL_PORTS");

    EXPECT_TRUE(allDisabled);
    EXPECT_TRUE(hourglass);
    EXPECT_EQ(status, QStringLiteral("Recherche VRO..."));
    EXPECT_EQ(texts, QStringList({"V1", "V2"}));
    EXPECT_TRUE(program.FormParam->isVisible()) << "V1 opens the first-generation window";
    EXPECT_FALSE(form.isEnabled()) << "until the parameter window is closed";
    // isEnabled() would be false for each button here, because the window around them is disabled.
    // isEnabledTo() leaves the window itself out and tells whether the buttons have been given
    // back.
    for (QToolButton *button : form.operationButtons())
        EXPECT_TRUE(button->isEnabledTo(&form)) << button->objectName().toStdString();
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form.LabelStatut->text().isEmpty());

    // Hiding the parameter window is what gives the main window back, so any other way of closing
    // it has to end in the same state.
    program.FormParam->hide();
    EXPECT_TRUE(form.isEnabled());
}

// Each big button starts its operation: the operation's first question or file choice appears,
// and cancelling it gives the window back idle.
TEST_F(MainWindowTest, BigButtonsStartTheirOperations)
{
    WriteMarker("");
    qputenv("VRO_SERIAL_PORTS", "");
    VroProgram program(*m_settings);
    TFormMain &form = *program.FormMain;
    form.show();
    struct ButtonCase {
        QToolButton *button;
        const char *firstDialog;
    };
    // The class name is that of the dialog actually shown; a subclass with its own Q_OBJECT would
    // give another name and fail.
    const ButtonCase cases[] = {
        {form.ButtonLire, "QMessageBox"},
        {form.ButtonInit, "QMessageBox"},
        {form.ButtonOuvrir, "QFileDialog"},
        {form.ButtonParam, "QMessageBox"}, // no monitor at level 0: "VRO introuvable"
    };
    for (const ButtonCase &c : cases) {
        QStringList dialogs;
        {
            // Lives in a block around the click, so its timer has stopped before the state of the
            // window is checked. It closes later dialogs of the same operation as well, as a
            // cancel may lead to another message; only the first one is compared.
            ModalCloser closer([&dialogs](QWidget *modal) {
                dialogs << QString::fromLatin1(modal->metaObject()->className());
            });
            c.button->click();
        }
        const std::string name = c.button->objectName().toStdString();
        ASSERT_FALSE(dialogs.isEmpty()) << name;
        EXPECT_EQ(dialogs.first(), QString::fromLatin1(c.firstDialog)) << name;
        for (QToolButton *button : form.operationButtons())
            EXPECT_TRUE(button->isEnabled()) << name << " left " << button->objectName().toStdString();
        EXPECT_TRUE(form.LabelStatut->text().isEmpty()) << name;
        EXPECT_TRUE(form.isEnabled()) << name;
    }
    qunsetenv("VRO_SERIAL_PORTS");
}

// A prompt over the main window whose message boxes fail, as a conversion error would.
class FailingPrompt : public ScriptedPrompt {
public:
    explicit FailingPrompt(TFormMain &form) : m_form(form) {}
    int message(const QString &, MsgKind, MsgButtons, const QString &, const QStringList &) override
    {
        // The exception leaves the operation from inside its message, so its own closing
        // busy(false) is skipped.
        throw ConversionError(QStringLiteral("'x' n'est pas une valeur entière correcte"));
    }
    // Recorded by the base class and also passed on to the window. Without that, the window would
    // not have changed and the checks for its recovery would pass without proving anything.
    void status(const QString &text) override
    {
        ScriptedPrompt::status(text);
        m_form.ScreenStatus(text);
    }
    void busy(bool waiting) override
    {
        ScriptedPrompt::busy(waiting);
        m_form.ScreenDisable(waiting);
    }

private:
    TFormMain &m_form;
};

TEST_F(MainWindowTest, AnErrorEndingAnOperationIsShownAndTheButtonsComeBack)
{
    WriteMarker("");
    qputenv("VRO_SERIAL_PORTS", "");
    VroProgram program(*m_settings);
    TFormMain &form = *program.FormMain;
    FailingPrompt prompt(form);
    // Only the prompt is exchanged; link and parameter windows stay those of the program. No chart
    // display is given, because this operation ends at its first message.
    form.setOperations({&prompt, program.Link.get(), nullptr, program.ParamWins.get()});
    form.show();

    QStringList shown;
    {
        ModalCloser closer([&shown](QWidget *modal) {
            // The error appears in a real message box rather than through the prompt, whose
            // message() would only throw again.
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                shown << box->text();
        });
        form.ButtonParam->click(); // no monitor at level 0: the message fails
    }
    qunsetenv("VRO_SERIAL_PORTS");
    // One call with true and none with false: the buttons found enabled below were given back by
    // the window, not by the operation.
    EXPECT_EQ(prompt.busyCalls, QList<bool>({true})) << "the operation did not end by itself";
    EXPECT_EQ(shown, QStringList({"'x' n'est pas une valeur entière correcte"}));
    for (QToolButton *button : form.operationButtons())
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(form.LabelStatut->text().isEmpty());
}

TEST_F(MainWindowTest, CancelButtonBesideTheProgressBarWhileADownloadRuns)
{
    WriteMarker("");
    auto form = CreateForm();
    form->show();
    WidgetPrompt prompt(*form);
    EXPECT_TRUE(form->ButtonAnnuler->isHidden());
    EXPECT_EQ(form->LMDProgressBar->geometry(), QRect(0, 532, 450, 20));
    QApplication::setActiveWindow(form.get());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Escape without a download does nothing";

    prompt.setCancellable(true);
    form->ScreenDisable(true);
    ASSERT_TRUE(form->ButtonAnnuler->isVisible());
    EXPECT_EQ(form->ButtonAnnuler->objectName(), QStringLiteral("ButtonAnnuler"));
    EXPECT_EQ(form->ButtonAnnuler->text(), QStringLiteral("Annuler"));
    const QRect bar = form->LMDProgressBar->geometry();
    const QRect cancel = form->ButtonAnnuler->geometry();
    EXPECT_LT(bar.right(), cancel.left()) << "beside the bar, not over it";
    EXPECT_TRUE(form->rect().contains(cancel));
    EXPECT_GE(cancel.top(), form->LabelStatut->geometry().bottom());
    EXPECT_TRUE(form->ButtonAnnuler->isEnabled()) << "the busy state leaves Cancel usable";
    EXPECT_FALSE(prompt.cancelRequested());
    form->ButtonAnnuler->click();
    EXPECT_TRUE(prompt.cancelRequested());

    prompt.setCancellable(false);
    form->ScreenDisable(false);
    EXPECT_TRUE(form->ButtonAnnuler->isHidden());
    EXPECT_EQ(form->LMDProgressBar->geometry(), QRect(0, 532, 450, 20));
    prompt.setCancellable(true);
    EXPECT_FALSE(prompt.cancelRequested()) << "a new download starts without the old request";


    // Escape cancels as the button does.
    form->ScreenDisable(true);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(prompt.cancelRequested()) << "Escape during the download";
    EXPECT_FALSE(form->ButtonAnnuler->isEnabled());
    form->ScreenDisable(false);
}

// A chart display that draws nothing.
class NoCharts : public ChartDisplay {
public:
    void showV1(MeasurementsState &, const QString &) override {}
    void showV2(MeasurementsState &, const QString &) override {}
    void clearV1Series() override {}
    void setGammaUnitLabel(const QString &) override {}
};

TEST_F(MainWindowTest, ClosingDuringAnOperationAsksAndClosesWhenItEnds)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        qputenv("VRO_SERIAL_PORTS", "");
        auto form = CreateForm();
        MeasurementsState state;
        MonitorLink link(state);
        NoCharts charts;
        ScriptedPrompt prompt;
        form->setOperations({&prompt, &link, &charts, nullptr});
        int closed = 0;
        QObject::connect(form.get(), &TFormMain::closed, [&closed] { ++closed; });
        form->show();

        QString question;
        bool cancelAfterQuestion = false;
        // While the read-out shows its first message, the user closes the window.
        prompt.onMessage = [&](const ScriptedPrompt::Message &) {
            if (!question.isEmpty())
                return;
            WhenModalShown([&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr);
                question = box->text();
                for (QAbstractButton *button : box->buttons())
                    if (box->buttonRole(button) == (yes ? QMessageBox::YesRole : QMessageBox::NoRole))
                        button->click();
            });
            form->close();
            cancelAfterQuestion = form->CancelRequested();
        };
        form->ButtonLire->click();
        QCoreApplication::processEvents();
        qunsetenv("VRO_SERIAL_PORTS");

        EXPECT_TRUE(question.startsWith(QStringLiteral("Une opération avec le VRO est en cours."))) << question.toStdString();
        EXPECT_EQ(cancelAfterQuestion, yes);
        EXPECT_EQ(closed, yes ? 1 : 0);
        EXPECT_EQ(form->isVisible(), !yes);
    }
}

// "vro FILE" and a file dropped on the window: the file shown in the chart window of its
// generation, as "Visualiser" shows it.
TEST_F(MainWindowTest, FileNamedOrDroppedIsShownInItsChartWindow)
{
    // An absolute path, because the fixture has moved the current directory to the temporary one;
    // a relative path would not be found from there.
    const QString file = QStringLiteral(VRO_SOURCE_DIR "/tests/cli/data/layout3.csv");
    {
        VroProgram program(*m_settings);
        program.FormMain->show();
        program.FormMain->OuvrirFichier(file);
        EXPECT_TRUE(program.FormGraphesV2->isVisible());
        EXPECT_FALSE(program.FormGraphes->isVisible());
        program.FormGraphesV2->hide();
    }
    VroProgram program(*m_settings);
    TFormMain &form = *program.FormMain;
    form.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // Both events are sent by hand, without a real drag, so the enter event has to be checked for
    // itself: in a real drag, the drop arrives only if it was accepted.
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    EXPECT_TRUE(program.FormGraphesV2->isVisible());
    program.FormGraphesV2->hide();

    // A folder, or several files, are not taken.
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(m_dir.path())});
    QDragEnterEvent refused(QPoint(200, 200), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event could only come from the window's own handler.
    refused.setAccepted(false);
    QCoreApplication::sendEvent(&form, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// Keyboard: Tab walks the buttons top to bottom, each big button has its mnemonic, and the
// button with the focus is framed.
TEST_F(MainWindowTest, KeyboardReachesTheButtonsInTheirOrder)
{
    WriteMarker("");
    auto form = CreateForm();
    form->show();
    QList<QWidget *> chain;
    QWidget *w = form->ButtonLire;
    for (int i = 0; i < 9; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(form.get()))
            w = w->nextInFocusChain();
        chain << w;
    }
    // The archive's two buttons stand in the row of "Visualiser".
    const QList<QWidget *> expected{form->ButtonLire,     form->ButtonInit,       form->ButtonOuvrir,
                                    form->ButtonArchiver, form->ButtonHistorique, form->ButtonParam,
                                    form->ButtonLangueEn, form->ButtonLangueFr,   form->ButtonAbout};
    EXPECT_EQ(chain, expected);
    for (QToolButton *button : {form->ButtonLire, form->ButtonInit, form->ButtonOuvrir, form->ButtonArchiver,
                                form->ButtonHistorique, form->ButtonParam})
        EXPECT_FALSE(QKeySequence::mnemonic(button->text()).isEmpty()) << button->objectName().toStdString();

    QApplication::setActiveWindow(form.get());
    form->ButtonInit->setFocus();
    const QImage unfocused = form->ButtonLire->grab().toImage();
    form->ButtonLire->setFocus();
    ASSERT_TRUE(form->ButtonLire->hasFocus());
    EXPECT_NE(form->ButtonLire->grab().toImage(), unfocused) << "the focused button looks different";
}

// The Alt keys of the main window's buttons and of the "Relancer" question, in French and in
// English: a key that erases in one language never starts a safe action in the other (Alt+R
// reads in English), no key serves two buttons of one window, and Enter at the question is No.
TEST_F(MainWindowTest, EraseIsNeverOnTheKeyOfASafeActionInEitherLanguage)
{
    WriteMarker("");
    ProgramOptions options;
    options.simulate = SimulateAuto;
    qputenv("VRO_SERIAL_PORTS", "");
    struct Keys {
        QMap<int, QString> erase; // key -> caption
        QMap<int, QString> safe;
    };
    const auto keyOf = [](const QAbstractButton *button) { return MnemonicKey(button->text()); };
    Keys keys[2];
    InFrenchThenEnglish([&](int language) {
        {
            VroProgram program(*m_settings, options);
            TFormMain &form = *program.FormMain;
            form.show();
            ASSERT_EQ(program.simulatedGeneration(), 2);
            QSet<int> windowKeys;
            for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
                const int key = keyOf(button);
                if (key == 0)
                    continue;
                EXPECT_FALSE(windowKeys.contains(key)) << button->text().toStdString();
                windowKeys.insert(key);
                (button == form.ButtonInit ? keys[language].erase : keys[language].safe)[key] = button->text();
            }
            EXPECT_EQ(keys[language].erase.size(), 1);

            QString question;
            QSet<int> questionKeys;
            WhenModalShown([&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                ASSERT_NE(box, nullptr);
                question = box->text();
                for (QAbstractButton *button : ButtonsInCreationOrder(box)) {
                    const int key = keyOf(button);
                    EXPECT_FALSE(questionKeys.contains(key)) << button->text().toStdString();
                    questionKeys.insert(key);
                    const bool erases = button->property("modalResult").toInt() == mrYes;
                    (erases ? keys[language].erase : keys[language].safe)[key] = button->text();
                }
                EXPECT_EQ(box->defaultButton()->property("modalResult").toInt(), mrNo);
                QTest::keyClick(box, Qt::Key_Return);
            });
            form.ButtonInit->click();
            EXPECT_EQ(question, language == 0 ? "La mémoire du VRO contient 50 mesures : elles seront effacées.\n"
                                                "Effacer la mémoire et régler l'heure ?"
                                              : "The VRO's memory holds 50 measurements: they will be erased.\n"
                                                "Erase the memory and set the time?");
            EXPECT_EQ(program.Link->VROLireNmesuresV2(), 50) << "Enter erased the monitor";
        }
    });
    qunsetenv("VRO_SERIAL_PORTS");
    for (int language : {0, 1}) {
        const Keys &mine = keys[language];
        const Keys &other = keys[1 - language];
        for (auto it = mine.erase.cbegin(); it != mine.erase.cend(); ++it)
            EXPECT_FALSE(other.safe.contains(it.key()))
                << it.value().toStdString() << " shares its key with " << other.safe.value(it.key()).toStdString();
    }
}

// The progress bar of a finished operation is back at 0.
TEST_F(MainWindowTest, ProgressBarIsEmptyAfterAnOperation)
{
    auto form = CreateForm();
    form->ScreenDisable(true);
    // Leaves the bar full, as a completed operation does; ending the busy state has to empty it.
    form->LMDProgressBar->setValue(100);
    form->ScreenDisable(false);
    EXPECT_EQ(form->LMDProgressBar->value(), 0);
}

TEST_F(MainWindowTest, EscapeClosesTheParameterWindowsWhenIdle)
{
    VroProgram program(*m_settings);
    for (QWidget *window : {static_cast<QWidget *>(program.FormParam.get()),
                            static_cast<QWidget *>(program.FormParamV2.get())}) {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // Each parameter window has its own "ButtonLire", separate from that of the main window.
        // Its enabled state is what tells Escape whether an operation is running: disabled, the
        // key is ignored; enabled, it closes the window.
        QToolButton *lire = window->findChild<QToolButton *>(QStringLiteral("ButtonLire"));
        ASSERT_NE(lire, nullptr);
        lire->setEnabled(false); // an operation runs
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
        lire->setEnabled(true);
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

TEST(ProgramArguments, OptionsFileHelpAndVersion)
{
    // One command line and what is expected from it. In simulate and language, 0 means that the
    // option was not given.
    struct ArgumentCase {
        QStringList arguments;
        int simulate;
        int language;
        QString file;
        bool help;
        bool version;
        bool valid;
    };
    // An option takes its value as the next argument or after "=". The values are exact: "Auto"
    // and "3" are refused, "en" becomes 2057 and "fr" 1036. At most one file is accepted, and
    // "--help" does not go together with a file.
    const ArgumentCase cases[] = {
        {{}, 0, 0, "", false, false, true},
        {{"--simulate", "1"}, 1, 0, "", false, false, true},
        {{"--simulate=2"}, 2, 0, "", false, false, true},
        {{"--simulate", "auto"}, SimulateAuto, 0, "", false, false, true},
        {{"--simulate", "3"}, 0, 0, "", false, false, false},
        {{"--simulate", "Auto"}, 0, 0, "", false, false, false},
        {{"--simulate"}, 0, 0, "", false, false, false},
        {{"--autre"}, 0, 0, "", false, false, false},
        {{"mesures.csv"}, 0, 0, "mesures.csv", false, false, true},
        {{"--simulate", "2", "/tmp/a b.txt"}, 2, 0, "/tmp/a b.txt", false, false, true},
        {{"a.csv", "b.csv"}, 0, 0, "", false, false, false},
        {{"--language", "en"}, 0, 2057, "", false, false, true},
        {{"--language=fr", "a.csv"}, 0, 1036, "a.csv", false, false, true},
        {{"--language", "de"}, 0, 0, "", false, false, false},
        {{"--help"}, 0, 0, "", true, false, true},
        {{"-h"}, 0, 0, "", true, false, true},
        {{"--version"}, 0, 0, "", false, true, true},
        {{"--help", "a.csv"}, 0, 0, "", false, false, false},
    };
    for (const ArgumentCase &c : cases) {
        const QString shown = c.arguments.join(' ');
        const ProgramOptions options = ParseProgramArguments(c.arguments);
        // An empty error text is the only sign of a valid command line, so a refused one has to
        // fill it.
        EXPECT_EQ(options.error.isEmpty(), c.valid) << shown.toStdString();
        // After an error the other fields are not compared; the values in the refused rows are
        // mere fillers.
        if (c.valid) {
            EXPECT_EQ(options.simulate, c.simulate) << shown.toStdString();
            EXPECT_EQ(options.language, c.language) << shown.toStdString();
            EXPECT_EQ(options.file, c.file) << shown.toStdString();
            EXPECT_EQ(options.help, c.help) << shown.toStdString();
            EXPECT_EQ(options.version, c.version) << shown.toStdString();
        }
    }
}

} // namespace

#include "MainWindowTest.moc"
