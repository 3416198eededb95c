#pragma once
// A started main window with a project to build, its media made at test time,
// and the batch runner replaced by a recorder unless a test runs the real one.
//
// BuildProject(): the title 6 plays "movie.avi"; menu 10 ("Main", background
// "menus\menu1.avi", source 4, video track 5, Buttons 2) has the buttons 20 and 30
// (rectangles 21 and 31, overlay tracks 23 and 33 at the frames 0 and 1); menu 40
// ("Extras", background "menus\menu2.avi", source 44, video track 45, audio
// track 46) has none. All paths are relative to the project's folder, the
// program folder.

#include "divxbuild/BuildFiles.h"
#include "divxbuild/BuildState.h"
#include "divxbuild/VirtualDubScripts.h"
#include "menus/MenusFixture.h"
#include "platform/batchrunner.h"
#include "platform/commandline.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/regularfile.h"
#include "services/ProgramSettings.h"
#include "support/EndTest.h"
#include "support/FileFaults.h"
#include "support/MenuFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

inline QByteArray BuildProject() {
    return R"(<RidUZazadOdorezi menuVersion="1" objectID="1" defaultMenuLanguage="en" version="1.0">)"
           R"(<TranslationTable objectID="3"><TranslationLookup objectID="7"><Translation objectID="8" languageCode="en" value="Main Feature"/></TranslationLookup></TranslationTable>)"
           R"(<Media objectID="2">)"
           R"(<Title objectID="6" translationLookupID="7" defaultAudioTrack="none" defaultSubtitleTrack="none">)"
           R"(<MediaSource objectID="9" mediaType="featureAvi" location="movie.avi"/>)"
           R"(<MediaTrack objectID="11" mediaSourceID="9" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
           R"(</Title>)"
           R"(<MenuTracks objectID="12">)"
           R"(<MediaSource objectID="4" mediaType="menuAvi" location="menus\menu1.avi"/>)"
           R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="9" type="video">)"
           R"(<!-- <Orvelline Buttons="2" menuID="10"/> --></MediaTrack>)"
           R"(<MediaSource objectID="44" mediaType="menuAvi" location="menus\menu2.avi"/>)"
           R"(<MediaTrack objectID="45" mediaSourceID="44" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="9" type="video">)"
           R"(<!-- <Orvelline Buttons="0" menuID="40"/> --></MediaTrack>)"
           R"(<MediaTrack objectID="46" mediaSourceID="44" sourceTrackID="none" trackID="01wb" type="audio"/>)"
           R"(<MediaTrack objectID="23" mediaSourceID="4" sourceTrackID="none" trackID="01sb" startFrame="0" endFrame="0" type="subtitle">)"
           R"(<!-- <Orvelline rectID="21"/> --></MediaTrack>)"
           R"(<MediaTrack objectID="33" mediaSourceID="4" sourceTrackID="none" trackID="01sb" startFrame="1" endFrame="1" type="subtitle">)"
           R"(<!-- <Orvelline rectID="31"/> --></MediaTrack>)"
           R"(</MenuTracks></Media>)"
           R"(<LanguageMenus objectID="13" languageCode="en" startingMenuID="10" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="title" menuName="Main" startingMenuItemID="20" exitAction="16">)"
           R"(<!-- <Orvelline Color1="255" Color2="65535" Color3="16777215" frame="0"/> -->)"
           R"(<ButtonMenu objectID="20" overlayID="23" selectAction="25">)"
           R"(<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> -->)"
           R"(<MenuRectangle objectID="21" left="8" top="8" width="20" height="12"/>)"
           R"(<Action objectID="25"><PlayAction objectID="26" titleID="6" mediaObjectID="6"/></Action></ButtonMenu>)"
           R"(<ButtonMenu objectID="30" overlayID="33" selectAction="35">)"
           R"(<!-- <Orvelline Shape='*Oval' width='2' Position='6 6 -12 -12'/> -->)"
           R"(<MenuRectangle objectID="31" left="36" top="24" width="20" height="12"/>)"
           R"(<Action objectID="35"><PlayAction objectID="36" titleID="6" mediaObjectID="6"/></Action></ButtonMenu>)"
           R"(<Action objectID="16"><MenuTransitionAction objectID="17" menuID="10"/></Action>)"
           R"(</DivXMediaMenu>)"
           R"(<DivXMediaMenu objectID="40" backgroundVideoID="45" backgroundAudioID="46" menuType="other" menuName="Extras" exitAction="41">)"
           R"(<Action objectID="41"><MenuTransitionAction objectID="42" menuID="10"/></Action><!-- <Orvelline Color1="255" Color2="65535" Color3="16777215" frame="0"/> --></DivXMediaMenu>)"
           R"(</LanguageMenus></RidUZazadOdorezi>)";
}

