// The action-list editor driven hidden, as the menu generators drive it: the
// lists it offers, the rows it adds with its checks and questions, edit mode,
// and how it closes.

#include "ActionEditorFixture.h"
#include "platform/help.h"
#include "services/cToolTipNew.h"

#include <functional>
#include <QCoreApplication>
#include <QPointer>
#include <QTextBrowser>

namespace {

// Builds the expected text of a title row: a relative location gets the program folder in front,
// an empty one leaves the first column empty, so an empty location with "8|" gives "|8|". Absolute
// locations are written out by the tests instead.
QString TitleRow(const QString& location, const char* ids) {
    return (location.isEmpty() ? QString() : TestProgramFolder() + "/" + location) + "|" + ids;
}

}  // namespace

TEST_F(ActionEditorTest, LoadingShowsTheSubtitleKindWithItsPanelAndTheNormalCaptions) {
    Form2& editor = Editor();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), "Add Action List");
    QStringList entries;
    for (int i = 0; i < editor.List1->count(); ++i) entries << editor.List1->item(i)->text();
    // The order matters: the index in this list is the kind number used throughout the tests, from
    // 0 for subtitles to 5 for button transitions.
    EXPECT_EQ(entries, QStringList({"SubtitleSelectAction", "AudioSelectAction", "PlayAction",
                                    "PlayFromCurrentOffsetAction", "MenuTransitionAction", "ButtonTransitionAction"}));
    EXPECT_EQ(editor.List1->currentRow(), 0);
    EXPECT_EQ(editor.Label3->text(), "Select Title and Subtitle Track");
    EXPECT_EQ(editor.Label1->text(), "Select Action");
    EXPECT_EQ(editor.Command1->text(), "Add Action to list ");
    EXPECT_EQ(editor.FrameNew1->Caption(), "Add or edit action");
    EXPECT_TRUE(editor.FrameNew1->Font().bold());
    EXPECT_EQ(editor.EditIndex(), 0);
    EXPECT_FALSE(editor.TargetPending());
    EXPECT_TRUE(editor.Command3->isDefault());
    // Sharing one position works because a kind shows one panel and hides the other.
    EXPECT_EQ(editor.Picture1[1]->pos(), editor.Picture1[0]->pos()) << "the two panels lie on the same place";
    EXPECT_EQ(editor.Image1->height(), editor.List1->sizeHintForRow(0) + 2);
    for (ListView* list : {editor.lstTitles, editor.lstTracks, editor.lstChapters, editor.lstMenus, editor.lstButtons,
                           editor.lstActions})
        EXPECT_TRUE(list->FullRowSelect()) << list->objectName().toStdString();
    EXPECT_EQ(&LoadedForm2(*form), &editor) << "one editor while it is loaded";
}

TEST_F(ActionEditorTest, EachKindShowsItsPanelListsAndLabel) {
    // The expected state after choosing a kind; the flags say which lists are not hidden.
    struct Case {
        int type;
        bool titlePanel, tracks, chapters, menus, buttons;
        const char* label3;
        const char* label2;
    };
    const Case cases[] = {
        {0, true, true, false, true, false, "Select Title and Subtitle Track", "Select Menu"},
        {1, true, true, false, true, false, "Select Title and Audio Track", "Select Menu"},
        {2, true, false, true, true, false, "Select Title and Chapter", "Select Menu"},
        {3, true, false, true, true, false, "Select Title and Chapter", "Select Menu"},
        {4, false, false, false, true, false, "Select Title and Chapter", "Select Menu"},
        {5, false, false, false, false, true, "Select Title and Chapter", "Select Button"},
    };
    Form2& editor = ListedEditor();
    // The cases run in order on one editor, so a caption that a kind does not set keeps the text
    // of an earlier one. If row 0 is already current, as after loading, choosing it again emits no
    // change and the first case checks the loaded state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        editor.List1->setCurrentRow(c.type);
        // The editor is never shown here, so isVisible would be false for its children whatever
        // the kind. isHidden reports each widget's own flag instead.
        EXPECT_EQ(!editor.Picture1[0]->isHidden(), c.titlePanel);
        EXPECT_EQ(!editor.Picture1[1]->isHidden(), !c.titlePanel);
        // Holds for kinds 4 and 5 too: there the panel is hidden, not the list inside it.
        EXPECT_FALSE(editor.lstTitles->isHidden());
        EXPECT_EQ(!editor.lstTracks->isHidden(), c.tracks);
        EXPECT_EQ(!editor.lstChapters->isHidden(), c.chapters);
        EXPECT_EQ(!editor.lstMenus->isHidden(), c.menus);
        EXPECT_EQ(!editor.lstButtons->isHidden(), c.buttons);
        EXPECT_EQ(editor.Label3->text(), c.label3);
        EXPECT_EQ(editor.Label2->text(), c.label2);
        EXPECT_EQ(editor.TargetPending(), c.type == 5) << "listing the buttons marks a target";
    }
}

