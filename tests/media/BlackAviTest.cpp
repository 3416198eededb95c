/*
 * Writes the black movie to disk and has it judged by independent readers: the program's own
 * AviFile, a frame by frame decoding, and ffprobe where installed. All three must agree on 75
 * frames, so a fault shared by the writer and its own reader would still show.
 */
#include "media/BlackAvi.h"
#include "platform/avifile.h"
#include "support/MediaProbe.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QJsonObject>
#include <QStandardPaths>

namespace {

QString BlackAvi() {
    const QString path = TestProgramFolder() + "/black.avi";
    // Only an EXPECT can stand here, since gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(WriteBlackAvi(path));
    return path;
}

}  // namespace

TEST(BlackAvi, OurReaderSeesThreeSecondsOfPalVideoInOneDivxStream) {
    const QString path = BlackAvi();
    const std::unique_ptr<AviFile> file = AviFile::Open(path);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Info().streams, 1u) << "no sound";
    const AviStreamInfo& video = file->StreamInfo(0);
    EXPECT_EQ(video.type, "vids");
    EXPECT_EQ(video.handler, "DIVX");
    // Compared as a product, so any scale passes as long as the ratio is 25; 75 frames then last
    // three seconds.
    EXPECT_EQ(video.rate, 25 * video.scale) << video.rate << "/" << video.scale;
    EXPECT_EQ(video.length, 75u);
    EXPECT_EQ(video.frame.right - video.frame.left, 720);
    EXPECT_EQ(video.frame.bottom - video.frame.top, 576);
    EXPECT_EQ(file->FindKeyFrame(0, 0, AviSearch::NextKey), 0) << "a key frame first";
    EXPECT_LT(QFileInfo(path).size(), 32 * 1024);
}

TEST(BlackAvi, FfmpegDecodesEveryFrameToBlack) {
    const QList<QRgb> colours = FrameColours(BlackAvi());
    // Stops on a wrong count, since an empty list would let the loop pass without comparing
    // anything.
    ASSERT_EQ(colours.size(), 75);
    for (int i = 0; i < colours.size(); ++i) EXPECT_EQ(colours[i], qRgb(0, 0, 0)) << "frame " << i;
}

TEST(BlackAvi, FfprobeReadsIt) {
    if (QStandardPaths::findExecutable("ffprobe").isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
    const QJsonArray streams = FfprobeStreams(
        BlackAvi(), "codec_type,codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_packets", true);
    ASSERT_EQ(streams.size(), 1);
    const QJsonObject video = streams[0].toObject();
    EXPECT_EQ(video["codec_type"].toString(), "video");
    EXPECT_EQ(video["codec_name"].toString(), "mpeg4");
    EXPECT_EQ(video["codec_tag_string"].toString(), "DIVX");
    EXPECT_EQ(video["width"].toInt(), 720);
    EXPECT_EQ(video["height"].toInt(), 576);
    EXPECT_EQ(video["r_frame_rate"].toString(), "25/1");
    // ffprobe gives this count as text in its JSON, unlike the width and height.
    EXPECT_EQ(video["nb_read_packets"].toString(), "75");
}

TEST(BlackAvi, AFileThatCannotBeWrittenLeavesNothing) {
    // The parent folder does not exist, so the file cannot be created.
    const QString path = TestProgramFolder() + "/missing folder/black.avi";
    EXPECT_FALSE(WriteBlackAvi(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}
