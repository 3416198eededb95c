// Undo right after a generator window's Create takes the whole Create back in
// one step, whatever the project tree has selected: the menus, their buttons,
// actions, links and tracks all go, and the project and the main window are as
// they were. A Create that made nothing leaves the undo steps as they were. A
// Create that stops part way is taken back whole before the one message that
// tells why, in every generator window alike, giving back what it changed of
// the project and leaving the panes as a click on the selection gives them.

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PagedButtonsWindow.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "properties/frmProp.h"
#include "services/LabelEx.h"
#include "services/SharedState.h"
#include "support/MainWindowPanes.h"

#include <QAction>
#include <QApplication>

namespace {

// What the tree has selected when a Create runs.
enum class Selection { Nothing, Root, EarlierMenu };

class GeneratorCreateTest : public PageEditorTest {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border
        MakeMenuVideosFromTheStills();
        // Eight more titles, so that the title menu has two pages too.
        Open(CreateTestProject(TitlesOf("movie.avi", 50, 64)));
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    }
    void TearDown() override {
        SetRunAndWaitRecorder(nullptr);
        PageEditorTest::TearDown();
    }

    // The root clicked, or nothing selected, as right after the project was opened.
    void Select(bool root) {
        if (root) Click(Element(1));
        else
            Project().Tree().SetSelectedItem(nullptr);
    }
    // The same, or the first menu of an earlier Create of the window clicked,
    // with no step to undo left of that Create.
    void Select(Generator window, Selection selection) {
        if (selection != Selection::EarlierMenu) return Select(selection == Selection::Root);
        const QString menu = CreateWith(window, *form, Window(), TestProgramFolder() + "/earlier.avi");
        ASSERT_NE(menu, "");
        Click(Element(menu.toInt()));
        EmptyUndoStack(*form);
    }
    // No menu shown, with the root's properties or with nothing at all.
    void ExpectNoMenuShown(bool root) const {
        EXPECT_EQ(Project().Tree().SelectedItem(), root ? Element(1) : nullptr);
        EXPECT_EQ(Canvas().CurrentMenuID, 0);
        EXPECT_TRUE(form->PicCon->isHidden());
        EXPECT_TRUE(form->frmProp.Unmade()->isHidden()) << "no button's properties";
        EXPECT_EQ(form->PicCon2->isHidden(), !root);
        if (!root) { EXPECT_TRUE(CanvasButtons(*form).isEmpty()); }
    }

    static QString ProjectXml() { return TreeToXmlString(Project().Tree().Item(1)); }
    QAction& Undo() { return *form->Item("mnuUndo"); }
};

// The window of pages shown, the one a Create runs in; none for the setup window.
PagedButtonsWindow* ShownPagedWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* paged = qobject_cast<PagedButtonsWindow*>(window); paged && paged->isVisible()) return paged;
    return nullptr;
}

struct Selected {
    Generator window;
    Selection selection;
};

std::string WindowName(Generator window) {
    static const char* const kWindows[] = {"Setup", "Chapters", "Titles"};
    return kWindows[int(window)];
}

std::string SelectedName(const ::testing::TestParamInfo<Selected>& info) {
    static const char* const kSelections[] = {"_NothingSelected", "_RootSelected", "_EarlierMenuSelected"};
    return WindowName(info.param.window) + kSelections[int(info.param.selection)];
}

class GeneratorCreateUndoTest : public GeneratorCreateTest, public ::testing::WithParamInterface<Selected> {};

