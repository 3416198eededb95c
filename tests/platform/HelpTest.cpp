/*
 * Calls HtmlHelp against numbered HTML pages placed in the program's folder and reads the outcome
 * from the single window HelpWindow() returns: its text, title and owner. A context without a page
 * falls back to page 0, and without that page a message is reported and no window is made. Tests
 * that expect no window rely on none being left by an earlier test.
 */
#include "platform/app.h"
#include "platform/help.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTextBrowser>

namespace {

// A help folder beside the help file with the pages of the given contexts.
void WritePages(std::initializer_list<int> contexts) {
    QDir(AppPath()).mkdir("Orvelline.help");
    for (int context : contexts)
        WriteProgramFile("Orvelline.help/" + QString::number(context) + ".html",
                         "<html><head><title>Page " + QByteArray::number(context) + "</title></head><body>Text " +
                             QByteArray::number(context) + "</body></html>");
}

QString ShownText() { return HelpWindow()->toPlainText(); }

}  // namespace

TEST(Help, HelpFileIsNamedAfterTheProgramInItsFolder) { EXPECT_EQ(HelpFile(), AppPath() + "/Orvelline.chm"); }

TEST(Help, ShowsThePageOfAContextOrTheContents) {
    WritePages({0, 3});
    HtmlHelp(nullptr, HelpFile(), HH_HELP_CONTEXT, 3);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(ShownText(), "Text 3");
    EXPECT_EQ(HelpWindow()->windowTitle(), "Page 3");
    EXPECT_FALSE(HelpWindow()->isHidden());

    HtmlHelp(nullptr, HelpFile(), HH_HELP_CONTEXT, 7);  // no page yet
    EXPECT_EQ(ShownText(), "Text 0");
    EXPECT_EQ(HelpWindow()->windowTitle(), "Page 0");
}

TEST(Help, TheWindowBelongsToTheOwnerOfTheLastCall) {
    WritePages({0});
    // A QWidget deletes its children, so the help window, handed back to this owner by the last
    // call, goes with it when the test ends.
    QWidget mainWindow;
    HtmlHelp(&mainWindow, HelpFile(), HH_HELP_CONTEXT, 0);
    QTextBrowser* window = HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), &mainWindow);
    // Having a parent must not embed the help in it: it stays a top-level window.
    EXPECT_TRUE(window->isWindow());

    HtmlHelp(nullptr, HelpFile(), HH_HELP_CONTEXT, 0);
    EXPECT_EQ(HelpWindow(), window);  // one window, handed to no owner
    EXPECT_EQ(window->parentWidget(), nullptr);
    // With this attribute set, an open help window without an owner would keep the program running
    // after its main window closed.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));

    HtmlHelp(&mainWindow, HelpFile(), HH_HELP_CONTEXT, 0);
    EXPECT_EQ(window->parentWidget(), &mainWindow);
}

TEST(Help, AMissingHelpFolderIsReported) {
    Dialogs().ExpectMessage(AppPath() + "/Orvelline.help");
    HtmlHelp(nullptr, HelpFile(), HH_HELP_CONTEXT, 0);
    EXPECT_EQ(HelpWindow(), nullptr);

    QDir(AppPath()).mkdir("Orvelline.help");  // a folder without its contents page
    Dialogs().ExpectMessage("Orvelline.help");
    HtmlHelp(nullptr, HelpFile(), HH_HELP_CONTEXT, 0);
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST(Help, OtherCommandsDoNothing) {
    WritePages({0});
    // Page 0 exists, so it is the command alone that keeps the window from opening.
    HtmlHelp(nullptr, HelpFile(), 0, 0);
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST(Help, TheProgramsContentsPageIsShown) {
    CopyProgramData("Orvelline.help");
    HtmlHelp(nullptr, HelpFile(), HH_HELP_CONTEXT, 0);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->windowTitle(), "Orvelline Help");
    EXPECT_TRUE(ShownText().contains("Contents"));
}
