// Adding a menu: what the tree, the menu-track list and FileChanged hold after
// AddNewMenu, with the dialog shown and filled as a user fills it, or filled by
// a program without showing it.

#include "divxbuild/frmNewMenu.h"
#include "divxbuild/frmSelectMenu.h"
#include "mainwindow/NewProject.h"
#include "MenusFixture.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "support/MediaChunkEdits.h"
#include "support/TestWindows.h"

#include <algorithm>
#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// One run of AddNewMenu: fill plays the user on the dialog, and the fields from result on are what
// must be found afterwards.
struct AddMenuCase {
    const char* what;
    bool shown;    // through the dialog, confirmed with OK; else filled without showing it
    int selected;  // objectID of the node selected in the tree; 0 for none
    std::function<void(frmNewMenu&)> fill;
    QString result;        // the objectID returned
    QString menuName;      // the value of its menuName leaf, blanks kept
    int language;          // objectID of the LanguageMenus element that gets the menu
    QString languageXml;   // that element afterwards
    QString newTracksXml;  // the elements appended to MenuTracks; %1 is the program folder
    QStringList entries;   // the whole menu-track list afterwards
};

// Shows a failing case by its description, as the std::function in it has no readable form.
void PrintTo(const AddMenuCase& c, std::ostream* out) { *out << c.what; }

// The menu already present in language 6. It must come out unchanged in front of a new menu.
const QString kEnglishMenu =
    R"(<DivXMediaMenu objectID="7" backgroundVideoID="5" backgroundAudioID="none" menuType="title" menuName="Main"/>)";
// Deliberately without the closing tag, so that a case can append its new menu and then close the
// element.
const QString kEnglishMenus =
    R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="7" rootMenuID="none">)" + kEnglishMenu;
const QString kMenuColours = R"(Color1="255" Color2="65535" Color3="16777215")";
const QString kIntroEntry = "5|4(intro.avi)-video 00dc";
// Also left open: the table test appends the new tracks of the case and the closing tag.
const QString kIntroTracks =
    R"(<MenuTracks objectID="3"><MediaSource objectID="4" mediaType="menuAvi" location="menus\intro.avi"/>)"
    R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="10" type="video"/>)";
// The complete list once back.avi is used: the old entry first, then video 14 and audio 15, both
// on source 13. The source gets no entry itself.
const QStringList kBackEntries = {kIntroEntry, "14|13(back.avi)-video 00dc", "15|13(back.avi)-audio 01wb"};

// A new menu as AddNewMenu writes it, with its exit action (exitAction, whose
// transition exitAction + 1 goes to exitTo) when exitAction is not 0.
QString NewMenuXml(int id, const QString& type, const QString& name, int video, const QString& audio, int frame,
                   int exitAction = 0, int exitTo = 0) {
    // The space belongs to the name, so "Second" gives "Menu Second (other)" and an empty name
    // gives "Menu (other)".
    QString xml = QString(R"(<!-- -> Menu %1(%2) -->)").arg(name.isEmpty() ? QString() : name + " ", type) +
                  QString(R"(<DivXMediaMenu objectID="%1" backgroundVideoID="%2" backgroundAudioID="%3" )")
                      .arg(id)
                      .arg(video)
                      .arg(audio) +
                  QString(R"(menuType="%1" menuName="%2")").arg(type, name);
    // The attribute and the Action element are written together or not at all. With exitAction 16
    // and exitTo 12, action 16 holds transition 17, which leads to menu 12.
    if (exitAction) xml += QString(R"( exitAction="%1")").arg(exitAction);
    xml += R"(><!-- <Orvelline )" + kMenuColours + QString(R"( frame="%1"/> -->)").arg(frame);
    if (exitAction)
        xml += QString(R"(<Action objectID="%1"><MenuTransitionAction objectID="%2" menuID="%3"/></Action>)")
                   .arg(exitAction)
                   .arg(exitAction + 1)
                   .arg(exitTo);
    return xml + "</DivXMediaMenu>";
}

