// Writing a menu video: cAVICreator writing 126 frames of one 720 x 576 picture
// (five seconds at 25 frames per second, as the still builder does) against the
// ffmpeg command line encoding the same picture with the same settings in the
// same run: MPEG-4 Part 2 tagged "divx", the same quantiser and key-frame
// interval, no B-frames, one thread.

#include "BenchSupport.h"
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "divxbuild/cMemDC.h"
#include "MenuPagePicture.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFrames = 126;

// A menu background: a gradient with a few labelled boxes, saved as PNG.
const QString& PicturePath() {
    static const QString path = [] {
        const QString file = BenchFolder() + "/menu.png";
        MenuPagePicture().save(file);
        return file;
    }();
    return path;
}

void CAVICreatorWritesTheStillVideo(benchmark::State& state) {
    for (auto _ : state) {
        cMemDC dc;
        dc.Create();
        cAVICreator writer;
        writer.Filename = BenchFolder() + "/ours.avi";
        writer.VideoTypeFourCC = cAVICreator::FourCCFromString("vids");
        writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
        writer.bitsPerPixel = 24;
        writer.FrameDuration = 1;
        writer.dwRate = 25000;
        writer.name = "video from Orvelline";
        cBmp picture;
        picture.Load(PicturePath());
        dc.SelectObject(picture);
        dc.UnselectObject();
        if (!writer.StreamCreate(picture)) state.SkipWithError("the stream could not be created");
        for (int i = 1; i < kFrames; ++i) {
            dc.SelectObject(picture);
            writer.StreamAdd(picture);
            dc.UnselectObject();
        }
        writer.StreamClose();
    }
}
BENCHMARK(CAVICreatorWritesTheStillVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

void FfmpegWritesTheStillVideo(benchmark::State& state) {
    const QStringList arguments = {"-y",
                                   "-v",
                                   "error",
                                   "-threads",
                                   "1",
                                   "-loop",
                                   "1",
                                   "-framerate",
                                   "25",
                                   "-i",
                                   PicturePath(),
                                   "-frames:v",
                                   QString::number(kFrames),
                                   "-c:v",
                                   "mpeg4",
                                   "-q:v",
                                   QString::number(AviFileWriter::kQuantiser),
                                   "-g",
                                   QString::number(AviFileWriter::kKeyFrameInterval),
                                   "-bf",
                                   "0",
                                   "-vtag",
                                   "divx",
                                   "-pix_fmt",
                                   "yuv420p",
                                   "-threads",
                                   "1",
                                   BenchFolder() + "/ffmpeg.avi"};
    RunToolEachIteration(state, "ffmpeg", arguments);
}
BENCHMARK(FfmpegWritesTheStillVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
