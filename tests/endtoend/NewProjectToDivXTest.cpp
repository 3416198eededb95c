// From two movies to one DivX file as a new user goes it: a new project from
// the first movie, the second added as a title, chapters for both in the
// chapter dialog, a menu whose background the new-menu dialog makes from a
// picture, three buttons whose actions come from the action-list editor, a save,
// and Create DivX with the default settings and our own tool programs.

#include "EndToEndFixture.h"

#include "divxbuild/frmNewMenu.h"
#include "media/ChapterSupport.h"
#include "media/NewTitleSupport.h"
#include "menus/ActionListLauncher.h"
#include "menus/Form2.h"
#include "overlays/frmCreateOverFromPic.h"
#include "overlays/OverlayMenus.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "services/Module1.h"
#include "support/MediaChunkEdits.h"
#include "support/MenuFixtures.h"
#include "support/OverlayPixels.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <iterator>
#include <QDir>
#include <QJsonObject>
#include <QListWidget>
#include <set>
#include <utility>

namespace {

constexpr int kMenuWidth = 160;
constexpr int kMenuHeight = 120;

struct ButtonPlace {
    int left, top, width, height;
};
const ButtonPlace kButtons[] = {{16, 16, 48, 24}, {16, 64, 48, 24}, {88, 16, 56, 32}};

// A click on a row of one of the editor's lists: selected, then its handler.
void Pick(ListView& list, int row, const std::function<void(QTreeWidgetItem*)>& handler = {}) {
    list.setCurrentItem(list.Item(row));
    if (handler) handler(list.Item(row));
}

// A click on the entry of the editor's type list that names kind.
void ChooseKind(Form2& editor, const QString& kind) {
    const QList<QListWidgetItem*> entries = editor.List1->findItems(kind, Qt::MatchExactly);
    ASSERT_EQ(entries.size(), 1) << kind.toStdString();
    editor.List1->setCurrentItem(entries.first());
}

// The row of a list whose first column reads text.
int RowOf(const ListView& list, const QString& text) {
    for (int row = 1; row <= list.ItemCount(); ++row)
        if (list.Item(row)->text(0) == text) return row;
    ADD_FAILURE() << "no row " << text.toStdString();
    return 0;
}

// The menu structure the inspector reads from the built file; {name} stands for
// an objectID the road gave (RoadIDs).
const QString kTwoTitlesStructure =
    "version 1\n"
    "title {T1} \"Main Feature\": source {S1}, audio 01wb, subtitle none\n"
    "  chapter {T1C1} \"1\": frames 0-4\n"
    "  chapter {T1C2} \"2\": frames 5-9\n"
    "title {T2} \"<an other title {T2}>\": source {S2}, audio 01wb, subtitle none\n"
    "  chapter {T2C1} \"1\": frames 0-9\n"
    "  chapter {T2C2} \"2\": frames 10-19\n"
    "language en: starting menu {M}, root menu none\n"
    "  menu {M} \"Main\" (other): source {Sm} video 00dc frames 0-126, audio none, highlights 01sb, enter none, exit "
    "{E}, first "
    "button {B1}\n"
    "    button {B1} at 16 16 48 24: highlight 0, up none, down none, left none, right none, select {A1}\n"
    "      action {A1}: play title {T1} chapter none\n"
    "    button {B2} at 16 64 48 24: highlight 1, up none, down none, left none, right none, select {A2}\n"
    "      action {A2}: play title {T2} chapter {T2C2}\n"
    "    button {B3} at 88 16 56 32: highlight 2, up none, down none, left none, right none, select {A3}\n"
    "      action {A3}: menu {M}\n"
    "    action {E}: menu {M}\n";

// The stream of a menu file that holds its highlights.
int HighlightStream(const QString& menuFile) {
    for (const QJsonValue& stream : FfprobeStreams(menuFile, "index,codec_name"))
        if (stream["codec_name"] == "xsub") return stream["index"].toInt();
    ADD_FAILURE() << "no highlight stream in " << menuFile.toStdString();
    return -1;
}

using Pixels = std::set<std::pair<int, int>>;

// The frame's pixels a decoded highlight draws on (any index but the transparent 0).
Pixels DrawnPixels(const DecodedHighlight& highlight) {
    Pixels drawn;
    for (int y = 0; y < highlight.height; ++y)
        for (int x = 0; x < highlight.width; ++x)
            if (highlight.indices[size_t(y * highlight.width + x)] != 0)
                drawn.insert({highlight.x + x, highlight.y + y});
    return drawn;
}

// A button's highlight rectangle (its MenuRectangle widened by the overlay's
// Position) and every pixel of it within the line width of its edge: the
// outline of the rectangle and the pen's width inside it.
Pixels HighlightBand(const QString& buttonID) {
    const ProjectTree& project = Project();
    const TreeNode* button = GetNodeByKey("k" + buttonID);
    const TreeNode* rectangle = GetNodeByKey("k" + project.Get1NodeInNode(button, "MenuRectangle"));
    const ExtraInfo record(button->Tag());
    const QStringList position = record.Attr("Position").split(' ');
    const int lineWidth = record.Attr("width").toInt();
    const auto value = [&](const char* name) { return project.GetPropertyInNode(rectangle, name).toInt(); };
    const int left = value("left") - position.value(0).toInt(), top = value("top") - position.value(1).toInt();
    const int right = left + value("width") - position.value(2).toInt() - 1;
    const int bottom = top + value("height") - position.value(3).toInt() - 1;
    Pixels band;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (std::min({x - left, right - x, y - top, bottom - y}) <= lineWidth) band.insert({x, y});
    return band;
}

Pixels Without(const Pixels& pixels, const Pixels& others) {
    Pixels rest;
    std::set_difference(pixels.begin(), pixels.end(), others.begin(), others.end(), std::inserter(rest, rest.end()));
    return rest;
}

class NewProjectToDivXTest : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(AppPath() + "/movies") && QDir().mkpath(AppPath() + "/My Disc"));
        project = AppPath() + "/My Disc/My Disc.xml";
        MediaFixture first;
        first.numberedFrames = true;
        first.audioNames = {"Audio - en"};
        MediaFixture second = first;
        second.frames = 20;
        second.audioNames = {"Audio - de"};
        movie1 = AppPath() + "/movies/first.avi";
        movie2 = AppPath() + "/movies/second.avi";
        ASSERT_TRUE(MakeAviFixture(movie1, first) && MakeAviFixture(movie2, second));
        picture = AppPath() + "/movies/page.jpg";
        ASSERT_TRUE(MakePictureFixture(picture, kMenuWidth, kMenuHeight, qRgb(30, 60, 120)));
    }

    void NewProjectFromFirstMovie() {
        Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(movie1));
        ExpectNewTitleWindow(PressOk);
        form->Toolbar1Button("newXml")->trigger();
    }

    void AddSecondTitle() {
        Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(movie2));
        ExpectNewTitleWindow(PressOk);
        form->Toolbar1Button("addTitle")->trigger();
    }

    // Two chapters for every title, at the key frames.
    void ChaptersForBothTitles() {
        ExpectChapterDialog([](frmChap& dialog) {
            dialog.chkAll->setChecked(true);
            dialog.txtChapters->setText("2");
            dialog.Command2->click();
        });
        form->Item("mnuCreateChapters")->trigger();
    }

    // The new-menu dialog makes the background video from the picture.
    void MenuFromPicture() {
        Dialogs().ExpectWindow("frmNewMenu", [](QDialog& window) {
            auto& dialog = static_cast<frmNewMenu&>(window);
            dialog.Command2->click();
            dialog.Text1->setText("Main");
            dialog.cmdOK->click();
        });
        Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(picture));
        Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(AppPath() + "/movies/page.avi"));
        form->Item("mnuAddMenu")->trigger();
        menuID = QString::number(Canvas().CurrentMenuID);
    }

    // A button drawn at place on the canvas (the rubber band's rectangle), then
    // its action list composed by act in the editor that the button property
    // window's "+" opens.
    QString ButtonWithActions(const ButtonPlace& place, const std::function<void(Form2&)>& act) {
        Canvas().shB = {float(place.left), float(place.top), float(place.width), float(place.height)};
        const QString button = form->AddButtonToMenu();
        Dialogs().ExpectWindow("Form2", [act](QDialog& window) {
            auto& editor = static_cast<Form2&>(window);
            act(editor);
            editor.Command3->click();  // Ok
        });
        ShowActionListEditor(*form, *form->frmProp->lstButtonActions, true, QString());
        return button;
    }

    // Adds the play of a title's chapter ("0": the title itself).
    static void PlayAction(Form2& editor, int titleRow, const QString& chapter) {
        ChooseKind(editor, "PlayAction");
        Pick(*editor.lstTitles, titleRow, [&](QTreeWidgetItem* row) { editor.lstTitles_ItemClick(row); });
        Pick(*editor.lstChapters, RowOf(*editor.lstChapters, chapter),
             [&](QTreeWidgetItem* row) { editor.lstChapters_ItemClick(row); });
        editor.Command1->click();
    }

    // Play title 1; play chapter 2 of title 2; show the menu again.
    void ThreeButtons() {
        buttons << ButtonWithActions(kButtons[0], [](Form2& editor) { PlayAction(editor, 1, "0"); });
        buttons << ButtonWithActions(kButtons[1], [](Form2& editor) { PlayAction(editor, 2, "2"); });
        buttons << ButtonWithActions(kButtons[2], [](Form2& editor) {
            ChooseKind(editor, "MenuTransitionAction");
            Pick(*editor.lstMenus, 1, [&](QTreeWidgetItem* row) { editor.lstMenus_ItemClick(row); });
            editor.Command1->click();
        });
    }

    // The new-menu dialog takes a video as the background, its sound with it.
    QString MenuFromVideo(const QString& video, const QString& name) {
        Dialogs().ExpectWindow("frmNewMenu", [name](QDialog& window) {
            auto& dialog = static_cast<frmNewMenu&>(window);
            dialog.Command1->click();
            dialog.Text1->setText(name);
            dialog.cmdOK->click();
        });
        Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(video));
        form->Item("mnuAddMenu")->trigger();
        return QString::number(Canvas().CurrentMenuID);
    }

    void Save() {
        Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(project));
        form->Item("mnuSave")->trigger();
    }

    void MakeProjectAsAUser() {
        NewProjectFromFirstMovie();
        AddSecondTitle();
        ChaptersForBothTitles();
        MenuFromPicture();
        ThreeButtons();
        Save();
        Dialogs().VerifyAllShown();
    }

    // The titles' indexes found damaged after the project was made: the check
    // tells each with its file and its fault (fault1, fault2: the start of
    // each), the user builds all the same, and the muxer refuses both titles;
    // no file is made. A new project from either movie lists no stream and
    // tells why. The lines of the muxer's log.
    QStringList ExpectTitlesRefusedEverywhere(const QString& fault1, const QString& fault2) {
        const QString log = AppPath() + "/My Disc/My Disc.log";
        Dialogs().ExpectMessage("Can not read file \r\n" + movie1 + "\r\n" + fault1);
        Dialogs().ExpectMessage("Can not read file \r\n" + movie2 + "\r\n" + fault2);
        Dialogs().ExpectMessage("There was errors while checking. Continue to create DivX?", vbYes);
        ExpectPauses(1);  // the overlays' batch; the final one stops at the muxer
        Dialogs().ExpectMessage("Creating final DivX failed at line 8 of " + AppPath() + "/tmp/FinalDivX.bat");
        CreateDivX();
        Dialogs().VerifyAllShown();

        EXPECT_TRUE(Dialogs().Shown().last().text.contains(": damaged input: " + movie1 + ": " + fault1));
        EXPECT_EQ(opened, QStringList{log}) << "the log is opened, nothing else";
        const QStringList lines = QString::fromUtf8(ReadTestFile(log)).trimmed().split('\n');
        EXPECT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.value(0).startsWith("damaged input: " + movie1 + ": " + fault1))
            << lines.value(0).toStdString();
        EXPECT_TRUE(lines.value(1).startsWith("damaged input: " + movie2 + ": " + fault2))
            << lines.value(1).toStdString();
        EXPECT_FALSE(QFile::exists(AppPath() + "/My Disc/My Disc.divx"));

        for (const auto& [movie, fault] : {std::pair(movie1, fault1), std::pair(movie2, fault2)}) {
            SCOPED_TRACE(movie.toStdString());
            Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(movie));
            Dialogs().ExpectMessage("Error geting info for file\r\n" + movie + "\r\n" + fault);
            ExpectNewTitleWindow([](frmNewTitle& window) {
                EXPECT_EQ(window.lstTracks->ItemCount(), 0);
                window.Command3->click();  // Cancel
            });
            form->Toolbar1Button("newXml")->trigger();
            Dialogs().VerifyAllShown();
        }
        EXPECT_EQ(Shared().ProjectPath, project) << "the project stays open";
        return lines;
    }

    // F12's item.
    void CreateDivX() { form->Item("mnuCreateDivX")->trigger(); }

    // The objectIDs the road gave (ProjectIDs) with the buttons B1, B2, B3 and their select actions A1, A2, A3.
    QMap<QString, QString> RoadIDs() const {
        QMap<QString, QString> ids = ProjectIDs(menuID);
        for (int b = 0; b < buttons.size(); ++b) {
            ids[QString("B%1").arg(b + 1)] = buttons[b];
            ids[QString("A%1").arg(b + 1)] = Project().GetPropertyInNode(Element(buttons[b].toInt()), "selectAction");
        }
        return ids;
    }

    QString movie1, movie2, picture;
    QString project;
    QString menuID;
    QStringList buttons;
};

}  // namespace

