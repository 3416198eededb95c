// The commands the three generator windows share, as the user reaches them:
// the help page that "?", Menu > Help and F1 open, the progress texts passed on
// to the wizard, and what the wizard changes when it drives a window ("Ok"
// shown, the window's own creation commands hidden, a close only hiding it).

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "generators/titlemenu/frmPreviewMenu.h"

#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"
#include "services/ProgramSettings.h"
#include "support/TestWindows.h"

#include <QAction>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

namespace {

class GeneratorCommandsTest : public PageEditorTest {
public:
    GeneratorWindow& SetupWindow() { return Window(); }
    GeneratorWindow& ChapterWindow() {
        if (!chapters_) chapters_ = std::make_unique<frmVisualMenuForChapters>(*form);
        return *chapters_;
    }
    GeneratorWindow& TitleWindow() { return LoadPreviewMenu(*form); }

protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border picture
        CopyProgramData("Orvelline.help");
        Settings().HelpOnTop = false;
    }

    // The window shown and active, as the user sees it before a key.
    static void ShowActive(GeneratorWindow& window) {
        window.show();
        window.activateWindow();
        ProcessPendingEvents();
        // At once offscreen; on a real screen once the window system has made it active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The title of the help page shown, or "" with none; the help window is closed after.
    static QString HelpShown() {
        const QString title = HelpWindow() ? HelpWindow()->windowTitle() : QString();
        CloseHelpWindow();
        return title;
    }

private:
    std::unique_ptr<frmVisualMenuForChapters> chapters_;
};

struct Designer {
    const char* name;
    GeneratorWindow& (*open)(GeneratorCommandsTest&);
    const char* helpPage;
    bool helpKey;  // F1 opens the help page too
    // What the wizard does to the window when it prepares it.
    void (*driveByWizard)(GeneratorWindow&);
};

class GeneratorCommandsTable : public GeneratorCommandsTest, public ::testing::WithParamInterface<Designer> {};

QComboBox& TitleListOf(GeneratorWindow& window) { return *window.findChild<QComboBox*>("Combo1"); }

void PrintTo(const Designer& designer, std::ostream* os) { *os << designer.name; }

// The chapter and setup windows: their title list disabled and "Create..." hidden.
void DriveWithTitleList(GeneratorWindow& window) {
    TitleListOf(window).setEnabled(false);
    window.Bar->LabelEx1[2]->hide();
}

const Designer kDesigners[] = {
    {"Titles", [](GeneratorCommandsTest& t) -> GeneratorWindow& { return t.TitleWindow(); }, "Title menu", true,
     [](GeneratorWindow& w) { w.Bar->LabelEx1[2]->hide(); }},
    {"Chapters", [](GeneratorCommandsTest& t) -> GeneratorWindow& { return t.ChapterWindow(); }, "Chapter menu", true,
     DriveWithTitleList},
    {"Setup", [](GeneratorCommandsTest& t) -> GeneratorWindow& { return t.SetupWindow(); }, "Setup menu", false,
     DriveWithTitleList},
};

}  // namespace

// "Help" of the page menu, F1 from a control of the page in the title and
// chapter windows, and "?" in the title window all open the window's own help page.
TEST_P(GeneratorCommandsTable, HelpOpensTheWindowsOwnPage) {
    GeneratorWindow& window = GetParam().open(*this);
    ShowActive(window);
    QTest::keyClick(window.Editor->PicCon, Qt::Key_F2);
    EXPECT_EQ(HelpShown(), "");
    QTest::keyClick(window.Editor->PicCon, Qt::Key_F1);
    EXPECT_EQ(HelpShown(), GetParam().helpKey ? GetParam().helpPage : "");
    window.findChild<QAction*>("mnuHelp")->trigger();
    EXPECT_EQ(HelpShown(), GetParam().helpPage);
    if (auto* help = window.findChild<QPushButton*>("Command2"); help && help->text() == "?") {
        QTest::mouseClick(help, Qt::LeftButton);
        EXPECT_EQ(HelpShown(), GetParam().helpPage);
    }
}

// A run's progress texts reach the main window's wizard label.
TEST_P(GeneratorCommandsTable, ProgressTextsReachTheWizardLabel) {
    GeneratorWindow& window = GetParam().open(*this);
    GeneratorRun run(window, *form);
    run.Progress("Creating picture...");
    EXPECT_EQ(form->lblWizard->Caption(), "Creating picture...");
    run.Progress("Adding menu...");
    EXPECT_EQ(form->lblWizard->Caption(), "Adding menu...");
}

// The progress panel holds its whole text: it grows with a long text, up to
// the page's width, and takes more lines past it.
TEST_P(GeneratorCommandsTable, ALongProgressTextFitsItsPanel) {
    GeneratorWindow& window = GetParam().open(*this);
    const Label& label = *window.lblMsg;
    for (const QString& text : {QString("Getting frames for motion chapter menu 1... 729/1000"),
                                QString("Getting frames for motion chapter menu 12... 1499/1500 ").repeated(3)}) {
        SCOPED_TRACE(text.toStdString());
        window.lblMsg->setText(text);
        const QRect room = label.contentsRect();
        EXPECT_TRUE(room.contains(label.fontMetrics().boundingRect(room, Qt::TextWordWrap | label.alignment(), text)));
        EXPECT_TRUE(window.picMsg->rect().contains(label.geometry()));
        EXPECT_TRUE(window.Editor->PicCon->rect().contains(window.picMsg->geometry()));
    }
}

// Opened from the main window the window shows its creation commands and no
// "Ok"; opened from the wizard, "Ok" and none of its creation commands, and
// "Ok" only hides it, so the wizard keeps the user's edits.
TEST_P(GeneratorCommandsTable, TheWizardsWindowShowsOkAndNoCreationCommand) {
    GeneratorWindow& window = GetParam().open(*this);
    ShowActive(window);
    EXPECT_TRUE(window.Command4->isHidden());
    EXPECT_FALSE(window.Bar->LabelEx1[2]->isHidden());
    if (window.Command1) { EXPECT_EQ(window.Command1->isHidden(), GetParam().name == QString("Titles")); }
    window.hide();

    GetParam().driveByWizard(window);
    Dialogs().ExpectWindow(window.objectName(), [](QDialog& shown) {
        auto& designer = static_cast<GeneratorWindow&>(shown);
        designer.show();  // as the modal loop shows it
        ProcessPendingEvents();
        EXPECT_FALSE(designer.Command4->isHidden());
        EXPECT_TRUE(designer.Bar->LabelEx1[2]->isHidden());
        if (designer.Command1) { EXPECT_TRUE(designer.Command1->isHidden()); }
        SaveWindowPicture(designer, QString("designer-from-the-wizard-%1").arg(designer.objectName()));
        QTest::mouseClick(designer.Command4, Qt::LeftButton);
        EXPECT_TRUE(designer.isHidden());
    });
    ShowModal(window, form.get());
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(window.KeptLoaded());
}

INSTANTIATE_TEST_SUITE_P(Designers, GeneratorCommandsTable, ::testing::ValuesIn(kDesigners),
                         [](const ::testing::TestParamInfo<Designer>& info) { return std::string(info.param.name); });
