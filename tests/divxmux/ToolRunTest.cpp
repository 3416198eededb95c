// The muxer as the build runs it: menu files from a menu video with and without
// highlights, then the final file from the project copy, each made by the
// program from the files a build writes, and the result read back.

#include "DivXFile.h"
#include "MuxTestSupport.h"
#include "platform/avifile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/FileFaults.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/OutputPlaces.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtEndian>

extern "C" {
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

struct Button {
    int left, top, width, height;
};
// The sample copy's buttons.
const Button kButtons[] = {{4, 6, 20, 10}, {30, 6, 24, 12}, {10, 28, 40, 12}};

// Highlight n: three rings of indices 1, 2 and 3 around button n, two pixels out.
int HighlightIndex(int n, int x, int y) {
    const Button& b = kButtons[n];
    const int left = b.left - 2, top = b.top - 2, right = b.left + b.width + 1, bottom = b.top + b.height + 1;
    if (x < left || x > right || y < top || y > bottom) return 0;
    const int ring = std::min({x - left, right - x, y - top, bottom - y});
    return ring < 3 ? ring + 1 : 0;
}

QString HighlightName(int n) { return QStringLiteral("Orvelline_menu.avi45_41_%1.bmp").arg(n); }

const QByteArray kMenuLinker =
    LinkerText({HighlightName(0), HighlightName(1), HighlightName(2)}, kWidth - 1, kHeight - 1);

// What a build leaves: the project with two titles, two menu videos, the work
// folder with the highlight bitmaps, the linker file and the project copy.
class MuxerRun : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = TestProgramFolder();
        ASSERT_TRUE(QDir(root_).mkpath("proj/movies") && QDir(root_).mkpath("menus") && QDir(root_).mkpath("tmp"));
        MediaFixture title1;
        title1.frames = 10;
        MediaFixture title2;
        title2.frames = 20;
        title2.audioNames = {};
        MediaFixture menu;
        menu.width = kWidth;
        menu.height = kHeight;
        menu.frames = 25;
        MediaFixture menu2 = menu;
        menu2.frames = 10;
        menu2.subtitleNames = {"SUBTITLE English"};
        ASSERT_TRUE(MakeAviFixture(Proj("title1.avi"), title1));
        ASSERT_TRUE(MakeAviFixture(Proj("movies/title2.avi"), title2));
        ASSERT_TRUE(MakeAviFixture(Menus("menu.avi"), menu));
        ASSERT_TRUE(MakeAviFixture(Menus("menu2.avi"), menu2));
        for (int n = 0; n < 3; ++n)
            WriteTestFile(Tmp(HighlightName(n)),
                          FourBitBmp(kWidth, kHeight, [n](int x, int y) { return HighlightIndex(n, x, y); }));
        WriteTestFile(Tmp("linkerfile41.txt"), kMenuLinker);
        WriteTestFile(Tmp("proj.xml"), SampleProjectCopy("title1.avi", "movies\\title2.avi", Tmp("41_menu.avi.divx"),
                                                         Tmp("70_menu2.avi.divx")));
    }

    QString Proj(const QString& name) const { return root_ + "/proj/" + name; }
    QString Menus(const QString& name) const { return root_ + "/menus/" + name; }
    QString Tmp(const QString& name) const { return root_ + "/tmp/" + name; }

    QStringList MenuWithoutButtons() const {
        const QString video = Menus("menu2.avi");
        return {"-v", video, "-a", "#1", video, "-s", "#1", video, "-o", "70_menu2.avi.divx"};
    }
    QStringList MenuWithHighlights() const {
        return {"-s", "linkerfile41.txt", "-m", "-v", Menus("menu.avi"), "-a", Menus("menu.avi"),
                "-o", "41_menu.avi.divx"};
    }
    QStringList FinalFile() const { return {"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", Proj("proj.divx")}; }

    // The lines of the log beside an output; empty when it is empty, a marker when missing.
    static QStringList LogLines(const QString& output) {
        if (!QFile::exists(LogPathFor(output))) return {"<no log>"};
        const QString text = QString::fromUtf8(ReadTestFile(LogPathFor(output)));
        return text.isEmpty() ? QStringList() : text.trimmed().split('\n');
    }

    QString root_;
};

void ExpectSucceeded(const MuxRun& run, const QString& output) {
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(run.out.endsWith("status=ok\nprogress=end\n")) << run.out.toStdString();
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_TRUE(QFile::exists(LogPathFor(output)));
    EXPECT_EQ(QFile(LogPathFor(output)).size(), 0);
}

QStringList StreamNames(const QString& path) {
    QStringList names;
    const std::unique_ptr<AviFile> file = AviFile::Open(path);
    for (int i = 0; file && i < int(file->Info().streams); ++i)
        names << QString::fromLatin1(file->StreamInfo(i).type) + ":" + file->StreamInfo(i).name;
    return names;
}

// The file names of the shared libraries the muxer program loads in a run, from
// the dynamic loader's own report, written into folder.
QStringList LoadedLibraries(const QStringList& arguments, const QString& folder) {
    const QString report = folder + "/loader";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_DEBUG", "files");
    environment.insert("LD_DEBUG_OUTPUT", report);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(DIVXMUX_EXE), arguments);
    EXPECT_TRUE(process.waitForStarted(60000));
    const QString reportFile = report + "." + QString::number(process.processId());
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QStringList libraries;
    static const QRegularExpression loaded("file=(\\S+) \\[0\\];  generating link map");
    for (const QString& line : QString::fromUtf8(ReadTestFile(reportFile)).split('\n'))
        if (const QRegularExpressionMatch match = loaded.match(line); match.hasMatch()) libraries << match.captured(1);
    QFile::remove(reportFile);
    return libraries;
}

}  // namespace

