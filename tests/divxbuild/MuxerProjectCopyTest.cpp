// The muxer's copy of the project: menu sources pointing at the menu files of
// the work folder, no editor data, picture sources made into videos, every
// location given back whatever happens, and a source of its own for each menu
// that shares a background.

#include "BuildFixture.h"

#include "divxbuild/MuxerProjectCopy.h"
#include "mainwindow/AutoSave.h"
#include "platform/avifile.h"
#include "platform/regularfile.h"
#include "platform/xml.h"
#include "project/TreeViewToXml.h"

#include <QFileInfo>
#include <QTimer>

namespace {

// The build project with menu 40 on menu 10's background: its video 47, its
// audio 48 and its button's overlay track 53 lie on source 4.
QByteArray SharingProject() {
    // QByteArray::replace leaves the text as it was when nothing matches, so these edits take
    // effect only while BuildProject spells the three places exactly like this.
    QByteArray xml = BuildProject();
    xml.replace(R"(backgroundVideoID="45" backgroundAudioID="46")", R"(backgroundVideoID="47" backgroundAudioID="48")");
    xml.replace(
        R"(</MenuTracks>)",
        R"(<MediaTrack objectID="47" mediaSourceID="4" trackID="00dc" type="video"><!-- <Orvelline Buttons="1" menuID="40"/> --></MediaTrack>)"
        R"(<MediaTrack objectID="48" mediaSourceID="4" trackID="01wb" type="audio"/>)"
        R"(<MediaTrack objectID="53" mediaSourceID="4" trackID="02sb" startFrame="0" type="subtitle"/></MenuTracks>)");
    // Matches only a menu whose editor record is followed directly by its end tag, so a menu with
    // a ButtonMenu after its record is left alone. The new button's overlayID 53 is the subtitle
    // track added above.
    xml.replace(
        R"(frame="0"/> --></DivXMediaMenu>)",
        R"(frame="0"/> --><ButtonMenu objectID="50" overlayID="53"><MenuRectangle objectID="51" left="1" top="1" width="9" height="9"/></ButtonMenu></DivXMediaMenu>)");
    return xml;
}

class MuxerProjectCopyTest : public BuildTest {
protected:
    // The attribute of the copy's element of that objectID.
    QString CopyAttr(const QString& objectID, const char* name) const {
        // LoadXmlFile gives something false when it succeeds. EXPECT is used because the ASSERT
        // macros return without a value, which a method that returns a QString cannot do.
        pugi::xml_document copy;
        EXPECT_FALSE(LoadXmlFile(copy, Work("project.xml"), kProjectFileCeiling));
        // Looks at elements of any name, since sources, tracks and menus are all found by objectID
        // here. An ID the copy lacks gives an empty node, not a failed test.
        const pugi::xpath_node found = copy.select_node(("//*[@objectID='" + objectID + "']").toUtf8().constData());
        return XmlAttr(found.node(), name);
    }

    // The project as saving it would write it now.
    QByteArray Saved() const {
        // True keeps the editor data, so comparing two results shows a change in that data as well
        // as in the elements. The file goes beside the work folder and not into it.
        SaveTreeToXmlFile(Project().Tree(), AppPath() + "/saved.xml", true);
        return ReadTestFile(AppPath() + "/saved.xml");
    }
};

}  // namespace