// A background's source; its location keeps %1 for the program folder.
QString MenuSourceXml(int id, const QString& file) {
    // The ID is filled in before the second %1 is joined on. Done the other way round, arg would
    // put the ID in the folder's place as well.
    return QString(R"(<MediaSource objectID="%1" mediaType="menuAvi" location=")").arg(id) + "%1/" + file + R"("/>)";
}

// A new background video starts with a count of 0 buttons and names the menu it belongs to.
QString MenuVideoXml(int id, int source, int startFrame, int endFrame, int menu) {
    return QString(
               R"(<MediaTrack objectID="%1" mediaSourceID="%2" sourceTrackID="none" trackID="00dc" startFrame="%3" endFrame="%4" type="video">)"
               R"(<!-- <Orvelline Buttons="0" menuID="%5"/> --></MediaTrack>)")
        .arg(id)
        .arg(source)
        .arg(startFrame)
        .arg(endFrame)
        .arg(menu);
}

// Unlike the video track, the audio track has neither frames nor extra info.
QString MenuAudioXml(int id, int source) {
    return QString(R"(<MediaTrack objectID="%1" mediaSourceID="%2" sourceTrackID="none" trackID="01wb" type="audio"/>)")
        .arg(id)
        .arg(source);
}

// The tracks of menu 12 on "back.avi": source 13, video 14 and audio 15.
QString BackTracksXml(int startFrame, int endFrame) {
    return MenuSourceXml(13, "back.avi") + MenuVideoXml(14, 13, startFrame, endFrame, 12) + MenuAudioXml(15, 13);
}

// The background with a video and an audio stream, chosen as "from avi " does.
void ChooseBack(frmNewMenu& dialog) { dialog.LoadMovieForMenu(TestProgramFolder() + "/back.avi"); }

// IDs are handed out from 12 in the order menu, source, video, audio, exit action, transition.
// With back.avi that makes 12 to 17. Without audio the exit action moves up to 15, and a reused
// source also saves one ID, giving video 13, audio 14 and action 15.
const AddMenuCase kCases[] = {
    {"second menu of a language, exit back to itself", true, 0,
     [](frmNewMenu& d) {
         ChooseBack(d);
         d.Text1->setText("Second");
     },
     "12", "Second", 6, kEnglishMenus + NewMenuXml(12, "other", "Second", 14, "15", 0, 16, 12) + "</LanguageMenus>",
     BackTracksXml(0, 10), kBackEntries},

    {"the entry \"??\" is the language menu without a code; <create after>", true, 0,
     [](frmNewMenu& d) {
         d.Combo2->setCurrentIndex(1);
         ChooseBack(d);
         // With this entry chosen no exit action is written, so the expected menu has neither the
         // attribute nor the Action element.
         d.Combo3->setCurrentIndex(0);
     },
     "12", "", 8,
     R"(<LanguageMenus objectID="8" languageCode="" startingMenuID="12" rootMenuID="none">)" +
         NewMenuXml(12, "other", "", 14, "15", 0) + "</LanguageMenus>",
     BackTracksXml(0, 10), kBackEntries},

    {"language of the selected button's menu, exit to another menu, no audio",
     true,
     11,
     [](frmNewMenu& d) {
         d.LoadMovieForMenu(TestProgramFolder() + "/silent.avi");
         // The third entry stands for menu 10, the target of the expected transition. The language
         // is not set here: it follows from button 11, selected in the tree, which lies in a menu
         // of language 9.
         d.Combo3->setCurrentIndex(2);
     },
     "12",
     "",
     9,
     R"(<LanguageMenus objectID="9" languageCode="fr" startingMenuID="10" rootMenuID="none">)"
     R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="other" menuName="">)"
     R"(<ButtonMenu objectID="11" overlayID="none"/></DivXMediaMenu>)" +
         NewMenuXml(12, "other", "", 14, "none", 0, 15, 10) + "</LanguageMenus>",
     MenuSourceXml(13, "silent.avi") + MenuVideoXml(14, 13, 0, 10, 12),
     {kIntroEntry, "14|13(silent.avi)-video 00dc"}},

    {"blank name, frames 12.5 and 13.5", true, 0,
     [](frmNewMenu& d) {
         ChooseBack(d);
         // The three blanks stay in the menuName leaf of the tree, while the XML gets an empty
         // name. This is why the case has a menuName separate from languageXml.
         d.Text1->setText("   ");
         d.Combo1->setCurrentIndex(4);
         // Halves round to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. Rounding
         // halves up would give 13 for the start.
         d.txtStartFrame->setText("12.5");
         d.txtEndFrame->setText("13.5");
     },
     "12", "   ", 6, kEnglishMenus + NewMenuXml(12, "title", "", 14, "15", 12, 16, 12) + "</LanguageMenus>",
     BackTracksXml(12, 14), kBackEntries},

    {"frame fields without numbers, filled without the dialog", false, 0,
     [](frmNewMenu& d) {
         ChooseBack(d);
         // Text without a number and an empty field both count as 0, so the track runs from 0 to 0
         // and not to the 10 of the untouched dialog.
         d.txtStartFrame->setText("abc");
         d.txtEndFrame->clear();
     },
     "12", "", 6, kEnglishMenus + NewMenuXml(12, "other", "", 14, "15", 0, 16, 12) + "</LanguageMenus>",
     BackTracksXml(0, 0), kBackEntries},

    {"another menu's relative background, chosen with \"from menu\"",
     true,
     0,
     [](frmNewMenu& d) {
         // Queued before the click, because Command8 opens the selection window and this handler
         // has to be ready to answer it. OK is pressed on whatever the window has selected at
         // first.
         Dialogs().ExpectWindow("frmSelectMenu",
                                [](QDialog& select) { static_cast<frmSelectMenu&>(select).OKButton->click(); });
         d.Command8->click();
         // The source 4 is shared, so no new one is added, but the menu gets tracks of its own
         // with these frames. It also gets audio track 14 from the file, although menu 7 names no
         // background audio.
         d.txtStartFrame->setText("4");
         d.txtEndFrame->setText("9");
         d.Text1->setText("Shared");
     },
     "12",
     "Shared",
     6,
     kEnglishMenus + NewMenuXml(12, "other", "Shared", 13, "14", 4, 15, 12) + "</LanguageMenus>",
     MenuVideoXml(13, 4, 4, 9, 12) + MenuAudioXml(14, 4),
     {kIntroEntry, "13|4(intro.avi)-video 00dc", "14|4(intro.avi)-audio 01wb"}},
};