TEST_F(MuxerRun, TheThreeCommandFormsMakeAFileThatPlaysAndHoldsTheMenus) {
    ExpectSucceeded(RunMuxerProgram(MenuWithoutButtons(), Tmp("")), Tmp("70_menu2.avi.divx"));
    EXPECT_EQ(StreamNames(Tmp("70_menu2.avi.divx")),
              QStringList({"vids:Video", "auds:Audio", "vids:SUBTITLE English"}));
    ExpectSucceeded(RunMuxerProgram(MenuWithHighlights(), Tmp("")), Tmp("41_menu.avi.divx"));
    EXPECT_EQ(StreamNames(Tmp("41_menu.avi.divx")), QStringList({"vids:Video", "auds:Audio", "vids:SUBTITLE Menu"}));
    const QString output = Proj("proj.divx");
    ExpectSucceeded(RunMuxerProgram(FinalFile(), Proj("")), output);
    EXPECT_FALSE(QFile::exists(Tmp("divxmux.log")));

    // A plain player reads the main feature.
    const ProbeResult probe = Probe(output);
    EXPECT_EQ(probe.exitCode, 0);
    EXPECT_EQ(probe.errors, "");
    EXPECT_EQ(probe.videoPackets, 10);

    // The inspector finds the titles, chapters, menus, buttons and actions.
    const MuxRun info = RunMuxerProgram({"--info", output}, root_);
    ASSERT_EQ(info.exitCode, 0) << info.errors.toStdString();
    QStringList lines = info.out.split('\n');
    const QStringList aviLines = lines.filter(QRegularExpression("^avi "));
    lines.removeIf([](const QString& line) { return line.startsWith("avi "); });
    EXPECT_EQ(lines.join('\n'), kSampleInfo);
    ASSERT_EQ(aviLines.size(), 4);
    const QRegularExpression aviLine("^avi (\\d+) \\((title|menu)\\) at (\\d+), (\\d+) bytes$");
    qint64 expectedAt = 0;
    const char* const sources[] = {"7", "23", "41", "70"};
    for (int i = 0; i < 4; ++i) {
        const QRegularExpressionMatch match = aviLine.match(aviLines[i]);
        ASSERT_TRUE(match.hasMatch()) << aviLines[i].toStdString();
        EXPECT_EQ(match.captured(1), sources[i]);
        EXPECT_EQ(match.captured(3).toLongLong(), expectedAt);
        expectedAt += match.captured(4).toLongLong();
    }

    // The titles' packets are the movies' own, byte for byte.
    const struct {
        long long source;
        QString movie;
        int streams;
    } titles[] = {{7, Proj("title1.avi"), 2}, {23, Proj("movies/title2.avi"), 1}};
    for (const auto& title : titles) {
        const QString extracted = root_ + QStringLiteral("/title%1.avi").arg(title.source);
        QString error;
        ASSERT_TRUE(ExtractEmbeddedAvi(output, title.source, extracted, error)) << error.toStdString();
        for (int s = 0; s < title.streams; ++s) {
            const std::vector<QByteArray> packets = StreamPackets(title.movie, s);
            EXPECT_FALSE(packets.empty());
            EXPECT_EQ(StreamPackets(extracted, s), packets) << title.source << " stream " << s;
        }
    }

    // Highlight n decodes to bitmap n at n seconds, in the linker's colours.
    QString error;
    ASSERT_TRUE(ExtractEmbeddedAvi(output, 41, root_ + "/menu41.avi", error)) << error.toStdString();
    const std::vector<QByteArray> highlights = StreamPackets(root_ + "/menu41.avi", 2);
    ASSERT_EQ(highlights.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        const std::optional<DecodedHighlight> decoded = DecodeHighlight(highlights[size_t(n)]);
        ASSERT_TRUE(decoded) << n;
        EXPECT_EQ(decoded->startMs, 1000 * n);
        EXPECT_EQ(decoded->x, 0);
        EXPECT_EQ(decoded->y, 0);
        ASSERT_EQ(decoded->width, kWidth);
        ASSERT_EQ(decoded->height, kHeight);
        EXPECT_EQ(decoded->palette, std::vector<uint32_t>({0x00000000, 0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF}));
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                wrong += decoded->indices[size_t(y * kWidth + x)] != HighlightIndex(n, x, y);
        EXPECT_EQ(wrong, 0) << "highlight " << n;
    }
}

// The final file and the inspector read and copy only our own structures: they
// start without FFmpeg's libraries and the hundred others those bring.
TEST_F(MuxerRun, OnlyTheFormsThatCopyStreamsLoadFfmpeg) {
    const struct {
        QStringList arguments;
        QString folder;
        bool loadsFfmpeg;
    } runs[] = {{MenuWithoutButtons(), Tmp(""), true},
                {MenuWithHighlights(), Tmp(""), true},
                {FinalFile(), Proj(""), false},
                {{"--info", Proj("proj.divx")}, root_, false}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.arguments.join(' ').toStdString());
        const QStringList libraries = LoadedLibraries(run.arguments, run.folder);
        ASSERT_FALSE(libraries.filter(QRegularExpression("^libQt6Core")).isEmpty())
            << libraries.join(' ').toStdString();
        EXPECT_EQ(!libraries.filter(QRegularExpression("^libav")).isEmpty(), run.loadsFfmpeg)
            << libraries.join(' ').toStdString();
    }
}

TEST_F(MuxerRun, ABuildFoundNoHighlightBitmapGivesAnEmptyHighlightStream) {
    WriteTestFile(Tmp("linkerfile41.txt"), kMenuLinker.left(kMenuLinker.indexOf("00:00")));
    ExpectSucceeded(RunMuxer(MenuWithHighlights(), Tmp("")), Tmp("41_menu.avi.divx"));
    EXPECT_EQ(StreamNames(Tmp("41_menu.avi.divx")), QStringList({"vids:Video", "auds:Audio", "vids:SUBTITLE Menu"}));
    EXPECT_TRUE(StreamPackets(Tmp("41_menu.avi.divx"), 2).empty());
}

