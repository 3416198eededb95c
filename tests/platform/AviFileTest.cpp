#include "platform/aviframes.h"
#include "platform/gdi.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QtEndian>
#include <random>
#include <string>
#include <tuple>
#include <utility>

namespace {

QString FixturePath(const QString& name) { return TestProgramFolder() + "/" + name; }

// A video alone of frames each showing its number, a key frame every keyInterval.
MediaFixture NumberedVideo(int frames, int keyInterval) {
    MediaFixture fixture;
    fixture.frames = frames;
    fixture.keyInterval = keyInterval;
    fixture.audioNames = {};
    fixture.numberedFrames = true;
    return fixture;
}

MediaFixture ThreeKindsFixture() {
    MediaFixture fixture;
    fixture.frames = 12;
    fixture.keyInterval = 5;
    fixture.videoName = "Video - en-US;MO";
    fixture.audioNames = {"Audio - en", "Audio - fr"};
    fixture.subtitleNames = {"Subtitle - de"};
    return fixture;
}

}  // namespace

TEST(AviFile, ReadsStreamHeadersWrittenByFfmpeg) {
    const QString path = FixturePath("three.avi");
    ASSERT_TRUE(MakeAviFixture(path, ThreeKindsFixture()));
    QString error;
    const auto file = AviFile::Open(path, &error);
    ASSERT_TRUE(file) << error.toStdString();
    ASSERT_EQ(file->Info().streams, 4u);
    EXPECT_EQ(file->Info().rate, 1000000u);
    EXPECT_EQ(file->Info().scale, 40000u);

    const AviStreamInfo& video = file->StreamInfo(0);
    EXPECT_EQ(video.type, "vids");
    EXPECT_EQ(video.handler, "DIVX");
    EXPECT_EQ(video.rate / video.scale, 25u);
    EXPECT_EQ(video.length, 12u);
    EXPECT_EQ(video.frame.right, 64);
    EXPECT_EQ(video.frame.bottom, 48);
    EXPECT_EQ(video.name, "Video - en-US;MO");
    EXPECT_EQ(file->StreamInfo(1).type, "auds");
    EXPECT_EQ(file->StreamInfo(2).name, "Audio - fr");
    const AviStreamInfo& subtitle = file->StreamInfo(3);
    EXPECT_EQ(subtitle.type, "vids");
    EXPECT_EQ(subtitle.handler, "DXSB");
    EXPECT_EQ(subtitle.name, "Subtitle - de");
    EXPECT_EQ(subtitle.length, 1u);
}

TEST(AviFile, OpenDmlFileGivesTheSameStreamsAsItsSingleRiffTwin) {
    const QString single = FixturePath("single.avi");
    const QString odml = FixturePath("odml.avi");
    ASSERT_TRUE(MakeAviFixture(single, ThreeKindsFixture()));
    ASSERT_TRUE(MakeOpenDmlFixture(odml, ThreeKindsFixture(), 3));
    const auto a = AviFile::Open(single);
    const auto b = AviFile::Open(odml);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Info().streams, b->Info().streams);
    EXPECT_EQ(a->Info().scale, b->Info().scale);
    for (int i = 0; i < int(a->Info().streams); ++i) {
        SCOPED_TRACE(i);
        const AviStreamInfo& x = a->StreamInfo(i);
        const AviStreamInfo& y = b->StreamInfo(i);
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.rate * uint64_t(y.scale), y.rate * uint64_t(x.scale));
        EXPECT_EQ(x.length, y.length);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.frame.right, y.frame.right);
        EXPECT_EQ(x.frame.bottom, y.frame.bottom);
    }
}

// Key frames every 5 frames of 12: 0, 5 and 10, from idx1 and from the OpenDML indexes over 3 RIFFs.
TEST(AviFile, FindsKeyFramesForwardAndBackward) {
    ASSERT_TRUE(MakeAviFixture(FixturePath("single.avi"), ThreeKindsFixture()));
    ASSERT_TRUE(MakeOpenDmlFixture(FixturePath("odml.avi"), ThreeKindsFixture(), 3));
    struct Case {
        int64_t position;
        AviSearch search;
        int64_t expected;
    };
    const Case cases[] = {
        {0, AviSearch::NextKey, 0},       {1, AviSearch::NextKey, 5},        {5, AviSearch::NextKey, 5},
        {6, AviSearch::NextKey, 10},      {11, AviSearch::NextKey, -1},      {-3, AviSearch::NextKey, 0},
        {4, AviSearch::PreviousKey, 0},   {5, AviSearch::PreviousKey, 5},    {11, AviSearch::PreviousKey, 10},
        {-1, AviSearch::PreviousKey, -1}, {500, AviSearch::PreviousKey, 10},
    };
    for (const QString name : {"single.avi", "odml.avi"}) {
        const auto file = AviFile::Open(FixturePath(name));
        ASSERT_TRUE(file) << name.toStdString();
        for (const Case& c : cases)
            EXPECT_EQ(file->FindKeyFrame(0, c.position, c.search), c.expected)
                << name.toStdString() << " position " << c.position
                << (c.search == AviSearch::NextKey ? " next" : " previous");
        EXPECT_EQ(file->FindKeyFrame(1, 3, AviSearch::NextKey), 3) << "every audio chunk is a key";
        EXPECT_EQ(file->FindKeyFrame(9, 0, AviSearch::NextKey), -1) << "no such stream";
    }
}

TEST(AviFile, AgreesWithFfprobeOnStreamsSizesAndLengths) {
    MediaFixture fixture = ThreeKindsFixture();
    fixture.rateNumerator = 24000;
    fixture.rateDenominator = 1001;
    ASSERT_TRUE(MakeAviFixture(FixturePath("single.avi"), fixture));
    ASSERT_TRUE(MakeOpenDmlFixture(FixturePath("odml.avi"), fixture, 2));
    for (const QString name : {"single.avi", "odml.avi"}) {
        SCOPED_TRACE(name.toStdString());
        const QJsonArray probed = FfprobeStreams(FixturePath(name), "codec_type,width,height,nb_frames");
        if (probed.isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
        const auto file = AviFile::Open(FixturePath(name));
        ASSERT_TRUE(file);
        ASSERT_EQ(int(file->Info().streams), probed.size());
        for (int i = 0; i < probed.size(); ++i) {
            const QJsonObject stream = probed[i].toObject();
            const AviStreamInfo& ours = file->StreamInfo(i);
            const QString type = stream["codec_type"].toString();
            EXPECT_EQ(type == "audio", ours.type == "auds") << i;
            EXPECT_EQ(type == "subtitle", IsSubtitleStream(ours) || ours.handler == "DXSB") << i;
            EXPECT_EQ(stream["nb_frames"].toString().toUInt(), ours.length) << i;
            if (type != "audio") {
                EXPECT_EQ(stream["width"].toInt(), ours.frame.right) << i;
                EXPECT_EQ(stream["height"].toInt(), ours.frame.bottom) << i;
            }
        }
    }
}

TEST(AviFile, EmptyFrameRectangleFallsBackToTheBitmapSize) {
    const QString path = FixturePath("norect.avi");
    ASSERT_TRUE(MakeAviFixture(path, ThreeKindsFixture()));
    const qint64 header = FindInFile(path, "strh");
    ASSERT_GT(header, 0);
    ASSERT_TRUE(PatchFileUint32(path, header + 8 + 48, 0));
    ASSERT_TRUE(PatchFileUint32(path, header + 8 + 52, 0));
    const auto file = AviFile::Open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->StreamInfo(0).frame.right, 64);
    EXPECT_EQ(file->StreamInfo(0).frame.bottom, 48);
}

