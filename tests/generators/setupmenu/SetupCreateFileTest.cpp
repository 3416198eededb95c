// The setup window's Create: the page made into a menu video and a menu of the
// project with one button per track, their actions, overlays and links, and the
// bad input that must leave the project as it was.

#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/GeneratedMenuFacts.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/setupmenu/SetupFixture.h"
#include "generators/setupmenu/SetupPagePicture.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasState.h"
#include "divxbuild/BuildFiles.h"
#include "menus/Form2.h"
#include "overlays/OverlayMenus.h"
#include "overlays/TextOverlays.h"
#include "platform/batchrunner.h"
#include "platform/colors.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/LabelEx.h"
#include "services/ProgramSettings.h"
#include "support/OverlayPixels.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Runs the setup window's creation on a generated movie and checks what it leaves in the project
// tree, on disk and in the window. SetUp builds the movie and a project with two titles of it; a
// test then chooses a title, arranges labels or expected dialogs, and calls Create, which keeps
// the main button's id beside the returned menu id. Successful runs are read back node by node,
// while refused runs are compared with the project's XML taken beforehand. The last tests skip the
// creation and examine only the page picture that is made from the window.
class SetupCreateFileTest : public SetupTest {
public:
    // What the bad-input cases arrange.
    using OpenProjectTest::Open;
    using PageEditorTest::CancelDialog;
    using PageEditorTest::Window;
    using SetupTest::ChooseTitle;
    QString video;

protected:
    void SetUp() override {
        SetupTest::SetUp();
        MakeMenuVideosFromTheStills();
        MediaFixture movie;
        movie.frames = 2;
        movie.audioNames = {"Audio - en", "Audio - de", "Audio - fr"};
        movie.subtitleNames = {"Subtitle - en"};
        ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/movie.avi", movie));
        // Two titles of the same movie: the second is the one chosen.
        Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
             R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/></Title>)"
             R"(<Title objectID="5"><MediaSource objectID="6" mediaType="featureAvi" location="movie.avi"/></Title>)"
             R"(</Media></RidUZazadOdorezi>)");
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
        // The project's XML uses the ids 1 to 6, so the first node a creation adds must get 7; a
        // lower number would clash with an existing node's key.
        Project().NextObjectID = 7;
        video = TestProgramFolder() + "/setup.avi";
    }

    // Returns the new menu's object id, or an empty string when the creation is refused. The main
    // id starts as "not read", so a run that never sets it cannot pass for one that did. With
    // message true the run ends in a message box, which the test must have announced to Dialogs()
    // first.
    QString Create(QString name, bool message = false) {
        QString mainMenuID = "not read";
        const QString menu = Window().CreateFile(name, mainMenuID, message);
        mainID = mainMenuID;
        return menu;
    }

    // Tree keys are the object id with a "k" in front, so menu "7" is looked up as "k7".
    static QString Value(const QString& objectID, const char* name) {
        return Project().GetPropertyInNode(Project().Tree().Find("k" + objectID), name);
    }
    // The project as one string, so that comparing two calls shows any change in nodes or
    // attributes without naming them.
    static QString ProjectXml() { return TreeToXmlString(Project().Tree().Item(1)); }

    QString mainID;
};

}  // namespace