TEST_F(MuxerRun, BadInputIsALogLineAndAFailureNeverAHalfFile) {
    ASSERT_EQ(RunMuxer(MenuWithoutButtons(), Tmp("")).exitCode, 0);
    ASSERT_EQ(RunMuxer(MenuWithHighlights(), Tmp("")).exitCode, 0);
    const QString linker = Tmp("linkerfile41.txt");
    const auto SpoilCopy = [&](const char* from, const char* to) {
        const QByteArray copy = ReadTestFile(Tmp("proj.xml"));
        ASSERT_TRUE(copy.contains(from)) << from;
        WriteTestFile(Tmp("proj.xml"), QByteArray(copy).replace(from, to));
    };
    // An index that names chunks where the file holds none: one whose offsets
    // are all lost, and one whose entry of a later frame was moved; and one
    // whose entry names the place of its chunk with another size or id.
    const Idx1Entry firstFrame = NthIdx1Entry(Proj("title1.avi"), "00dc", 0);
    const Idx1Entry laterFrame = NthIdx1Entry(Menus("menu2.avi"), "00dc", 4);
    ASSERT_GE(firstFrame.field, 0);
    ASSERT_GE(laterFrame.field, 0);
    const auto IndexLine = [](const QString& path, const Idx1Entry& entry, qint64 at) {
        return QStringLiteral(
                   "damaged input: %1: the index names chunk 00dc of %2 bytes at offset %3, where no "
                   "chunk starts")
            .arg(path)
            .arg(entry.size)
            .arg(at);
    };
    const auto OtherChunkLine = [&](const char* id, quint32 size) {
        return QStringLiteral(
                   "damaged input: %1: the index names chunk %2 of %3 bytes at offset %4, where the file holds "
                   "chunk 00dc of %5 bytes")
            .arg(Menus("menu2.avi"), id)
            .arg(size)
            .arg(laterFrame.movie + laterFrame.offset)
            .arg(laterFrame.size);
    };
    // The line of an index whose first entry out of order names the chunk of
    // named right after the one of before.
    const auto OutOfOrderLine = [](const QString& path, const Idx1Entry& named, const Idx1Entry& before) {
        return QStringLiteral(
                   "damaged input: %1: the index names chunk 00dc of %2 bytes at offset %3 out of order: its "
                   "stream's entry before it names chunk 00dc of %4 bytes at offset %5")
            .arg(path)
            .arg(named.size)
            .arg(named.ChunkAt())
            .arg(before.size)
            .arg(before.ChunkAt());
    };
    const auto Frame = [](const QString& path, int n) { return NthIdx1Entry(path, "00dc", n); };
    const QString title1 = Proj("title1.avi");
    const QString title2 = Proj("movies/title2.avi");
    const QStringList videoAlone{"-v", title2, "-o", "70_menu2.avi.divx"};
    // Of the second title's index shuffled, the first entry that names a frame
    // before the one the entry before it names (it has no other stream).
    const QString shuffled = root_ + "/shuffled.avi";
    ASSERT_TRUE(QFile::copy(title2, shuffled) && ReorderIdx1(shuffled, Idx1Order::Shuffled));
    int outOfOrder = 1;
    while (Frame(shuffled, outOfOrder).field >= 0 &&
           Frame(shuffled, outOfOrder).offset > Frame(shuffled, outOfOrder - 1).offset)
        ++outOfOrder;
    ASSERT_GE(Frame(shuffled, outOfOrder).field, 0);
    const struct {
        const char* name;
        std::function<void()> spoil;
        QStringList arguments;
        QString firstLine;
    } cases[] = {
        {"first title's index offsets all zero",
         [&] { ASSERT_TRUE(RewriteIdx1Offsets(Proj("title1.avi"), Idx1Offsets::Zero)); }, FinalFile(),
         IndexLine(Proj("title1.avi"), firstFrame, firstFrame.movie)},
        {"an index entry of a later frame two bytes on",
         [&] { ASSERT_TRUE(PatchFileUint32(Menus("menu2.avi"), laterFrame.field, laterFrame.offset + 2)); },
         MenuWithoutButtons(), IndexLine(Menus("menu2.avi"), laterFrame, laterFrame.movie + laterFrame.offset + 2)},
        {"an index entry of a later frame two bytes larger",
         [&] { ASSERT_TRUE(PatchFileUint32(Menus("menu2.avi"), laterFrame.field + 4, laterFrame.size + 2)); },
         MenuWithoutButtons(), OtherChunkLine("00dc", laterFrame.size + 2)},
        {"an index entry of a later frame of another id of its stream",
         [&] { ASSERT_TRUE(PatchFileUint32(Menus("menu2.avi"), laterFrame.field - 8, FourCC("00db"))); },
         MenuWithoutButtons(), OtherChunkLine("00db", laterFrame.size)},
        // An index each of whose entries names a chunk the file holds, but
        // not in the order it holds a stream's chunks: the first entry named
        // before the end of the one its stream's entry before it names.
        {"a title's index with two frames swapped",
         [&] { ASSERT_TRUE(ReorderIdx1(title1, Idx1Order::TwoFramesSwapped)); }, FinalFile(),
         OutOfOrderLine(title1, Frame(title1, 3), Frame(title1, 4))},
        {"a video's index reversed", [&] { ASSERT_TRUE(ReorderIdx1(title2, Idx1Order::Reversed)); }, videoAlone,
         OutOfOrderLine(title2, Frame(title2, 18), Frame(title2, 19))},
        {"a video's index shuffled", [&] { ASSERT_TRUE(QFile::remove(title2) && QFile::copy(shuffled, title2)); },
         videoAlone, OutOfOrderLine(title2, Frame(shuffled, outOfOrder), Frame(shuffled, outOfOrder - 1))},
        // A rate that FFmpeg cannot hold as the file declares it.
        {"a video of an impossible rate",
         [&] {
             ASSERT_TRUE(
                 PatchFileUint32(Menus("menu2.avi"), FindInFile(Menus("menu2.avi"), "strh") + 8 + 24, 0xFFFFFFFF));
         },
         MenuWithoutButtons(),
         "unreadable stream: " + Menus("menu2.avi") +
             ": its video stream #1 declares the impossible rate 4294967295/1"},
        {"a title of an impossible rate, copied whole into the final file",
         [&] {
             ASSERT_TRUE(
                 PatchFileUint32(Proj("title1.avi"), FindInFile(Proj("title1.avi"), "strh") + 8 + 24, 0xFFFFFFFF));
         },
         FinalFile(),
         "unreadable stream: " + Proj("title1.avi") +
             ": its video stream #1 declares the impossible rate 4294967295/1"},
        {"a sound of an impossible rate",
         [&] {
             ASSERT_TRUE(
                 PatchFileUint32(Menus("menu.avi"), FindInFile(Menus("menu.avi"), "strh", 1) + 8 + 20, 0xFFFFFFFF));
         },
         MenuWithHighlights(),
         "unreadable stream: " + Menus("menu.avi") +
             ": its audio stream #1 declares the impossible rate 125/4294967295"},
        {"a title of the rate 0/0",
         [&] {
             const qint64 header = FindInFile(title1, "strh") + 8;
             ASSERT_TRUE(PatchFileUint32(title1, header + 20, 0) && PatchFileUint32(title1, header + 24, 0));
         },
         FinalFile(), "unreadable stream: " + title1 + ": its video stream #1 declares the impossible rate 0/0"},
        {"a sound of the scale 0",
         [&] { ASSERT_TRUE(PatchFileUint32(Menus("menu.avi"), FindInFile(Menus("menu.avi"), "strh", 1) + 8 + 20, 0)); },
         MenuWithHighlights(),
         "unreadable stream: " + Menus("menu.avi") + ": its audio stream #1 declares the impossible rate 125/0"},
        {"malformed linker line",
         [&] {
             WriteTestFile(linker, QByteArray(kMenuLinker)
                                       .replace("1.000\t00:00:01.000\t\"Orvelline_menu.avi45_41_1.bmp\"\t",
                                                "1.000 00:00:01.000 \"Orvelline_menu.avi45_41_1.bmp\" "));
         },
         MenuWithHighlights(),
         linker +
             ":8: no tab between the fields: 00:00:01.000 00:00:01.000 \"Orvelline_menu.avi45_41_1.bmp\" (0 0 63 47)"},
        {"bitmap of 8 bits",
         [&] {
             QByteArray bmp = ReadTestFile(Tmp(HighlightName(0)));
             bmp[28] = 8;
             WriteTestFile(Tmp(HighlightName(0)), bmp);
         },
         MenuWithHighlights(), linker + ":7: " + Tmp(HighlightName(0)) + ": not a 4-bit BMP"},
        {"bitmap index above 3",
         [&] {
             WriteTestFile(Tmp(HighlightName(2)),
                           FourBitBmp(kWidth, kHeight, [](int x, int) { return x == 5 ? 7 : 0; }));
         },
         MenuWithHighlights(),
         linker + ":9: " + Tmp(HighlightName(2)) + ": pixel (5, 0) uses palette index 7, above 3"},
        {"bitmap of another size",
         [&] { WriteTestFile(Tmp(HighlightName(1)), FourBitBmp(8, 8, [](int, int) { return 0; })); },
         MenuWithHighlights(),
         linker + ":8: bitmap Orvelline_menu.avi45_41_1.bmp is 8 x 8 pixels, its rectangle 64 x 48"},
        {"bitmap missing", [&] { QFile::remove(Tmp(HighlightName(1))); }, MenuWithHighlights(),
         linker + ":8: missing input: " + Tmp(HighlightName(1))},
        {"linker missing", [&] { QFile::remove(linker); }, MenuWithHighlights(), "missing input: " + linker},
        {"video missing", [&] { QFile::remove(Menus("menu2.avi")); }, MenuWithoutButtons(),
         "missing input: " + Menus("menu2.avi")},
        {"video unreadable", [&] { WriteTestFile(Menus("menu2.avi"), "not a movie"); }, MenuWithoutButtons(),
         "unreadable stream: " + Menus("menu2.avi") + ": not an AVI file"},
        {"no such audio stream", [] {},
         QStringList({"-v", Menus("menu.avi"), "-a", "#2", Menus("menu.avi"), "-o", "70_menu2.avi.divx"}),
         "unreadable stream: " + Menus("menu.avi") + " has no audio stream #2"},
        {"unknown option", [] {}, QStringList({"-v", Menus("menu.avi"), "-q", "-o", "70_menu2.avi.divx"}),
         "unknown option -q"},
        {"copy that does not parse", [&] { WriteTestFile(Tmp("proj.xml"), "<RidUZazadOdorezi objectID='1'>"); },
         FinalFile(),
         "project copy does not parse: " + Tmp("proj.xml") + ": line 1, position 31: Start-end tags mismatch"},
        {"dangling reference",
         [&] {
             WriteTestFile(Tmp("proj.xml"),
                           ReadTestFile(Tmp("proj.xml")).replace(R"(selectAction="62")", R"(selectAction="620")"));
         },
         FinalFile(), R"(dangling reference: ButtonMenu 53 selectAction="620")"},
        {"title removed", [&] { QFile::remove(Proj("movies/title2.avi")); }, FinalFile(),
         "missing input: " + Proj("movies/title2.avi")},
        {"menu file unreadable", [&] { WriteTestFile(Tmp("41_menu.avi.divx"), "RIFF"); }, FinalFile(),
         "unreadable stream: " + Tmp("41_menu.avi.divx") + ": not an AVI file"},
        {"copy missing", [&] { QFile::remove(Tmp("proj.xml")); }, FinalFile(), "missing input: " + Tmp("proj.xml")},
        // What the structure says of the AVIs must be true of them.
        {"chapter past its title",
         [&] { SpoilCopy(R"(startFrame="10" endFrame="19")", R"(startFrame="10" endFrame="20")"); }, FinalFile(),
         "frames out of range: MediaTrack 37 frames 10-20, but stream 0 of " + Proj("movies/title2.avi") +
             " holds 20 frames"},
        {"menu frames past the menu video", [&] { SpoilCopy(R"(endFrame="24")", R"(endFrame="26")"); }, FinalFile(),
         "frames out of range: MediaTrack 42 frames 0-26, but stream 0 of " + Tmp("41_menu.avi.divx") +
             " holds 25 frames"},
        {"button off the picture", [&] { SpoilCopy(R"(width="40")", R"(width="60")"); }, FinalFile(),
         "rectangle out of the picture: MenuRectangle 57 10 28 60 12, but the menu video of " +
             Tmp("41_menu.avi.divx") + " is 64 x 48"},
        {"highlight without its packet",
         [&] {
             SpoilCopy(R"(objectID="58" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="2")",
                       R"(objectID="58" mediaSourceID="41" sourceTrackID="none" trackID="02sb" startFrame="3")");
         },
         FinalFile(),
         "missing highlight: ButtonMenu 56 highlight 3, but stream 2 of " + Tmp("41_menu.avi.divx") +
             " holds 3 highlights"},
        {"highlights in a stream that is none",
         [&] {
             SpoilCopy(R"(objectID="58" mediaSourceID="41" sourceTrackID="none" trackID="02sb")",
                       R"(objectID="58" mediaSourceID="41" sourceTrackID="none" trackID="01sb")");
         },
         FinalFile(),
         "missing highlight: ButtonMenu 56 highlight 2, but " + Tmp("41_menu.avi.divx") + " has no highlight stream 1"},
        {"first title cut short",
         [&] { ASSERT_TRUE(QFile::resize(Proj("title1.avi"), QFile(Proj("title1.avi")).size() / 2)); }, FinalFile(),
         "damaged input: " + Proj("title1.avi") + ": the RIFF at offset 0 runs past the end of the file"},
        {"RIFF size past the file's end",
         [&] { ASSERT_TRUE(PatchFileUint32(Proj("movies/title2.avi"), 4, 0x7FFFFFF0)); }, FinalFile(),
         "damaged input: " + Proj("movies/title2.avi") + ": the RIFF at offset 0 runs past the end of the file"},
        {"stream header past its list",
         [&] { ASSERT_TRUE(PatchFileUint32(Proj("title1.avi"), FindInFile(Proj("title1.avi"), "strh") + 4, 5000)); },
         FinalFile(),
         QStringLiteral("damaged input: %1: the chunk at offset %2 runs past its list")
             .arg(Proj("title1.avi"))
             .arg(FindInFile(Proj("title1.avi"), "strh"))},
        {"menu file cut short",
         [&] { ASSERT_TRUE(QFile::resize(Tmp("41_menu.avi.divx"), QFile(Tmp("41_menu.avi.divx")).size() - 100)); },
         FinalFile(),
         "damaged input: " + Tmp("41_menu.avi.divx") + ": the RIFF at offset 0 runs past the end of the file"},
        {"movie cut short",
         [&] { ASSERT_TRUE(QFile::resize(Menus("menu2.avi"), QFile(Menus("menu2.avi")).size() - 200)); },
         MenuWithoutButtons(),
         "damaged input: " + Menus("menu2.avi") + ": the RIFF at offset 0 runs past the end of the file"},
        {"movie list past its RIFF",
         [&] {
             ASSERT_TRUE(PatchFileUint32(Menus("menu.avi"), FindInFile(Menus("menu.avi"), "movi") - 4, 0x10000000));
         },
         MenuWithHighlights(),
         QStringLiteral("damaged input: %1: the chunk at offset %2 runs past its list")
             .arg(Menus("menu.avi"))
             .arg(FindInFile(Menus("menu.avi"), "movi") - 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray keep = ReadTestFile(linker);
        QDir(root_).rename("tmp", "tmp-good");
        QDir(root_).rename("proj", "proj-good");
        QDir(root_).rename("menus", "menus-good");
        for (const char* folder : {"tmp", "proj", "menus"}) {
            QDir(root_).mkpath(folder);
            for (const QString& name : QDir(root_ + "/" + folder + "-good").entryList(QDir::Files))
                QFile::copy(root_ + "/" + folder + "-good/" + name, root_ + "/" + folder + "/" + name);
        }
        QDir(root_).mkpath("proj/movies");
        QFile::copy(root_ + "/proj-good/movies/title2.avi", Proj("movies/title2.avi"));
        c.spoil();

        const bool final = c.arguments.contains("-x");
        const QString output = final ? Proj("proj.divx") : Tmp(c.arguments.last());
        const QByteArray before = ReadTestFile(output);
        const MuxRun run = RunMuxer(c.arguments, final ? Proj("") : Tmp(""));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.endsWith("status=failed\nprogress=end\n")) << run.out.toStdString();
        const QStringList log = LogLines(output);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.first(), c.firstLine);
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).trimmed(), log.join('\n'));
        EXPECT_EQ(run.errors.trimmed(), log.join('\n'));
        EXPECT_EQ(ReadTestFile(output), before);  // an output of an earlier run stays as it was
        const QStringList parts = QDir(QFileInfo(output).path()).entryList({"*.part"});
        EXPECT_TRUE(parts.isEmpty()) << parts.join(' ').toStdString();

        for (const char* folder : {"tmp", "proj", "menus"}) {
            QDir(root_ + "/" + folder).removeRecursively();
            QDir(root_).rename(QString(folder) + "-good", folder);
        }
        ASSERT_EQ(ReadTestFile(linker), keep);
    }
}