TEST_F(ActionEditorTest, TheTitlesAreListedEachTimeAndTheMenusOnce) {
    Form2& editor = ListedEditor();
    // Three sorts of location: a relative one that is made absolute, an absolute one whose file is
    // missing but which is still listed, and none at all.
    const QStringList titles = {TitleRow("movies/a.avi", "4|5"), "/nowhere/gone.avi|6|7", "|8|"};
    EXPECT_EQ(RowTexts(*editor.lstTitles), titles);
    const QStringList menus = {"title|Main|en|10", "other|Empty|en|50", "chapter|Chapitres|fr|60"};
    EXPECT_EQ(RowTexts(*editor.lstMenus), menus);
    // A menu row's key is "k" followed by the id in its last column, so it can be found without
    // knowing its position.
    EXPECT_EQ(editor.lstMenus->ItemByKey("k60"), editor.lstMenus->Item(3));
    EXPECT_EQ(editor.lstTitles->SelectedItem(), editor.lstTitles->Item(1)) << "the first row added is selected";

    // A second call appends the three titles again, giving six rows, while the three menus stay as
    // they were.
    form->LoadTitlesInForm();
    EXPECT_EQ(RowTexts(*editor.lstTitles), titles + titles);
    EXPECT_EQ(RowTexts(*editor.lstMenus), menus);
}

TEST_F(ActionEditorTest, ATitleListsItsStreamsAndItsChaptersWithTheirNames) {
    Form2& editor = ListedEditor();
    PickTitle(1);
    QStringList tracks;
    // Drops the third column, the stream details, from the comparison: sections 0 and 1 are kept
    // and joined to everything from section 3 on, so "Audio|Audio - en|details|01wb" becomes
    // "Audio|Audio - en|01wb".
    for (const QString& row : RowTexts(*editor.lstTracks)) tracks << row.section('|', 0, 1) + "|" + row.section('|', 3);
    EXPECT_EQ(tracks, QStringList({"Video|Video|00dc", "Audio|Audio - en|01wb", "Subtitle|Subtitle - en|02sb"}));
    // The first row stands for the whole title and repeats the title's id, 4. Chapter 73 takes two
    // rows, 5|6 and 7|9, and both carry its id, so picking either targets the same chapter.
    EXPECT_EQ(RowTexts(*editor.lstChapters), QStringList({"0|4|The Title it self||", "1|70|0|4|Début", "2|73|5|6|",
                                                          "2|73|7|9|Middle", "4|78|10|12|"}));
    EXPECT_FALSE(editor.TargetPending()) << "a title is no target";

    // A file that cannot be read: the stream lister says so; the chapters are listed all the same.
    Dialogs().ExpectMessage("Error geting info for file");
    // The title's own row is still offered, so an unreadable file leaves something to play.
    PickTitle(2);
    EXPECT_EQ(editor.lstTracks->ItemCount(), 0);
    EXPECT_EQ(RowTexts(*editor.lstChapters), QStringList({"0|6|The Title it self||"}));

    // A location still relative when it is clicked lies in the program folder.
    QTreeWidgetItem* relative = editor.lstTitles->AddItem("movies/a.avi");
    // Titles listed by the editor are already absolute, so a row made by hand is needed to reach
    // this case. It has just the location and the id in column 1.
    relative->setText(1, "4");
    editor.lstTitles_ItemClick(relative);
    EXPECT_EQ(editor.lstTracks->ItemCount(), 3);
    // A null item is ignored: the three tracks stay listed rather than being cleared.
    editor.lstTitles_ItemClick(nullptr);
    EXPECT_EQ(editor.lstTracks->ItemCount(), 3);
}

