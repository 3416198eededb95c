// Rebuilding the menu-track list of the generated 10 MB project (10,800 menu
// tracks) beside loading that project into the tree; and how the rebuild grows
// with the number of menus.

#include "../tests/project/ProjectFiles.h"
#include "BenchSupport.h"
#include "menus/MenusState.h"
#include "menus/MenuTracks.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"

#include <benchmark/benchmark.h>
#include <map>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kButtonsPerMenu = 26;

// Generated projects by number of menus, written once per run.
QString ProjectFile(int menus) {
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    auto found = files.find(menus);
    if (found != files.end()) return found->second;
    const QString path = folder.filePath(QString("project%1.xml").arg(menus));
    QFile file(path);
    const std::string text = GeneratedProject({400, 22, menus, kButtonsPerMenu});
    if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
    return files.emplace(menus, path).first->second;
}

void LoadXmlFileToTreeOfTheProject(benchmark::State& state) {
    for (auto _ : state)
        if (!LoadXmlFileToTree(ProjectFile(400), Project().Tree())) state.SkipWithError("the project did not load");
}
BENCHMARK(LoadXmlFileToTreeOfTheProject)->Unit(benchmark::kMillisecond);

void RebuildMenuTrackList(benchmark::State& state) {
    Project().NextObjectID = 0;
    if (!LoadXmlFileToTree(ProjectFile(static_cast<int>(state.range(0))), Project().Tree()))
        state.SkipWithError("the project did not load");
    for (auto _ : state) LoadMediaTracsFromMenuTracs();
    state.counters["tracks"] = Menus().MenuTrackItems.Count();
    state.SetComplexityN(Menus().MenuTrackItems.Count());
}
BENCHMARK(RebuildMenuTrackList)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