// The muxer as a program, given a linker file, a highlight bitmap, a project
// copy or a movie that is a named pipe no writer opens, refuses it at once,
// naming what it leads to.
TEST_F(MuxerRun, AnInputThatIsANamedPipeIsRefusedAtOnce) {
    const QString linker = Tmp("linkerfile41.txt");
    const QString bitmap = Tmp(HighlightName(1));
    const struct {
        QString input;
        QStringList arguments;
        QString folder;
        QString firstLine;
    } cases[] = {
        {linker, MenuWithHighlights(), Tmp(""), "unreadable input: " + linker},
        {bitmap, MenuWithHighlights(), Tmp(""), linker + ":8: unreadable input: " + bitmap},
        {Tmp("proj.xml"), FinalFile(), Proj(""), "unreadable input: " + Tmp("proj.xml")},
        {Menus("menu.avi"), MenuWithHighlights(), Tmp(""), "unreadable input: " + Menus("menu.avi")},
        {Proj("movies/title2.avi"), FinalFile(), Proj(""), "unreadable input: " + Proj("movies/title2.avi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        ASSERT_TRUE(QFile::rename(c.input, c.input + ".kept"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(c.input).constData(), 0600), 0);
        const MuxRun run = RunMuxerProgram(c.arguments, c.folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.errors.section('\n', 0, 0), c.firstLine + ": Is a named pipe (FIFO)");
        ASSERT_TRUE(QFile::remove(c.input));
        ASSERT_TRUE(QFile::rename(c.input + ".kept", c.input));
    }
}

TEST_F(MuxerRun, AnOutputFolderThatCannotBeWrittenSendsTheReasonsToTheErrorOutput) {
    const QString output = root_ + "/no such folder/x.divx";
    const MuxRun run = RunMuxer({"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", output}, Proj(""));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.startsWith("cannot write output: " + output + ": ")) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("cannot write the log " + LogPathFor(output) + ": No such file or directory"))
        << run.errors.toStdString();
    EXPECT_TRUE(QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).startsWith("cannot write output: " + output));
}

