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
#include "support/MediaFixtures.h"
#include "support/TestFiles.h"

#include <QAction>

namespace {

class GeneratorCreateUndoTest : public PageEditorTest, public ::testing::WithParamInterface<Generator> {
protected:
    void SetUp() override {
        PageEditorTest::SetUp();
        CopyProgramData("frames");  // the picture buttons' border
        MakeMenuVideosFromTheStills();
        MediaFixture movie;
        movie.frames = 10;
        movie.keyInterval = 1;
        movie.audioNames = {"Audio - en", "Audio - de"};
        ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/movie.avi", movie));
        WriteTestFile(TestProgramFolder() + "/menu.avi", "the menu's background");
        QByteArray chapters;  // two pages of them
        for (int i = 1; i <= 9; ++i)
            chapters += QString(R"(<Chapter objectID="%1"><MediaTrack objectID="%2" mediaSourceID="4" trackID="00dc" )"
                                R"(startFrame="%3" type="video"/></Chapter>)")
                            .arg(100 + 2 * i)
                            .arg(101 + 2 * i)
                            .arg(i)
                            .toUtf8();
        Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
             R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/>)" +
             chapters +
             R"(</Title><MenuTracks objectID="20"><MediaSource objectID="21" mediaType="menuAvi" location="menu.avi"/>)"
             R"(<MediaTrack objectID="22" mediaSourceID="21" trackID="00dc" startFrame="0" endFrame="0" )"
             R"(type="video"><!--<Orvelline Buttons="0" menuID="30"/>--></MediaTrack></MenuTracks></Media>)"
             R"(<LanguageMenus objectID="40" languageCode="en" startingMenuID="30" rootMenuID="none">)"
             R"(<DivXMediaMenu objectID="30" backgroundVideoID="22" backgroundAudioID="none" menuType="title" )"
             R"(menuName="Titles"/></LanguageMenus></RidUZazadOdorezi>)");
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
