// The chapter dialog's manual list and chapter-file import, driven hidden
// through real key events, as a user or a caller that never shows it works.

#include "ChapterSupport.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "project/XmlToTreeView.h"
#include "services/ProgramSettings.h"
#include "support/MoviePlayback.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"

#include <functional>
#include <QApplication>
#include <QDir>
#include <QFocusEvent>

namespace {

// Title 6 plays keys.avi: 6000 frames at 25 fps, key frames at 0, 4800 and 5100.
// Title 8 names a movie that is not there.
const QByteArray kKeyFramesProject =
    R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><Title objectID="6">)"
    R"(<MediaSource objectID="7" location="keys.avi"/></Title><Title objectID="8">)"
    R"(<MediaSource objectID="9" location="missing.avi"/></Title></Media></RidUZazadOdorezi>)";

// Keys go in as real events, while rows, selections and double clicks are set up by direct calls,
// so a case can start in the middle of a list.
class ManualListTest : public ::testing::Test {
public:  // the cases of a table act on the fixture
    void SetUp() override {
        // The movie must exist before Fresh, since choosing a title reads its file. Its 6000
        // frames make 5999 the title's last one.
        WriteChapterMovie("keys.avi", 6000, {0, 4800, 5100}, {}, {});
        ASSERT_TRUE(LoadXmlFileToTree(WriteProgramFile("project.xml", kKeyFramesProject), Project().Tree()));
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
        Fresh();
    }

    // A dialog as loaded, title 6 chosen, the manual controls enabled.
    void Fresh() {
        // Reset before the load, so that no rows, open edit or import of an earlier case is
        // carried into the next one.
        ResetChapterDialog();
        d = &LoadChapterDialog(nullptr);
        d->SelectTitle(0);
        d->EnableManually(true);
    }

    // The modifiers decide what the key does: none inserts or updates a row, Shift moves the end
    // to just before a key frame, and Ctrl sends the player there. Ctrl with Shift, or Alt, counts
    // as a plain Enter.
    void Enter(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PressKey(d->txtEndFrame, Qt::Key_Return, "\r", modifiers);
    }
    // Types the three boxes and presses Enter in the end frame's box.
    void Insert(const QString& start, const QString& end, const QString& name) {
        // After a successful Enter the dialog proposes the next start and name itself. This helper
        // overwrites both, so cases that rely on the proposals set only the end frame.
        d->txtStartFrame->setText(start);
        d->txtEndFrame->setText(end);
        d->txtName->setText(name);
        Enter();
    }
    // Rows "start-end name", numbered from 1, none selected.
    void SetRows(const QStringList& rows) {
        // For "1500-2999 2" the dash is at 4 and the first blank at 9, giving the start "1500",
        // the end "2999" and the name "2"; a name may hold further blanks. The rows go straight
        // into the list, past Enter and its checks, and the three boxes keep their values.
        for (const QString& row : rows) {
            QTreeWidgetItem* item =
                d->ListView1->InsertItem(d->ListView1->ItemCount() + 1, QString::number(d->ListView1->ItemCount() + 1));
            const qsizetype dash = row.indexOf('-'), blank = row.indexOf(' ');
            item->setText(1, row.left(dash));
            item->setText(2, row.mid(dash + 1, blank - dash - 1));
            item->setText(3, row.mid(blank + 1));
        }
    }
    void Select(int row) {
        if (row == 0) d->ListView1->clearSelection();
        else
            d->ListView1->setCurrentItem(d->ListView1->Item(row));
    }
    // Calls the handler of a double click, which fills the boxes from the selected row and makes
    // the next Enter update that row instead of inserting one.
    void Edit(int row) {
        Select(row);
        d->ListView1_DblClick();
    }
    // After a deletion the start box holds the frame where the deleted row began: 3000 for the
    // last of three, 0 for the first. The name box keeps its text.
    void Delete() { PressKey(d->ListView1, Qt::Key_Delete); }
    // indexOfTopLevelItem gives -1 when there is no such item, so no selection comes out as 0, the
    // same meaning as in Select.
    int SelectedRow() const { return d->ListView1->indexOfTopLevelItem(d->ListView1->SelectedItem()) + 1; }