// A log the disk refuses is told on the error output with the system's reason:
// a read-only disk refuses it at once, a full one only as the few bytes of the
// log are closed. The failed run leaves no empty log, which would read as
// success, also where an earlier run that succeeded left one on the full disk.
TEST_F(MuxerRun, ALogTheDiskRefusesIsToldWithTheSystemsReason) {
    const QString disk = root_ + "/disk", output = disk + "/x.divx";
    ASSERT_TRUE(QDir(root_).mkpath("disk"));
    for (const bool full : {true, false}) {
        const int error = full ? ENOSPC : EROFS;
        const QString reason = SystemErrorText(error);
        SCOPED_TRACE(reason.toStdString());
        const std::optional<bool> told = InSmallFileSystem(disk, [&] {
            if (full) {
                WriteTestFile(LogPathFor(output), "");
                FillFileSystem(disk);
            } else if (!RemountReadOnly(disk))
                return false;
            const MuxRun run = RunMuxer({"-v", Menus("menu2.avi"), "-o", output}, Tmp(""));
            // The log's reason as its file tells it: in Qt's own words for a few errors.
            const QString logRefused =
                "cannot write the log " + LogPathFor(output) + ": " + qt_error_string(error) + "\n";
            EXPECT_TRUE(run.errors.endsWith(logRefused)) << run.errors.toStdString();
            EXPECT_EQ(LogLines(output), QStringList{"<no log>"});
            return run.exitCode == 1 && run.errors.startsWith("cannot write output: " + output + ": " + reason) &&
                   run.errors.endsWith(logRefused) && LogLines(output) == QStringList{"<no log>"};
        });
        EXPECT_NE(told, std::optional(false));
        if (!told) std::cout << "[  SKIPPED ] no file system of a test's own can be made here\n";
    }
}