TEST(AviFile, BadFilesAreRefusedWithAReason) {
    const QString good = FixturePath("good.avi");
    ASSERT_TRUE(MakeAviFixture(good, ThreeKindsFixture()));
    const QString odml = FixturePath("odml.avi");
    ASSERT_TRUE(MakeOpenDmlFixture(odml, ThreeKindsFixture(), 2));
    const qint64 size = QFileInfo(good).size();

    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        bool fromOpenDml = false;
    };
    const Case cases[] = {
        {"missing", [](const QString& path) { QFile::remove(path); }},
        {"text",
         [](const QString& path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write("not a movie at all");
         }},
        {"header only", [](const QString& path) { QFile::resize(path, 12); }},
        {"cut in the headers", [&](const QString& path) { QFile::resize(path, FindInFile(path, "strf")); }},
        {"huge stream count", [](const QString& path) { PatchFileUint32(path, 56, 0xFFFFFFFF); }},
        {"idx1 points past the end",
         [&](const QString& path) { PatchFileUint32(path, FindInFile(path, "idx1") + 8 + 8, uint32_t(size)); }},
        {"super index points past the end",
         [&](const QString& path) { PatchFileUint32(path, FindInFile(path, "indx") + 8 + 24, uint32_t(size) * 10); },
         true},
        {"standard index points past the end",
         [&](const QString& path) { PatchFileUint32(path, FindInFile(path, "ix00") + 8 + 24, 0x7FFFFFF0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FixturePath(QString("bad-%1.avi").arg(c.name));
        QFile::copy(c.fromOpenDml ? odml : good, path);
        c.spoil(path);
        QString error;
        EXPECT_FALSE(AviFile::Open(path, &error));
        EXPECT_FALSE(error.isEmpty());
        QString skippingError;
        EXPECT_FALSE(AviFile::Open(path, &skippingError, AviKeyFrames::Skip));
        EXPECT_EQ(skippingError, error);
    }
}

// Of the chunks an index names, the header of each stream's first is read: an
// index whose offsets were lost or moved names bytes that are not that chunk,
// and the file is refused with what the index names and where. An idx1 may count
// from its movie list or from the file's start, which the chunk its first entry
// names tells apart, and OpenDML files name their chunks in their own indexes.
// Each stream's entries must name its chunks in the order the file holds them:
// an index reordered, each of whose entries still names a chunk the file holds,
// is refused naming its first entry that names a chunk before the end of the
// one its stream's entry before it names, an OpenDML index too. The entries of
// different streams may come in any order among each other.
TEST(AviFile, AnIndexIsTakenOnlyWhereItNamesTheChunksTheFileHoldsInTheirOrder) {
    const QString good = FixturePath("good.avi");
    ASSERT_TRUE(MakeAviFixture(good, ThreeKindsFixture()));
    const QByteArray bytes = ReadTestFile(good);
    const qsizetype movie = bytes.indexOf("movi");
    const qsizetype firstEntry = bytes.lastIndexOf("idx1") + 8;
    ASSERT_EQ(bytes.mid(firstEntry, 4), "00dc");
    const quint32 firstSize = qFromLittleEndian<quint32>(bytes.constData() + firstEntry + 12);
    const auto rewritten = [&](Idx1Offsets offsets) {
        return [&good, offsets](const QString& path) {
            QFile::copy(good, path);
            ASSERT_TRUE(RewriteIdx1Offsets(path, offsets));
        };
    };
    const auto reordered = [&](Idx1Order order) {
        return [&good, order](const QString& path) {
            QFile::copy(good, path);
            ASSERT_TRUE(ReorderIdx1(path, order));
        };
    };
    const auto ChunkText = [&](int frame) {
        const Idx1Entry entry = NthIdx1Entry(good, "00dc", frame);
        return QStringLiteral("chunk 00dc of %1 bytes at offset %2").arg(entry.size).arg(entry.ChunkAt());
    };
    const QString outOfOrder = " out of order: its stream's entry before it names chunk ";
    // The fourth and fifth frames' entries of a standard index swapped.
    const auto openDmlSwapped = [](const QString& path) {
        ASSERT_TRUE(MakeOpenDmlFixture(path, ThreeKindsFixture(), 2));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype entries = bytes.indexOf("ix00") + 8 + 24;
        const QByteArray fourth = bytes.mid(entries + 3 * 8, 8);
        bytes.replace(entries + 3 * 8, 8, bytes.mid(entries + 4 * 8, 8));
        bytes.replace(entries + 4 * 8, 8, fourth);
        ASSERT_TRUE(file.seek(0) && file.write(bytes) == bytes.size());
    };
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        QString reason = {};  // empty: the file is taken; else the start of the reason
        QString middle = {};  // what the reason holds after its start
    } cases[] = {
        {"from the movie list", [&](const QString& path) { QFile::copy(good, path); }},
        {"from the file's start", rewritten(Idx1Offsets::FromFileStart)},
        {"from the movie list, past its own offset", rewritten(Idx1Offsets::PastTheMovieListsOffset)},
        {"OpenDML", [](const QString& path) { ASSERT_TRUE(MakeOpenDmlFixture(path, ThreeKindsFixture(), 3)); }},
        {"offsets all zero", rewritten(Idx1Offsets::Zero),
         QStringLiteral("the index names chunk 00dc of %1 bytes at offset %2, where no chunk starts")
             .arg(firstSize)
             .arg(movie)},
        {"offsets at random", rewritten(Idx1Offsets::Random), "the index names chunk 00dc of "},
        {"an OpenDML standard index two bytes on",
         [](const QString& path) {
             ASSERT_TRUE(MakeOpenDmlFixture(path, ThreeKindsFixture(), 3));
             const qint64 entry = FindInFile(path, "ix00") + 8 + 24;
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly) && file.seek(entry));
             const quint32 offset = qFromLittleEndian<quint32>(file.read(4).constData());
             file.close();
             ASSERT_TRUE(PatchFileUint32(path, entry, offset + 2));
         },
         "the index names chunk 00dc of "},
        {"streams one after another", reordered(Idx1Order::StreamAfterStream)},
        {"a frame shown twice, its chunk named again for the next",
         [&](const QString& path) {
             QFile::copy(good, path);
             const Idx1Entry shown = NthIdx1Entry(path, "00dc", 2);
             const Idx1Entry again = NthIdx1Entry(path, "00dc", 3);
             ASSERT_TRUE(PatchFileUint32(path, again.field, shown.offset));
             ASSERT_TRUE(PatchFileUint32(path, again.field + 4, shown.size));
         }},
        {"two frames swapped", reordered(Idx1Order::TwoFramesSwapped),
         "the index names " + ChunkText(3) + " out of order: its stream's entry before it names " + ChunkText(4)},
        {"reversed", reordered(Idx1Order::Reversed), "the index names chunk ", outOfOrder},
        {"shuffled", reordered(Idx1Order::Shuffled), "the index names chunk ", outOfOrder},
        {"OpenDML, two frames swapped", openDmlSwapped, "the index names chunk 00dc of ", outOfOrder + "00dc of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = FixturePath(QString(c.name) + ".avi");
        c.make(path);
        for (const AviKeyFrames keyFrames : {AviKeyFrames::Keep, AviKeyFrames::Skip}) {
            QString error;
            const auto file = AviFile::Open(path, &error, keyFrames);
            EXPECT_EQ(!file, !c.reason.isEmpty()) << error.toStdString();
            EXPECT_TRUE(error.startsWith(c.reason)) << error.toStdString();
            EXPECT_TRUE(error.contains(c.middle)) << error.toStdString();
            if (file && keyFrames == AviKeyFrames::Keep) {
                EXPECT_EQ(file->StreamInfo(0).length, 12u);
                EXPECT_EQ(file->FindKeyFrame(0, 6, AviSearch::NextKey), 10);
                EXPECT_EQ(file->FindKeyFrame(0, 6, AviSearch::PreviousKey), 5);
            }
        }
    }
}