    frmChap* d = nullptr;
};

}  // namespace

TEST_F(ManualListTest, EnableManuallySwitchesTheEntryControlsTheListAndThePlayersFrameAndTime) {
    Dialogs().AllowMessage("Can not get frame of file");  // the stand-in movie's frames do not decode
    d->EnableManually(false);
    for (QWidget* control :
         std::initializer_list<QWidget*>{d->Label6, d->Label7, d->lblTime, d->lblFrame, d->txtStartFrame,
                                         d->txtEndFrame, d->ListView1, d->Command7, d->Command8, d->Label8, d->txtName})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    d->Option1->setChecked(true);
    EXPECT_TRUE(d->txtEndFrame->isEnabled());
    EXPECT_TRUE(d->lblFrame->isEnabled());
    d->optPerMin->setChecked(true);
    EXPECT_FALSE(d->txtEndFrame->isEnabled());
}

// Rules the table fixes: a new row goes after the selected one, or last when none is selected, and
// the rows behind it are renumbered. Its start must not lie before the end of the row above, while
// its end may equal the start of the row below. On success the start box gets the end plus 1 and a
// numeric name goes up by one, "2.5" to "3.5", but "Intro" stays. On refusal the rows and the
// boxes keep what they had.
TEST_F(ManualListTest, InsertingEditingAndDeletingKeepTheRowsInFrameOrder) {
    const QStringList three{"0-1499 1", "1500-2999 2", "3000-4499 3"};
    const QStringList two{"0-1499 1", "3000-4499 2"};
    const struct {
        const char* name;
        QStringList rows;
        int selected;
        std::function<void(ManualListTest&)> act;
        QString message;  // part of the one message shown; "" for none
        QStringList expected;
        int expectedSelected;  // 0: none
        QString startBox;
        QString nameBox;
    } cases[] = {
        {"the first row of an empty list is not selected",
         {},
         0,
         [](auto& t) { t.Insert("0", "1499", "1"); },
         "",
         {"1:0-1499 1"},
         0,
         "1500",
         "2"},
        {"a row goes after the selected one and the rows after it are renumbered",
         two,
         1,
         [](auto& t) { t.Insert("1500", "2999", "2"); },
         "",
         {"1:0-1499 1", "2:1500-2999 2", "3:3000-4499 2"},
         2,
         "3000",
         "3"},
        {"with no row selected a row goes last",
         {"0-1499 1"},
         0,
         [](auto& t) { t.Insert("1500", "2999", "Intro"); },
         "",
         {"1:0-1499 1", "2:1500-2999 Intro"},
         2,
         "3000",
         "Intro"},
        {"a row may end where the next one starts",
         two,
         1,
         [](auto& t) { t.Insert("1500", "3000", "2.5"); },
         "",
         {"1:0-1499 1", "2:1500-3000 2.5", "3:3000-4499 2"},
         2,
         "3001",
         "3.5"},
        {"a start before the end of the row before",
         two,
         1,
         [](auto& t) { t.Insert("1400", "2000", "2"); },
         "The start frame is smaller from the last one",
         {"1:0-1499 1", "2:3000-4499 2"},
         1,
         "1400",
         "2"},
        {"an end after the start of the row after",
         two,
         1,
         [](auto& t) { t.Insert("1500", "3100", "2"); },
         "The start frame is bigger from the next one",
         {"1:0-1499 1", "2:3000-4499 2"},
         1,
         "1500",
         "2"},
        {"a start not below the end",
         {},
         0,
         [](auto& t) { t.Insert("100", "100", "1"); },
         "Error in frames",
         {},
         0,
         "100",
         "1"},
        {"letters",
         {},
         0,
         [](auto& t) { t.Insert("abc", "100", "1"); },
         "The start frame must be a whole number",
         {},
         0,
         "abc",
         "1"},
        {"a decimal",
         {},
         0,
         [](auto& t) { t.Insert("10", "20.5", "1"); },
         "The end frame must be a whole number",
         {},
         0,
         "10",
         "1"},
        {"a negative",
         {},
         0,
         [](auto& t) { t.Insert("-10", "20", "1"); },
         "The start frame must be a whole number",
         {},
         0,
         "-10",
         "1"},
        {"a frame past any movie",
         {},
         0,
         [](auto& t) { t.Insert("0", "99999999999", "1"); },
         "The end frame must be a whole number from 0 to 2147483647",
         {},
         0,
         "0",
         "1"},
        {"Ctrl+Shift+Enter inserts like Enter",
         {},
         0,
         [](auto& t) {
             // Only the end is typed, so start and name come from the dialog's proposals: 0 and
             // "1" for the first row, 100 and "2" for the second.
             t.d->txtEndFrame->setText("99");
             t.Enter(Qt::ControlModifier | Qt::ShiftModifier);
             t.d->txtEndFrame->setText("199");
             t.Enter(Qt::AltModifier);
         },
         "",
         {"1:0-99 1", "2:100-199 2"},
         2,
         "200",
         "3"},
        {"an edit updates its row in place",
         three,
         0,
         [](auto& t) {
             t.Edit(2);
             EXPECT_EQ(t.d->Command7->text(), "Edit");
             EXPECT_EQ(t.d->txtEndFrame->text(), "2999");
             t.d->txtEndFrame->setText("2900");
             t.d->txtName->setText("Middle");
             t.Enter();
         },
         "",
         {"1:0-1499 1", "2:1500-2900 Middle", "3:3000-4499 3"},
         2,
         "2901",
         "Middle"},
        {"the last row put in edit is the one updated",
         three,
         0,
         [](auto& t) {
             // Row 2 is left without being saved: starting the second edit moves the target, and
             // row 2 keeps 1500-2999.
             t.Edit(2);
             t.Edit(3);
             t.d->txtStartFrame->setText("3100");
             t.Enter();
         },
         "",
         {"1:0-1499 1", "2:1500-2999 2", "3:3100-4499 3"},
         3,
         "4500",
         "4"},
        {"an edit checked against the rows around it",
         three,
         0,
         [](auto& t) {
             // 1000 lies before 1499, the end of row 1, so the update is refused. The row in edit
             // keeps its old values while the boxes keep the typed ones.
             t.Edit(2);
             t.d->txtStartFrame->setText("1000");
             t.Enter();
             EXPECT_EQ(t.d->Command7->text(), "Edit") << "the edit goes on";
         },
         "The start frame is smaller from the last one",
         {"1:0-1499 1", "2:1500-2999 2", "3:3000-4499 3"},
         2,
         "1000",
         "2"},
        {"Escape ends an edit",
         three,
         0,
         [](auto& t) {
             // Without Escape the Enter inside Insert would overwrite row 1. With the edit ended,
             // it adds a row after the selected third one.
             t.Edit(1);
             PressKey(t.d->txtName, Qt::Key_Escape);
             t.Select(3);
             t.Insert("4500", "5000", "4");
         },
         "",
         {"1:0-1499 1", "2:1500-2999 2", "3:3000-4499 3", "4:4500-5000 4"},
         4,
         "5001",
         "5"},
        {"deleting the last of three",
         three,
         3,
         [](auto& t) { t.Delete(); },
         "",
         {"1:0-1499 1", "2:1500-2999 2"},
         -1,
         "3000",
         "1"},
        {"deleting the only row", {"0-1499 1"}, 1, [](auto& t) { t.Delete(); }, "", {}, -1, "0", "1"},
        {"deleting the first of three renumbers the others",
         three,
         1,
         [](auto& t) { t.d->Command8->click(); },
         "",
         {"1:1500-2999 2", "2:3000-4499 3"},
         -1,
         "0",
         "1"},
        {"Delete with no row selected",
         three,
         0,
         [](auto& t) { t.Delete(); },
         "",
         {"1:0-1499 1", "2:1500-2999 2", "3:3000-4499 3"},
         0,
         "0",
         "1"},
        {"deleting the row in edit ends the edit",
         three,
         0,
         [](auto& t) {
             // The edit refers to its row through EditItem, so deleting the row has to clear the
             // pointer; otherwise the next Enter would update an item that is gone.
             t.Edit(2);
             t.Delete();
             EXPECT_EQ(t.d->Command7->text(), "Insert");
             EXPECT_EQ(t.d->EditItem, nullptr);
         },
         "",
         {"1:0-1499 1", "2:3000-4499 3"},
         -1,
         "1500",
         "2"},
        {"reloading the title's chapters ends an edit",
         three,
         0,
         [](auto& t) {
             // Title 6 has no chapters in the project, so loading it again empties the list and
             // the row in edit goes with it. The boxes still hold what the edit put there, 1500
             // and "2".
             t.Edit(2);
             t.d->SelectTitle(0);
             EXPECT_EQ(t.d->EditItem, nullptr);
         },
         "",
         {},
         0,
         "1500",
         "2"},
        {"a click on a row proposes the name of the row after it",
         three,
         0,
         [](auto& t) {
             t.Select(3);
             t.d->ListView1_ItemClick(t.d->ListView1->Item(3));
         },
         "",
         {"1:0-1499 1", "2:1500-2999 2", "3:3000-4499 3"},
         3,
         "0",
         "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SetRows(c.rows);
        Select(c.selected);
        if (!c.message.isEmpty()) Dialogs().ExpectMessage(c.message);
        c.act(*this);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(ChapterRows(*d), c.expected);
        // -1 leaves the selection unchecked, as the deletion cases do.
        if (c.expectedSelected >= 0) { EXPECT_EQ(SelectedRow(), c.expectedSelected); }
        EXPECT_EQ(d->txtStartFrame->text(), c.startBox);
        EXPECT_EQ(d->txtName->text(), c.nameBox);
        // A refused edit goes on, so Command7 still reads "Edit" there; in every other case it
        // must be back to "Insert".
        if (c.message.isEmpty() || !d->EditItem) { EXPECT_EQ(d->Command7->text(), "Insert"); }
    }
}

TEST_F(ManualListTest, EnterSelectsTheEndFrameAndGoesNoFurther) {
    d->txtEndFrame->setText("1499");
    Enter();
    EXPECT_EQ(d->ListView1->ItemCount(), 1);
    EXPECT_EQ(d->txtEndFrame->text(), "1499");
    EXPECT_EQ(d->txtEndFrame->selectedText(), "1499") << "typing replaces it";
    // The row 0-1499 has set the start box to 1500, which is past the unchanged end 1499.
    Dialogs().ExpectMessage("Error in frames");
    PressKey(d->txtEndFrame, Qt::Key_Enter, "\r", Qt::KeypadModifier);
    EXPECT_EQ(d->ListView1->ItemCount(), 1) << "the same end again is refused";
    Dialogs().VerifyAllShown();

    d->txtName->setText("Intro");
    d->txtName->deselect();
    // A hidden window does not get the focus from the system, so the event is sent by hand. The
    // text was deselected before, so the selection can only come from it.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(d->txtName, &focus);
    EXPECT_EQ(d->txtName->selectedText(), "Intro");
}

// The end becomes the frame before the first key frame at or after the typed one. With key frames
// at 4800 and 5100, 4801 leads to 5100 - 1 = 5099, and 5100 itself to 5099 too. A decimal is taken
// here, though a plain Enter refuses it.
TEST_F(ManualListTest, ShiftEnterEndsTheChapterBeforeTheNextKeyFrame) {
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {"5000", "5099"},   {"5100", "5099"}, {"4801", "5099"},
        {"4800", "4799"},   {"5101", "5999"},  // no key frame after it: the title's last frame
        {"4999.6", "5099"},
    };
    for (const auto& c : cases) {
        d->txtEndFrame->setText(c.typed);
        Enter(Qt::ShiftModifier);
        EXPECT_EQ(d->txtEndFrame->text(), c.expected) << c.typed.toStdString();
    }
    EXPECT_EQ(d->ListView1->ItemCount(), 0) << "Shift+Enter inserts nothing";

    // The location is relative to the project's folder wherever the dialog is run from.
    const QString current = QDir::currentPath();
    QDir::setCurrent(QDir::rootPath());
    d->txtEndFrame->setText("10");
    Enter(Qt::ShiftModifier);
    // The current folder belongs to the whole process, so it is put back before anything else
    // runs.
    QDir::setCurrent(current);
    EXPECT_EQ(d->txtEndFrame->text(), "4799");

    d->Combo1->setCurrentIndex(-1);  // no title item: nothing happens
    Enter(Qt::ShiftModifier);
    EXPECT_EQ(d->txtEndFrame->text(), "4799");

    // The missing movie is reported twice, once when title 8 is chosen and once on Shift+Enter;
    // both messages are queued here in that order.
    Dialogs().ExpectMessage("Error geting info for file");  // choosing title 8
    Dialogs().ExpectMessage("Error geting info for file '" + TestProgramFolder() + "/missing.avi'");
    d->SelectTitle(1);
    Enter(Qt::ShiftModifier);
    EXPECT_EQ(d->txtEndFrame->text(), "4799") << "a movie that cannot be read leaves the box";
}