TEST_F(SetupCreateFileTest, ThePageBecomesAMenuWithOneButtonPerTrackTheirActionsAndLinks) {
    ChooseTitle(1);
    frmSetup& window = Window();
    ASSERT_EQ(Captions(window.lA).size(), 3);
    ASSERT_EQ(Captions(window.lS).size(), 2);
    SaveWindowPicture(window, "setup-before-create");
    Dialogs().ExpectMessage("Creating menu for setup done");
    // The name is given without an extension; the file looked for afterwards is setup.avi, so the
    // run has to add it.
    const QString menu = Create(TestProgramFolder() + "/setup", true);
    form->resize(1500, 900);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "setup-menu-on-the-canvas");
    Label1_Click(*form, 6);
    SaveWindowPicture(*form, "setup-menu-main-button-selected");
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(menu.isEmpty());

    const ProjectTree& project = Project();
    EXPECT_EQ(Value(menu, "menuType"), "other");
    EXPECT_EQ(Value(menu, "menuName"), "Setup");  // read back without end blanks
    EXPECT_EQ(Canvas().CurrentMenuID, menu.toInt()) << "the new menu is on the canvas";
    EXPECT_TRUE(QFile::exists(video));
    EXPECT_EQ(QDir(AppPath() + "/tmp").entryList({"picformenu*"}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
    const QStringList buttons = project.GetAllNodesInNode(project.Tree().Find("k" + menu), "ButtonMenu");
    ASSERT_EQ(buttons.size(), 6);
    // The buttons come in the order audio, subtitle, main: indexes 0 to 2, 3 to 4, and 5.
    EXPECT_EQ(mainID, buttons[5]);
    // Object ids are replaced by short names before comparing, so the expectations do not depend
    // on the numbers handed out. Title 5 is the second title, the one ChooseTitle(1) picked.
    const QMap<QString, QString> names = {{buttons[0], "a1"}, {buttons[1], "a2"}, {buttons[2], "a3"},
                                          {buttons[3], "s1"}, {buttons[4], "s2"}, {buttons[5], "M"},
                                          {"5", "T"}};
    auto rect = [](const PageLabel* label) {
        return QString("%1 %2 %3 %4").arg(label->x()).arg(label->y()).arg(label->width()).arg(label->height());
    };
    const QString toMain = "ButtonTransitionAction buttonMenuID=M";
    // The links name four neighbours, the left and right ones first. In the last two places a1
    // pairs with s1 and a2 with s2, while a3 has no subtitle button to pair with and shows "-".
    // Track numbers run on from audio to subtitles: three audio tracks take 01 to 03, so the
    // subtitle is 04.
    const struct {
        QString rectangle, links;
        QStringList actions;
        QString shape;
    } expected[] = {
        {rect(window.lA[1]), "M a2 s1 s1", {"AudioSelectAction titleID=T trackID=01wb", toMain}, "*Text"},
        {rect(window.lA[2]), "a1 a3 s2 s2", {"AudioSelectAction titleID=T trackID=02wb", toMain}, "*Text"},
        {rect(window.lA[3]), "a2 M - -", {"AudioSelectAction titleID=T trackID=03wb", toMain}, "*Text"},
        {rect(window.lS[1]), "M s2 a1 a1", {"SubtitleSelectAction titleID=T trackID=04sb", toMain}, "*Text"},
        {rect(window.lS[2]), "s1 M a2 a2", {"SubtitleSelectAction titleID=T trackID=<none>", toMain}, "*Text"},
        {rect(window.Label7), "a3 s1 a1 s1", {}, "*Oval"},
    };
    for (int b = 0; b < 6; ++b) {
        const ButtonFacts facts = FactsOf(buttons[b], names);
        EXPECT_EQ(facts.rectangle, expected[b].rectangle) << b;
        EXPECT_EQ(facts.links, expected[b].links) << b;
        EXPECT_EQ(facts.actions, expected[b].actions) << b;
        EXPECT_EQ(facts.shape, expected[b].shape) << b;
    }
    // A text highlight in the track buttons' font, outlined 2, over its caption.
    const ExtraInfo english(project.Tree().Find("k" + buttons[0])->Tag());
    EXPECT_EQ(english.Attr("Text"), window.lA[1]->Caption());
    EXPECT_EQ(english.Attr("Outline"), "2");
    EXPECT_TRUE(english.Attr("Shadow").startsWith("0"));
    // The font comes from the template label lA[0], not from the button that is highlighted, so
    // the metrics below must be taken from the same label.
    EXPECT_EQ(english.Attr("Font"), FontRecordText(window.lA[0]->font()));
    const QFontMetrics metrics(window.lA[0]->font());
    const QSize label = window.lA[1]->size();
    // The last two numbers are the room the text leaves in the label, less 3 across and 4 down. A
    // label 100 by 24 with a caption 60 wide and a font 16 high gives "0 2 37 4".
    EXPECT_EQ(english.Attr("Position"), QString("0 2 %1 %2")
                                            .arg(label.width() - metrics.horizontalAdvance(window.lA[1]->Caption()) - 3)
                                            .arg(label.height() - metrics.height() - 4));
    // The select action must point at an Action node inside the same button.
    EXPECT_EQ(Value(buttons[0], "selectAction"),
              project.Get1NodeInNode(project.Tree().Find("k" + buttons[0]), "Action"));

    EXPECT_EQ(Settings().DefOverlayPos, 0) << "the overlay position is put back";
    EXPECT_TRUE(window.picMsg->isHidden());
    EXPECT_EQ(window.lblMsg->Caption(), "Setting menu properties...");
    EXPECT_TRUE(form->findChildren<Form2*>().isEmpty() || form->findChildren<Form2*>().first()->Unloaded());

    // The saved project holds the links in the order they were written.
    const QString xml = TreeToXmlString(project.Tree().Find("k" + buttons[0]));
    EXPECT_LT(xml.indexOf("downAction"), xml.indexOf("upAction"));
    EXPECT_LT(xml.indexOf("upAction"), xml.indexOf("leftAction"));
}

// The name is asked for when none is given; without a sound and with a frames
// bitmap named by a button's picture, that bitmap is its highlight; the wizard's
// run shows no message.
TEST_F(SetupCreateFileTest, TheNameDialogAndAFramesBitmapOverlay) {
    QDir().mkpath(AppPath() + "/overlays/frames");
    // The bitmap has to be on disk before the overlay menus are loaded from the folder. Its
    // columns repeat the values 0 to 3.
    WriteOverlayFile(AppPath() + "/overlays/frames/Gold.bmp", 30, 30, [](int x, int) { return x % 4; });
    LoadOverlaysToMenu(*form);
    ChooseTitle(0);
    // Folder and extension differ from those of the bitmap: only the base name "Gold" links this
    // picture to overlays/frames/Gold.bmp.
    Window().lA[2]->SetTag(AppPath() + "/pictures/Gold.gif");
    Window().lA[3]->SetTag("..\\frames/..");  // a stream name must not lead anywhere
    DialogAnswer answer;
    answer.accepted = true;
    answer.files = {TestProgramFolder() + "/Chosen.AVI"};
    Dialogs().Expect(DialogKind::SaveFile, QString(), answer);
    const QString menu = Create(QString());
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(menu.isEmpty());
    // Despite its name, the setting holds the full path of the chosen file.
    EXPECT_EQ(Settings().LastFolderUsed, TestProgramFolder() + "/Chosen.AVI");
    EXPECT_EQ(Dialogs().Shown().first().title, "Type a name for the menu");
    EXPECT_EQ(Dialogs().Shown().first().filter, "*.avi|*.avi");
    // An extension in capitals counts as given. Were ".avi" added again, the file would be
    // Chosen.AVI.avi and this check would fail.
    EXPECT_TRUE(QFile::exists(TestProgramFolder() + "/Chosen.AVI"));
    const QStringList buttons = Project().GetAllNodesInNode(Project().Tree().Find("k" + menu), "ButtonMenu");
    ASSERT_EQ(buttons.size(), 6);
    EXPECT_EQ(FactsOf(buttons[0], {}).shape, "*Text");
    EXPECT_EQ(FactsOf(buttons[1], {}).shape, "frames\\Gold");
    EXPECT_EQ(ExtraInfo(Project().Tree().Find("k" + buttons[1])->Tag()).Attr("Position"), "0 0 0 0");
    EXPECT_EQ(FactsOf(buttons[2], {}).shape, "*Text");
    // Both titles play the same movie, so the track id is the same as for the other title and only
    // the title id tells which one was chosen.
    EXPECT_EQ(FactsOf(buttons[3], {{"3", "T"}}).actions.first(), "SubtitleSelectAction titleID=T trackID=04sb");
}

// "Create..." pressed on the toolbar: the run asks for the name and ends with
// its message; then the label is at rest, however long the pointer stood still
// over it, and the button property window shows what the run wrote.
TEST_F(SetupCreateFileTest, CreateFromItsToolLabel) {
    ChooseTitle(1);
    LabelEx& create = *Window().Bar->LabelEx1[2];
    DialogAnswer name;
    name.accepted = true;
    name.files = {video};
    Dialogs().Expect(DialogKind::SaveFile, QString(), name);
    Dialogs().ExpectMessage("Creating menu for setup done");
    QTest::mousePress(&create, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&create, Qt::LeftButton, {}, QPoint(5, 5));
    Dialogs().VerifyAllShown();
    EXPECT_TRUE(QFile::exists(video));
    EXPECT_EQ(create.BackColor(), SystemColorValue(15));
    const SelectedButtonValues selected = SelectedButtonValuesOf(*form);
    // Without this check two empty lists would compare as equal and the next line would prove
    // nothing.
    ASSERT_FALSE(selected.held.isEmpty());
    EXPECT_EQ(selected.shown, selected.held);
}

struct BadInput {
    // Also becomes the test's name, so it must be unique and made of letters and digits only, as
    // GoogleTest demands.
    const char* what;
    // Runs after SetUp and before the project is recorded. The lambdas stand outside the class, so
    // they reach only what the fixture makes public.
    std::function<void(SetupCreateFileTest&)> arrange;
    QString name;     // given to Create; a leading "@" stands for the program folder
    QString message;  // the start of the message shown, empty for none
};

class SetupBadInputTest : public SetupCreateFileTest, public ::testing::WithParamInterface<BadInput> {
protected:
    // The recorder is set through a free function and would outlive the fixture, so it is cleared
    // after each case before the next test starts programs.
    void TearDown() override {
        SetRunAndWaitRecorder(nullptr);
        SetupCreateFileTest::TearDown();
    }
};

TEST_P(SetupBadInputTest, TellsWhyAndLeavesTheProjectAsItWas) {
    const BadInput& test = GetParam();
    test.arrange(*this);
    // Taken after arrange, because a case may open another project; only the creation itself is
    // measured.
    const QString before = ProjectXml();
    // Nodes added and then removed again would leave the same XML but a higher counter, so the
    // counter is compared too.
    const int32_t nextID = Project().NextObjectID;
    ExpectRefusedCreation(test.name, test.message, [this](const QString& name) { return Create(name); });
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_EQ(Project().NextObjectID, nextID);
    EXPECT_EQ(Settings().DefOverlayPos, 0);
    EXPECT_TRUE(Window().picMsg->isHidden());
    EXPECT_EQ(QDir(AppPath() + "/tmp").entryList({"picformenu*"}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());
}

const QString kNoTitle = "Please, choose a title whose movie can be read";
const QString kBadName = "The menu video can not be made under this name";

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupBadInputTest,
    ::testing::Values(BadInput{"NoTitleChosen", [](SetupCreateFileTest&) {}, "@/x", kNoTitle},
                      BadInput{"ProjectWithoutTitles",
                               [](SetupCreateFileTest& t) {
                                   t.Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"/></RidUZazadOdorezi>)");
                                   EXPECT_EQ(t.Window().Combo1->count(), 0);
                               },
                               "@/x", kNoTitle},
                      BadInput{"MovieGone",
                               [](SetupCreateFileTest& t) {
                                   t.ChooseTitle(0);
                                   // The movie goes only after the title was chosen, so the choice
                                   // succeeds and the creation has to notice the loss itself.
                                   QFile::remove(TestProgramFolder() + "/movie.avi");
                               },
                               "@/x", kNoTitle},
                      BadInput{"MovieUnreadable",
                               [](SetupCreateFileTest& t) {
                                   t.ChooseTitle(0);
                                   WriteTestFile(TestProgramFolder() + "/movie.avi", "not a movie");
                                   // This box is expected in addition to the case's own message,
                                   // which has room for one text only.
                                   Dialogs().ExpectMessage("Error geting info for file");  // the reader's own report
                               },
                               "@/x", kNoTitle},
                      BadInput{"NameDialogCancelled",
                               [](SetupCreateFileTest& t) {
                                   t.ChooseTitle(0);
                                   // The empty name brings up the dialog, and cancelling it must
                                   // end the run without a message.
                                   t.CancelDialog(DialogKind::SaveFile);
                               },
                               "", ""},
                      BadInput{"FolderMissing", [](SetupCreateFileTest& t) { t.ChooseTitle(0); }, "@/missing/setup",
                               kBadName},
                      BadInput{"QuoteInTheName", [](SetupCreateFileTest& t) { t.ChooseTitle(0); }, "@/a\"b", kBadName},
                      BadInput{"OldVideoCannotBeDeleted",
                               [](SetupCreateFileTest& t) {
                                   t.ChooseTitle(0);
                                   // Makes a folder named setup.avi with another folder inside; it
                                   // stands where the video should go and cannot be deleted as a
                                   // file.
                                   QDir().mkpath(t.video + "/inside");
                               },
                               "@/setup", "Can not delete file"},
                      BadInput{"OverlayOf8Bits",
                               [](SetupCreateFileTest& t) {
                                   QDir().mkpath(AppPath() + "/overlays/frames");
                                   // An indexed picture with 256 colours is saved at 8 bits a
                                   // pixel, where an overlay needs 4.
                                   QImage picture(8, 8, QImage::Format_Indexed8);
                                   picture.setColorCount(256);
                                   picture.fill(1);
                                   WriteTestPicture(AppPath() + "/overlays/frames/Wide.bmp", picture);
                                   t.ChooseTitle(0);
                                   t.Window().lA[1]->SetTag("Wide.png");
                               },
                               "@/setup", "This button picture is not a 16-colour bitmap"},
                      BadInput{"EncoderFails",
                               [](SetupCreateFileTest& t) {
                                   t.ChooseTitle(0);
                                   UseAFailingEncoder();
                               },
                               "@/setup", "The menu video was not made, so the creation stopped"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.what); });