// A reader of stream headers alone, which skips the key frames, sees the same streams.
TEST(AviFile, SkippingTheKeyFramesLeavesTheStreamsAsTheyAre) {
    ASSERT_TRUE(MakeAviFixture(FixturePath("single.avi"), ThreeKindsFixture()));
    ASSERT_TRUE(MakeOpenDmlFixture(FixturePath("odml.avi"), ThreeKindsFixture(), 3));
    for (const QString name : {"single.avi", "odml.avi"}) {
        SCOPED_TRACE(name.toStdString());
        const auto kept = AviFile::Open(FixturePath(name));
        const auto skipped = AviFile::Open(FixturePath(name), nullptr, AviKeyFrames::Skip);
        ASSERT_TRUE(kept && skipped);
        ASSERT_EQ(skipped->Info().streams, kept->Info().streams);
        for (int i = 0; i < int(kept->Info().streams); ++i) {
            const AviStreamInfo& x = kept->StreamInfo(i);
            const AviStreamInfo& y = skipped->StreamInfo(i);
            EXPECT_EQ(std::tie(x.type, x.handler, x.scale, x.rate, x.start, x.length, x.sampleSize, x.name),
                      std::tie(y.type, y.handler, y.scale, y.rate, y.start, y.length, y.sampleSize, y.name))
                << i;
        }
        EXPECT_EQ(kept->FindKeyFrame(0, 1, AviSearch::NextKey), 5);
        EXPECT_EQ(skipped->FindKeyFrame(0, 1, AviSearch::NextKey), -1);
    }
}

// A file cut in its movie data has lost its index: the headers still read, key frames are unknown.
TEST(AviFile, FileCutInItsMovieDataListsStreamsWithoutKeyFrames) {
    const QString path = FixturePath("cut.avi");
    ASSERT_TRUE(MakeAviFixture(path, ThreeKindsFixture()));
    ASSERT_TRUE(QFile::resize(path, FindInFile(path, "idx1") - 20));
    const auto file = AviFile::Open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Info().streams, 4u);
    EXPECT_EQ(file->FindKeyFrame(0, 0, AviSearch::NextKey), -1);
}

TEST(AviFile, ReadsFromAnyDeviceAndChangesStreamRecordsOnlyInMemory) {
    const QString path = FixturePath("three.avi");
    ASSERT_TRUE(MakeAviFixture(path, ThreeKindsFixture()));
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const auto file = AviFile::Read(buffer);
    ASSERT_TRUE(file);
    AviStreamInfo renamed = file->StreamInfo(1);
    renamed.name = "Commentary";
    EXPECT_TRUE(file->SetStreamInfo(1, renamed));
    EXPECT_EQ(file->StreamInfo(1).name, "Commentary");
    EXPECT_FALSE(file->SetStreamInfo(4, renamed));
    EXPECT_EQ(AviFile::Open(path)->StreamInfo(1).name, "Audio - en");
}

// The second RIFF of an OpenDML file moved past 4 GB behind sparse JUNK chunks:
// its super index entries and its standard index base move with it.
TEST(AviFile, ReadsIndexesBeyondFourGigabytes) {
    const QString near = FixturePath("near.avi");
    ASSERT_TRUE(MakeOpenDmlFixture(near, ThreeKindsFixture(), 2));
    QFile source(near);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    const qsizetype second = bytes.indexOf("AVIX") - 8;
    constexpr quint32 junk = 0x90000000u;  // two of them: 4.5 GB
    constexpr qint64 shift = 2 * (8 + qint64(junk));
    for (qsizetype indx = bytes.indexOf("indx"); indx > 0 && indx < bytes.indexOf("movi");
         indx = bytes.indexOf("indx", indx + 4)) {
        char* entry = bytes.data() + indx + 8 + 24 + 16;  // the second RIFF's standard index
        const quint64 index = qFromLittleEndian<quint64>(entry);
        qToLittleEndian<quint64>(index + shift, entry);
        qToLittleEndian<quint64>(shift, bytes.data() + index + 8 + 12);
    }
    const QString far = FixturePath("far.avi");
    QFile out(far);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(second));
    for (int i = 0; i < 2; ++i) {
        out.write("JUNK");
        const quint32 size = qToLittleEndian(junk);
        out.write(reinterpret_cast<const char*>(&size), 4);
        ASSERT_TRUE(out.resize(out.size() + junk));  // a hole
        out.seek(out.size());
    }
    out.write(bytes.mid(second));
    out.close();
    ASSERT_GT(QFileInfo(far).size(), qint64(1) << 32);

    const auto a = AviFile::Open(near);
    const auto b = AviFile::Open(far);
    ASSERT_TRUE(a && b);
    for (int stream = 0; stream < 4; ++stream)
        for (int64_t position = 0; position < 20; ++position) {
            EXPECT_EQ(a->FindKeyFrame(stream, position, AviSearch::NextKey),
                      b->FindKeyFrame(stream, position, AviSearch::NextKey))
                << stream << " " << position;
            EXPECT_EQ(a->FindKeyFrame(stream, position, AviSearch::PreviousKey),
                      b->FindKeyFrame(stream, position, AviSearch::PreviousKey))
                << stream << " " << position;
        }
    EXPECT_EQ(b->FindKeyFrame(0, 11, AviSearch::PreviousKey), 10) << "key frame 10 lies in the second RIFF";
}

// Runs of frames go on from where decoding stands; any other order seeks. Each
// position gives its own frame, a dropped one the frame before it.
TEST(AviFrameDecoder, GivesEachFrameInRunsJumpsAndBackwards) {
    MediaFixture fixture = NumberedVideo(30, 10);
    fixture.droppedFrames = {14};
    ASSERT_TRUE(MakeAviFixture(FixturePath("numbered.avi"), fixture));
    const auto decoder = AviFrameDecoder::Open(FixturePath("numbered.avi"), 0, 64, 48);
    ASSERT_TRUE(decoder);
    const std::vector<int> positions = {3, 4, 5, 9, 10, 11, 13, 14, 15, 2, 12, 27, 28, 29, 0, 29, 1};
    for (const int position : positions) {
        const std::optional<DibImage> frame = decoder->Frame(position);
        ASSERT_TRUE(frame) << position;
        EXPECT_EQ(FrameNumberOf(DibToImage(*frame)), position == 14 ? 13 : position) << position;
    }
    EXPECT_FALSE(decoder->Frame(30));
}

namespace {

// Zeroes the data of every video chunk after the first in the movie list of a
// one-RIFF AVI: its headers and index stay sound, only its first frame decodes.
bool SpoilVideoAfterTheFirstFrame(const QString& path) {
    QFile file(path);
    const qint64 movie = FindInFile(path, "movi");
    if (movie < 8 || !file.open(QIODevice::ReadWrite)) return false;
    QByteArray bytes = file.readAll();
    const qint64 end = movie + qFromLittleEndian<quint32>(bytes.constData() + movie - 4);
    bool first = true;
    for (qint64 at = movie + 4; at + 8 <= std::min(end, qint64(bytes.size()));) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "00dc" && !std::exchange(first, false))
            bytes.replace(at + 8, size, QByteArray(size, '\0'));
        at += 8 + size + (size & 1);
    }
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// The bytes this process has read from files so far.
qint64 BytesReadByUs() {
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

}  // namespace