TEST_F(ManualListTest, CtrlEnterSendsThePlayerToTheEndFrame) {
    TestMovieClock clock;
    // QFile::copy does not overwrite, so the old keys.avi has to go first. The new movie has
    // frames that decode, which the player needs to show frame 25.
    QFile::remove(TestProgramFolder() + "/keys.avi");
    ASSERT_TRUE(QFile::copy(MakeMovie("numbers.avi"), TestProgramFolder() + "/keys.avi"));
    // SetUp has already read the old movie; loading the dialog again makes it read the new one.
    Fresh();
    d->Option1->setChecked(true);
    d->txtEndFrame->setText("25");
    Enter(Qt::ControlModifier);
    EXPECT_EQ(ShownFrame(d->PlayerAlias), 25);
    EXPECT_EQ(d->lblFrame->text(), "25");
    EXPECT_EQ(d->ListView1->ItemCount(), 0);
    int beeps = 0;
    // The recorder holds beeps by reference, so it must be taken out before the test returns.
    SetBeepRecorder([&] { ++beeps; });
    d->txtEndFrame->setText("50");
    Enter(Qt::ControlModifier);
    EXPECT_EQ(beeps, 1) << "past the title's last frame";
    SetBeepRecorder({});
}

// ---- Import -------------------------------------------------------------------