TEST_F(ActionEditorTest, AMenuListsItsButtonsWithTheirFirstAction) {
    Form2& editor = ListedEditor();
    editor.lstMenus_ItemClick(editor.lstMenus->Item(1));
    // The id, then the kind of the button's first action. Button 30 leaves that column empty,
    // while 40 has the word "none".
    EXPECT_EQ(RowTexts(*editor.lstButtons), QStringList({"20|ButtonTransitionAction", "30|", "40|none"}));
    EXPECT_TRUE(editor.TargetPending());
    editor.lstMenus_ItemClick(editor.lstMenus->ItemByKey("k60"));
    EXPECT_EQ(RowTexts(*editor.lstButtons), QStringList({"61|62"})) << "an Action without actions shows itself";
    editor.lstMenus_ItemClick(editor.lstMenus->ItemByKey("k50"));
    // An empty menu still gets one row, a placeholder with an empty id and its text in column 1.
    // Code that counts rows must not take it for a button.
    EXPECT_EQ(RowTexts(*editor.lstButtons), QStringList({"|No buttons in menu"}));
}

TEST_F(ActionEditorTest, LoadTitlesInFormWithoutMediaListsNothing) {
    // The project is replaced before ListedEditor is called, because that call does the listing.
    OpenProject(R"(<RidUZazadOdorezi objectID="1"><LanguageMenus objectID="2" languageCode="en"/></RidUZazadOdorezi>)");
    Form2& editor = ListedEditor();
    EXPECT_EQ(editor.lstTitles->ItemCount(), 0);
    EXPECT_EQ(editor.lstMenus->ItemCount(), 0);
}