TEST_F(SetupCreateFileTest, ABuildInTheWorkFolderRefusesTheMenuVideoAndNoMenuIsAdded) {
    ChooseTitle(0);
    // The lock lasts as long as this object, so it has to stay in a variable until the end of the
    // test.
    const std::unique_ptr<FileLock> build = HoldWorkFolderAsAnotherCopy();
    const QString before = ProjectXml();
    Dialogs().ExpectMessage("The menu video was not made, so the creation stopped: " + video + "\r\n" +
                            WorkFolderRefusal());
    EXPECT_EQ(Create(video), "");
    Dialogs().VerifyAllShown();
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_FALSE(QFile::exists(video));
    // The lock's name starts with a dot, so it is listed only with QDir::Hidden.
    EXPECT_EQ(QDir(AppPath() + "/tmp").entryList(QDir::Files | QDir::Hidden), QStringList{".lock"});
}

TEST_F(SetupCreateFileTest, ThePagePictureIsTheCanvasFloorededToMultiplesOfFour) {
    EXPECT_EQ(SetupPictureSize({720, 432}), QSize(720, 432));
    EXPECT_EQ(SetupPictureSize({723, 435}), QSize(720, 432));
    // A side under four becomes 0, and 7 becomes 4: the size is rounded down, never up.
    EXPECT_EQ(SetupPictureSize({3, 7}), QSize(0, 4));
    ChooseTitle(0);
    frmSetup& window = Window();
    // A hidden button, an empty caption and the templates print nothing.
    const QImage page = SetupPagePicture(window);
    window.lA[3]->SetCaption(QString());
    window.lS[2]->hide();
    window.lA[0]->SetCaption("template");
    window.Form_Resize();
    const QImage without = SetupPagePicture(window);
    EXPECT_NE(page, without);
    // The caption is filled again so that only hiding the button can keep it out of the picture;
    // the result must equal the one with the empty caption.
    window.lA[3]->SetCaption("FRENCH");
    window.lA[3]->hide();
    window.Form_Resize();
    EXPECT_EQ(SetupPagePicture(window), without);
}

