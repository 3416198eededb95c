// Writing a menu video: cAVICreator writing 126 frames of one 720 x 576 picture
// (five seconds at 25 frames per second, as the still builder does) against the
// ffmpeg command line encoding the same picture with the same settings in the
// same run: MPEG-4 Part 2 tagged "divx", the same quantiser and key-frame
// interval, no B-frames, one thread.

#include "build/cAVICreator.h"
#include "build/cBmp.h"
#include "build/cMemDC.h"
#include "MenuPagePicture.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kFrames = 126;

const QString& Folder() {
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

// A menu background: a gradient with a few labelled boxes, saved as PNG.
const QString& PicturePath() {
    static const QString path = [] {
        const QString file = Folder() + "/menu.png";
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
        writer.Filename = Folder() + "/ours.avi";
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
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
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
                                   Folder() + "/ffmpeg.avi"};
    for (auto _ : state) {
        QProcess process;
        process.start(ffmpeg, arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError(process.readAllStandardError().constData());
    }
}
BENCHMARK(FfmpegWritesTheStillVideo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