namespace {

// One use of Command1: the kind, what is selected, the answer to a question.
struct AddCase {
    const char* what;
    int type;
    // Runs after title 1 is picked and the kind is set, so it can override what those steps
    // selected.
    std::function<void(Form2&)> select;
    const char* message;  // part of the message shown; nullptr for none
    // vbOK marks a plain message with one button; 0 fills the place where no message is expected.
    int answer;
    // Empty means the action was refused or cancelled.
    QStringList rows;  // lstActions afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in AddCase's namespace. It
// makes a failure print the case's description instead of raw bytes.
void PrintTo(const AddCase& c, std::ostream* out) { *out << c.what; }

// Rows count from 1; for title 1 they are video, audio, subtitle. Setting the current item calls
// no click handler.
void Track(Form2& editor, int row) { editor.lstTracks->setCurrentItem(editor.lstTracks->Item(row)); }

class AddActionTest : public ActionEditorTest, public ::testing::WithParamInterface<AddCase> {};

// Title 1 is picked in each case and a filled list starts with its first row selected. That is why
// the refusals clear a selection explicitly, and why the offset case selects nothing and still
// gets 4|4: the first chapter row is the title itself.
const AddCase kAddCases[] = {
    {"no title selected",
     0,
     [](Form2& e) { e.lstTitles->setCurrentItem(nullptr); },
     "Please, select a Title and a Track",
     vbOK,
     {}},
    {"no track selected",
     1,
     [](Form2& e) { e.lstTracks->setCurrentItem(nullptr); },
     "Please, select a Title and a Track",
     vbOK,
     {}},
    {"subtitle kind with the subtitle track",
     0,
     [](Form2& e) { Track(e, 3); },
     nullptr,
     0,
     {"SubtitleSelectAction|4|02sb"}},
    {"subtitle kind with a video track, No: no subtitle",
     0,
     [](Form2& e) { Track(e, 1); },
     "not a subtitle track. Ok to continue, No to set to <none>, Cancel to exit.",
     vbNo,
     {"SubtitleSelectAction|4|<none>"}},
    {"subtitle kind with a video track, Yes",
     0,
     [](Form2& e) { Track(e, 1); },
     "not a subtitle track",
     vbYes,
     {"SubtitleSelectAction|4|00dc"}},
    {"subtitle kind with a video track, Cancel",
     0,
     [](Form2& e) { Track(e, 1); },
     "not a subtitle track",
     vbCancel,
     {}},
    {"a track kind in lower case is not a subtitle",
     0,
     [](Form2& e) {
         Track(e, 3);
         // The same track is accepted as "Subtitle" in an earlier case, so the letter case alone
         // brings up the question here: the track kind is compared exactly.
         e.lstTracks->Item(3)->setText(0, "subtitle");
     },
     "not a subtitle track",
     vbCancel,
     {}},
    {"audio kind with a subtitle track, No",
     1,
     [](Form2& e) { Track(e, 3); },
     "not an audio track. Ok to continue?",
     vbNo,
     {}},
    {"audio kind with a subtitle track, Yes",
     1,
     [](Form2& e) { Track(e, 3); },
     "not an audio track",
     vbYes,
     {"AudioSelectAction|4|02sb"}},
    {"play without a chapter",
     2,
     [](Form2& e) { e.lstChapters->setCurrentItem(nullptr); },
     "Please, select a Title and a Chapter",
     vbOK,
     {}},
    {"play a chapter",
     2,
     [](Form2& e) { e.lstChapters->setCurrentItem(e.lstChapters->Item(4)); },
     nullptr,
     0,
     {"PlayAction|4|73"}},
    {"play from the offset, the title itself", 3, [](Form2&) {}, nullptr, 0, {"PlayFromCurrentOffsetAction|4|4"}},
    {"menu transition without a menu",
     4,
     [](Form2& e) { e.lstMenus->setCurrentItem(nullptr); },
     "Please, select a Menu",
     vbOK,
     {}},
    {"menu transition",
     4,
     [](Form2& e) { e.lstMenus->setCurrentItem(e.lstMenus->Item(3)); },
     nullptr,
     0,
     {"MenuTransitionAction|60|"}},
    {"button transition without a button",
     5,
     [](Form2& e) { e.lstButtons->setCurrentItem(nullptr); },
     "Please,  select a button",
     vbOK,
     {}},
    {"button transition in a menu without buttons",
     5,
     [](Form2& e) { e.lstMenus_ItemClick(e.lstMenus->ItemByKey("k50")); },
     "No buttons in menu",
     vbOK,
     {}},
    {"button transition to a button of the canvas menu",
     5,
     [](Form2& e) { e.lstButtons->setCurrentItem(e.lstButtons->Item(2)); },
     nullptr,
     0,
     {"ButtonTransitionAction|30|"}},
};

}  // namespace

TEST_P(AddActionTest, CommandOneAddsARowOrRefusesWithItsMessage) {
    const AddCase& c = GetParam();
    Form2& editor = ListedEditor();
    PickTitle(1);
    // Must come before select: choosing kind 5 lists the buttons, and doing it later would undo
    // the selection the case makes.
    editor.List1->setCurrentRow(c.type);
    c.select(editor);
    if (c.message) Dialogs().ExpectMessage(c.message, c.answer);
    // Read after select, since listing buttons sets the mark. With no button selected it is true
    // before and must stay true after the refusal; a row that is added clears it.
    const bool pendingBefore = editor.TargetPending();
    editor.Command1_Click();
    EXPECT_EQ(RowTexts(*editor.lstActions), c.rows);
    EXPECT_EQ(editor.TargetPending(), c.rows.isEmpty() && pendingBefore) << "a refusal leaves the mark as it was";
    ASSERT_EQ(Dialogs().Shown().size(), c.message ? 1 : 0);
    if (c.message) {
        // The low three bits of a message style hold the button set and the rest holds icons and
        // options, so the mask leaves just the buttons. A subtitle mismatch offers three answers
        // because No means "no subtitle" there; the audio question needs two.
        EXPECT_EQ(Dialogs().Shown().first().style & 7, c.answer == vbOK ? vbOKOnly
                                                       : c.type == 0    ? vbYesNoCancel
                                                                        : vbYesNo);
    }
}

// Turns each table entry into a test of its own, with a fresh fixture.
INSTANTIATE_TEST_SUITE_P(Form2, AddActionTest, ::testing::ValuesIn(kAddCases));

TEST_F(ActionEditorTest, ATransitionRowOffersTheButtonsOfItsMenuToTheNextButtonTransition) {
    Form2& editor = ListedEditor();
    AddAction(4, editor.lstMenus, 3);  // to menu 60
    editor.List1->setCurrentRow(5);
    EXPECT_EQ(editor.Label2->text(), "Select Button from menu in latest MenuTransitionAction");
    EXPECT_EQ(RowTexts(*editor.lstButtons), QStringList({"61|62"}));
    EXPECT_EQ(editor.lstMenus->SelectedItem(), editor.lstMenus->Item(3)) << "listing selects no menu row";
    // Nothing was clicked in the button list: its first row is selected by the listing, which
    // gives 61.
    editor.Command1_Click();
    EXPECT_EQ(RowTexts(*editor.lstActions), QStringList({"MenuTransitionAction|60|", "ButtonTransitionAction|61|"}));

    // In edit mode, or below a kind in other letter case, the canvas menu's buttons.
    editor.lstActions->setCurrentItem(editor.lstActions->Item(1));
    editor.lstActions_DblClick();
    editor.List1->setCurrentRow(5);
    EXPECT_EQ(editor.Label2->text(), "Select Button");
    // 20 is the first button of menu 10, the canvas menu, whereas menu 60 would have given 61.
    EXPECT_EQ(editor.lstButtons->Item(1)->text(0), "20");
    Dialogs().ExpectMessage("Please,  select a button");  // a refused update leaves edit mode on
    // The listing has selected a first button, so the selection is cleared to force the refusal.
    editor.lstButtons->setCurrentItem(nullptr);
    editor.Command1_Click();
    EXPECT_EQ(editor.EditIndex(), 1);
    // Form_KeyDown takes the key by reference and may change it, so it needs a variable rather
    // than a literal.
    int16_t escape = 27;
    editor.Form_KeyDown(escape, 0);
    editor.lstActions->AddItem("menutransitionaction")->setText(1, "60");
    // Going to 4 and back is needed because setting the row that is already current emits no
    // change, and the buttons would not be listed again.
    editor.List1->setCurrentRow(4);
    editor.List1->setCurrentRow(5);
    EXPECT_EQ(editor.Label2->text(), "Select Button");
    EXPECT_EQ(editor.lstButtons->Item(1)->text(0), "20");

    // A transition to a menu that has no row lists no buttons.
    editor.lstActions->AddItem("MenuTransitionAction")->setText(1, "999");
    editor.List1->setCurrentRow(4);
    editor.List1->setCurrentRow(5);
    // Unlike an empty menu, an unknown id such as 999 gives no placeholder either, so the next
    // click is refused for lack of a selected button.
    EXPECT_EQ(editor.lstButtons->ItemCount(), 0);
    Dialogs().ExpectMessage("Please,  select a button");
    editor.Command1_Click();
}

TEST_F(ActionEditorTest, ARowClickedLoadsItsKindAndTargetsBack) {
    Form2& editor = ListedEditor();
    // Builds rows by hand, past the checks of Command1, so that odd letter case and unknown kinds
    // can be loaded too.
    auto row = [&](const char* type, const char* id1, const char* id2 = "") {
        QTreeWidgetItem* item = editor.lstActions->AddItem(type);
        item->setText(1, id1);
        item->setText(2, id2);
        return item;
    };
    QTreeWidgetItem* playItself = row("PlayAction", "4", "4");
    QTreeWidgetItem* noSubtitle = row("subtitleSELECTaction", "4", "<none>");
    QTreeWidgetItem* audio = row("AudioSelectAction", "4", "01wb");
    QTreeWidgetItem* menu = row("MenuTransitionAction", "50");
    QTreeWidgetItem* button = row("ButtonTransitionAction", "61");
    QTreeWidgetItem* unknown = row("Jump", "4");

    editor.lstActions_ItemClick(playItself);
    EXPECT_EQ(editor.List1->currentRow(), 2);
    // Both ids are 4, and a chapter id equal to the title's id leads to the row for the title
    // itself.
    EXPECT_EQ(RowText(editor.lstChapters->SelectedItem()), "0|4|The Title it self||");

    Track(editor, 2);
    editor.lstActions_ItemClick(noSubtitle);
    EXPECT_EQ(editor.List1->currentRow(), 0) << "the kind without regard to case";
    EXPECT_EQ(editor.lstTracks->SelectedItem(), editor.lstTracks->Item(1)) << "the refilled list keeps its first row";

    editor.lstActions_ItemClick(audio);
    EXPECT_EQ(editor.lstTracks->SelectedItem(), editor.lstTracks->Item(2));

    editor.lstActions_ItemClick(menu);
    EXPECT_EQ(RowText(editor.lstMenus->SelectedItem()), "other|Empty|en|50");

    editor.lstActions_ItemClick(button);  // below a transition to menu 50, which has no buttons
    EXPECT_EQ(editor.List1->currentRow(), 5);
    // For a loaded row it is the row directly above that decides the menu, not the last one in the
    // list, which is "Jump" here. Button 61 is not in menu 50, so the placeholder is what remains.
    EXPECT_EQ(RowTexts(*editor.lstButtons), QStringList({"|No buttons in menu"}));

    // Inserting at the top leaves this row without one above it, which is the case wanted; the
    // others move down by one.
    editor.lstActions->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{"ButtonTransitionAction", "40", ""}));
    editor.lstActions_ItemClick(editor.lstActions->Item(1));
    EXPECT_EQ(editor.Label2->text(), "Select Button") << "a first row picks from the canvas menu";
    EXPECT_EQ(RowText(editor.lstButtons->SelectedItem()), "40|none");

    // Puts the list on a known kind, so that an unchanged 1 shows the unknown row was ignored.
    editor.List1->setCurrentRow(1);
    editor.lstActions_ItemClick(unknown);
    EXPECT_EQ(editor.List1->currentRow(), 1) << "a kind outside the list changes nothing";
}