namespace {

// The pixels where two pictures of one size differ.
QRect DifferingPixels(const QImage& a, const QImage& b) {
    // Grows from an empty rectangle to the bounds of all differences: pixels (3, 5) and (7, 6)
    // give left 3, top 5, width 5, height 2. Equal pictures leave it empty. The second picture
    // must be at least as large as the first.
    QRect region;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) region |= QRect(x, y, 1, 1);
    return region;
}

}  // namespace

// The captions printed over the canvas image: the Main-menu caption centred on
// its button, the subtitle buttons in the audio buttons' colour.
TEST_F(SetupCreateFileTest, ThePagePicturePrintsTheCaptionsWhereTheCanvasShowsThem) {
    ChooseTitle(0);
    frmSetup& window = Window();
    // A known width makes the centring measurable: a caption 80 wide must start (200 - 80) / 2 =
    // 60 pixels into the button.
    window.Label7->resize(200, window.Label7->height());
    // These colours keep red in the lowest byte, the reverse of qRgb, so 0x0000FF is looked for
    // below as qRgb(255, 0, 0).
    window.lA[0]->SetForeColor(0x0000FF);  // red
    window.lS[0]->SetForeColor(0xFF0000);  // blue, not used for printing
    window.Form_Resize();
    const QImage page = SetupPagePicture(window);

    const QString caption = window.Label7->Caption();
    // Taking the caption away and comparing with the full page leaves just the pixels it printed.
    window.Label7->SetCaption(QString());
    window.Form_Resize();
    const QRect printed = DifferingPixels(page, SetupPagePicture(window));
    const int width = QFontMetrics(window.Label7->font()).horizontalAdvance(caption);
    EXPECT_NEAR(printed.left(), window.Label7->x() + (200 - width) / 2, 2);
    EXPECT_GE(printed.top(), window.Label7->y());
    // Put back so that the next comparison with the full page differs in the subtitle caption
    // alone.
    window.Label7->SetCaption(caption);

    const QString subtitle = window.lS[1]->Caption();
    window.lS[1]->SetCaption(QString());
    window.Form_Resize();
    const QImage without = SetupPagePicture(window);
    const QRect text = DifferingPixels(page, without);
    EXPECT_NEAR(text.left(), window.lS[1]->x(), 2);
    bool red = false, blue = false;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            // Smoothed letter edges mix with the background, so one pixel of the pure colour is
            // enough.
            red = red || page.pixel(x, y) == qRgb(255, 0, 0);
            blue = blue || page.pixel(x, y) == qRgb(0, 0, 255);
        }
    EXPECT_TRUE(red) << "printed in the audio buttons' colour";
    EXPECT_FALSE(blue);
    window.lS[1]->SetCaption(subtitle);
}
