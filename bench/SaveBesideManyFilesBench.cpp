// A project of about 300 KB saved as the program saves one (SaveTreeToXmlFile),
// into a folder of its own and into one that holds 50,000 other files, the two
// saves one right after the other in each iteration, their order changing from
// pair to pair. The headline, ratio, is the crowded save's time over the lone
// save's, pair by pair: what a save costs beside a folder's other files, which
// it has no need to look at.

#include "../tests/project/ProjectFiles.h"
#include "BenchSupport.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <QFile>
#include <string>
#include <vector>

namespace {

constexpr int kNeighbours = 50000;

// The project loaded into the tree; its size in bytes, 0 when it did not load.
qint64 LoadProject() {
    const QString path = BenchFolder() + "/project.xml";
    const std::string text = RealShapedProject({12, 12, 2, 1, 3});
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return 0;
    file.close();
    return LoadXmlFileToTree(path, Project().Tree()) ? qint64(text.size()) : 0;
}

double SaveMs(const QString& path) {
    const auto start = std::chrono::steady_clock::now();
    SaveTreeToXmlFile(Project().Tree(), path, true);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SaveBeside50000Files(benchmark::State& state) {
    const qint64 bytes = LoadProject();
    if (bytes == 0) return state.SkipWithError("the project did not load");
    const QString lone = FolderOfEmptyFiles("lone", 0) + "/project.xml";
    const QString crowded = FolderOfEmptyFiles("crowded", kNeighbours) + "/project.xml";
    std::vector<double> ratios, loneMs, crowdedMs;
    for (auto _ : state) {
        const bool loneFirst = ratios.size() % 2 == 0;
        const double first = SaveMs(loneFirst ? lone : crowded);
        const double second = SaveMs(loneFirst ? crowded : lone);
        loneMs.push_back(loneFirst ? first : second);
        crowdedMs.push_back(loneFirst ? second : first);
        ratios.push_back(crowdedMs.back() / loneMs.back());
        state.SetIterationTime(crowdedMs.back() / 1000);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["lone_ms"] = Median(loneMs);
    state.counters["crowded_ms"] = Median(crowdedMs);
    state.counters["project_kb"] = double(bytes) / 1024;
}
BENCHMARK(SaveBeside50000Files)->Unit(benchmark::kMillisecond)->Iterations(40)->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