TEST_F(ActionEditorTest, EditModeChangesOneRowAndEndsWithUpdateEscOrDelete) {
    Form2& editor = ListedEditor();
    PickTitle(1);
    AddAction(2, editor.lstChapters, 2);  // PlayAction 4|70
    AddAction(1, editor.lstTracks, 2);    // AudioSelectAction 4|01wb
    editor.lstActions->setCurrentItem(editor.lstActions->Item(1));
    editor.Command5_Click();  // Edit
    // The edit index counts rows from 1, and 0 means no row is being edited.
    EXPECT_EQ(editor.EditIndex(), 1);
    EXPECT_EQ(editor.Label1->text(), "Edit action");
    EXPECT_EQ(editor.Command1->text(), "Update Action in list");

    // The same steps as for adding, but Command1 now rewrites row 1. A menu transition has just
    // one id, so 10 replaces the 4 and the second column keeps its 70.
    AddAction(4, editor.lstMenus, 1);  // the row becomes a menu transition and keeps its chapter
    EXPECT_EQ(RowTexts(*editor.lstActions), QStringList({"MenuTransitionAction|10|70", "AudioSelectAction|4|01wb"}));
    EXPECT_EQ(editor.EditIndex(), 0);
    EXPECT_EQ(editor.Label1->text(), "Select Action");
    EXPECT_EQ(editor.Command1->text(), "Add Action to list ");

    // Esc leaves edit mode and keeps the window.
    editor.lstActions_DblClick();
    // Outside edit mode the same key unloads the editor, so edit mode has to be tested first and
    // the key set to 0 once used.
    int16_t key = 27;
    editor.Form_KeyDown(key, 0);
    EXPECT_EQ(key, 0) << "consumed";
    EXPECT_EQ(editor.EditIndex(), 0);
    EXPECT_EQ(editor.Command1->text(), "Add Action to list ");
    EXPECT_FALSE(editor.Unloaded());

    // Delete in edit mode ends it and removes the selected row, here another than the edited one.
    editor.lstActions_DblClick();
    // Row 1 is being edited while row 2 is selected. Delete goes by the selection, so the audio
    // row disappears and the edited one stays.
    editor.lstActions->setCurrentItem(editor.lstActions->Item(2));
    editor.lstActions_KeyDown(46, 0);
    EXPECT_EQ(editor.EditIndex(), 0);
    EXPECT_EQ(editor.Label1->text(), "Select Action");
    EXPECT_EQ(RowTexts(*editor.lstActions), QStringList({"MenuTransitionAction|10|70"}));
    editor.lstActions->setCurrentItem(nullptr);
    editor.Command2_Click();
    EXPECT_EQ(editor.lstActions->ItemCount(), 1) << "nothing without a selected row";
}

