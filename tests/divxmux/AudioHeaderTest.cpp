// The streams form copies audio in whatever header form a movie declares it,
// and writes the header players expect: the same as a plain stream copy by the
// FFmpeg command line, and audio that decodes for as long as the source's.

#include "MuxTestSupport.h"
#include "support/MediaFixtures.h"
#include "support/MediaProbe.h"
#include "support/QtPrinters.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QFile>

// Builds a source movie for each audio header form, muxes it, has FFmpeg stream copy the same
// source, and compares the stream headers of the two results. The muxed audio must also decode to
// the source's length. The cases share one folder and the same file names, so they have to run one
// after another.
TEST(AudioHeaders, EveryHeaderFormComesOutAsAPlainStreamCopyWritesIt) {
    const struct {
        const char* form;
        AudioCodec codec;
        AudioHeader header;
        bool writtenByFfmpeg;
    } cases[] = {
        {"VBR MP3, a frame a block of 1152 samples", AudioCodec::Mp3, AudioHeader::Frames, false},
        {"MP3 as constant bytes a second", AudioCodec::Mp3, AudioHeader::Bytes, false},
        {"AC-3 as constant bytes a second", AudioCodec::Ac3, AudioHeader::Bytes, false},
        {"MP3 as FFmpeg writes it", AudioCodec::Mp3, AudioHeader::Frames, true},
        {"AC-3 as FFmpeg writes it", AudioCodec::Ac3, AudioHeader::Frames, true},
        {"PCM", AudioCodec::Pcm, AudioHeader::Frames, false},
        {"PCM as FFmpeg writes it", AudioCodec::Pcm, AudioHeader::Frames, true},
    };
    const QString folder = TestProgramFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        MediaFixture movie;
        movie.frames = 100;  // 4 s
        movie.audioCodec = c.codec;
        movie.audioHeader = c.header;
        const QString source = folder + "/source.avi";
        ASSERT_TRUE(c.writtenByFfmpeg ? MakeAviFixture(source, movie) : MakeOpenDmlFixture(source, movie, 1));
        ASSERT_TRUE(FfmpegStreamCopy(source, {"0:v:0", "0:a:0"}, folder + "/plain.avi"));

        const MuxRun run = RunMuxer({"-v", source, "-a", "#1", source, "-o", "menu.divx"}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QStringList headers = AviStreamHeaders(folder + "/menu.divx");
        EXPECT_EQ(headers, AviStreamHeaders(folder + "/plain.avi"));
        ASSERT_EQ(headers.size(), 2);
        // Stream 1 is the audio. PCM has blocks of a fixed two bytes; 0 stands for blocks of
        // varying size, and is expected for MP3 and AC-3 even where the source declares constant
        // bytes a second.
        EXPECT_TRUE(headers[1].endsWith(c.codec == AudioCodec::Pcm ? " sample size 2" : " sample size 0"))
            << headers[1].toStdString();

        const DecodedAudio expected = DecodeAudio(source);
        const DecodedAudio decoded = DecodeAudio(folder + "/menu.divx");
        // The 100 frames last 4 s. Without this floor, two decodes that both gave nothing would
        // agree with each other and pass.
        EXPECT_GT(expected.sampleSeconds, 3.9);
        EXPECT_NEAR(decoded.sampleSeconds, expected.sampleSeconds, 0.001);
        EXPECT_NEAR(decoded.endSeconds, expected.endSeconds, 0.001);
    }
}
