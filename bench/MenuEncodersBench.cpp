// The encoder programs against the ffmpeg command line in the same run, with the
// same codec settings (MPEG-4 Part 2 tagged "DIVX", quantiser 3, a key frame
// every 300 frames, no B-frames, one thread to decode and one to encode):
// VirtualDubMod.exe on "vDubTEST.vcf" encoding 125 copies of a 720 x 576 JPEG
// at 25 frames per second, and cli.exe and VirtualDubMod.exe on "vDub.vcf"
// re-encoding the temporary AVI of a still menu against ffmpeg re-encoding it.

#include "build/cAVICreator.h"
#include "build/cBmp.h"
#include "build/VirtualDubScripts.h"
#include "MenuPagePicture.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kCopies = 125;

const QString& Folder() {
    static QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

// A menu page of 720 x 576, saved as JPEG 125 times as "VD1.jpg" to "VD125.jpg".
const QString& FirstPicture() {
    static const QString path = [] {
        MenuPagePicture().save(Folder() + "/VD1.jpg", "JPEG", 90);
        for (int i = 2; i <= kCopies; ++i) QFile::copy(Folder() + "/VD1.jpg", Folder() + QString("/VD%1.jpg").arg(i));
        return Folder() + "/VD1.jpg";
    }();
    return path;
}

// The temporary AVI of a still menu at 25 frames per second, as the builder writes it.
const QString& TemporaryAvi() {
    static const QString path = [] {
        cAVICreator writer;
        writer.Filename = Folder() + "/menu.avi.avi.avi";
        writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
        writer.bitsPerPixel = 24;
        writer.dwRate = 25000;
        cBmp picture;
        picture.Load(FirstPicture());
        writer.StreamCreate(picture);
        for (int i = 0; i < kCopies; ++i) writer.StreamAdd(picture);
        writer.StreamClose();
        return writer.Filename;
    }();
    return path;
}

QString Script(const QString& name, const QByteArray& text) {
    const QString path = Folder() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

void Run(benchmark::State& state, const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) {
        state.SkipWithError("the program is not there");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(-1);
        if (process.exitCode() != 0) state.SkipWithError(process.readAllStandardError().constData());
    }
}

QString Ffmpeg() { return QStandardPaths::findExecutable("ffmpeg"); }

QStringList FfmpegEncoding(const QString& output) {
    return {"-c:v", "mpeg4",    "-vtag",   "DIVX", "-q:v",     "3", "-g", "300", "-bf",
            "0",    "-pix_fmt", "yuv420p", "-an",  "-threads", "1", "-y", output};
}

void VirtualDubModEncodesThePictureSeries(benchmark::State& state) {
    const QString script =
        Script("vDubTEST.vcf", PictureSeriesScript(FirstPicture(), Folder() + "/series.avi", 25, QString()));
    Run(state, VIRTUALDUBMOD_EXE, {"-s" + script, "/x"});
}
BENCHMARK(VirtualDubModEncodesThePictureSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

void FfmpegEncodesThePictureSeries(benchmark::State& state) {
    FirstPicture();
    Run(state, Ffmpeg(),
        QStringList{"-v", "error", "-threads", "1", "-framerate", "25", "-start_number", "1", "-i",
                    Folder() + "/VD%d.jpg"} +
            FfmpegEncoding(Folder() + "/series-ffmpeg.avi"));
}
BENCHMARK(FfmpegEncodesThePictureSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

void CliReencodesTheTemporaryAvi(benchmark::State& state) {
    Run(state, CLI_EXE, {"-i", TemporaryAvi(), "-o", Folder() + "/cli.avi", "-q"});
}
BENCHMARK(CliReencodesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

void VirtualDubModReencodesTheTemporaryAvi(benchmark::State& state) {
    const QString script = Script("vDub.vcf", ReencodeScript(TemporaryAvi(), Folder() + "/vdub.avi", QString()));
    Run(state, VIRTUALDUBMOD_EXE, {"-s" + script, "/x"});
}
BENCHMARK(VirtualDubModReencodesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

void FfmpegReencodesTheTemporaryAvi(benchmark::State& state) {
    Run(state, Ffmpeg(),
        QStringList{"-v", "error", "-threads", "1", "-i", TemporaryAvi()} +
            FfmpegEncoding(Folder() + "/reencoded.avi"));
}
BENCHMARK(FfmpegReencodesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