namespace {

// Adds the import to the manual list's fixture: files are written to the program folder, and the
// open dialog is answered from a queue.
class ChapterImportTest : public ManualListTest {
protected:
    // The file chosen in the open dialog, checked as the import asks for it.
    void Choose(const QString& path) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        Dialogs().Expect(DialogKind::OpenFile, QString(), answer);
    }
    // Imports a file of bytes; message: part of the message it gets.
    void Import(const QString& name, const QByteArray& bytes, const QString& message = QString()) {
        Choose(WriteProgramFile(name, bytes));
        if (!message.isEmpty()) Dialogs().ExpectMessage(message);
        d->Command9->click();
    }
    // The right button drops the import, where the left one starts it.
    void RightClickOnImport() { Click(d->Command9, QPoint(5, 5), Qt::RightButton); }

    QStringList Imported() const {
        QStringList items;
        for (int i = 0; i < d->List1->count(); ++i) items << d->List1->item(i)->text();
        return items;
    }
    // What a refused import must leave as it was.
    QStringList State() const {
        // Empty strings stand for flags that are off, so every state has the same number of parts
        // after the starts and a lost flag shows as a difference.
        return Imported() << d->txtChapters->text() << d->lblCountTime->text() << (d->IsFromTxt ? "from file" : "")
                          << (d->optChapters->isChecked() ? "count mode" : "");
    }
};

}  // namespace