TEST_F(ActionEditorTest, OkAsksToAddAPickedTargetAndHides) {
    Form2& editor = ListedEditor();
    editor.show();
    // Reset first, so that true afterwards can come only from Ok.
    Shared().DialogOK = false;
    editor.Command3_Click();
    EXPECT_TRUE(Shared().DialogOK) << "nothing picked: no question";
    EXPECT_TRUE(editor.isHidden());
    EXPECT_FALSE(editor.Unloaded()) << "hidden for the opener to read";

    // No button is clicked: listing selects button 20 and marks it as a target. Ok therefore asks,
    // and Yes adds that button as if Command1 had been used.
    editor.List1->setCurrentRow(5);  // listing the buttons marks a target
    Dialogs().ExpectMessage("Add changes to list ofActions?", vbYes);
    editor.Command3_Click();
    EXPECT_EQ(RowTexts(*editor.lstActions), QStringList({"ButtonTransitionAction|20|"}));

    editor.List1->setCurrentRow(4);
    // Calls the click handler, since making a menu row current is not what marks a target. The
    // answer No drops the pick and leaves the single row.
    editor.lstMenus_ItemClick(editor.lstMenus->Item(1));
    Dialogs().ExpectMessage("Add changes to list ofActions?", vbNo);
    editor.Command3_Click();
    EXPECT_EQ(editor.lstActions->ItemCount(), 1);
    EXPECT_EQ(Dialogs().Shown().last().style & 7, vbYesNo);
}

