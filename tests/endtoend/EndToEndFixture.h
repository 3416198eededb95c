#pragma once
// A started main window in a program folder that holds our own tool programs
// (DivXMux.exe, VirtualDubMod.exe, cli.exe) under the names the program looks
// for, with default settings and the desktop's opening of files recorded; and
// what reads the built file back: ffprobe as a plain player, the muxer's
// inspector, and the embedded AVIs taken out again.

#include "DivXFile.h"
#include "mainwindow/OpenProjectFixture.h"
#include "media/NewTitleSupport.h"
#include "platform/app.h"
#include "platform/process.h"
#include "project/ElementNodes.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/SideFileEncoder.h"
#include "support/TestFiles.h"
#include "wizard/frmWizard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QMap>
#include <QProcess>
#include <QPushButton>

class EndToEndTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        const std::pair<const char*, const char*> tools[] = {
            {DIVXMUX_EXE, "DivXMux.exe"}, {VIRTUALDUBMOD_EXE, "VirtualDubMod.exe"}, {CLI_EXE, "cli.exe"}};
        for (const auto& [built, name] : tools) ASSERT_TRUE(QFile::copy(built, AppPath() + "/" + name)) << name;
        SetOpenRequestRecorder([this](const QString& target) { opened << target; });
    }
    void TearDown() override { SetOpenRequestRecorder({}); }

    // The batches' pauses, each answered as a key press.
    static void ExpectPauses(int count) {
        for (int i = 0; i < count; ++i) Dialogs().ExpectMessage("Press any key to continue . . .");
    }

    // The file dialog's answer: path chosen.
    static DialogAnswer Chosen(const QString& path) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        return answer;
    }

    // The wizard opened with the main window's command, movies chosen with its
    // Add; act works in it from there as the user does, to its Finish page.
    static void RunWizard(const QStringList& movies, const std::function<void(frmWizard&)>& act) {
        Dialogs().ExpectWindow("frmWizard", [act](QDialog& window) {
            auto& wizard = static_cast<frmWizard&>(window);
            wizard.Command1->click();
            act(wizard);
            wizard.btnNext->click();  // Close
        });
        DialogAnswer chosen;
        chosen.accepted = true;
        chosen.files = movies;
        Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
        for (qsizetype i = 0; i < movies.size(); ++i) ExpectNewTitleWindow(PressOk);
    }

    // Saves the project as "My Disc/My Disc.xml" through the save dialog and builds it with Create DivX, whose
    // batches pause twice; the file it should have built.
    QString SaveAndCreateDivX() {
        Dialogs().Expect(DialogKind::SaveFile, QString(), Chosen(AppPath() + "/My Disc/My Disc.xml"));
        form->Item("mnuSave")->trigger();
        ExpectPauses(2);
        form->Item("mnuCreateDivX")->trigger();
        Dialogs().VerifyAllShown();
        return AppPath() + "/My Disc/My Disc.divx";
    }

    // A plain player's view: ffprobe reads the file without a word.
    static void ExpectPlayable(const QString& file) {
        const ProbeResult probe = Probe(file);
        EXPECT_EQ(probe.exitCode, 0);
        EXPECT_EQ(probe.errors, "");
        EXPECT_GT(probe.videoPackets, 0);
    }

    // The inspector's text of a built file: the menu structure, and apart the
    // "avi" lines that say where each title and menu file lies.
    struct Inspection {
        QString structure;
        QStringList avis;
    };
    static Inspection Inspect(const QString& file) {
        QProcess muxer;
        muxer.start(DIVXMUX_EXE, {"--info", file});
        EXPECT_TRUE(muxer.waitForFinished(60000));
        EXPECT_EQ(muxer.exitCode(), 0) << muxer.readAllStandardError().toStdString();
        Inspection inspection;
        QStringList lines = QString::fromUtf8(muxer.readAllStandardOutput()).split('\n');
        for (const QString& line : lines)
            if (line.startsWith("avi ")) inspection.avis << line;
        lines.removeIf([](const QString& line) { return line.startsWith("avi "); });
        inspection.structure = lines.join('\n');
        return inspection;
    }

    // text with each "{name}" replaced by ids[name].
    static QString Filled(QString text, const QMap<QString, QString>& ids) {
        for (auto id = ids.cbegin(); id != ids.cend(); ++id) text.replace("{" + id.key() + "}", id.value());
        return text;
    }

    // The objectIDs of the project's titles: T1, T2, ... with their sources S1,
    // ... and chapters T1C1, T1C2, ...; and of menu M, its source Sm and exit action E.
    static QMap<QString, QString> ProjectIDs(const QString& menuID) {
        const ProjectTree& project = Project();
        QMap<QString, QString> ids;
        const QStringList titles = project.GetAllNodesInNode(FirstChildNamed(ProjectRoot(), "Media"), "Title");
        for (int t = 0; t < titles.size(); ++t) {
            const QString title = QString("T%1").arg(t + 1);
            ids[title] = titles[t];
            ids[QString("S%1").arg(t + 1)] = project.Get1NodeInNode(Element(titles[t].toInt()), "MediaSource");
            const QStringList chapters = project.GetAllNodesInNode(Element(titles[t].toInt()), "Chapter");
            for (int c = 0; c < chapters.size(); ++c) ids[title + QString("C%1").arg(c + 1)] = chapters[c];
        }
        const TreeNode* menu = Element(menuID.toInt());
        ids["M"] = menuID;
        ids["E"] = project.GetPropertyInNode(menu, "exitAction");
        const TreeNode* video = Element(project.GetPropertyInNode(menu, "backgroundVideoID").toInt());
        ids["Sm"] = project.GetPropertyInNode(video, "mediaSourceID");
        return ids;
    }

    // The AVI of a source embedded in the built file, as a file of its own.
    static QString Extracted(const QString& file, const QString& sourceID) {
        const QString path = AppPath() + "/extracted_" + sourceID + ".avi";
        QString error;
        EXPECT_TRUE(ExtractEmbeddedAvi(file, sourceID.toLongLong(), path, error)) << error.toStdString();
        return path;
    }

    // Every stream's packets of the title of source, as its movie holds them.
    static void ExpectPacketsOf(const QString& file, const QString& sourceID, const QString& movie, int streams) {
        const QString title = Extracted(file, sourceID);
        for (int stream = 0; stream < streams; ++stream) {
            const std::vector<QByteArray> packets = StreamPackets(movie, stream);
            EXPECT_FALSE(packets.empty()) << "stream " << stream;
            EXPECT_EQ(StreamPackets(title, stream), packets)
                << "source " << sourceID.toStdString() << " stream " << stream;
        }
    }

    // The AVI of source embedded in the built file has the stream headers of a
    // plain stream copy by the FFmpeg command line of its movie (its video and
    // first audio stream), and its audio lasts as long as the movie's, decoded
    // and as ffprobe reports it.
    static void ExpectAudioAsInAStreamCopyOf(const QString& file, const QString& sourceID, const QString& movie) {
        SCOPED_TRACE("source " + sourceID.toStdString());
        const QString embedded = Extracted(file, sourceID);
        const QString plain = AppPath() + "/plain_" + sourceID + ".avi";
        ASSERT_TRUE(FfmpegStreamCopy(movie, {"0:v:0", "0:a:0"}, plain));
        EXPECT_EQ(AviStreamHeaders(embedded), AviStreamHeaders(plain));
        const DecodedAudio expected = DecodeAudio(movie);
        const DecodedAudio decoded = DecodeAudio(embedded);
        EXPECT_GT(expected.sampleSeconds, 0.3);
        EXPECT_NEAR(decoded.sampleSeconds, expected.sampleSeconds, 0.001);
        EXPECT_NEAR(decoded.endSeconds, expected.endSeconds, 0.001);
        EXPECT_NEAR(AudioDuration(embedded), AudioDuration(movie), 0.001);
    }

    // ffprobe's duration of a file's first audio stream; -1 when it gives none.
    static double AudioDuration(const QString& path) {
        for (const QJsonValue& stream : FfprobeStreams(path, "codec_type,duration"))
            if (stream["codec_type"] == "audio") {
                bool number = false;
                const double seconds = stream["duration"].toString().toDouble(&number);
                return number ? seconds : -1;
            }
        return -1;
    }

    // Files of the user's in folder under the names a DivX encoder gives its
    // side files, a video of theirs among them; their bytes by path.
    static QMap<QString, QByteArray> WriteUsersFilesOfSideFileNames(const QString& folder) {
        QMap<QString, QByteArray> files;
        for (const QString& name : kSideFiles) {
            const QString path = folder + "/" + name;
            if (name.endsWith(".avi")) {
                MediaFixture video;
                video.frames = 5;
                EndTestUnless(MakeAviFixture(path, video), path.toStdString() + " was not made");
            } else {
                WriteTestFile(path, "the user's " + name.toUtf8() + " in " + QFile::encodeName(folder));
            }
            files[path] = ReadTestFile(path);
        }
        return files;
    }
    static void ExpectAsTheyWere(const QMap<QString, QByteArray>& files) {
        for (auto file = files.cbegin(); file != files.cend(); ++file)
            EXPECT_EQ(ReadTestFile(file.key()), file.value()) << file.key().toStdString();
    }

    QStringList opened;  // what the desktop was asked to open
};
