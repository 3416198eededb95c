// Undo right after a generator window's Create takes the whole Create back in
// one step: the menus, their buttons, actions, links and tracks all go, and the
// project is as it was. A Create that made nothing leaves the undo steps as
// they were.

#include "generators/pageeditor/GeneratorCreate.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "mainwindow/Form1.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/SharedState.h"

#include <QAction>

namespace {

class GeneratorCreateUndoTest : public PageEditorTest, public ::testing::WithParamInterface<Generator> {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border
        MakeMenuVideosFromTheStills();
        Open(CreateTestProject());
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
        Click(Element(1));
    }

    static QString ProjectXml() { return TreeToXmlString(Project().Tree().Item(1)); }
    QAction& Undo() { return *form->Item("mnuUndo"); }
};

TEST_P(GeneratorCreateUndoTest, UndoTakesTheWholeCreateBack) {
    const QString before = ProjectXml();
    ASSERT_NE(CreateWith(GetParam(), *form, Window(), TestProgramFolder() + "/made.avi"), "");
    ASSERT_NE(ProjectXml(), before);
    ASSERT_TRUE(Undo().isEnabled());
    Undo().trigger();
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_FALSE(Undo().isEnabled()) << "one step";

    // Refused: nothing made, and no step to take back.
    Dialogs().ExpectMessage("A menu video may not replace a file the project uses");
    EXPECT_EQ(CreateWith(GetParam(), *form, Window(), TestProgramFolder() + "/movie.avi"), "");
    EXPECT_FALSE(Undo().isEnabled());
}

INSTANTIATE_TEST_SUITE_P(, GeneratorCreateUndoTest,
                         ::testing::Values(Generator::Setup, Generator::Chapters, Generator::Titles));

}  // namespace