TEST_F(NewProjectToDivXTest, TwoMoviesAMenuAndThreeButtonsBecomeOneDivXFile) {
    MakeProjectAsAUser();
    ExpectPauses(2);
    CreateDivX();
    Dialogs().VerifyAllShown();

    const QString output = AppPath() + "/My Disc/My Disc.divx";
    ASSERT_TRUE(QFile::exists(output));
    EXPECT_EQ(opened, QStringList{output}) << "the result is opened";
    EXPECT_FALSE(QFile::exists(AppPath() + "/My Disc/My Disc.log")) << "the muxer's empty log is deleted";
    ExpectPlayable(output);

    const QMap<QString, QString> ids = RoadIDs();
    const Inspection inspection = Inspect(output);
    EXPECT_EQ(inspection.structure, Filled(kTwoTitlesStructure, ids));
    EXPECT_EQ(inspection.avis.size(), 3) << "two titles and the menu";

    const QString menuFile = Extracted(output, ids["Sm"]);
    const std::vector<QByteArray> highlights = StreamPackets(menuFile, HighlightStream(menuFile));
    ASSERT_EQ(highlights.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const std::optional<DecodedHighlight> decoded = DecodeHighlight(highlights[size_t(n)]);
        ASSERT_TRUE(decoded) << "highlight " << n;
        const Pixels drawn = DrawnPixels(*decoded), band = HighlightBand(buttons[n]);
        EXPECT_EQ(Without(drawn, band), Pixels()) << "highlight " << n << " drawn off its rectangle";
        EXPECT_EQ(Without(band, drawn), Pixels()) << "highlight " << n << " not drawn all along its rectangle";
    }

    ExpectPacketsOf(output, ids["S1"], movie1, 2);
    ExpectPacketsOf(output, ids["S2"], movie2, 2);
}