// Frames asked in a run through a movie that cannot be decoded after its first
// key frame, as a moving chapter menu asks them: its chunks' data zeroed, the
// decoder refuses them. Each held a picture that the frames after it lean on,
// so none is had after the first, and none reads the movie to its end looking
// for a frame that never comes.
TEST(AviFrameDecoder, FramesThatCannotBeDecodedCostNoReadToTheEnd) {
    const QString movie = FixturePath("spoilt.avi");
    ASSERT_TRUE(MakeAviFixture(movie, NumberedVideo(2000, 100)));
    ASSERT_TRUE(SpoilVideoAfterTheFirstFrame(movie));
    const auto decoder = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(decoder);
    const qint64 before = BytesReadByUs();
    ASSERT_GE(before, 0) << "no count of the bytes read";
    for (int position = 0; position < 150; ++position) {
        const std::optional<DibImage> frame = decoder->Frame(position);
        if (position == 0) {
            ASSERT_TRUE(frame);
            EXPECT_EQ(FrameNumberOf(DibToImage(*frame)), 0);
        } else {
            EXPECT_FALSE(frame) << position;
        }
    }
    EXPECT_LT(BytesReadByUs() - before, QFileInfo(movie).size()) << "the movie was read past its first runs";
}

// A jump to the end of a long group of pictures, with B-frames and without,
// holds no more pictures at once than a jump to the frame after its key
// frame: the pictures passed are let go as decoding goes, so that a jump costs
// the memory of a few pictures however far it goes.
TEST(AviFrameDecoder, AJumpFarIntoAGroupHoldsNoMorePicturesThanOneNearItsStart) {
    for (const int bFrames : {0, 2}) {
        SCOPED_TRACE(bFrames);
        const QString movie = FixturePath("long group.avi");
        FfmpegMovie made;
        made.frames = 100;
        made.keyInterval = 100;
        made.bFrames = bFrames;
        ASSERT_TRUE(MakeFfmpegMovie(movie, made));
        const auto near = AviFrameDecoder::Open(movie, 0, 64, 48);
        const auto far = AviFrameDecoder::Open(movie, 0, 64, 48);
        ASSERT_TRUE(near && far);
        ASSERT_TRUE(near->Frame(1) && far->Frame(made.frames - 1));
        EXPECT_GT(near->MostPicturesHeld(), 0u);
        EXPECT_LE(far->MostPicturesHeld(), near->MostPicturesHeld());
    }
}

// ffmpeg's moving pattern in open groups of pictures (B-frames shown ahead of
// each key picture), a P-frame's chunk junk just after a key frame: asked in a
// run as a fill of thumbnails asks it, each frame at two sizes, the movie is
// read about once (each frame goes on from the one before, the frames shown
// ahead of a key picture from the group before, the same frame again from the
// one kept); a jump to the end of the damaged group reads no further than the
// loss.
TEST(AviFrameDecoder, ARunReadsTheMovieOnceAndAJumpPastALossNoFurther) {
    const QString movie = FixturePath("moving.avi");
    FfmpegMovie made;
    made.width = 320;
    made.height = 240;
    made.frames = 100;
    made.keyInterval = 25;
    made.moving = true;
    ASSERT_TRUE(MakeFfmpegMovie(movie, made));
    const std::vector<int> keys = KeyFramesOf(movie);
    ASSERT_GE(keys.size(), 4u);
    ASSERT_TRUE(ReplaceVideoChunk(movie, keys[2] + 3, QByteArray(4000, '\x55')));
    const qint64 size = QFileInfo(movie).size();
    std::vector<uint8_t> rows(32 * 24 * 4);

    const auto run = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(run);
    qint64 before = BytesReadByUs();
    ASSERT_GE(before, 0) << "no count of the bytes read";
    for (int position = 0; position < made.frames; ++position)
        for (const int width : {32, 16}) run->ThumbnailPixels(position, width, 24, rows.data(), 32 * 4);
    EXPECT_LT(BytesReadByUs() - before, size * 5 / 4) << "the run read the movie more than once";

    const auto jumping = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(jumping);
    before = BytesReadByUs();
    EXPECT_FALSE(jumping->Frame(keys[3] - 1));
    EXPECT_LT(BytesReadByUs() - before, size / 8) << "the jump read on past the loss";
}

namespace {

// The movie's frame at a position through FramePixels, at the movie's size; null when not got.
QImage PixelsAt(AviFrameDecoder& decoder, int position, const QSize& size) {
    QImage picture(size, QImage::Format_RGB32);
    return decoder.FramePixels(position, picture.bits(), picture.bytesPerLine()) ? picture : QImage();
}

}  // namespace

// Movies with B-frames, stored as encoders write them, packed, and in an
// OpenDML file of two RIFFs, in open and closed groups of pictures, ending on
// a key frame's picture stored before the B-frames shown ahead of it, or on a
// key frame stored last: in one run through the movie and in jumps (onto every
// key frame, just before and after each, the last five frames, the first after
// the last and a step back from it), every frame the decoder gives is the one
// FFmpeg's decoder gives there when it decodes the whole file.
TEST(AviFrameDecoder, GivesFfmpegsDecodeOfEveryFrameOfAMovieWithBFrames) {
    const QSize size(64, 48);
    const struct {
        const char* name;
        int frames;
        int bFrames;
        bool packed;
        bool closed;
        bool lastChunkKey;
        int riffs;  // 0: one RIFF as FFmpeg's muxer writes it
    } cases[] = {
        {"bframes.avi", 40, 2, false, false, false, 0},     {"packed.avi", 40, 2, true, false, false, 0},
        {"opendml.avi", 40, 2, false, false, false, 2},     {"open end.avi", 41, 2, false, false, false, 0},
        {"packed end.avi", 41, 2, true, false, false, 0},   {"key last.avi", 41, 1, false, false, true, 0},
        {"closed end.avi", 41, 2, false, true, false, 0},   {"packed key last.avi", 43, 1, true, false, true, 0},
        {"no b-frames.avi", 41, 0, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MediaFixture fixture = NumberedVideo(c.frames, 8);
        fixture.bFrames = c.bFrames;
        fixture.packedBFrames = c.packed;
        fixture.closedGroups = c.closed;
        fixture.lastChunkKey = c.lastChunkKey;
        const QString movie = FixturePath(c.name);
        ASSERT_TRUE(c.riffs ? MakeOpenDmlFixture(movie, fixture, c.riffs) : MakeAviFixture(movie, fixture));
        const std::vector<DecodedFrame> whole = DecodedFrames(movie);
        ASSERT_EQ(whole.size(), size_t(c.frames));
        for (int i = 0; i < c.frames; ++i)
            ASSERT_EQ(FrameNumberOf(whole[size_t(i)].picture), i) << "the movie's frames";

        const auto run = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(run);
        for (int position = 0; position < c.frames; ++position)
            EXPECT_EQ(PixelsAt(*run, position, size), whole[size_t(position)].picture) << "run " << position;

        const int last = c.frames - 1;
        std::vector<int> jumps = {last};
        const std::vector<int> keys = KeyFramesOf(movie);
        ASSERT_EQ(keys.size(), size_t((c.frames + 7) / 8 + (c.lastChunkKey && (c.frames - 1) % 8 != 0)));
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) jumps.insert(jumps.end(), {*key, *key + 1, *key - 1});
        jumps.insert(jumps.end(), {0, 20, 9, 31, 30, last, 0, last, last - 1, last - 3, last - 2, last - 4, last});
        jumps.erase(std::remove_if(jumps.begin(), jumps.end(), [&](int at) { return at < 0 || at > last; }),
                    jumps.end());
        const auto jumping = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(jumping);
        for (const int position : jumps) {
            const std::optional<DibImage> frame = jumping->Frame(position);
            ASSERT_TRUE(frame) << "jump " << position;
            EXPECT_EQ(DibToImage(*frame), whole[size_t(position)].picture) << "jump " << position;
        }
    }
}