TEST_F(MuxerRun, AnOutputNamedLikeItsOwnLogIsRefusedAndLeftAlone) {
    for (const QStringList& arguments : {QStringList{"-v", Menus("menu2.avi"), "-o", "x.log"},
                                         QStringList{"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", Proj("x.log")}}) {
        const QString output = arguments.last().startsWith('/') ? arguments.last() : Tmp(arguments.last());
        WriteTestFile(output, "an earlier file");
        const MuxRun run = RunMuxer(arguments, Tmp(""));
        EXPECT_EQ(run.exitCode, 1);
        const QString reason = "the output " + output + " would be its own log: give it another extension";
        EXPECT_EQ(run.errors.trimmed(), reason);
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).trimmed().split('\n').last(), reason);
        EXPECT_EQ(ReadTestFile(output), "an earlier file");
    }
}

// The output takes its name when it is complete: an output that is one of the
// run's inputs, by any path that reaches it, would replace it. It is refused
// before anything is written, and the input stays as it was.
TEST_F(MuxerRun, AnOutputThatIsOneOfItsInputsIsRefusedAndTheInputLeftAlone) {
    ASSERT_TRUE(QDir(root_).mkpath("elsewhere") && QDir(root_).mkpath("menus/sub"));
    ASSERT_TRUE(QFile::link(Proj("movies"), root_ + "/elsewhere/mdir"));  // "../" after it leads to proj
    const QString video = Menus("menu2.avi");
    const struct {
        QStringList arguments;
        QString folder;
        QString output;  // as the run names it
        QString input;
    } cases[] = {
        {{"-v", video, "-a", "#1", video, "-o", video}, Tmp(""), video, video},
        {{"-v", Menus("menu.avi"), "-s", "#1", video, "-o", Menus("sub/../menu2.avi")},
         Tmp(""),
         Menus("sub/../menu2.avi"),
         video},
        {{"-s", "linkerfile41.txt", "-m", "-v", Menus("menu.avi"), "-o", "linkerfile41.txt"},
         Tmp(""),
         Tmp("linkerfile41.txt"),
         Tmp("linkerfile41.txt")},
        {{"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", Proj("title1.avi")},
         Proj(""),
         Proj("title1.avi"),
         Proj("title1.avi")},
        {{"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", root_ + "/elsewhere/mdir/../title1.avi"},
         Proj(""),
         root_ + "/elsewhere/mdir/../title1.avi",
         Proj("title1.avi")},
        {{"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", Tmp("proj.xml")}, Proj(""), Tmp("proj.xml"), Tmp("proj.xml")},
        // The copy names this title "movies\title2.avi", with the separator its locations use.
        {{"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", Proj("movies/title2.avi")},
         Proj(""),
         Proj("movies/title2.avi"),
         Proj("movies/title2.avi")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        const QByteArray before = ReadTestFile(c.input);
        const MuxRun run = RunMuxer(c.arguments, c.folder);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.endsWith("status=failed\nprogress=end\n")) << run.out.toStdString();
        EXPECT_EQ(run.errors.trimmed(),
                  "the output " + c.output + " is the input " + c.input + ": give it another name");
        EXPECT_EQ(ReadTestFile(c.input), before);
        EXPECT_EQ(QDir(QFileInfo(c.input).path()).entryList({"*.part"}), QStringList());
    }
}

// A run stopped at the moment it gives the complete output its name, killed or
// refused by the system, leaves the earlier output whole: the name never stands
// empty. Refused, it says so and leaves no file of its own.
TEST_F(MuxerRun, AnEarlierOutputStaysWholeWhenTheRunIsStoppedAtItsEnd) {
    const struct {
        const char* form;
        QStringList arguments;
        QString folder;
        QString output;
    } forms[] = {
        {"menu file", MenuWithoutButtons(), Tmp(""), Tmp("70_menu2.avi.divx")},
        {"final file", FinalFile(), Proj(""), Proj("proj.divx")},
    };
    ASSERT_EQ(RunMuxer(MenuWithHighlights(), Tmp("")).exitCode, 0);
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        ASSERT_EQ(RunMuxer(f.arguments, f.folder).exitCode, 0);
        const QByteArray earlier = ReadTestFile(f.output);
        const auto RunStoppedBy = [&](uint32_t action) {
            return StatusOfChild([&] { return StopAtRename(action) ? RunMuxer(f.arguments, f.folder).exitCode : 77; });
        };

        const int killed = RunStoppedBy(SECCOMP_RET_KILL_PROCESS);
        if (WIFEXITED(killed) && WEXITSTATUS(killed) == 77) GTEST_SKIP() << "no system-call filter on this system";
        EXPECT_TRUE(WIFSIGNALED(killed)) << killed;
        EXPECT_EQ(ReadTestFile(f.output), earlier);
        for (const QString& part : QDir(QFileInfo(f.output).path()).entryList({"*.part"}))
            QFile::remove(QFileInfo(f.output).path() + "/" + part);  // a killed run cannot take it away

        QFile::remove(Tmp("divxmux.log"));
        const int refused = RunStoppedBy(SECCOMP_RET_ERRNO | ENOSPC);
        EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused;
        EXPECT_EQ(ReadTestFile(f.output), earlier);
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).trimmed(),
                  "cannot write output: " + f.output + ": " + SystemErrorText(ENOSPC));
        EXPECT_EQ(QDir(QFileInfo(f.output).path()).entryList({"*.part"}), QStringList());
    }
}