// The check finds the file gone; the user builds all the same, and the muxer
// refuses the project.
TEST_F(NewProjectToDivXTest, ATitleFileRemovedBeforeTheBuildStopsItWithTheLog) {
    MakeProjectAsAUser();
    ASSERT_TRUE(QFile::remove(movie2));
    const QString log = AppPath() + "/My Disc/My Disc.log";
    Dialogs().ExpectMessage("Can not find file \r\n" + movie2);
    Dialogs().ExpectMessage("There was errors while checking. Continue to create DivX?", vbYes);
    ExpectPauses(1);  // the overlays' batch; the final one stops at the muxer
    Dialogs().ExpectMessage("Creating final DivX failed at line 8 of " + AppPath() + "/tmp/FinalDivX.bat");
    CreateDivX();
    Dialogs().VerifyAllShown();

    EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("\r\n\r\nThe log: " + log));
    EXPECT_EQ(opened, QStringList{log}) << "the log is opened, nothing else";
    EXPECT_TRUE(ReadTestFile(log).contains(("missing input: " + movie2).toUtf8()));
    EXPECT_FALSE(QFile::exists(AppPath() + "/My Disc/My Disc.divx"));
}

// The titles' indexes damaged after the project was made, one with every offset
// lost, one with its offsets at random places inside the file: refused
// everywhere.
TEST_F(NewProjectToDivXTest, TitlesWhoseIndexNamesChunksTheirFileDoesNotHoldAreRefusedEverywhere) {
    MakeProjectAsAUser();
    ASSERT_TRUE(RewriteIdx1Offsets(movie1, Idx1Offsets::Zero));
    ASSERT_TRUE(RewriteIdx1Offsets(movie2, Idx1Offsets::Random));
    const QString fault = "the index names chunk 00dc of ";
    ExpectTitlesRefusedEverywhere(fault, fault);
}