class AddNewMenuTable : public MenusTest, public ::testing::WithParamInterface<AddMenuCase> {};

TEST_P(AddNewMenuTable, MakesTheMenuItsTracksAndTheirListEntries) {
    const AddMenuCase& c = GetParam();
    OpenProject();
    MakeVideo("back.avi");
    MakeVideo("menus/intro.avi");
    // The same kind of movie with its audio streams left out, for the case that expects no audio
    // track.
    MediaFixture silent;
    silent.audioNames.clear();
    MakeVideo("silent.avi", silent);
    // The selection must be in place before the dialog opens, since the preset language depends on
    // it.
    if (c.selected) Project().Tree().SetSelectedItem(Element(c.selected));
    if (c.shown) {
        // Registered ahead of the call below: AddNewMenu waits in the dialog, and the handler
        // fills it and presses OK in the meantime.
        Dialogs().ExpectWindow("frmNewMenu", [&c](QDialog& window) {
            auto& dialog = static_cast<frmNewMenu&>(window);
            c.fill(dialog);
            dialog.cmdOK->click();
        });
    } else {
        // Fills the dialog object kept by the form. AddNewMenu(false) then reads the same fields
        // without showing it.
        c.fill(form->NewMenuDialog());
    }

    EXPECT_EQ(form->AddNewMenu(c.shown), c.result);

    EXPECT_EQ(Xml(c.language), c.languageXml);
    // The folder is put in only now, because the table of cases is built as static data with %1 in
    // its place. Nothing but the new tracks may differ in MenuTracks.
    EXPECT_EQ(Xml(3), kIntroTracks + QString(c.newTracksXml).replace("%1", TestProgramFolder()) + "</MenuTracks>");
    // Read from the leaf and not from the XML, where a name made of blanks is written as empty.
    EXPECT_EQ(Leaf(c.result.toInt(), "menuName")->Text(), "menuName = " + c.menuName);
    EXPECT_EQ(ListEntries(), c.entries);
    EXPECT_TRUE(Shared().FileChanged);
    // The list is what a rebuild from the tree gives.
    LoadMediaTracsFromMenuTracs();
    EXPECT_EQ(ListEntries(), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, AddNewMenuTable, ::testing::ValuesIn(kCases));

// The missing containers are made first and take the lowest IDs: LanguageMenus 2, Media 3 and
// MenuTracks 4. The menu then gets 5, its source and tracks 6 to 8, and the exit action with its
// transition 9 and 10.
TEST_F(MenusTest, AProjectWithoutLanguageMenusGetsOneOfTheDefaultLanguageFirst) {
    OpenProject(R"(<RidUZazadOdorezi objectID="1" menuVersion="1"/>)");
    Settings().defLang = "de";
    MakeVideo("back.avi");
    Dialogs().ExpectWindow("frmNewMenu", [](QDialog& window) {
        auto& dialog = static_cast<frmNewMenu&>(window);
        // With no language menu in the project, creating one is the sole choice.
        EXPECT_EQ(dialog.Combo2->count(), 1);
        EXPECT_EQ(dialog.Combo2->currentText(), "<new>");
        ChooseBack(dialog);
        dialog.cmdOK->click();
    });

    EXPECT_EQ(form->AddNewMenu(true), "5");

    EXPECT_EQ(Xml(1),
              (R"(<RidUZazadOdorezi objectID="1" menuVersion="1">)"
               R"(<LanguageMenus objectID="2" languageCode="de" startingMenuID="5" rootMenuID="none">)" +
               NewMenuXml(5, "other", "", 7, "8", 0, 9, 5) +
               R"(</LanguageMenus><Media objectID="3"><MenuTracks objectID="4">)" + MenuSourceXml(6, "back.avi") +
               MenuVideoXml(7, 6, 0, 10, 5) + MenuAudioXml(8, 6) + "</MenuTracks></Media></RidUZazadOdorezi>")
                  .arg(TestProgramFolder()));
    EXPECT_EQ(ListEntries(), QStringList({"7|6(back.avi)-video 00dc", "8|6(back.avi)-audio 01wb"}));
}

// One reason why CreateNewMenu must give up, with the message it shows for it.
struct RefusedCase {
    const char* what;
    std::function<void()> damage;  // what is wrong in the project
    QString background;            // lblVideo; %1 is the program folder
    QString message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.what; }

// The backgrounds are given either as a path or as "<Menu n>", which borrows the background of
// menu n. The last cases break that chain at different links: no menu 99, no video track 50, no
// source 40.
const RefusedCase kRefused[] = {
    {"no background", [] {}, "", "Error geting info for file"},
    {"a background that is no AVI file", [] {}, "%1/notes.avi", "Error geting info for file"},
    {"a background without a video stream", [] {}, "%1/novideo.avi", "No video stream in file"},
    {"another menu that is gone", [] {}, "<Menu 99>", "Background ID for menu not found"},
    {"another menu whose video track is gone",
     [] { Project().UpdatePropertyInNode(GetNodeByKey("k7"), "backgroundVideoID", "50", false); }, "<Menu 7>",
     "Background ID for menu not found"},
    {"another menu whose source is gone",
     [] { Project().UpdatePropertyInNode(GetNodeByKey("k5"), "mediaSourceID", "40", false); }, "<Menu 7>",
     "Media source ID for menu not found"},
    {"a background whose location could not be read back", [] {}, "%1/d\\back/intro.avi",
     "A project file reads \"\\\" in a location as a separator of folders"},
};

class RefusedMenuTable : public MenusTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMenuTable, OneMessageAndNothingAdded) {
    const RefusedCase& c = GetParam();
    OpenProject();
    WriteProgramFile("notes.avi", "not a movie");
    const QString noVideo = MakeVideo("novideo.avi");
    // Turns the video stream into one of another type. The number is stored with its low byte
    // first, so 0x73747874 lands in the file as 74 78 74 73, the letters t, x, t, s.
    ASSERT_TRUE(PatchFileUint32(noVideo, FindInFile(noVideo, "vids"), 0x73747874));  // "txts"
    MakeVideo("menus/intro.avi");
    // Here the backslash is part of a folder's name. Written into the project and read back, it
    // would split the name in two and lead to another path.
    MakeVideo("d\\back/intro.avi");
    // Runs after the project is open, as the lambdas look up its nodes, and before the snapshot,
    // so that the damage itself does not count as a change.
    c.damage();
    const QString before = Xml(1);
    const int32_t nextObjectID = Project().NextObjectID;
    // Handed to CreateNewMenu directly, which lets the test pass backgrounds without going through
    // the dialog's own choice of a file.
    NewMenuChoice choice;
    choice.language = {"en", "6"};
    choice.type = "other";
    choice.background = QString(c.background).replace("%1", TestProgramFolder());
    Dialogs().ExpectMessage(c.message);
    // As the dialog leaves it on closing.
    QApplication::setActiveWindow(nullptr);

