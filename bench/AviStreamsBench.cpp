// Listing the streams of a two-hour OpenDML movie, against ffprobe -show_streams
// on the same file in the same run. The movie is made here: 25 fps DIVX video and
// AC-3 audio over two RIFFs, whose indexes describe two hours while every chunk
// points at one of a few tiny payloads (a key frame, dropped frames, one audio frame).

#include "BenchSupport.h"
#include "media/mAVIDecs.h"
#include "platform/avifile.h"
#include "platform/listview.h"
#include "TwoHourMovie.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString& MoviePath() {
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath("two-hours.avi");
        QFile out(file);
        if (out.open(QIODevice::WriteOnly)) out.write(TwoHourMovie());
        return file;
    }();
    return path;
}

bool MovieReadable(benchmark::State& state) {
    if (AviFile::Open(MoviePath())) return true;
    state.SkipWithError("the two-hour movie could not be made");
    return false;
}

void ListStreamsOfTwoHourMovie(benchmark::State& state) {
    if (!MovieReadable(state)) return;
    for (auto _ : state) {
        ListView list;
        double frameRate = 0;
        ListStreamsInListView(MoviePath(), list, true, frameRate);
        benchmark::DoNotOptimize(list.ItemCount());
    }
}
BENCHMARK(ListStreamsOfTwoHourMovie)->Unit(benchmark::kMillisecond);

void NearestKeyFrameOfTwoHourMovie(benchmark::State& state) {
    if (!MovieReadable(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(GetNearestKeyFrame(MoviePath(), 90000, false));
}
BENCHMARK(NearestKeyFrameOfTwoHourMovie)->Unit(benchmark::kMillisecond);

void FfprobeShowStreamsOfTwoHourMovie(benchmark::State& state) {
    if (!MovieReadable(state)) return;
    RunToolEachIteration(state, "ffprobe", {"-v", "error", "-show_streams", MoviePath()});
}
BENCHMARK(FfprobeShowStreamsOfTwoHourMovie)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
