/*
 * Writes a final file from two generated titles and checks it from two sides: a plain reader must
 * see only the first title, while extraction must give back both AVIs byte for byte. Each case
 * makes its two inputs in the test's folder, WriteTwoTitles muxes them under the names in
 * TwoTitleCopy, and AviPart gives the bytes that the results are compared with. A last test asks
 * for the menu structure of a file that has none.
 */
#include "DivXFile.h"
#include "MuxTestSupport.h"
#include "platform/progresswriter.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QtEndian>
#include <random>
#include <sstream>

namespace {

// RIFF numbers are little-endian. The caller must make sure that four bytes lie at the offset,
// eight for U64.
quint32 U32(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint64 U64(const QByteArray& bytes, qsizetype at) { return qFromLittleEndian<quint64>(bytes.constData() + at); }

// The locations are bare names, so a case must write its inputs as first.avi and second.avi in the
// folder given to WriteTwoTitles. Extraction later asks for the titles by their MediaSource
// numbers, 7 and 9.
QByteArray TwoTitleCopy() {
    return "<RidUZazadOdorezi objectID='1'><Media objectID='2'>"
           "<Title objectID='6'><MediaSource objectID='7' location='first.avi'/></Title>"
           "<Title objectID='8'><MediaSource objectID='9' location='second.avi'/></Title>"
           "</Media></RidUZazadOdorezi>";
}

// Writes the final file of the two titles and gives back its path.
QString WriteTwoTitles(const QString& folder) {
    QStringList reasons;
    std::optional<MenuPlan> plan = PlanFromProjectCopy(TwoTitleCopy(), "p.xml", reasons);
    EXPECT_TRUE(plan);
    const QString path = folder + "/out.divx";
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::ReadWrite | QIODevice::Truncate));
    std::ostringstream progressText;
    Progress progress(progressText);
    // The writer works on the raw handle, so the QFile has to stay open until it returns.
    EXPECT_TRUE(WriteDivXFile(out.handle(), path, *plan, folder, progress, reasons))
        << reasons.join('\n').toStdString();
    return path;
}

// The bytes of a file's AVI: its top-level RIFFs, without what follows them.
QByteArray AviPart(const QByteArray& file) {
    // Steps from RIFF to RIFF by the 8 header bytes plus the size field: a size of 992 moves the
    // end by 1000. It stops at the first other tag or when fewer than 8 bytes are left, and gives
    // nothing for a file that does not begin with a RIFF.
    qsizetype end = 0;
    while (end + 8 <= file.size() && file.mid(end, 4) == "RIFF") end += 8 + qsizetype(U32(file, end + 4));
    return file.left(end);
}

}  // namespace