    // With no active window the message has to fall back on the main window as its owner.
    EXPECT_EQ(CreateNewMenu(choice), "");
    EXPECT_EQ(Dialogs().Shown().last().owner, form.get()) << "the message is not over the main window";

    EXPECT_EQ(Xml(1), before);
    // An unchanged counter shows that the background is examined before any objectID is taken.
    EXPECT_EQ(Project().NextObjectID, nextObjectID);
    EXPECT_EQ(ListEntries(), QStringList{kIntroEntry});
    EXPECT_FALSE(Shared().FileChanged);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedMenuTable, ::testing::ValuesIn(kRefused));

TEST_F(MenusTest, CancelChangesNothingAndTheNextUseStartsFromAFreshDialog) {
    OpenProject();
    MakeVideo("back.avi");
    const QString before = Xml(1);
    Dialogs().ExpectWindow("frmNewMenu", [](QDialog& window) {
        auto& dialog = static_cast<frmNewMenu&>(window);
        ChooseBack(dialog);
        dialog.Text1->setText("Dropped");
        dialog.cmdCancel->click();
    });

    EXPECT_EQ(form->AddNewMenu(true), "");

    EXPECT_EQ(Xml(1), before);
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_FALSE(Shared().DialogOK);
    // Text and background entered before Cancel must not come back when the dialog is asked for
    // again.
    EXPECT_TRUE(form->NewMenuDialog().Text1->text().isEmpty());
    EXPECT_TRUE(form->NewMenuDialog().lblVideo->text().isEmpty());
}