// What the real VirtualDubMod.exe leaves of output when it is killed before it
// puts it in its place (at its rename): its part, whose path this returns.
inline QString KilledEncodersPart(const QString& output) {
    const QFileInfo file(output);
    const auto Parts = [&file] { return file.dir().entryList({file.fileName() + ".*.part"}, QDir::Files); };
    const QStringList before = Parts();
    const QString folder = AppPath() + "/killed";
    EXPECT_TRUE(MakeFolder(folder));
    const QString picture = folder + "/page.jpg";
    EndTestUnless(MakePictureFixture(picture, 64, 48, qRgb(40, 80, 160)), picture.toStdString() + " was not made");
    const QString script = folder + "/series.vcf";
    WriteTestFile(script, PictureSeriesScript(picture, output, 25, QString()));
    QProcess encoder;
    encoder.setChildProcessModifier([] { StopAtRename(SECCOMP_RET_KILL_PROCESS); });
    encoder.start(VIRTUALDUBMOD_EXE, {"-s" + script, "/x"});
    EXPECT_TRUE(encoder.waitForFinished(60000));
    EXPECT_EQ(encoder.exitStatus(), QProcess::CrashExit) << encoder.readAll().toStdString();
    QStringList parts = Parts();
    for (const QString& part : before) parts.removeAll(part);
    EXPECT_EQ(parts.size(), 1) << parts.join(' ').toStdString();
    return file.dir().filePath(parts.value(0));
}

// The program folder's muxer as a stand-in: a script of bash that knows the
// program folder as $folder; its path.
inline QString WriteMuxerScript(const QByteArray& body) {
    return WriteTestProgram(ProgramFilePath("DivXMux.exe"),
                            "#!/bin/bash\nfolder='" + QFile::encodeName(AppPath()) + "'\n" + body);
}

class BuildTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        Settings().addPauseOverlays = false;
        Settings().addPauseDivX = false;
        SetOpenRequestRecorder([this](const QString& target) { opened << target; });
        SetRunAndWaitRecorder([this](const QString& commandLine, WindowStyle style) {
            runs << commandLine;
            styles << style;
            RunResult result = runAnswer;
            if (result.ok) WriteOutputs(commandLine);
            return result;
        });
    }

    // Opens the build project with its movies in place.
    void OpenBuildProject(const QByteArray& xml = BuildProject()) {
        MakeMedia();
        OpenProject(xml);
        HoldWorkFolder();  // the work folder made as a build makes it
    }

    static void MakeMedia() {
        MakeVideo("movie.avi");
        MediaFixture menu1;
        menu1.audioNames = {};
        MakeVideo("menus/menu1.avi", menu1);
        MediaFixture menu2;
        menu2.audioNames = {"Audio 1", "Audio 2"};
        menu2.subtitleNames = {"SUBTITLE 1"};
        MakeVideo("menus/menu2.avi", menu2);
    }

    // What a muxer run of the recorded batch would leave: every file after "-o"
    // on the batch's program lines, below the work folder, with a byte in it.
    void WriteOutputs(const QString& commandLine) {
        if (!commandLine.endsWith(QStringLiteral(".bat")) || !writeOutputs) return;
        for (const QString& line : ReadTextLines(commandLine).value_or(QStringList())) {
            const QStringList arguments = SplitCommandLine(line);
            const qsizetype o = arguments.lastIndexOf(QStringLiteral("-o"));
            if (o >= 0 && o + 1 < arguments.size()) WriteTestFile(ResolvePath(WorkFolder(), arguments[o + 1]), "x");
        }
    }

    // What the muxer's inspector says of a built file.
    static QString MuxerInfo(const QString& file) {
        QProcess muxer;
        muxer.start(DIVXMUX_EXE, {"--info", file});
        EXPECT_TRUE(muxer.waitForFinished(60000));
        return QString::fromUtf8(muxer.readAllStandardOutput());
    }

    static QString Work(const QString& name) { return WorkFile(name); }
    static QByteArray WorkText(const QString& name) { return ReadTestFile(WorkFile(name)); }

    QStringList runs;
    QList<WindowStyle> styles;
    QStringList opened;
    RunResult runAnswer = Succeeded();

    static RunResult Succeeded() {
        RunResult result;
        result.ok = true;
        return result;
    }
    bool writeOutputs = true;
};