namespace {

// The fixture's movie at intact and a copy of it at copy, for the test to
// damage: the key frames of its index; none when either could not be made.
std::vector<int> MadeWithACopy(const MediaFixture& fixture, const QString& intact, const QString& copy) {
    QFile::remove(copy);
    if (!MakeAviFixture(intact, fixture) || !QFile::copy(intact, copy)) return {};
    return KeyFramesOf(copy);
}

}  // namespace

// A movie with B-frames zeroed over a chapter's span, chunk headers included,
// as a disk error leaves it: FFmpeg's reader goes on at the next chunk it finds
// and takes it for the one it lost, which the decoder would draw on a grey
// picture. No frame of the span's key frame comes, and no garbage for it,
// without a read to the end; before the span every frame is FFmpeg's, and after
// it every frame a decoder started at the next key frame gives: from that key
// frame's picture on, where an open group shows B-frames before it (a key frame
// every 24 frames, a multiple of the three frames between references).
TEST(AviFrameDecoder, AMovieZeroedOverASpanGivesNoFrameOfIt) {
    constexpr int kFrames = 1000;
    const QSize size(64, 48);
    for (const int interval : {25, 24}) {
        SCOPED_TRACE(interval);
        MediaFixture fixture = NumberedVideo(kFrames, interval);
        fixture.bFrames = 2;
        fixture.audioNames = {"Audio"};
        const QString intact = FixturePath("intact.avi");
        const QString movie = FixturePath("damaged.avi");
        const std::vector<int> keys = MadeWithACopy(fixture, intact, movie);
        ASSERT_GT(keys.size(), 3u);
        const int damaged = keys[2], next = keys[3], shown = 3 * interval;  // the next key frame's own picture
        ASSERT_TRUE(ZeroVideoChunks(movie, damaged, damaged + 10));
        const std::vector<DecodedFrame> whole = DecodedFrames(intact, next + 60);

        const auto decoder = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(decoder);
        for (int position = keys[1]; position < damaged; ++position)
            EXPECT_EQ(PixelsAt(*decoder, position, size), whole[size_t(position)].picture) << position;
        const qint64 before = BytesReadByUs();
        for (int position = damaged; position < shown; ++position)
            EXPECT_TRUE(PixelsAt(*decoder, position, size).isNull()) << position;
        EXPECT_LT(BytesReadByUs() - before, QFileInfo(movie).size() / 4) << "the movie was read past the span";
        for (int position = shown; position < next + 60; ++position)
            EXPECT_EQ(PixelsAt(*decoder, position, size), whole[size_t(position)].picture) << position;
        for (const int position : {damaged + 5, damaged, keys[1] + 3, next, shown + 1, shown})
            EXPECT_EQ(PixelsAt(*decoder, position, size),
                      position < damaged || position >= shown ? whole[size_t(position)].picture : QImage())
                << "jump " << position;
    }
}

// A movie whose chunks are zeroed from a key frame's on, their headers kept:
// the reference frame stored just before that key frame waits in the decoder
// for the next picture, which never comes; it is still the frame FFmpeg gives
// there, in a run and in a jump, and so is every frame before it.
TEST(AviFrameDecoder, TheFrameBeforeADamagedKeyFrameIsItsOwn) {
    const QSize size(64, 48);
    for (const int bFrames : {0, 2}) {
        SCOPED_TRACE(bFrames);
        MediaFixture fixture = NumberedVideo(120, 25);
        fixture.bFrames = bFrames;
        const QString intact = FixturePath("intact.avi");
        const QString movie = FixturePath("damaged.avi");
        const std::vector<int> keys = MadeWithACopy(fixture, intact, movie);
        ASSERT_GT(keys.size(), 3u);
        ASSERT_TRUE(ZeroVideoChunkData(movie, keys[2], keys[2] + 10));
        const std::vector<DecodedFrame> whole = DecodedFrames(intact);

        const auto run = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(run);
        for (int position = keys[1]; position < keys[2]; ++position)
            EXPECT_EQ(PixelsAt(*run, position, size), whole[size_t(position)].picture) << "run " << position;
        const auto jumping = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(jumping);
        EXPECT_EQ(PixelsAt(*jumping, keys[2] - 1, size), whole[size_t(keys[2] - 1)].picture);
    }
}

namespace {

// The number of the frame the decoder gives at position, drawn with bars bars; -1 for none.
int NumberAt(AviFrameDecoder& decoder, int position, int bars = 8) {
    const std::optional<DibImage> frame = decoder.Frame(position);
    return frame ? FrameNumberOf(DibToImage(*frame), bars) : -1;
}

}  // namespace

// Movies whose video starts a frame time late, an empty chunk after the first
// key frame: ffmpeg's with B-frames and 22,050 Hz sound, and ours with such a
// chunk put there. Position 0, before the first picture comes out, shows that
// picture, as FFmpeg's decode by the file's timestamps does; every later
// position p shows picture p - 1, the file's own timeline, in runs and in jumps.
TEST(AviFrameDecoder, APositionBeforeTheFirstPictureShowsIt) {
    const auto ours = [](int bFrames) {
        return [bFrames](const QString& path) {
            MediaFixture fixture = NumberedVideo(40, 10);
            fixture.bFrames = bFrames;
            fixture.emptyChunkAfterFirst = true;
            return MakeAviFixture(path, fixture);
        };
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        int frames;
    } cases[] = {
        {"ffmpeg -bf 2, 22,050 Hz MP3",
         [](const QString& path) {
             FfmpegMovie movie;
             movie.soundRate = 22050;
             return MakeFfmpegMovie(path, movie);
         },
         50},
        {"two b-frames", ours(2), 40},
        {"one b-frame", ours(1), 40},
        {"no b-frames", ours(0), 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString movie = FixturePath("late.avi");
        ASSERT_TRUE(c.make(movie));
        const auto file = AviFile::Open(movie);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->StreamInfo(0).length, uint32_t(c.frames + 1)) << "one chunk more than pictures";
        const auto shows = [](int position) { return std::max(position - 1, 0); };

        const auto run = AviFrameDecoder::Open(movie, 0, 64, 48);
        ASSERT_TRUE(run);
        for (int position = 0; position <= c.frames; ++position)
            EXPECT_EQ(NumberAt(*run, position), shows(position)) << "run " << position;
        for (const int position : {0, 1, 0, 2, 13, 0, c.frames, 1, 0}) {
            const auto jumping = AviFrameDecoder::Open(movie, 0, 64, 48);
            ASSERT_TRUE(jumping);
            EXPECT_EQ(NumberAt(*jumping, position), shows(position)) << "first jump " << position;
            EXPECT_EQ(NumberAt(*run, position), shows(position)) << "jump " << position;
        }
    }
}