// The titles' indexes reordered after the project was made, each entry still
// naming a chunk the file holds: one shuffled, one with two frames swapped,
// whose first entry out of order is the fourth frame's, right after the
// fifth's. Refused everywhere, naming that entry.
TEST_F(NewProjectToDivXTest, TitlesWhoseIndexNamesTheirChunksOutOfOrderAreRefusedEverywhere) {
    MakeProjectAsAUser();
    const Idx1Entry fourth = NthIdx1Entry(movie2, "00dc", 3);
    const Idx1Entry fifth = NthIdx1Entry(movie2, "00dc", 4);
    ASSERT_TRUE(ReorderIdx1(movie1, Idx1Order::Shuffled));
    ASSERT_TRUE(ReorderIdx1(movie2, Idx1Order::TwoFramesSwapped));
    const auto Chunk = [](const Idx1Entry& entry) {
        return QStringLiteral("chunk 00dc of %1 bytes at offset %2").arg(entry.size).arg(entry.ChunkAt());
    };
    const QStringList log = ExpectTitlesRefusedEverywhere(
        "the index names chunk ",
        "the index names " + Chunk(fourth) + " out of order: its stream's entry before it names " + Chunk(fifth));
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains(" out of order: its stream's entry before it names chunk ")) << log[0].toStdString();
}