TEST_P(GeneratorCreateUndoTest, UndoTakesTheWholeCreateBack) {
    const auto [window, selection] = GetParam();
    Select(window, selection);
    const QString before = ProjectXml();
    ASSERT_NE(CreateWith(window, *form, Window(), TestProgramFolder() + "/made.avi"), "");
    ASSERT_NE(ProjectXml(), before);
    ASSERT_TRUE(Undo().isEnabled());
    Undo().trigger();
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_FALSE(Undo().isEnabled()) << "one step";
    if (selection != Selection::EarlierMenu) ExpectNoMenuShown(selection == Selection::Root);
    if (selection != Selection::Nothing) ExpectThePanesOfAClickOnTheSelection(*form);

    // Refused: nothing made, and no step to take back.
    Dialogs().ExpectMessage("A menu video may not replace a file the project uses");
    EXPECT_EQ(CreateWith(window, *form, Window(), TestProgramFolder() + "/movie.avi"), "");
    EXPECT_FALSE(Undo().isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    , GeneratorCreateUndoTest, ::testing::ValuesIn([] {
        std::vector<Selected> all;
        for (const Generator window : {Generator::Setup, Generator::Chapters, Generator::Titles})
            for (const Selection selection : {Selection::Nothing, Selection::Root, Selection::EarlierMenu})
                all.push_back({window, selection});
        return all;
    }()),
    SelectedName);

// Where a Create stops: at a page's video (the second page's, the setup menu's
// only one), or at an error raised while the first page's buttons are made.
enum class Stop { PageVideo, ErrorInPage };

struct Stopped {
    Generator window;
    Stop stop;
    bool root;
};

class GeneratorStopTest : public GeneratorCreateTest, public ::testing::WithParamInterface<Stopped> {};

// One box, in the words all three windows share, told once the project is
// back and the window shows the page it showed before, as after a finished
// Create: for a video, with what the video maker said of it.
TEST_P(GeneratorStopTest, AStoppedCreateIsTakenBackWholeAndThenTold) {
    const auto [window, stop, root] = GetParam();
    Select(root);
    QString message;
    if (stop == Stop::PageVideo) {
        const bool onePage = window == Generator::Setup;
        EncodeThePagesBefore(onePage ? 1 : 2);
        message = "The menu video was not made, so the creation stopped: " + TestProgramFolder() +
                  (onePage ? "/made.avi" : "/made_2.avi") +
                  "\r\nAn error occurred whilst creating the AVI: " + kEncoderStopped;
        if (!onePage) message += "\r\nThe menus made before it were removed again.";
    } else {
        // The first page's menu takes objectID 41; its buttons run into title 50's.
        Project().NextObjectID = 41;
        static const char* const kMenus[] = {"The setup menu", "The chapter menu", "The title menu"};
        message = QString(kMenus[int(window)]) +
                  " could not be added to the project\r\nKey is not unique in collection\r\nThe menus made before it "
                  "were removed again.";
    }
    const QString before = ProjectXml();
    Dialogs().ExpectMessage(message, [&] {
        EXPECT_EQ(ProjectXml(), before) << "taken back before it is told";
        if (const PagedButtonsWindow* paged = ShownPagedWindow()) {
            EXPECT_EQ(paged->CurrentPage, 1);
            EXPECT_EQ(paged->Label8->Caption(), "1/2");
            EXPECT_TRUE(paged->Label5->isHidden()) << "no \"<<\" on the first page";
        } else {
            EXPECT_EQ(window, Generator::Setup);
        }
    });
    EXPECT_EQ(CreateWith(window, *form, Window(), TestProgramFolder() + "/made.avi"), "");
    Dialogs().VerifyAllShown();
    ASSERT_EQ(Dialogs().Shown().size(), 1);
    EXPECT_EQ(Dialogs().Shown().first().text, message);
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_FALSE(Undo().isEnabled());
    ExpectNoMenuShown(root);
}

std::string StoppedName(const ::testing::TestParamInfo<Stopped>& info) {
    return WindowName(info.param.window) + (info.param.stop == Stop::PageVideo ? "_PageVideo" : "_ErrorInPage") +
           (info.param.root ? "_RootSelected" : "_NothingSelected");
}

INSTANTIATE_TEST_SUITE_P(
    , GeneratorStopTest,
    ::testing::Values(
        Stopped{Generator::Setup, Stop::PageVideo, true}, Stopped{Generator::Setup, Stop::PageVideo, false},
        Stopped{Generator::Setup, Stop::ErrorInPage, true}, Stopped{Generator::Setup, Stop::ErrorInPage, false},
        Stopped{Generator::Chapters, Stop::PageVideo, true}, Stopped{Generator::Chapters, Stop::PageVideo, false},
        Stopped{Generator::Chapters, Stop::ErrorInPage, true}, Stopped{Generator::Chapters, Stop::ErrorInPage, false},
        Stopped{Generator::Titles, Stop::PageVideo, true}, Stopped{Generator::Titles, Stop::PageVideo, false},
        Stopped{Generator::Titles, Stop::ErrorInPage, true}, Stopped{Generator::Titles, Stop::ErrorInPage, false}),
    StoppedName);

}  // namespace