// ffmpeg's movie of B-frames zeroed over a span, headers and all, from inside a
// group of pictures: every frame before the damage is its own, the B-frame and
// the key picture shown last before it included, and none after it up to the
// next intact group's key picture, from where each is its own again; in a run,
// in jumps from a fresh start and in jumps among them, and in a run after them.
TEST(AviFrameDecoder, DamageStartingInsideAGroupLeavesTheFramesBeforeItAndNoneAfter) {
    using Movie = DamagedInsideAGroup;
    const QString movie = FixturePath("inside.avi");
    ASSERT_TRUE(MakeMovieDamagedInsideAGroup(movie));
    const auto expected = [](int position) { return Movie::Had(position) ? position : -1; };

    const auto run = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(run);
    for (int position = 0; position < Movie::kFrames; ++position)
        EXPECT_EQ(NumberAt(*run, position, Movie::kBars), expected(position)) << "run " << position;

    const auto jumping = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(jumping);
    for (const int position : {98, 99, 100, 120, 146, 147, 99, 144, 145, 98, 110, 97, 200, 99, 101}) {
        const auto fresh = AviFrameDecoder::Open(movie, 0, 64, 48);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(NumberAt(*fresh, position, Movie::kBars), expected(position)) << "first jump " << position;
        EXPECT_EQ(NumberAt(*jumping, position, Movie::kBars), expected(position)) << "jump " << position;
    }
    for (int position = 102; position < 160; ++position)
        EXPECT_EQ(NumberAt(*jumping, position, Movie::kBars), expected(position)) << "run on " << position;
}

// Movies of B-frames whose chunks' data is zeroed over a span starting on a
// key frame, the headers kept, so that the decoder refuses them: a frame asked
// after another, within a few frames, is its own or none, never a picture held
// back before the damage and given where a later packet brings it out.
TEST(AviFrameDecoder, AFrameAfterRefusedDataIsItsOwnOrNone) {
    for (const int bFrames : {1, 2})
        for (const bool packed : {false, true}) {
            SCOPED_TRACE(testing::Message() << bFrames << (packed ? " packed" : ""));
            MediaFixture fixture = NumberedVideo(50, 20);
            fixture.bFrames = bFrames;
            fixture.packedBFrames = packed;
            const QString movie = FixturePath("refused.avi");
            const std::vector<int> keys = MadeWithACopy(fixture, FixturePath("intact.avi"), movie);
            ASSERT_EQ(keys.size(), 3u);
            const int first = keys[1];
            ASSERT_TRUE(ZeroVideoChunkData(movie, first, first + 6));
            for (int asked = first - 2; asked < first + 6; ++asked)
                for (int next = asked + 1; next <= asked + 4; ++next) {
                    const auto decoder = AviFrameDecoder::Open(movie, 0, 64, 48);
                    ASSERT_TRUE(decoder);
                    decoder->Frame(asked);
                    const int shown = NumberAt(*decoder, next);
                    EXPECT_TRUE(shown == next || shown == -1) << asked << " then " << next << " shows " << shown;
                }
        }
}

namespace {

// The movie's frame size as its stream header gives it.
QSize FrameSizeOf(const QString& path) {
    const auto file = AviFile::Open(path);
    if (!file) return {};
    const AviRect& frame = file->StreamInfo(0).frame;
    return QSize(frame.right - frame.left, frame.bottom - frame.top);
}

// What a picture shows, for messages: its number, or none.
std::string Shows(const QImage& picture) {
    return picture.isNull() ? "none" : "picture " + std::to_string(FrameNumberOf(picture));
}

// At every position of the movie, in one run through it, from a fresh reader,
// in jumps in any order and from the start back to each, the reader gives the
// picture FFmpeg's decode of the file shows there, and none where the movie is
// damaged.
void ExpectFfmpegsPictureAtEveryPosition(const std::vector<OddChunkMovie>& movies) {
    for (const OddChunkMovie& odd : movies) {
        SCOPED_TRACE(odd.what);
        const QString movie = FixturePath("odd.avi");
        const std::vector<QImage> expected = MakeOddChunkMovie(movie, odd);
        ASSERT_FALSE(expected.empty());
        const QSize size = FrameSizeOf(movie);
        const int length = int(expected.size());
        const auto expectAt = [&](AviFrameDecoder& decoder, int position, const char* how) {
            const QImage shown = PixelsAt(decoder, position, size);
            EXPECT_TRUE(shown == expected[size_t(position)])
                << how << " " << position << ": " << Shows(shown) << " for " << Shows(expected[size_t(position)]);
            EXPECT_EQ(decoder.EndsBefore(position), position >= odd.dataEndsBefore) << how << " " << position;
        };
        const auto run = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(run);
        for (int position = 0; position < length; ++position) expectAt(*run, position, "run");
        for (int position = 0; position < length; ++position) {
            const auto fresh = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
            ASSERT_TRUE(fresh);
            // Nothing read yet, nothing is known to end.
            EXPECT_FALSE(fresh->EndsBefore(position)) << "before reading " << position;
            expectAt(*fresh, position, "fresh");
        }
        std::mt19937 random(11);
        for (int jump = 0; jump < 2 * length; ++jump) expectAt(*run, int(random() % unsigned(length)), "jump");
        for (int position = length - 1; position >= 0; --position) {
            expectAt(*run, 0, "jump");
            expectAt(*run, position, "jump from the start");
        }
    }
}

}  // namespace

// Movies whose chunks are odd as users meet them (OddChunkMovies), of numbered
// pictures and of moving ones.
TEST(AviFrameDecoder, GivesFfmpegsPictureAtEveryPositionOfMoviesWithOddChunks) {
    ExpectFfmpegsPictureAtEveryPosition(OddChunkMovies());
    ExpectFfmpegsPictureAtEveryPosition(OddChunkMoviesOfMovingPictures());
}

// ffmpeg's interlaced movie of B-frames in open groups: the first B-frames
// read after a key frame, which lean on the group before, do not cost the
// B-frames after them.
TEST(AviFrameDecoder, GivesEveryPictureOfAnInterlacedMovieFromEachKeyFrame) {
    FfmpegMovie interlaced;
    interlaced.frames = 36;
    interlaced.keyInterval = 12;
    interlaced.interlaced = true;
    ExpectFfmpegsPictureAtEveryPosition({{"ffmpeg's interlaced, two B-frames, a key frame every 12",
                                          [&](const QString& path) { return MakeFfmpegMovie(path, interlaced); }}});
}