TEST_F(MuxerProjectCopyTest, MenuSourcesPointAtTheirMenuFilesAndTheTreeIsGivenItsLocationsBack) {
    QByteArray xml = BuildProject();
    // Source 44 spells its location's name in capitals, and source 47, between two, has none.
    xml.replace(
        R"(<MediaSource objectID="44" mediaType="menuAvi" location=)",
        R"(<MediaSource objectID="47" mediaType="menuAvi" location=""/><MediaSource objectID="44" mediaType="menuAvi" Location=)");
    OpenBuildProject(xml);
    // Taken before the call, since the call puts other locations into the tree for a while and has
    // to give them back. Comparing bytes would also catch a Location that came back as location.
    const QByteArray before = Saved();
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));

    // A menu file's name is the source's ID, an underscore, the background's file name and .divx:
    // source 4 at menus\menu1.avi gives 4_menu1.avi.divx.
    EXPECT_EQ(CopyAttr("4", "location"), Work("4_menu1.avi.divx"));
    EXPECT_EQ(CopyAttr("44", "location"), Work("44_menu2.avi.divx"));
    // A source without a location has no background to point at, so it stays empty instead of
    // getting a name made of its ID alone.
    EXPECT_EQ(CopyAttr("47", "location"), "");
    EXPECT_EQ(CopyAttr("9", "location"), "movie.avi") << "titles keep their locations";
    EXPECT_FALSE(WorkText("project.xml").contains("<!--")) << "no editor data";

    SaveTreeToXmlFile(Project().Tree(), AppPath() + "/plain.xml", false);
    // Starts from a save without editor data and puts in the two expected locations. The second
    // replacement also changes Location to location, because the copy writes the attribute in
    // small letters while the tree keeps the user's spelling.
    EXPECT_EQ(
        WorkText("project.xml"),
        ReadTestFile(AppPath() + "/plain.xml")
            .replace(R"(location="menus\menu1.avi")", ("location=\"" + Work("4_menu1.avi.divx") + "\"").toUtf8())
            .replace(R"(Location="menus\menu2.avi")", ("location=\"" + Work("44_menu2.avi.divx") + "\"").toUtf8()))
        << "the copy differs from the project only in its menu locations and editor data";
    EXPECT_EQ(Saved(), before) << "saving writes the user's locations, spelt as they were";
    // Replacing the locations is the build's doing and not the user's, so it must not mark the
    // project as changed.
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MuxerProjectCopyTest, PictureSourcesBecomeVideosInTheWorkFolderWhateverTheCaseOfTheirExtension) {
    QDir().mkpath(AppPath() + "/pics");
    ASSERT_TRUE(MakePictureFixture(AppPath() + "/pics/sky.jpg", 64, 48, qRgb(0, 0, 200)));
    ASSERT_TRUE(MakePictureFixture(AppPath() + "/pics/MENU.JPG", 32, 24, qRgb(0, 200, 0), "JPEG"));
    QByteArray xml = BuildProject();
    xml.replace(R"(menus\menu1.avi)", R"(pics\sky.jpg)");
    xml.replace(R"(menus\menu2.avi)", R"(pics\MENU.JPG)");
    OpenBuildProject(xml);
    Shared().ProjectFPS = 25;
    Settings().MethodForPicToMenu = 1;
    Settings().cliPath = "/bin/true";
    Settings().AutoSaveMin = 1;
    const QByteArray before = Saved();
    QList<QByteArray> autoSaved;
    // Stands in for the converter: the third part of the split command line is taken as the input
    // and the fifth as the output, so a plain copy yields the AVI that is opened below. The
    // auto-save is made in here because a build is then under way and may have replaced locations
    // in the tree.
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        const QStringList arguments = SplitCommandLine(commandLine);
        QFile::copy(arguments.value(2), arguments.value(4));
        // An auto-save meanwhile, slot 1 and then 2.
        const qsizetype slot = autoSaved.size() + 1;
        // The slot is one more than the saves so far and serves as the minute too: the first call,
        // at 14:01:09, is read back from _tmpFile_1_21.02.2007_14.01.09.xml, the second from
        // _tmpFile_2_21.02.2007_14.02.09.xml.
        tmrAutoSave_Timer(*form, QDateTime(QDate(2007, 2, 21), QTime(14, int(slot), 9)));
        autoSaved << ReadTestFile(AppPath() + QString("/_tmpFile_%1_21.02.2007_14.0%1.09.xml").arg(slot));
        return Succeeded();
    });
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    // Exactly two entries also show that the converter ran once for each of the two pictures.
    EXPECT_EQ(autoSaved, QList<QByteArray>({before, before}))
        << "an auto-save copy meanwhile holds the user's locations, not the work folder's";
    for (const char* video : {"4_sky.jpg.avi", "44_MENU.JPG.avi"}) EXPECT_TRUE(AviFile::Open(Work(video))) << video;
    // The video made from the picture is 4_sky.jpg.avi, but the menu file is named after the
    // picture itself, so that .avi does not appear in it.
    EXPECT_EQ(CopyAttr("4", "location"), Work("4_sky.jpg.divx"));
    EXPECT_EQ(CopyAttr("44", "location"), Work("44_MENU.JPG.divx"));
    EXPECT_EQ(Project().GetPropertyInNode(Element(44), "location"), R"(pics\MENU.JPG)");
}

TEST_F(MuxerProjectCopyTest, APictureThatIsNoVideoOrACopyThatCannotBeWrittenStopsTheBuildWithTheLocationsBack) {
    QByteArray xml = BuildProject();
    // Source 4 stays usable, so the checks below show that both locations are given back and not
    // just the one that failed.
    xml.replace(R"(menus\menu2.avi)", R"(pics\gone.jpg)");
    OpenBuildProject(xml);
    const QString picture = AppPath() + "/pics/gone.jpg";
    Dialogs().ExpectMessage("No menu video could be made of the picture " + picture +
                            "\r\nIs used as MediaSource in menu 40\r\nAn error occurred whilst creating the AVI: Can "
                            "not read the picture " +
                            picture);
    EXPECT_FALSE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1) << "one box";
    EXPECT_EQ(Project().GetPropertyInNode(Element(4), "location"), R"(menus\menu1.avi)");
    EXPECT_EQ(Project().GetPropertyInNode(Element(44), "location"), R"(pics\gone.jpg)");
    EXPECT_FALSE(FileExists(Work("project.xml")));

    OpenBuildProject();
    // A folder under the copy's name makes the write fail, at a point where the locations have
    // already been replaced.
    ASSERT_TRUE(QDir().mkpath(Work("project.xml")));
    Dialogs().ExpectMessage("Can not write file " + Work("project.xml"));
    EXPECT_FALSE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    for (const auto& [id, location] : {std::pair{4, "menus\\menu1.avi"}, std::pair{44, "menus\\menu2.avi"}})
        EXPECT_EQ(Project().GetPropertyInNode(Element(id), "location"), location);
    EXPECT_FALSE(Shared().FileChanged);
}

