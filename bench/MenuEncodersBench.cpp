// The encoder programs against the ffmpeg command line in the same run, with the
// same codec settings (MPEG-4 Part 2 tagged "DIVX", quantiser 3, a key frame
// every 300 frames, no B-frames, one thread to decode and one to encode):
// VirtualDubMod.exe on "vDubTEST.vcf" encoding 125 copies of a 720 x 576 JPEG
// at 25 frames per second; cli.exe re-encoding the temporary AVI of a still menu
// against ffmpeg re-encoding it; and VirtualDubMod.exe on "vDub.vcf", whose
// direct stream copy mode copies that AVI's frames as they are, against a stream
// copy by ffmpeg.

#include "BenchSupport.h"
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "divxbuild/VirtualDubScripts.h"
#include "MenuPagePicture.h"

#include <benchmark/benchmark.h>
#include <QFile>

namespace {

constexpr int kCopies = 125;

// A menu page of 720 x 576, saved as JPEG 125 times as "VD1.jpg" to "VD125.jpg".
const QString& FirstPicture() {
    static const QString path = [] {
        MenuPagePicture().save(BenchFolder() + "/VD1.jpg", "JPEG", 90);
        for (int i = 2; i <= kCopies; ++i)
            QFile::copy(BenchFolder() + "/VD1.jpg", BenchFolder() + QString("/VD%1.jpg").arg(i));
        return BenchFolder() + "/VD1.jpg";
    }();
    return path;
}

// The temporary AVI of a still menu at 25 frames per second, as the builder writes it.
const QString& TemporaryAvi() {
    static const QString path = [] {
        cAVICreator writer;
        writer.Filename = BenchFolder() + "/menu.avi.avi.avi";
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
    const QString path = BenchFolder() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QStringList FfmpegEncoding(const QString& output) {
    return {"-c:v", "mpeg4",    "-vtag",   "DIVX", "-q:v",     "3", "-g", "300", "-bf",
            "0",    "-pix_fmt", "yuv420p", "-an",  "-threads", "1", "-y", output};
}

void VirtualDubModEncodesThePictureSeries(benchmark::State& state) {
    const QString script =
        Script("vDubTEST.vcf", PictureSeriesScript(FirstPicture(), BenchFolder() + "/series.avi", 25, QString()));
    RunEachIteration(state, VIRTUALDUBMOD_EXE, {"-s" + script, "/x"});
}
BENCHMARK(VirtualDubModEncodesThePictureSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

void FfmpegEncodesThePictureSeries(benchmark::State& state) {
    FirstPicture();
    RunToolEachIteration(state, "ffmpeg",
                         QStringList{"-v", "error", "-threads", "1", "-framerate", "25", "-start_number", "1", "-i",
                                     BenchFolder() + "/VD%d.jpg"} +
                             FfmpegEncoding(BenchFolder() + "/series-ffmpeg.avi"));
}
BENCHMARK(FfmpegEncodesThePictureSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

void CliReencodesTheTemporaryAvi(benchmark::State& state) {
    RunEachIteration(state, CLI_EXE, {"-i", TemporaryAvi(), "-o", BenchFolder() + "/cli.avi", "-q"});
}
BENCHMARK(CliReencodesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

void VirtualDubModStreamCopiesTheTemporaryAvi(benchmark::State& state) {
    const QString script = Script("vDub.vcf", ReencodeScript(TemporaryAvi(), BenchFolder() + "/vdub.avi", QString()));
    RunEachIteration(state, VIRTUALDUBMOD_EXE, {"-s" + script, "/x"});
}
BENCHMARK(VirtualDubModStreamCopiesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

void FfmpegStreamCopiesTheTemporaryAvi(benchmark::State& state) {
    RunToolEachIteration(state, "ffmpeg",
                         {"-v", "error", "-i", TemporaryAvi(), "-an", "-c:v", "copy", "-vtag", "DIVX", "-y",
                          BenchFolder() + "/copied.avi"});
}
BENCHMARK(FfmpegStreamCopiesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

void FfmpegReencodesTheTemporaryAvi(benchmark::State& state) {
    RunToolEachIteration(state, "ffmpeg",
                         QStringList{"-v", "error", "-threads", "1", "-i", TemporaryAvi()} +
                             FfmpegEncoding(BenchFolder() + "/reencoded.avi"));
}
BENCHMARK(FfmpegReencodesTheTemporaryAvi)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