// ffmpeg's movie of B-frames, a key frame every 6, damaged: the stream headers
// that lead a key frame's picture (the code of the header that tells the
// decoder of B-frames and times made another), at the movie's start and mid-
// movie; the index marking its last chunk, a B-frame's, a key frame (FFmpeg's
// reader unmarks it once it reads it); and such a movie whose bytes were
// changed at random, so that our reader takes no index of it and FFmpeg's
// reads a chunk whose id is damaged only where it reads the file from its
// start. Each position gives what a fresh reader gives there: in a run from
// each position on, a run back from the end, and jumps in any order.
TEST(AviFrameDecoder, OnADamagedMovieEachPositionGivesTheSameWhateverWasAskedBefore) {
    const QByteArray header("\0\0\x01\x20", 4);
    const auto headerOf = [&](int key) {
        return [&header, key](const QString& path) {
            const qint64 at = FindInFile(path, header, key);
            return at > 0 && PatchFileUint32(path, at, qFromLittleEndian<quint32>("\0\0\x01\x70"));
        };
    };
    const auto damaged = [](std::function<bool(const QString&)> damage) {
        return [damage](const QString& path) {
            FfmpegMovie made;
            made.frames = 30;
            made.keyInterval = 6;
            return MakeFfmpegMovie(path, made) && damage(path);
        };
    };
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"the first key frame's headers", damaged(headerOf(0))},
        {"a key frame's headers mid-movie", damaged(headerOf(2))},
        {"the last chunk marked a key frame", damaged([](const QString& path) {
             const Idx1Entry last = NthIdx1Entry(path, "00dc", 29);
             return last.field > 0 && PatchFileUint32(path, last.field - 4, 0x10);
         })},
        {"bytes changed at random",
         [](const QString& path) {
             QFile::remove(path);
             return QFile::copy(ORVELLINE_PLATFORM_FIXTURES "/damaged-jumps.avi", path) &&
                    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString movie = FixturePath("damaged.avi");
        ASSERT_TRUE(c.make(movie));
        const auto file = AviFile::Open(movie);
        ASSERT_TRUE(file);
        const int length = int(file->StreamInfo(0).length);
        const QSize size = FrameSizeOf(movie);
        const auto open = [&] { return AviFrameDecoder::Open(movie, 0, size.width(), size.height()); };
        std::vector<QImage> fresh;
        for (int position = 0; position < length; ++position) fresh.push_back(PixelsAt(*open(), position, size));
        const auto expectAt = [&](AviFrameDecoder& decoder, int position, const std::string& how) {
            const QImage shown = PixelsAt(decoder, position, size);
            EXPECT_TRUE(shown == fresh[size_t(position)]) << how << " " << position;
        };
        for (int from = 0; from < length; ++from) {
            const auto run = open();
            for (int position = from; position < std::min(from + 8, length); ++position)
                expectAt(*run, position, "run from " + std::to_string(from) + " to");
        }
        const auto jumping = open();
        for (int position = length - 1; position >= 0; --position) expectAt(*jumping, position, "back to");
        std::mt19937 random(3);
        for (int jump = 0; jump < 3 * length; ++jump) expectAt(*jumping, int(random() % unsigned(length)), "jump to");
    }
}

// ffmpeg's movie without B-frames, a key frame every 6, whose index names a
// P-frame's chunk and a key frame's twice, each again right after itself, as
// writers show a frame again: each such frame shows the picture before it,
// and every frame after it its own, in a run, from a fresh reader and in jumps.
TEST(AviFrameDecoder, AChunkTheIndexNamesAgainShowsItsPictureAgain) {
    const QString movie = FixturePath("again.avi");
    FfmpegMovie made;
    made.frames = 12;
    made.keyInterval = 6;
    made.bFrames = 0;
    ASSERT_TRUE(MakeFfmpegMovie(movie, made) && NameVideoChunkTwice(movie, 2) && NameVideoChunkTwice(movie, 6));
    const auto shows = [](int position) { return position - (position > 2) - (position > 7); };
    const auto run = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(run);
    for (int position = 0; position < made.frames + 2; ++position)
        EXPECT_EQ(NumberAt(*run, position), shows(position)) << "run " << position;
    for (const int position : {3, 8, 4, 9, 2, 13, 7, 3}) {
        const auto fresh = AviFrameDecoder::Open(movie, 0, 64, 48);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(NumberAt(*fresh, position), shows(position)) << "fresh " << position;
        EXPECT_EQ(NumberAt(*run, position), shows(position)) << "jump " << position;
    }
}

// A movie whose first frame is dropped, its first chunk empty or a placeholder
// rather than a key frame: before its first picture, which is the second
// frame's on the file's timeline, that picture shows, as a dropped frame
// anywhere shows a picture beside it, and every later position p shows
// picture p - 1.
TEST(AviFrameDecoder, AMovieStartingWithADroppedFrameShowsItsFirstPictureThere) {
    for (const bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder ? "placeholder" : "empty");
        const QString movie = FixturePath("dropped first.avi");
        FfmpegMovie made;
        made.frames = 30;
        ASSERT_TRUE(MakeFfmpegMovie(movie, made));
        ASSERT_TRUE(InsertVideoChunk(movie, 0, placeholder ? QByteArray(8, '\0') : QByteArray()));
        const auto shows = [](int position) { return std::max(position - 1, 0); };
        const auto run = AviFrameDecoder::Open(movie, 0, 64, 48);
        ASSERT_TRUE(run);
        for (int position = 0; position <= made.frames; ++position)
            EXPECT_EQ(NumberAt(*run, position), shows(position)) << "run " << position;
        for (const int position : {0, 1, 2, 0}) {
            const auto jumping = AviFrameDecoder::Open(movie, 0, 64, 48);
            ASSERT_TRUE(jumping);
            EXPECT_EQ(NumberAt(*jumping, position), shows(position)) << "first jump " << position;
            EXPECT_EQ(NumberAt(*run, position), shows(position)) << "jump " << position;
        }
    }
}

// ffmpeg's movie of 500 frames with sound whose idx1 names only the chunks of
// its first half, the movie list whole: the reader goes on through the movie
// list past the index's last entry, as FFmpeg's reader does, and gives all
// 500 pictures, in a run and in jumps into the second half from fresh readers.
TEST(AviFrameDecoder, AMovieWhoseIndexIsCutToHalfGivesEveryPicture) {
    constexpr int kBars = 9;
    const QString intact = FixturePath("intact.avi");
    const QString movie = FixturePath("half indexed.avi");
    FfmpegMovie made;
    made.frames = 500;
    made.soundRate = 22050;
    made.numberBars = kBars;
    ASSERT_TRUE(MakeFfmpegMovie(intact, made));
    QFile::remove(movie);
    ASSERT_TRUE(QFile::copy(intact, movie) && CutIdx1ToHalf(movie));
    const std::vector<QImage> expected = PicturesByPosition(intact);
    ASSERT_EQ(expected.size(), size_t(made.frames + 1));
    const auto file = AviFile::Open(movie);
    ASSERT_TRUE(file);
    ASSERT_LT(file->ChunkPlaces(0).size(), size_t(made.frames / 2 + 2));
    ASSERT_EQ(DecodedFrames(movie).size(), size_t(made.frames)) << "FFmpeg's decode of the movie itself";

    const QSize size(made.width, made.height);
    const auto run = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
    ASSERT_TRUE(run);
    for (int position = 0; position <= made.frames; ++position)
        EXPECT_TRUE(PixelsAt(*run, position, size) == expected[size_t(position)]) << "run " << position;
    for (const int position : {300, 450, 251, 500, 300}) {
        const auto fresh = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
        ASSERT_TRUE(fresh);
        EXPECT_EQ(NumberAt(*fresh, position, kBars), FrameNumberOf(expected[size_t(position)], kBars))
            << "fresh " << position;
        EXPECT_FALSE(fresh->EndsBefore(position));
    }
}

// A P-frame's chunk header whose size, damaged, runs to the end of the file
// (its index entry whole): the chunk's data is lost, told, and no more of the
// file is read for it than a chunk's worth.
TEST(AviFrameDecoder, AChunkHeaderOfADamagedSizeIsNotReadToTheFilesEnd) {
    using Movie = DamagedInsideAGroup;
    const QString movie = FixturePath("long header.avi");
    FfmpegMovie made;
    made.frames = Movie::kFrames;
    made.numberBars = Movie::kBars;
    ASSERT_TRUE(MakeFfmpegMovie(movie, made));
    constexpr int kChunk = 100;  // the P-frame after the key frame of chunk 97
    ASSERT_EQ(KeyFramesOf(movie)[2], 97);
    const Idx1Entry entry = NthIdx1Entry(movie, "00dc", kChunk);
    const qint64 rest = QFileInfo(movie).size() - entry.ChunkAt() - 8;
    ASSERT_TRUE(entry.field > 0 && PatchFileUint32(movie, entry.ChunkAt() + 4, quint32(rest)));

    const auto decoder = AviFrameDecoder::Open(movie, 0, 64, 48);
    ASSERT_TRUE(decoder);
    const qint64 before = BytesReadByUs();
    EXPECT_EQ(NumberAt(*decoder, kChunk, Movie::kBars), -1);
    EXPECT_LT(BytesReadByUs() - before, rest / 4) << "the file was read past the chunk";
}