TEST_F(MenusTest, AddMenuCommandSelectsTheNewMenuAndShowsIt) {
    OpenProject();
    const QString video = MakeVideo("back.avi");
    // The answer the file dialog will give. It is queued after the window, in the order the two
    // open: Command1 is clicked from inside the handler of frmNewMenu.
    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = {video};
    Dialogs()
        .ExpectWindow("frmNewMenu",
                      [](QDialog& window) {
                          auto& dialog = static_cast<frmNewMenu&>(window);
                          dialog.Command1->click();
                          dialog.Text1->setText("Chosen");
                          dialog.cmdOK->click();
                      })
        .Expect(DialogKind::OpenFile, QString(), chosen);

    // Takes the whole path of the menu command, which goes beyond AddNewMenu: it also selects the
    // new menu in the tree and puts it on the canvas.
    form->Item("mnuAddMenu")->trigger();

    TreeNode* menu = Element(12);
    ASSERT_TRUE(menu);
    EXPECT_EQ(Project().GetPropertyInNode(menu, "menuName"), "Chosen");
    EXPECT_EQ(Project().GetPropertyInNode(Element(14), "mediaSourceID"), "13");
    EXPECT_TRUE(menu->Selected());
    EXPECT_EQ(Canvas().CurrentMenuID, 12);
    // Despite its name, the setting holds the full path of the chosen file.
    EXPECT_EQ(Settings().LastFolderUsed, video);
    // Lets waiting paint and layout events run first, so that the picture shows the new menu.
    ProcessPendingEvents();
    SaveWindowPicture(*form, "Form1_menu_added");
}

// An unreadable movie chosen "from avi" is told over the main window: right
// after the file dialog has closed no window is active, and the box went to
// the middle of the screen.
TEST_F(MenusTest, AnUnreadableMovieChosenFromAviIsToldOverTheMainWindow) {
    OpenProject();
    DialogAnswer chosen;
    chosen.accepted = true;
    // The file exists but is no movie. Its path is expected in the second line of the message.
    chosen.files = {WriteProgramFile("notes.avi", "not a movie")};
    Dialogs()
        .ExpectWindow("frmNewMenu",
                      [](QDialog& window) {
                          // As the file dialog leaves it on closing.
                          QApplication::setActiveWindow(nullptr);
                          static_cast<frmNewMenu&>(window).Command1->click();
                      })
        .Expect(DialogKind::OpenFile, QString(), chosen)
        .ExpectMessage("Error geting info for file\r\n" + chosen.files[0]);

    // The handler presses neither OK nor Cancel after the message, and the call must still end
    // without a menu.
    EXPECT_EQ(form->AddNewMenu(true), "");

    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().last().owner, form.get()) << "the message is not over the main window";
}