TEST_F(MuxerProjectCopyTest, AMenuSharingABackgroundGetsASourceOfItsOwnInTheCopy) {
    OpenBuildProject(SharingProject());
    // The ID the next new object would get. The source made for menu 40 takes it in the copy
    // alone, so the tree's counter must still stand at it afterwards.
    const QString next = QString::number(Project().NextObjectID);
    const QByteArray before = Saved();
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));

    EXPECT_EQ(CopyAttr("4", "location"), Work("4_menu1.avi.divx"));
    // The prefix is menu 40's video track, 47. With source 4's ID the name would be
    // 4_menu1.avi.divx, which is menu 10's file.
    EXPECT_EQ(CopyAttr(next, "location"), Work("47_menu1.avi.divx"));
    EXPECT_EQ(CopyAttr(next, "mediaType"), "menuAvi");
    // Menu 40's video, audio and overlay tracks have to move to the new source together; the
    // tracks SharingProject did not add stay on source 4.
    for (const char* track : {"47", "48", "53"}) EXPECT_EQ(CopyAttr(track, "mediaSourceID"), next) << track;
    for (const char* track : {"5", "23", "33"}) EXPECT_EQ(CopyAttr(track, "mediaSourceID"), "4") << track;
    EXPECT_EQ(Saved(), before) << "the tree has no new source";
    EXPECT_EQ(QString::number(Project().NextObjectID), next);
}

// The copy comes to the most the muxer reads of a project only as the sources
// of the menus sharing a background go into it: at that size it is written and
// the build goes on; one a byte larger stops the build with the copy's stage
// named, how large it would be and what to do, and the locations given back.
TEST_F(MuxerProjectCopyTest, ACopyLargerThanTheMuxerReadsStopsTheBuild) {
    OpenBuildProject(SharingProject());
    TreeNode* root = Project().Tree().Item(1);
    ASSERT_TRUE(Project().UpdatePropertyInNode(root, "note", "", true));  // an attribute the copy keeps
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    // A p takes one byte and needs no escaping. The attribute is already there, empty, so its name
    // and quotes are part of the measured size: a copy of S bytes plus a filling of the ceiling
    // minus S comes to the ceiling exactly, and one more p to a byte above it.
    const QString filling(kProjectFileCeiling - QFileInfo(Work("project.xml")).size(), 'p');

    ASSERT_TRUE(Project().UpdatePropertyInNode(root, "note", filling, false));
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    EXPECT_EQ(QFileInfo(Work("project.xml")).size(), kProjectFileCeiling);

    ASSERT_TRUE(Project().UpdatePropertyInNode(root, "note", filling + 'p', false));
    const QString told = "The DivX file was not created.\r\nCan not write file " + Work("project.xml") + ": " +
                         TooLargeText(kProjectFileCeiling + 1, kProjectFileCeiling) +
                         "\n\nThe program opens no project of that size. Make the project smaller, for example by "
                         "moving some of its titles into a project of their own.";
    Dialogs().ExpectMessage(told);
    EXPECT_FALSE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(Dialogs().Shown().isEmpty());
    // Comparing the shown text itself makes sure that nothing stands before or after the expected
    // words.
    EXPECT_EQ(Dialogs().Shown().last().text, told);
    EXPECT_LE(QFileInfo(Work("project.xml")).size(), kProjectFileCeiling) << "the copy as first written, whole";
    EXPECT_EQ(Project().GetPropertyInNode(Element(4), "location"), R"(menus\menu1.avi)");
    EXPECT_EQ(Project().GetPropertyInNode(Element(44), "location"), R"(menus\menu2.avi)");
}

TEST_F(MuxerProjectCopyTest, NothingWithoutAProjectAndAMenuTracksElementForAProjectWithoutMenus) {
    HoldWorkFolder();  // the work folder made as a build makes it
    // Without an open project there is nothing to copy, which counts as success.
    EXPECT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    EXPECT_TRUE(QDir(WorkFolder()).isEmpty());

    OpenBuildProject(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"/></RidUZazadOdorezi>)");
    ASSERT_TRUE(ReplaceAviNamesForOverlaysSaveAndReverse(*form));
    // The MenuTracks element took the next free object ID and moved the counter on by one: had it
    // taken 3, the counter would now stand at 4, hence the minus 1.
    EXPECT_EQ(
        WorkText("project.xml"),
        QString(
            R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><MenuTracks objectID="%1"/></Media></RidUZazadOdorezi>)")
            .arg(Project().NextObjectID - 1)
            .toUtf8());
}
