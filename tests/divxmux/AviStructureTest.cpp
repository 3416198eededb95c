// The walk over an input's chunks reads the file in large pieces: a movie of
// several of them is judged as one read at a time would judge it, wherever a
// chunk header falls against the pieces.

#include "AviRegion.h"
#include "support/OpenDmlWriter.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QtEndian>

namespace {

constexpr qsizetype kMiB = qsizetype(1) << 20;

// Two RIFFs of about 3.5 MiB: one large video chunk whose end puts the next chunk
// header across the first MiB, then thousands of small video and audio chunks of
// an odd size (each followed by its pad byte).
QByteArray LargeMovie(qsizetype firstChunk) {
    OdmlStream video = OdmlVideoStream("DIVX", 64, 48, 1, 25, 4001);
    video.chunkId = "00dc";
    OdmlStream audio;
    audio.type = "auds";
    audio.chunkId = "01wb";
    audio.format = WaveFormatEx(0x2000, 2, 48000, 24000, 1);
    const std::vector<QByteArray> payloads{QByteArray(firstChunk, 'v'), QByteArray(301, 'v'), QByteArray(301, 'a')};
    std::vector<OdmlChunk> chunks{{0, 0, true}};
    for (int i = 0; i < 4000; ++i) chunks.insert(chunks.end(), {{0, 1, i % 25 == 0}, {1, 2, true}});
    // A payload is written once; every chunk of the test needs its own bytes.
    std::vector<QByteArray> own;
    for (OdmlChunk& chunk : chunks) {
        own.push_back(payloads[size_t(chunk.payload)]);
        chunk.payload = int(own.size() - 1);
    }
    return OpenDmlWriter::Write({video, audio}, own, chunks, 40000, 2);
}

// The movie with the header of its second chunk at kMiB - 4, across the first MiB.
QByteArray MovieWithAHeaderAcrossTheFirstMiB() {
    const QByteArray probe = LargeMovie(0);
    const qsizetype firstHeader = probe.indexOf("movi") + 4;
    return LargeMovie(kMiB - 4 - 8 - firstHeader);
}

QString Check(const QByteArray& movie) {
    const QString path = TestProgramFolder() + "/large.avi";
    WriteTestFile(path, movie);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    return CheckAviStructure(file.handle(), uint64_t(file.size()), error) ? QStringLiteral("sound") : error;
}

}  // namespace

TEST(AviStructure, AMovieLargerThanOneReadIsJudgedChunkByChunk) {
    const QByteArray movie = MovieWithAHeaderAcrossTheFirstMiB();
    const qsizetype across = kMiB - 4;
    ASSERT_EQ(movie.mid(across, 4), "00dc");
    const qsizetype secondRiff = movie.indexOf("AVIX") - 8;
    const qsizetype deepChunk = movie.indexOf("movi", secondRiff) + 4;
    ASSERT_GT(deepChunk, 2 * kMiB);
    const auto withSize = [&](qsizetype chunk, quint32 size) {
        QByteArray spoilt = movie;
        qToLittleEndian(size, spoilt.data() + chunk + 4);
        return spoilt;
    };
    const struct {
        const char* name;
        QByteArray movie;
        QString verdict;
    } cases[] = {
        {"sound", movie, "sound"},
        {"header across the first MiB runs past its list", withSize(across, 0x7FFFFFF0),
         QStringLiteral("the chunk at offset %1 runs past its list").arg(across)},
        {"chunk deep in the second RIFF runs past its list", withSize(deepChunk, 0x10000000),
         QStringLiteral("the chunk at offset %1 runs past its list").arg(deepChunk)},
        {"second RIFF cut short", movie.left(movie.size() - 1),
         QStringLiteral("the RIFF at offset %1 runs past the end of the file").arg(secondRiff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Check(c.movie), c.verdict);
    }
}
