// The chapter window's Create of one still page (6 chapters of a 720 x 576 DIVX
// movie at 25 fps, through the encoder programs as the default settings make
// menu videos) into a folder of its own and into one that holds 100,000 other
// files, the two Creates one right after the other in each iteration, their
// order changing from pair to pair. The headline, ratio, is the crowded
// Create's time over the lone Create's, pair by pair: what a Create costs
// beside a folder's other files, which are none of its business but for the
// few that bear the program's mark. Beside it the peak memory of the process
// during each Create (its high-water mark reset before it).

#include "BenchSupport.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <optional>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <vector>

namespace {

constexpr int kNeighbours = 100000;

frmVisualMenuForChapters* theWindow = nullptr;

// A project of one title with 6 chapters 40 frames apart: one still page at 6 a page.
bool OpenProject() {
    if (MakeDivxMovie(BenchFolder() + "/movie.avi", 10, 250).isEmpty()) return false;
    QByteArray title = R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/>)";
    for (int c = 0, id = 100; c < 6; ++c, id += 2)
        title += "<Chapter objectID=\"" + QByteArray::number(id) + "\"><MediaTrack objectID=\"" +
                 QByteArray::number(id + 1) + "\" type=\"video\" startFrame=\"" + QByteArray::number(30 + c * 40) +
                 "\"/></Chapter>";
    return OpenBenchProject(title + "</Title>", 1000);
}

struct Timed {
    double ms = 0;
    double peakMB = 0;
};

// The Create of the page into folder under a name of its own (a menu video may
// not replace one the project uses), or nothing when no menu was made.
std::optional<Timed> CreateIn(const QString& folder) {
    static int created = 0;
    QString name = folder + QStringLiteral("/chapters %1.avi").arg(++created);
    QString setupID;
    ResetPeakMemory();
    const auto start = std::chrono::steady_clock::now();
    const bool made = !theWindow->CreateFile(name, nullptr, nullptr, setupID, false).isEmpty();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!made) return std::nullopt;
    return Timed{ms, MemoryMegabytes()};
}

void StillPageBeside100000Files(benchmark::State& state) {
    theWindow->Combo1->setCurrentIndex(0);
    theWindow->CompleteThumbnails();
    theWindow->Option1->click();  // six a page
    theWindow->Text1->setText("0");
    const QString lone = FolderOfEmptyFiles("lone", 0);
    const QString crowded = FolderOfEmptyFiles("crowded", kNeighbours);
    std::vector<double> ratios, loneMs, crowdedMs, lonePeak, crowdedPeak;
    for (auto _ : state) {
        const bool loneFirst = ratios.size() % 2 == 0;
        const std::optional<Timed> first = CreateIn(loneFirst ? lone : crowded);
        const std::optional<Timed> second = CreateIn(loneFirst ? crowded : lone);
        if (!first || !second) return state.SkipWithError("no menu was made");
        const Timed& alone = loneFirst ? *first : *second;
        const Timed& beside = loneFirst ? *second : *first;
        loneMs.push_back(alone.ms);
        crowdedMs.push_back(beside.ms);
        lonePeak.push_back(alone.peakMB);
        crowdedPeak.push_back(beside.peakMB);
        ratios.push_back(beside.ms / alone.ms);
        state.SetIterationTime(beside.ms / 1000);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["lone_ms"] = Median(loneMs);
    state.counters["crowded_ms"] = Median(crowdedMs);
    state.counters["lone_peak_MB"] = Median(lonePeak);
    state.counters["crowded_peak_MB"] = Median(crowdedPeak);
}
BENCHMARK(StillPageBeside100000Files)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    PrintAndAnswer answerOK;
    BenchApplication application(argc, argv, answerOK);
    MenuCreationBench bench(CLI_EXE, VIRTUALDUBMOD_EXE);
    if (!OpenProject()) return 1;
    frmVisualMenuForChapters window(bench.form);
    window.show();
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