TEST_F(ChapterImportTest, AnImportedListSetsTheCountModeToItsChapters) {
    // The start at frame 0 is not listed, as the first chapter begins there anyway, which is why
    // the count below is the list's size plus 1. Times become frames at 25 per second with the
    // fraction of a second dropped: 00:01:05 is 65 * 25 = 1625, and 00:02:30.500 is 150 * 25 =
    // 3750.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList imported;
    } cases[] = {
        {"frames", "0\n1500\n3000\n", {"1500", "3000"}},
        {"times", "[CHAPTERS]\n00:00:00.000\n00:01:00.000\n00:02:30.500\n", {"1500", "3750"}},
        {"CHAPTERnn lines",
         "[CHAPTERS]\nCHAPTER01=00:00:00.000\nCHAPTER01NAME=Intro\nCHAPTER02=00:01:05.000\n",
         {"1625"}},
        {"CR LF", "0\r\n1500\r\n3000\r\n", {"1500", "3000"}},
        {"UTF-16", Utf16LeWithMark("[CHAPTERS]\r\n00:01:00.000\r\n00:03:00.000\r\n"), {"1500", "4500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        d->optPerMin->setChecked(true);
        // The open dialog starts here. After the choice the setting holds the whole path of the
        // file, not just its folder.
        Settings().LastFolderUsed = "/start/here";
        Import("chapters.txt", c.bytes);
        const DialogRequest& request = Dialogs().Shown().last();
        EXPECT_EQ(request.initDir, "/start/here");
        EXPECT_EQ(request.filter, "*.txt|*.txt");
        EXPECT_TRUE(request.mustExist);
        EXPECT_EQ(Settings().LastFolderUsed, TestProgramFolder() + "/chapters.txt");
        EXPECT_EQ(Imported(), c.imported);
        EXPECT_TRUE(d->IsFromTxt);
        EXPECT_EQ(d->txtChapters->text(), QString::number(c.imported.size() + 1));
        EXPECT_TRUE(d->optChapters->isChecked());
        EXPECT_EQ(d->lblCountTime->text(), "from chapters.txt file");
    }
    d->txtChapters->setText("9");
    EXPECT_EQ(d->lblCountTime->text(), "from chapters.txt file") << "the summary stays while the import counts";
    d->optPerMin->setChecked(true);
    // Nine starts, the 0 included, make nine chapters, the number already in the box. QLineEdit
    // reports no change for equal text, so the mode cannot depend on that signal.
    Import("again.txt", "0\n1500\n3000\n4000\n5000\n5500\n5600\n5700\n5800\n");
    EXPECT_EQ(d->txtChapters->text(), "9");
    EXPECT_TRUE(d->optChapters->isChecked()) << "also when txtChapters already held the count";

    RightClickOnImport();
    EXPECT_FALSE(d->IsFromTxt);
    EXPECT_TRUE(Imported().isEmpty());
    // 6000 frames over the 9 chapters still in the box are 666.7 each, rounded to 667.
    EXPECT_EQ(d->lblCountTime->text(), "every 667 frames");
}

TEST_F(ChapterImportTest, ARefusedImportLeavesTheLastOneAsItWas) {
    Import("good.txt", "1500\n3000\n");
    const QStringList before = State();
    ASSERT_EQ(before, (QStringList{"1500", "3000", "3", "from good.txt file", "from file", "count mode"}));
    // A list is refused as a whole: a good first line, such as 1500, is not kept when the second
    // is bad. 6000 is one past the last frame, 5999. The binary bytes are given with their length,
    // 12, because a zero byte would otherwise end the text.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;  // part of it
    } cases[] = {
        {"only text", "Chapters of the movie\nnone yet\n", "Can not find any chapter\r\n" + AppPath() + "/bad.txt"},
        {"empty", "", "Can not find any chapter"},
        {"binary", QByteArray("RIFF\0\0\0\0AVI ", 12), "bad.txt, line 1"},
        {"a huge number", "1500\n99999999999999\n", "bad.txt, line 2"},
        {"a start past the title", "1500\n6000\n", "after the title's last frame, 5999"},
        {"starts out of order", "3000\n1500\n", "line 2"},
        {"a negative start", "-1500\n", "line 1"},
        {"an overlong line", QByteArray(2000, '1'), "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Import("bad.txt", c.bytes, c.message);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(State(), before);
    }

    // Choose instead of Import, because Import would write the file first.
    Choose(AppPath() + "/gone.txt");
    Dialogs().ExpectMessage("gone.txt: it cannot be read");
    d->Command9->click();
    EXPECT_EQ(State(), before);

    // Times need the rate to become frames, so without it the list is refused.
    d->MovieFPS = 0;  // no frame rate known yet
    Import("bad.txt", "[CHAPTERS]\n00:01:00.000\n", "frame rate");
    EXPECT_EQ(State(), before);

    Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());  // Cancel
    d->Command9->click();
    EXPECT_EQ(State(), before);

    d->Combo1->setCurrentIndex(-1);
    // The title is checked before the open dialog comes up, so no file answer is queued.
    Dialogs().ExpectMessage("Please select a title");
    d->Command9->click();
    EXPECT_EQ(State(), before);
}

