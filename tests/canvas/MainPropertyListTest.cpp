// The main window's property list: the edits it writes into the project (a
// language's starting and root menu, a translation's value, a track's frames)
// and the edits it refuses with a beep.

#include "canvas/Undo.h"
#include "mainwindow/OpenProjectFixture.h"
#include "platform/sound.h"
#include "properties/Properties.h"
#include "support/TestInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// One small project with an element of each kind the tests click: track 5 under the tracks 3,
// language 6 with menus 10 and 11, and translation 22 under the lookup 21. The tests refer to
// these IDs and to the starting values, such as endFrame 10.
QByteArray PropertiesProject() {
    return R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="3">)"
           R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0")"
           R"( endFrame="10" type="video"/></MenuTracks></Media>)"
           R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="10" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="10" menuName="Main"/><DivXMediaMenu objectID="11" menuName="Other"/>)"
           R"(</LanguageMenus><TranslationTable objectID="20"><TranslationLookup objectID="21">)"
           R"(<Translation objectID="22" languageCode="en" value="Hello"/></TranslationLookup></TranslationTable>)"
           R"(</RidUZazadOdorezi>)";
}

}  // namespace

// Types into the list's text boxes as a user would, then checks the project, the list and the
// number of beeps: an accepted edit is silent and reaches the project, a refused one beeps and is
// taken back.
class MainPropertyListTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        Open(PropertiesProject());
        // Set after the project is open, so a beep during loading would not be counted.
        SetBeepRecorder([this] { ++beeps; });
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture, so it must be removed before the fixture
        // is destroyed.
        SetBeepRecorder(nullptr);
        OpenProjectTest::TearDown();
    }
    Properties& List() const { return *form->Properties1; }
    // Selects the whole value of a line and types text, key by key.
    void TypeInto(int line, const QString& text) {
        List().Text1(line)->selectAll();
        Type(List().Text1(line), text);
    }
    QString Attribute(int objectID, const char* name) const {
        // Read from the project itself, so it shows what was written and not what the list
        // displays.
        return Project().GetPropertyInNode(Element(objectID), name);
    }
    int beeps = 0;
};

TEST_F(MainPropertyListTest, ATracksFramesAreWrittenAtEveryKeystroke) {
    Click(Element(5));
    ASSERT_EQ(List().Caption(6, 1), "endFrame");
    Shared().FileChanged = false;
    List().Text1(6)->selectAll();
    Type(List().Text1(6), "2");
    EXPECT_EQ(Attribute(5, "endFrame"), "2");
    EXPECT_TRUE(Shared().FileChanged);
    // Typed without selecting first, so the 5 follows the 2 and the stored value grows from 2 to
    // 25.
    Type(List().Text1(6), "5");
    EXPECT_EQ(Attribute(5, "endFrame"), "25");
    TypeInto(5, "3");
    EXPECT_EQ(Attribute(5, "startFrame"), "3");
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(UndoStack().UndoTop, -1) << "no undo snapshot";
}

TEST_F(MainPropertyListTest, EveryOtherLineAndEveryOtherKindIsRefusedWithABeep) {
    struct Case {
        int element;
        int line;  // the name of the line that is refused
        const char* name;
    };
    const Case cases[] = {
        {5, 4, "trackID"}, {6, 2, "languageCode"}, {22, 2, "languageCode"}, {3, 1, "objectID"}, {21, 1, "objectID"}};
    for (const Case& c : cases) {
        Click(Element(c.element));
        ASSERT_EQ(List().Caption(c.line, 1), QString(c.name)) << c.element;
        // The line is enabled by hand so that the typing reaches the box, and the refusal comes
        // from the handling of the edit.
        List().SetItemEnabled(c.line, true);
        const QString before = List().Caption(c.line, 2);
        const int beepsBefore = beeps;
        Shared().FileChanged = false;
        // A single key, and so exactly one beep, counted against the value before because the
        // counter runs on through the cases.
        TypeInto(c.line, "x");
        EXPECT_EQ(List().Caption(c.line, 2), before) << c.name << " of " << c.element << ": the old text is back";
        EXPECT_EQ(beeps, beepsBefore + 1) << c.name;
        EXPECT_FALSE(Shared().FileChanged);
    }
    EXPECT_EQ(Attribute(6, "languageCode"), "en");
}

TEST_F(MainPropertyListTest, ALanguagesMenusAreChosenFromItsLists) {
    Click(Element(6));
    QComboBox* starting = List().Combo1(3);
    // Changing the index is enough to have the choice written. findText returns -1 for a missing
    // entry, which would clear the box, so the entry has to be in the list.
    starting->setCurrentIndex(starting->findText("none"));
    EXPECT_EQ(Attribute(6, "startingMenuID"), "none");
    List().Combo1(4)->setCurrentIndex(List().Combo1(4)->findText("11"));
    EXPECT_EQ(Attribute(6, "rootMenuID"), "11");
    EXPECT_EQ(beeps, 0);
}

TEST_F(MainPropertyListTest, OnlyTheLowerCaseValueLineOfATranslationIsWritten) {
    Click(Element(22));
    ASSERT_EQ(List().Caption(3, 1), "value");
    TypeInto(3, "Hi");
    EXPECT_EQ(Attribute(22, "value"), "Hi");
    EXPECT_EQ(beeps, 0);
    // Only the name shown in the list changes; the element is still the same translation, so the
    // refusal must come from the name.
    List().SetCaption(3, 1, "Value");
    TypeInto(3, "Y");
    EXPECT_EQ(Attribute(22, "value"), "Hi") << "a name that differs in case is refused";
    EXPECT_EQ(beeps, 1);
}

TEST_F(MainPropertyListTest, ALanguageCaptionOverAnotherElementLeavesTheEditAlone) {
    Click(Element(5));
    // The caption now speaks of a language while track 5 is still selected. The edit is then
    // neither written nor refused: the typed text stays, the project keeps 10 and there is no
    // beep.
    form->lblPropFor->setText("LanguageMenus properties");
    TypeInto(6, "7");
    EXPECT_EQ(List().Caption(6, 2), "7") << "kept as typed";
    EXPECT_EQ(Attribute(5, "endFrame"), "10");
    EXPECT_EQ(beeps, 0);
}

TEST_F(MainPropertyListTest, ARightClickOnAValueBoxChangesNothing) {
    Click(Element(5));
    // Press and release are both sent, so the whole click is over before the line's state is
    // checked.
    SendMouse(List().Text1(6), QEvent::MouseButtonPress, {3, 3}, Qt::RightButton, Qt::RightButton);
    SendMouse(List().Text1(6), QEvent::MouseButtonRelease, {3, 3}, Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(List().ItemEnabled(6)) << "disabled and at once enabled again";
    EXPECT_EQ(List().Caption(6, 2), "10");
    EXPECT_EQ(Attribute(5, "endFrame"), "10");
}