namespace {

// The chunk's bytes from its start to end made junk that holds no start code, as a bad copy leaves them.
QByteArray JunkTo(QByteArray chunk, qsizetype end) {
    std::mt19937 random(5);
    for (qsizetype at = 0; at < end; ++at) chunk[at] = char(0x10 + random() % 0xF0);
    return chunk;
}

}  // namespace

// Our movie of two B-frames packed as [P+B1] [N] [B2], with MP3 sound, a key
// frame every 12: each chunk that holds two pictures made junk in turn, whole
// or up to its second picture (a key picture's headers lost, the B-frame
// packed behind it whole, which the decoder passes over without a word). The
// decoder gives each picture a chunk late, so what such a chunk held cannot be
// told by display times: no position shows another picture than the intact
// movie's, in a run or from a fresh reader, and the loss ends with the group.
TEST(AviFrameDecoder, APackedChunkOfTwoPicturesJunkShowsNoOtherPicture) {
    MediaFixture fixture = NumberedVideo(40, 12);
    fixture.grained = true;
    fixture.bFrames = 2;
    fixture.packedBFrames = true;
    fixture.packedNotCodedFirst = true;
    fixture.audioNames = {"Audio"};
    fixture.audioCodec = AudioCodec::Mp3;
    const QString intact = FixturePath("packed.avi");
    ASSERT_TRUE(MakeAviFixture(intact, fixture));
    const std::vector<QImage> expected = PicturesByPosition(intact);
    const std::vector<int> keys = KeyFramesOf(intact);
    ASSERT_EQ(expected.size(), 40u);
    const QString movie = FixturePath("packed junk.avi");
    const QSize size(64, 48);
    int junked = 0;
    for (int n = 0; n < int(expected.size()); ++n) {
        const QByteArray chunk = VideoChunk(intact, n);
        const QByteArray picture("\0\0\x01\xb6", 4);
        const qsizetype first = chunk.indexOf(picture);
        const qsizetype second = first < 0 ? -1 : chunk.indexOf(picture, first + 4);
        if (second < 0) continue;
        for (const qsizetype end : {chunk.size(), second}) {
            SCOPED_TRACE(testing::Message() << "chunk " << n << " junk to " << end << " of " << chunk.size());
            QFile::remove(movie);
            ASSERT_TRUE(QFile::copy(intact, movie) && ReplaceVideoChunk(movie, n, JunkTo(chunk, end)));
            ++junked;
            const auto run = AviFrameDecoder::Open(movie, 0, size.width(), size.height());
            ASSERT_TRUE(run);
            for (int position = 0; position < int(expected.size()); ++position) {
                const QImage shown = PixelsAt(*run, position, size);
                EXPECT_TRUE(shown.isNull() || shown == expected[size_t(position)]) << "run " << position;
                const QImage fresh = PixelsAt(*run->Twin(), position, size);
                EXPECT_TRUE(fresh.isNull() || fresh == expected[size_t(position)]) << "fresh " << position;
            }
            if (n + 2 < keys.back()) {
                EXPECT_FALSE(PixelsAt(*run, int(expected.size()) - 1, size).isNull()) << "the loss ends with the group";
            }
        }
    }
    EXPECT_GT(junked, 20);
}

// MJPEG and PNG in AVI, 2,000 frames, every one a key frame, whose headers
// tell no picture type: the index's key frames stand, and a fresh reader asked
// the last frame reads about what one asked a frame near the start reads.
TEST(AviFrameDecoder, AJumpToTheEndOfAnIntraOnlyMovieCostsWhatOneNearItsStartDoes) {
    constexpr int kBars = 11;
    for (const char* codec : {"mjpeg", "png"}) {
        SCOPED_TRACE(codec);
        const QString movie = FixturePath("intra only.avi");
        FfmpegMovie made;
        made.frames = 2000;
        made.numberBars = kBars;
        made.codec = codec;
        ASSERT_TRUE(MakeFfmpegMovie(movie, made));
        const auto read = [&](int position) {
            const auto decoder = AviFrameDecoder::Open(movie, 0, made.width, made.height);
            const qint64 before = BytesReadByUs();
            EXPECT_EQ(decoder ? NumberAt(*decoder, position, kBars) : -2, position);
            return BytesReadByUs() - before;
        };
        const qint64 near = read(10);
        ASSERT_GT(near, 0) << "no count of the bytes read";
        EXPECT_LT(read(made.frames - 1), 2 * near);
    }
}

// Movies whose video stream header counts more frames than their chunks, as
// some writers leave it: ffmpeg's of 50 pictures with sound (51 chunks, the
// first picture a frame late), its header saying 60, and ours of 40 pictures
// with two B-frames, packed and not, saying 48. The last picture shows at the
// place after its chunk's and on to the stream's end, in a run and from a
// fresh reader, and the data are not told to end early there.
TEST(AviFrameDecoder, AStreamWhoseHeaderCountsMoreFramesShowsItsLastPictureToItsEnd) {
    const auto overstated = [](quint32 length) {
        return
            [length](const QString& path) { return PatchFileUint32(path, FindInFile(path, "strh") + 8 + 32, length); };
    };
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        int pictures;
        quint32 length;
    } movies[] = {
        {"ffmpeg's with sound",
         [](const QString& path) {
             FfmpegMovie made;
             made.frames = 50;
             made.soundRate = 22050;
             return MakeFfmpegMovie(path, made);
         },
         50, 60},
        {"ours",
         [](const QString& path) {
             MediaFixture fixture = NumberedVideo(40, 12);
             fixture.bFrames = 2;
             return MakeAviFixture(path, fixture);
         },
         40, 48},
        {"ours packed",
         [](const QString& path) {
             MediaFixture fixture = NumberedVideo(40, 12);
             fixture.bFrames = 2;
             fixture.packedBFrames = true;
             return MakeAviFixture(path, fixture);
         },
         40, 48},
    };
    for (const auto& m : movies) {
        SCOPED_TRACE(m.what);
        const QString movie = FixturePath("overstated.avi");
        ASSERT_TRUE(m.make(movie) && overstated(m.length)(movie));
        const auto file = AviFile::Open(movie);
        ASSERT_TRUE(file);
        ASSERT_EQ(file->StreamInfo(0).length, m.length);
        const int chunks = int(file->ChunkPlaces(0).size());
        const auto run = AviFrameDecoder::Open(movie, 0, 64, 48);
        ASSERT_TRUE(run);
        for (int position = chunks - 3; position < int(m.length); ++position) {
            const int last = m.pictures - 1;
            const int shows = position < chunks - 1 ? position - (chunks - m.pictures) : last;
            EXPECT_EQ(NumberAt(*run, position), shows) << "run " << position;
            EXPECT_FALSE(run->EndsBefore(position)) << position;
            const auto fresh = run->Twin();
            EXPECT_EQ(NumberAt(*fresh, position), shows) << "fresh " << position;
        }
    }
}