namespace {

class GeneratorStopOfAFirstMenuTest : public GeneratorCreateTest,
                                      public ::testing::WithParamInterface<std::pair<Generator, Stop>> {};

// A Create stopped after its first page's menu became the LanguageMenus'
// starting menu: the take-back gives the LanguageMenus its own back, and the
// check finds in the project what it found before (no ID of a menu that is gone).
TEST_P(GeneratorStopOfAFirstMenuTest, AStoppedCreateGivesBackWhatItChangedOfTheProject) {
    const auto [window, stop] = GetParam();
    Open(WithoutMenus(CreateTestProject(TitlesOf("movie.avi", 50, 64))));
    const auto checked = [this] {
        Dialogs().ExpectMessage("Missing startingMenuID in Language Menu 40");
        EXPECT_FALSE(CheckForErrors(*form, false));
        Dialogs().VerifyAllShown();
    };
    checked();
    if (stop == Stop::PageVideo) EncodeTheFirstPageOnly();
    else
        Project().NextObjectID = 41;  // the first page's buttons run into title 50
    const QString before = ProjectXml();
    Dialogs().ExpectMessage("The menus made before it were removed again.");
    EXPECT_EQ(CreateWith(window, *form, Window(), TestProgramFolder() + "/made.avi"), "");
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Project().GetPropertyInNode(Element(40), "startingMenuID"), "none");
    EXPECT_EQ(ProjectXml(), before);
    checked();
}

INSTANTIATE_TEST_SUITE_P(
    , GeneratorStopOfAFirstMenuTest,
    ::testing::Values(std::pair{Generator::Setup, Stop::ErrorInPage}, std::pair{Generator::Chapters, Stop::ErrorInPage},
                      std::pair{Generator::Chapters, Stop::PageVideo}, std::pair{Generator::Titles, Stop::ErrorInPage},
                      std::pair{Generator::Titles, Stop::PageVideo}),
    [](const ::testing::TestParamInfo<std::pair<Generator, Stop>>& info) {
        return WindowName(info.param.first) + (info.param.second == Stop::PageVideo ? "_PageVideo" : "_ErrorInPage");
    });

class GeneratorStopPanesTest : public GeneratorCreateTest, public ::testing::WithParamInterface<Selected> {};

// After a stopped Create every pane shows what a click on the selection shows,
// as after Undo: no button the take-back removed in the button window.
TEST_P(GeneratorStopPanesTest, AStoppedCreateLeavesThePanesAsAClickGivesThem) {
    const auto [window, selection] = GetParam();
    Select(window, selection);
    EncodeThePagesBefore(window == Generator::Setup ? 1 : 2);
    Dialogs().ExpectMessage("The menu video was not made, so the creation stopped: ");
    EXPECT_EQ(CreateWith(window, *form, Window(), TestProgramFolder() + "/made.avi"), "");
    Dialogs().VerifyAllShown();
    ExpectThePanesOfAClickOnTheSelection(*form);
}

INSTANTIATE_TEST_SUITE_P(, GeneratorStopPanesTest, ::testing::ValuesIn([] {
                             std::vector<Selected> all;
                             for (const Generator window : {Generator::Setup, Generator::Chapters, Generator::Titles})
                                 for (const Selection selection : {Selection::Root, Selection::EarlierMenu})
                                     all.push_back({window, selection});
                             return all;
                         }()),
                         SelectedName);

}  // namespace