TEST_F(ActionEditorTest, CancelEscAndTheCloseBoxUnload) {
    struct Case {
        const char* what;
        std::function<void(Form2&)> close;
        bool dialogOK;  // afterwards, having been true before
    };
    // Cancel is the one way out that clears DialogOK. Esc and the close box leave it as it was, so
    // whoever opens the editor has to set it beforehand.
    const Case cases[] = {
        {"Cancel", [](Form2& e) { e.Command4_Click(); }, false},
        {"Esc",
         [](Form2& e) {
             int16_t key = 27;
             e.Form_KeyDown(key, 0);
         },
         true},
        {"close box", [](Form2& e) { e.close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A QPointer turns null when its object is destroyed, which lets the last check tell real
        // deletion from mere hiding.
        QPointer<Form2> editor = &ListedEditor();
        editor->show();
        Shared().DialogOK = true;
        c.close(*editor);
        // The object can still be asked here because its deletion is deferred to a later event.
        EXPECT_TRUE(editor->Unloaded());
        EXPECT_TRUE(editor->isHidden());
        EXPECT_EQ(Shared().DialogOK, c.dialogOK);
        // Compared while the old editor still exists; after its deletion a new one could get the
        // same address.
        EXPECT_NE(&Editor(), editor.data()) << "the next reference loads a fresh editor";
        // No event loop runs in the test, so the deferred deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(editor.isNull());
    }
}

TEST_F(ActionEditorTest, TheTypeListTipsFollowThePointer) {
    Form2& editor = Editor();
    // Pointer positions are measured from the list's outer edge, so entry n begins at the frame
    // width plus n row heights; the tests add 2 to land inside it.
    const int entry = editor.List1->sizeHintForRow(0);
    const float frame = editor.List1->frameWidth();
    // Moves the pointer, then asks for the tip directly instead of waiting for the delay. A hidden
    // tip is returned as a marker text, since its label may still hold the last words shown.
    auto tipAt = [&](float y) {
        editor.List1_MouseMove(0, 0, 10, y);
        editor.TipManager->ShowToolTip(editor.List1);
        QLabel* tip = editor.TipManager->TipWindow();
        return tip->isHidden() ? QString("<hidden>") : tip->text();
    };
    EXPECT_EQ(tipAt(frame + 3 * entry + 2), "Play a specific movie/title from where it stop (not working in my tests)");
    EXPECT_EQ(tipAt(frame + 5 * entry + 2),
              "Give the focus to an other button.\nCan be used also after a MenuTransitionAction.");
    // Entries are numbered 0 to 5, so six row heights down is just past the last one.
    EXPECT_EQ(tipAt(frame + 6 * entry + 2), "<hidden>") << "below the last entry";
    EXPECT_EQ(editor.TipManager->TextColor(), 16711680);
    EXPECT_EQ(editor.TipManager->DelayTime(), 1000);

    editor.List1->setCurrentRow(4);
    editor.List1_MouseMove(1, 0, 10, frame + entry);  // dragging with the left button: the marker follows, no tip
    // The pointer is over entry 1 but the marker belongs at entry 4: its place comes from the
    // current row, not from the pointer.
    EXPECT_EQ(editor.Image1->y(), editor.List1->y() + frame + 4 * entry + 1);
}

TEST_F(ActionEditorTest, LanguageTextsReplaceCaptionsTipsAndHeaders) {
    // The file has to be written and loaded before Editor() creates the form, which takes its
    // texts while loading. lblEdit and menuTip name texts rather than controls, and the number in
    // lstActions_1 counts columns from 1, so it sets header column 0.
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     R"(<Lang><Form2_Design Form2="Aktionen" Label3="Titel und Spur" Command1="Hinzufügen" )"
                     R"(lblEdit="Aktion ändern" menuTip="Zu einem anderen Menü" lstActions_1="Art"/></Lang>)");
    ASSERT_TRUE(LoadNewLang("Deutsch.Orvelline.exe", form.get()));
    Form2& editor = Editor();
    EXPECT_EQ(editor.windowTitle(), "Aktionen");
    EXPECT_EQ(editor.Label3->text(), "Titel und Spur") << "until the type list sets it again";
    EXPECT_EQ(editor.lstActions->headerItem()->text(0), "Art");
    editor.List1->setCurrentRow(1);
    // The language file has a single text for Label3, so changing the kind brings back the
    // built-in caption for that kind.
    EXPECT_EQ(editor.Label3->text(), "Select Title and Audio Track");

    editor.lstActions->AddItem("PlayAction");
    editor.lstActions_DblClick();
    EXPECT_EQ(editor.Label1->text(), "Aktion ändern");
    int16_t key = 27;
    editor.Form_KeyDown(key, 0);
    // Command1 was renamed for edit mode; leaving it must restore the loaded caption, not the
    // built-in English one.
    EXPECT_EQ(editor.Command1->text(), "Hinzufügen") << "the normal caption is the language's";

    // Entry 4 is the menu transition, whose tip comes from menuTip.
    editor.List1_MouseMove(0, 0, 10, editor.List1->frameWidth() + 4 * editor.List1->sizeHintForRow(0) + 2);
    editor.TipManager->ShowToolTip(editor.List1);
    EXPECT_EQ(editor.TipManager->TipWindow()->text(), "Zu einem anderen Menü");
}

TEST_F(ActionEditorTest, HelpOpensTopicFour) {
    // The help data has to be in the program folder before F1 is handled.
    CopyProgramData("Orvelline.help");
    Form2& editor = Editor();
    int16_t key = 112;  // F1
    editor.Form_KeyDown(key, 0);
    ASSERT_NE(HelpWindow(), nullptr);
    // The document title shows which topic was opened, not merely that a help window came up.
    EXPECT_EQ(HelpWindow()->documentTitle(), "Action list");
}