// An output named through a linked folder and "..", which lead onto another
// file system, and one of a name as long as a name may be but for a few bytes:
// the muxer program makes each where the system puts it, and a run killed at
// its end leaves its part there, for the next run's sweep.
TEST_F(MuxerRun, AnOutputIsMadeWhereTheSystemPutsItWhateverItsName) {
    const QString video = Menus("menu2.avi");
    const auto Arguments = [&](const QString& output) { return QStringList{"-v", video, "-o", output}; };
    ExpectOutputsWhereTheSystemPutsThem(
        root_,
        [&](const QString& output) {
            const MuxRun run = RunMuxerProgram(Arguments(output), Tmp(""));
            EXPECT_EQ(run.errors, "");
            return run.exitCode == 0;
        },
        [&](const QString& output) {
            const int killed = StatusOfChild([&] {
                return StopAtRename(SECCOMP_RET_KILL_PROCESS) ? RunMuxer(Arguments(output), Tmp("")).exitCode : 77;
            });
            EXPECT_TRUE(WIFSIGNALED(killed)) << killed;
        });
}

// An output the disk cannot take, or past the file-size limit of the muxer
// program started as from a shell: the log line names the output and the
// system's reason, the run fails, and the earlier output stays as it was.
TEST_F(MuxerRun, AnOutputTheDiskCannotTakeIsNamedWithTheSystemsReason) {
    ASSERT_EQ(RunMuxer(MenuWithoutButtons(), Tmp("")).exitCode, 0);
    ASSERT_EQ(RunMuxer(MenuWithHighlights(), Tmp("")).exitCode, 0);
    const QString disk = root_ + "/disk";
    ASSERT_TRUE(QDir(root_).mkpath("disk"));
    const QString video = Menus("menu2.avi");
    const struct {
        const char* form;
        QStringList arguments;
        QString folder;
    } forms[] = {
        {"menu file", {"-v", video, "-a", "#1", video, "-s", "#1", video, "-o", disk + "/menu.divx"}, Tmp("")},
        {"final file", {"-x", Tmp("proj.xml"), "-t", Tmp(""), "-o", disk + "/proj.divx"}, Proj("")},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        const QString output = f.arguments.last();
        ASSERT_EQ(RunMuxer(f.arguments, f.folder).exitCode, 0);
        const qint64 size = QFileInfo(output).size();
        // The run, on a disk the fault has made; true when it failed as it must.
        const auto RunRefused = [&](const QString& reason, const std::function<MuxRun()>& runMuxer) {
            QFile::remove(Tmp("divxmux.log"));
            const MuxRun run = runMuxer();
            const QString line = QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).trimmed();
            EXPECT_EQ(line, "cannot write output: " + output + ": " + reason);
            return run.exitCode == 1 && line == "cannot write output: " + output + ": " + reason &&
                   ReadTestFile(output) == "an earlier file" && QDir(disk).entryList({"*.part"}).isEmpty();
        };
        WriteTestFile(output, "an earlier file");
        // The muxer program as a shell starts it under "ulimit -f": not ended by SIGXFSZ. It
        // sets no locale of the user's, and says the C library's own words.
        EXPECT_TRUE(RunRefused("File too large", [&] { return RunMuxerProgram(f.arguments, f.folder, size / 2); }));
        const std::optional<bool> full = InSmallFileSystem(disk, [&] {
            WriteTestFile(output, "an earlier file");
            FillFileSystem(disk);
            return RunRefused(SystemErrorText(ENOSPC), [&] { return RunMuxer(f.arguments, f.folder); });
        });
        EXPECT_NE(full, std::optional(false));
        if (!full) std::cout << "[  SKIPPED ] full disk: no file system of a test's own can be made here\n";
    }
}

// A disk that writes over a file's bytes only where it has room (one that
// copies on write, full) refuses the rewrite of an embedded AVI's headers and
// indexes where it lies in the output: the log line names the output and the
// system's reason, not the AVI that was copied in, and the earlier output
// stays whole, with no part beside it.
TEST_F(MuxerRun, AWriteOverTheOutputThatTheDiskRefusesNamesTheOutput) {
    ASSERT_EQ(RunMuxer(MenuWithoutButtons(), Tmp("")).exitCode, 0);
    ASSERT_EQ(RunMuxer(MenuWithHighlights(), Tmp("")).exitCode, 0);
    const QString output = Proj("proj.divx");
    WriteTestFile(output, "an earlier file");
    QFile::remove(Tmp("divxmux.log"));
    const int refused = StatusOfChild(
        [&] { return StopAtWriteInPlace(SECCOMP_RET_ERRNO | ENOSPC) ? RunMuxer(FinalFile(), Proj("")).exitCode : 77; });
    if (WIFEXITED(refused) && WEXITSTATUS(refused) == 77) GTEST_SKIP() << "no system-call filter on this system";
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 1) << refused;
    const QString line = "cannot write output: " + output + ": " + SystemErrorText(ENOSPC);
    EXPECT_EQ(QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).trimmed(), line);
    EXPECT_EQ(LogLines(output), QStringList{line});
    EXPECT_EQ(ReadTestFile(output), "an earlier file");
    EXPECT_EQ(QDir(Proj("")).entryList({"*.part"}), QStringList());
}