// ---- On screen ----------------------------------------------------------------

TEST_F(ChapterImportTest, OnScreenTheManualListAnEditAndAnImportSummary) {
    TestMovieClock clock;
    MediaFixture fixture = NumberedMovie();
    fixture.frames = 100;
    QFile::remove(TestProgramFolder() + "/keys.avi");
    ASSERT_TRUE(QFile::copy(MakeMovie("numbers.avi", fixture), TestProgramFolder() + "/keys.avi"));
    Fresh();
    d->show();
    d->Option1->setChecked(true);
    Insert("0", "24", "Opening");
    Insert("25", "59", "2");
    // Start and name are left to the dialog, which proposes 60 and "3" after the row 25-59 named
    // "2".
    d->txtEndFrame->setText("99");
    Enter();
    // With Ctrl the 40 is a place for the player to go to, not the end of a row, so the list stays
    // at three.
    d->txtEndFrame->setText("40");
    Enter(Qt::ControlModifier);
    ProcessPendingEvents();
    EXPECT_EQ(ChapterRows(*d), (QStringList{"1:0-24 Opening", "2:25-59 2", "3:60-99 3"}));
    SaveWindowPicture(*d, "frmChap_manual_rows");

    // A double click as the user makes it.
    DoubleClick(d->ListView1->viewport(), d->ListView1->visualItemRect(d->ListView1->Item(2)).center());
    EXPECT_EQ(d->EditItem, d->ListView1->Item(2));
    EXPECT_EQ(d->Command7->text(), "Edit");
    EXPECT_EQ(d->txtEndFrame->text(), "59");
    ProcessPendingEvents();
    SaveWindowPicture(*d, "frmChap_manual_edit");

    PressKey(d->txtEndFrame, Qt::Key_Escape);
    d->optChapters->setChecked(true);
    Import("PgcDemux chapters.txt", "0\n25\n50\n75\n");
    ProcessPendingEvents();
    EXPECT_EQ(d->lblCountTime->text(), "from PgcDemux chapters.txt file");
    SaveWindowPicture(*d, "frmChap_import_summary");
}