TEST(DivXFile, EmbeddedAvisPointIntoTheFileAndComeOutAsTheyWentIn) {
    MediaFixture fixture;
    fixture.frames = 30;
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
    } cases[] = {
        {"idx1 from the movie list", [&](const QString& path) { ASSERT_TRUE(MakeAviFixture(path, fixture)); }},
        {"idx1 from the file's start",
         [&](const QString& path) {
             ASSERT_TRUE(MakeAviFixture(path, fixture));
             ASSERT_TRUE(RewriteIdx1Offsets(path, Idx1Offsets::FromFileStart));
         }},
        {"idx1 from the movie list, past the list's own offset",
         [&](const QString& path) {
             ASSERT_TRUE(MakeAviFixture(path, fixture));
             ASSERT_TRUE(RewriteIdx1Offsets(path, Idx1Offsets::PastTheMovieListsOffset));
         }},
        {"OpenDML, three RIFFs", [&](const QString& path) { ASSERT_TRUE(MakeOpenDmlFixture(path, fixture, 3)); }},
        {"a dropped frame's entry, of no bytes, pointing at the movie list",
         [&](const QString& path) {
             MediaFixture dropping = fixture;
             dropping.numberedFrames = true;
             dropping.droppedFrames = {7};
             ASSERT_TRUE(MakeAviFixture(path, dropping));
             QByteArray bytes = ReadTestFile(path);
             // The first entry follows the tag and size of idx1. Entries are 16 bytes, with the
             // chunk's offset at byte 8 and its length at byte 12; the dropped frame's is the 00dc
             // entry of length 0.
             qsizetype entry = bytes.lastIndexOf("idx1") + 8;
             while (entry + 16 <= bytes.size() && !(bytes.mid(entry, 4) == "00dc" && U32(bytes, entry + 12) == 0))
                 entry += 16;
             // The search ends past the data if no such entry exists; stopping here keeps the
             // write below inside the array.
             ASSERT_LE(entry + 16, bytes.size());
             qToLittleEndian<quint32>(0, bytes.data() + entry + 8);
             WriteTestFile(path, bytes);
         }},
        // Megabytes of chunks of a few bytes each, which the walk reads
        // stretch by stretch, some of their headers cut by a stretch's end.
        // After the RIFF, bytes of another program's, no part of the AVI.
        {"two megabytes of tiny chunks, and bytes after the RIFF",
         [&](const QString& path) {
             ASSERT_TRUE(MakeAviFixture(path, fixture));
             QByteArray bytes = ReadTestFile(path);
             // The new list goes at the end and the RIFF's size is grown over it, which only works
             // if nothing follows the RIFF yet.
             ASSERT_EQ(AviPart(bytes).size(), bytes.size());
             // A fixed seed gives the same chunk layout, and so the same cut headers, on every
             // run.
             std::mt19937 random(11);
             QByteArray chunks;
             while (chunks.size() < (2 << 20)) {
                 // Even sizes from 0 to 14, so no chunk needs a pad byte.
                 const quint32 size = 2 * (random() % 8);
                 chunks += "JUNK" + QByteArray(4, '\0') + QByteArray(qsizetype(size), 'j');
                 // The size field sits just before the payload: for 6 bytes of payload it starts
                 // 10 bytes from the end.
                 qToLittleEndian(size, chunks.data() + chunks.size() - size - 4);
             }
             QByteArray list = "LIST" + QByteArray(4, '\0') + "tiny" + chunks;
             // A RIFF or LIST size leaves out its own 8 bytes of tag and size, here and for the
             // whole file below.
             qToLittleEndian(quint32(list.size() - 8), list.data() + 4);
             bytes += list;
             qToLittleEndian(quint32(bytes.size() - 8), bytes.data() + 4);
             WriteTestFile(path, bytes + "a tag of another program");
         }},
    };
    const QString folder = TestProgramFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(folder + "/first.avi");
        c.make(folder + "/second.avi");
        const QString out = WriteTwoTitles(folder);

        // A plain reader plays the first title and nothing of the second.
        const ProbeResult probe = Probe(out);
        EXPECT_EQ(probe.exitCode, 0);
        EXPECT_EQ(probe.errors, "");
        EXPECT_EQ(probe.videoPackets, Probe(folder + "/first.avi").videoPackets);
        EXPECT_EQ(StreamPackets(out, 0), StreamPackets(folder + "/first.avi", 0));

        const QByteArray bytes = ReadTestFile(out);
        const QByteArray first = AviPart(ReadTestFile(folder + "/first.avi"));
        const QByteArray second = AviPart(ReadTestFile(folder + "/second.avi"));
        // The second title starts where the first one's RIFFs end, so bytes that followed the
        // first input's RIFF must not have been copied.
        const qsizetype at = first.size();
        ASSERT_EQ(bytes.mid(at, 4), "JUNK");  // every RIFF of an embedded AVI is skipped whole
        EXPECT_EQ(bytes.mid(at + 8, 4), "AVI ");
        // Its indexes name chunks where they now lie.
        const qsizetype superIndex = bytes.indexOf("indx", at);
        if (second.contains("ix00")) {
            // The super index has 24 bytes of fields after its 8-byte chunk header; then come its
            // entries, each starting with the 64-bit file offset of an index chunk.
            const quint64 part = U64(bytes, superIndex + 8 + 24);
            EXPECT_EQ(bytes.mid(qsizetype(part), 4), "ix00");
            EXPECT_EQ(U64(bytes, qsizetype(part) + 8 + 12), quint64(at));  // the entries' base
        }
        if (second.contains("idx1")) {
            // Searching backwards from the ORVLMENU mark finds the second title's index and not
            // the first's.
            const qsizetype index = bytes.lastIndexOf("idx1", bytes.indexOf("ORVLMENU"));
            // The case's name picks what offsets count from: the start of the whole file, or else
            // the second title's own movi tag.
            const qsizetype movie = QByteArray(c.name).contains("file's start") ? 0 : bytes.indexOf("movi", at);
            EXPECT_EQ(bytes.mid(movie + qsizetype(U32(bytes, index + 8 + 8)), 4), "00dc");
        }

        QString error;
        ASSERT_TRUE(ExtractEmbeddedAvi(out, 9, folder + "/second-out.avi", error)) << error.toStdString();
        // The embedded copy differs from its input in its RIFF tags and index offsets, so equal
        // bytes show that extraction undoes both.
        EXPECT_EQ(ReadTestFile(folder + "/second-out.avi"), second);
        ASSERT_TRUE(ExtractEmbeddedAvi(out, 7, folder + "/first-out.avi", error)) << error.toStdString();
        EXPECT_EQ(ReadTestFile(folder + "/first-out.avi"), first);
    }
}

TEST(DivXFile, AFileWithoutOurTrailerHasNoMenuStructure) {
    const QString path = TestProgramFolder() + "/plain.avi";
    ASSERT_TRUE(MakeAviFixture(path, MediaFixture{}));
    QString error;
    EXPECT_FALSE(ReadDivXStructure(path, error));
    EXPECT_EQ(error, "no menu structure in the file");
    EXPECT_FALSE(ReadDivXStructure(path + ".missing", error));
}
