#include "media/BlackAvi.h"
#include "platform/avifile.h"
#include "platform/ffmpeg.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString BlackAvi() {
    const QString path = TestProgramFolder() + "/black.avi";
    EXPECT_TRUE(WriteBlackAvi(path));
    return path;
}

// Every picture FFmpeg decodes from the file's video stream, each as its luma
// and chroma extremes; nothing when the file cannot be decoded.
struct PlaneRange {
    int lumaMin = 255, lumaMax = 0, chromaMin = 255, chromaMax = 0;
};
std::optional<std::vector<PlaneRange>> DecodeAll(const QString& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.toUtf8().constData(), nullptr, nullptr) < 0) return std::nullopt;
    InputContext input(opened);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return std::nullopt;
    const AVCodecParameters& parameters = *input->streams[0]->codecpar;
    CodecContext decoder(avcodec_alloc_context3(avcodec_find_decoder(parameters.codec_id)));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), &parameters) < 0 ||
        avcodec_open2(decoder.get(), decoder->codec, nullptr) < 0)
        return std::nullopt;
    std::vector<PlaneRange> pictures;
    PacketPointer packet(av_packet_alloc());
    FramePointer frame(av_frame_alloc());
    const auto receive = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            PlaneRange range;
            for (int plane = 0; plane < 3; ++plane) {
                const int width = plane ? frame->width / 2 : frame->width,
                          height = plane ? frame->height / 2 : frame->height;
                int& low = plane ? range.chromaMin : range.lumaMin;
                int& high = plane ? range.chromaMax : range.lumaMax;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const int value = frame->data[plane][y * frame->linesize[plane] + x];
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
            }
            pictures.push_back(range);
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == 0 && avcodec_send_packet(decoder.get(), packet.get()) >= 0) receive();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(decoder.get(), nullptr);
    receive();
    return pictures;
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
    EXPECT_EQ(video.rate, 25 * video.scale) << video.rate << "/" << video.scale;
    EXPECT_EQ(video.length, 75u);
    EXPECT_EQ(video.frame.right - video.frame.left, 720);
    EXPECT_EQ(video.frame.bottom - video.frame.top, 576);
    EXPECT_EQ(file->FindKeyFrame(0, 0, AviSearch::NextKey), 0) << "a key frame first";
    EXPECT_LT(QFileInfo(path).size(), 32 * 1024);
}

TEST(BlackAvi, FfmpegDecodesEveryFrameToBlack) {
    const std::optional<std::vector<PlaneRange>> pictures = DecodeAll(BlackAvi());
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->size(), 75u);
    for (size_t i = 0; i < pictures->size(); ++i) {
        const PlaneRange& range = (*pictures)[i];
        // Video black: luma 16, neutral chroma 128.
        EXPECT_EQ(range.lumaMin, 16) << "frame " << i;
        EXPECT_EQ(range.lumaMax, 16) << "frame " << i;
        EXPECT_EQ(range.chromaMin, 128) << "frame " << i;
        EXPECT_EQ(range.chromaMax, 128) << "frame " << i;
    }
}

TEST(BlackAvi, FfprobeReadsIt) {
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (ffprobe.isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
    QProcess process;
    process.start(ffprobe, {"-v", "error", "-count_frames", "-show_entries",
                            "stream=codec_type,codec_name,codec_tag_string,width,height,r_frame_rate,nb_read_frames",
                            "-of", "compact=p=0", BlackAvi()});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(), "");
    EXPECT_EQ(process.readAllStandardOutput().trimmed(),
              "codec_name=mpeg4|codec_type=video|codec_tag_string=DIVX|width=720|height=576|r_frame_rate=25/1|"
              "nb_read_frames=75");
}

TEST(BlackAvi, AFileThatCannotBeWrittenLeavesNothing) {
    const QString path = TestProgramFolder() + "/missing folder/black.avi";
    EXPECT_FALSE(WriteBlackAvi(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}