// A movie the project could not name, chosen "from avi", is refused at once in
// the dialog, over it, with what the user set there kept for another choice.
TEST_F(MenusTest, AMovieTheProjectCannotNameIsRefusedWhenChosenKeepingTheDialog) {
    OpenProject();
    const QString unnamable = MakeVideo("d\\back/intro.avi");
    const QString video = MakeVideo("back.avi");
    const QString folderBefore = Settings().LastFolderUsed;
    DialogAnswer refused;
    refused.accepted = true;
    refused.files = {unnamable};
    // A copy of the refused answer, so it is accepted as well; just the file differs.
    DialogAnswer chosen = refused;
    chosen.files = {video};
    // Set by the handler, and checked for null afterwards to prove that the dialog was opened at
    // all.
    frmNewMenu* shown = nullptr;
    Dialogs()
        .ExpectWindow("frmNewMenu",
                      [&](QDialog& window) {
                          auto& dialog = static_cast<frmNewMenu&>(window);
                          shown = &dialog;
                          dialog.Text1->setText("Intro");
                          dialog.Combo1->setCurrentIndex(dialog.Combo1->findText("title"));
                          // The first click takes the path with the backslash, which is refused on
                          // the spot and leaves the dialog open.
                          dialog.Command1->click();
                          EXPECT_EQ(Dialogs().Shown().last().owner, &dialog) << "the message is not over the dialog";
                          EXPECT_EQ(dialog.lblVideo->text(), "");
                          // OK stays disabled as long as no background is set, so a refused file
                          // cannot be confirmed.
                          EXPECT_FALSE(dialog.cmdOK->isEnabled());
                          // A refused file must not become the starting point of the next file
                          // dialog either.
                          EXPECT_EQ(Settings().LastFolderUsed, folderBefore);
                          // The second click takes the next queued answer, back.avi. The name and
                          // type set before the refusal are not entered again, yet the finished
                          // menu must have them.
                          dialog.Command1->click();
                          dialog.cmdOK->click();
                      })
        .Expect(DialogKind::OpenFile, QString(), refused)
        .ExpectMessage("A project file reads \"\\\" in a location as a separator of folders")
        .Expect(DialogKind::OpenFile, QString(), chosen);

    const QString menuID = form->AddNewMenu(true);

    ASSERT_NE(shown, nullptr);
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(menuID.isEmpty());
    EXPECT_EQ(Project().GetPropertyInNode(Element(menuID.toInt()), "menuName"), "Intro");
    EXPECT_EQ(Project().GetPropertyInNode(Element(menuID.toInt()), "menuType"), "title");
    EXPECT_EQ(Settings().LastFolderUsed, video);
}

// The menu-track list is kept apart from the tree, so replacing the project does not empty it by
// itself. Left over entries would name tracks the new project does not have.
TEST_F(MenusTest, ANewProjectListsNoMenuTracksOfTheProjectBefore) {
    OpenProject();
    ASSERT_EQ(ListEntries(), QStringList{kIntroEntry});
    QString titleID;
    ASSERT_TRUE(CreateNewFile(*form, MakeVideo("movie.avi"), QString(), titleID, false));
    EXPECT_EQ(Menus().MenuTrackItems.Count(), 0);
}

}  // namespace

// On a small screen the dialog is taller than the main window it is centred on.
TEST_F(MenusTest, TheDialogOpensWithItsCaptionOnTheScreen) {
    OpenProject();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A main window of height 120 at the top edge forces the problem. A dialog 400 high centred on
    // it would start at 60 - 200 = -140, with its caption above the screen.
    form->setGeometry(QRect(screen.topLeft(), QSize(screen.width(), 120)));
    Dialogs().ExpectWindow("frmNewMenu", [&](QDialog& window) {
        // Without this the dialog would fit inside the main window, and the check below would pass
        // without proving anything.
        ASSERT_GT(window.height(), form->height());
        const QRect frame = window.frameGeometry();
        // The top 20 pixels of the frame, no wider than the screen, so that a very wide dialog is
        // judged by its left part. The lower edge may hang off the screen.
        const QRect caption(frame.topLeft(), QSize(std::min(frame.width(), screen.width()), 20));
        EXPECT_TRUE(screen.contains(caption)) << frame.x() << "," << frame.y();
        // The picture is taken on this platform alone. Both windows are shown and their events
        // processed first, and window 0 stands for the entire screen.
        if (QGuiApplication::platformName() == "xcb") {  // a look at the whole screen
            form->show();
            window.show();
            ProcessPendingEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QFileInfo(SaveWindowPicture(window, "NewMenuDialog")).path() + "/NewMenuDialog_screen.png");
        }
        // Closes the dialog so that AddNewMenu can return, which it does with an empty ID.
        static_cast<frmNewMenu&>(window).cmdCancel->click();
    });
    EXPECT_EQ(form->AddNewMenu(true), "");
}