// The final file's inputs are checked while they are copied. The last of them
// ends in a list of a million empty chunks, the last running past the list,
// which the copy passes over: its check ends well after the copy of the others,
// and after a copy that fails at once. The run fails with the check's reason
// alone, leaves no file of its own, and the earlier output stays as it was.
TEST_F(MuxerRun, AnInputFoundDamagedAfterTheOthersWereCopiedFailsTheRunAlone) {
    ASSERT_EQ(RunMuxer(MenuWithoutButtons(), Tmp("")).exitCode, 0);
    ASSERT_EQ(RunMuxer(MenuWithHighlights(), Tmp("")).exitCode, 0);
    const QString damaged = Tmp("70_menu2.avi.divx");  // the last of the four AVIs
    constexpr qsizetype chunks = 1 << 20;
    QByteArray movie = ReadTestFile(damaged);
    const qsizetype list = movie.size();
    const qsizetype last = list + 12 + (chunks - 1) * 8;
    movie += "LIST" + QByteArray(4, '\0') + "JUNK";
    for (qsizetype n = 0; n < chunks; ++n) movie += QByteArray("JUNK\0\0\0\0", 8);
    qToLittleEndian<quint32>(quint32(movie.size() - 8), movie.data() + 4);  // the RIFF
    qToLittleEndian<quint32>(quint32(movie.size() - list - 8), movie.data() + list + 4);
    qToLittleEndian<quint32>(8, movie.data() + last + 4);
    WriteTestFile(damaged, movie);
    const QString output = Proj("proj.divx");
    const QString reason =
        QStringLiteral("damaged input: %1: the chunk at offset %2 runs past its list").arg(damaged).arg(last);
    for (const bool copyFails : {false, true}) {
        SCOPED_TRACE(copyFails ? "the copy fails too" : "the copy succeeds");
        WriteTestFile(output, "an earlier file");
        QFile::remove(Tmp("divxmux.log"));
        MuxRun run;
        {
            std::optional<FileSizeLimit> limit;
            if (copyFails) limit.emplace(QFileInfo(Proj("title1.avi")).size() / 2);
            run = RunMuxer(FinalFile(), Proj(""));
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.endsWith("status=failed\nprogress=end\n")) << run.out.toStdString();
        EXPECT_EQ(LogLines(output), QStringList{reason});
        EXPECT_EQ(QString::fromUtf8(ReadTestFile(Tmp("divxmux.log"))).trimmed(), reason);
        EXPECT_EQ(ReadTestFile(output), "an earlier file");
        EXPECT_EQ(QDir(Proj("")).entryList({"*.part"}), QStringList());
    }
}

// Without FFmpeg (its library no library, or one without its functions) the
// forms that copy streams fail at once: a log line naming what is missing, a
// failed status, no file of their own and the earlier output as it was.
TEST_F(MuxerRun, WithoutFfmpegTheStreamFormsFailWithALogLineAndWriteNothing) {
    const QString libraries = root_ + "/libraries";
    ASSERT_TRUE(QDir(root_).mkpath("libraries"));
    const QString avformat = libraries + "/libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
    // Another of FFmpeg's libraries, which holds none of libavformat's functions.
    void* swresample = dlopen("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR), RTLD_LAZY);
    const link_map* loaded = nullptr;
    ASSERT_TRUE(swresample && dlinfo(swresample, RTLD_DI_LINKMAP, &loaded) == 0 && loaded);
    const QString otherLibrary = QString::fromLocal8Bit(loaded->l_name);
    const struct {
        const char* broken;
        std::function<void()> make;
        QString missing;  // what the line names
    } cases[] = {
        {"no library", [&] { WriteTestFile(avformat, "not a library"); }, avformat},
        {"no function",
         [&] {
             QFile::remove(avformat);
             ASSERT_TRUE(QFile::copy(otherLibrary, avformat));
         },
         "no function av"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.broken);
        c.make();
        for (const QStringList& arguments : {MenuWithoutButtons(), MenuWithHighlights()}) {
            const QString output = Tmp(arguments.last());
            WriteTestFile(output, "an earlier file");
            QFile::remove(Tmp("divxmux.log"));
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("LD_LIBRARY_PATH", libraries);
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(Tmp(""));
            process.start(QStringLiteral(DIVXMUX_EXE), arguments);
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_TRUE(process.readAllStandardOutput().endsWith("status=failed\nprogress=end\n"));
            const QStringList log = LogLines(output);
            ASSERT_EQ(log.size(), 1);
            EXPECT_TRUE(log.first().startsWith("cannot load FFmpeg: ")) << log.first().toStdString();
            EXPECT_TRUE(log.first().contains(c.missing)) << log.first().toStdString();
            EXPECT_EQ(ReadTestFile(Tmp("divxmux.log")).trimmed(), log.first().toUtf8());
            EXPECT_EQ(ReadTestFile(output), "an earlier file");
            EXPECT_EQ(QDir(Tmp("")).entryList({"*.part"}), QStringList());
        }
    }
}

TEST_F(MuxerRun, TheInspectorRefusesAStructureThatPlacesAnAviPastTheEnd) {
    ASSERT_EQ(RunMuxer(MenuWithoutButtons(), Tmp("")).exitCode, 0);
    ASSERT_EQ(RunMuxer(MenuWithHighlights(), Tmp("")).exitCode, 0);
    const QString output = Proj("proj.divx");
    ASSERT_EQ(RunMuxer(FinalFile(), Proj("")).exitCode, 0);
    QByteArray bytes = ReadTestFile(output);
    const qsizetype size = bytes.indexOf("size=\"", bytes.lastIndexOf("<Avi ")) + 6;
    const qsizetype digits = bytes.indexOf('"', size) - size;
    bytes.replace(size, digits, QByteArray(digits, '9'));
    WriteTestFile(output, bytes);

    const MuxRun info = RunMuxerProgram({"--info", output}, root_);
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.out, "");
    EXPECT_TRUE(info.errors.contains(QRegularExpression(
        "^" + QRegularExpression::escape(output) +
        ": the menu structure places the AVI of source 70 at offset \\d+, 9+ bytes, past the end of the file\n$")))
        << info.errors.toStdString();
}

TEST_F(MuxerRun, AMovieCutAnywhereIsRefusedWithALogLine) {
    const QByteArray movie = ReadTestFile(Menus("menu2.avi"));
    for (qsizetype cut = 0; cut < movie.size(); cut += movie.size() / 23 + 1) {
        SCOPED_TRACE(cut);
        WriteTestFile(Menus("cut.avi"), movie.left(cut));
        const QStringList arguments{"-v", Menus("cut.avi"), "-a", "#1", Menus("cut.avi"), "-o", "cut.divx"};
        const MuxRun run = RunMuxer(arguments, Tmp(""));
        EXPECT_EQ(run.exitCode, 1);
        const QStringList log = LogLines(Tmp("cut.divx"));
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.first().startsWith("damaged input: " + Menus("cut.avi") + ": ") ||
                    log.first().startsWith("unreadable stream: " + Menus("cut.avi") + ": "))
            << log.first().toStdString();
        EXPECT_FALSE(QFile::exists(Tmp("cut.divx")));
    }
}