// Menus whose videos bring MP3 and AC-3 sound, as FFmpeg writes them: the menu
// files copy the sound with the headers players expect, so the built file's
// menus and its first title play their sound for as long as their sources.
TEST_F(NewProjectToDivXTest, MenusWithMp3AndAc3SoundKeepItAsLongAsTheirSources) {
    MediaFixture sound;
    sound.frames = 50;  // 2 s
    sound.audioCodec = AudioCodec::Mp3;
    const QString mp3Video = AppPath() + "/movies/mp3 menu.avi";
    ASSERT_TRUE(MakeAviFixture(mp3Video, sound));
    sound.audioCodec = AudioCodec::Ac3;
    const QString ac3Video = AppPath() + "/movies/ac3 menu.avi";
    ASSERT_TRUE(MakeAviFixture(ac3Video, sound));
    NewProjectFromFirstMovie();
    const QString mp3Menu = MenuFromVideo(mp3Video, "MP3");
    const QString ac3Menu = MenuFromVideo(ac3Video, "AC-3");
    Save();
    ExpectPauses(2);
    CreateDivX();
    Dialogs().VerifyAllShown();

    const QString output = AppPath() + "/My Disc/My Disc.divx";
    ASSERT_TRUE(QFile::exists(output));
    ExpectPlayable(output);
    EXPECT_EQ(Inspect(output).avis.size(), 3) << "the title and the two menus";
    ExpectAudioAsInAStreamCopyOf(output, ProjectIDs(mp3Menu)["S1"], movie1);
    ExpectAudioAsInAStreamCopyOf(output, ProjectIDs(mp3Menu)["Sm"], mp3Video);
    ExpectAudioAsInAStreamCopyOf(output, ProjectIDs(ac3Menu)["Sm"], ac3Video);
}

// A photo made into the third button's overlay, through the overlay menu's
// "Create from picture" as a user does it: its highlight is built and muxed,
// and decodes to the four highlight indices only.
TEST_F(NewProjectToDivXTest, AnOverlayFromAPhotoBuildsToTheFourHighlightColours) {
    MakeProjectAsAUser();
    const QString photo = AppPath() + "/movies/photo.bmp";
    WriteTestPicture(photo, PhotoLikePicture(kButtons[2].width, kButtons[2].height));
    ASSERT_TRUE(QDir().mkpath(OverlaysFolder()));
    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(photo));
    Dialogs().ExpectWindow("frmCreateOverFromPic", [](QDialog& window) {
        auto& dialog = static_cast<frmCreateOverFromPic&>(window);
        dialog.Picture1_MouseDown(1, 0, 1, 1);
        dialog.OKButton->click();
    });
    form->Item("mnuOverlayFromPic")->trigger();
    Dialogs().VerifyAllShown();
    ASSERT_EQ(ExtraInfo(GetNodeByKey("k" + buttons[2])->Tag()).Attr("Shape"), "photo");
    cDIB overlay;
    ASSERT_EQ(overlay.CreateFromBitmapFile(OverlaysFolder() + "/photo.bmp"), 4);
    EXPECT_EQ(IndexSet(overlay) - QSet<int>({0, 1, 2, 3}), QSet<int>());
    form->Item("mnuSave")->trigger();

    ExpectPauses(2);
    CreateDivX();
    Dialogs().VerifyAllShown();

    const QString menuFile = Extracted(AppPath() + "/My Disc/My Disc.divx", RoadIDs()["Sm"]);
    const std::vector<QByteArray> highlights = StreamPackets(menuFile, HighlightStream(menuFile));
    ASSERT_EQ(highlights.size(), 3u);
    const std::optional<DecodedHighlight> decoded = DecodeHighlight(highlights[2]);
    ASSERT_TRUE(decoded);
    const std::set<uint8_t> indices(decoded->indices.begin(), decoded->indices.end());
    EXPECT_TRUE(std::all_of(indices.begin(), indices.end(), [](uint8_t index) { return index <= 3; }));
    EXPECT_GE(indices.size(), 3u) << "the photo keeps several of the colours";
}
