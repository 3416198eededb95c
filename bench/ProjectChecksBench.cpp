// The project checks and the simplified view on the generated project of about
// 10 MB, beside loading the same file into the tree, which every open does first.

#include "BenchSupport.h"
#include "GeneratedProjectFile.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "project/ProjectTree.h"
#include "project/SimpleView.h"
#include "project/XmlToTreeView.h"
#include "services/LangDoc.h"
#include "services/SharedState.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

// Answers every message with OK and counts them.
class CountingSink : public DialogResponder {
public:
    DialogAnswer Answer(const DialogRequest&) override {
        ++count;
        DialogAnswer ok;
        ok.accepted = true;
        ok.button = vbOK;
        return ok;
    }
    int64_t count = 0;
};

void LoadXmlFileToTreeBench(benchmark::State& state) {
    for (auto _ : state)
        if (!LoadXmlFileToTree(Files().project, Project().Tree())) state.SkipWithError("the project did not load");
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(LoadXmlFileToTreeBench)->Unit(benchmark::kMillisecond);

// Every media file of the generated project is missing: one message per title and menu.
void CheckForErrorsBench(benchmark::State& state) {
    Form1 form;
    form.show();
    LoadXmlFileToTree(Files().project, Project().Tree());
    Shared().ProjectPath = Files().project;
    CountingSink sink;
    SetDialogResponder(&sink);
    for (auto _ : state) benchmark::DoNotOptimize(CheckForErrors(form, true));
    SetDialogResponder(nullptr);
    state.counters["messages"] =
        benchmark::Counter(static_cast<double>(sink.count), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(CheckForErrorsBench)->Unit(benchmark::kMillisecond);

void BuildSimpleViewBench(benchmark::State& state) {
    Form1 form;
    form.show();
    LoadXmlFileToTree(Files().project, Project().Tree());
    for (auto _ : state) BuildSimpleView(Project().Tree(), *form.tv2()->Tree());
    state.counters["nodes"] = SimpleTree().Count();
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(BuildSimpleViewBench)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    SetAppPathForTests(programFolder.path());
    LoadStartupLang();
    return RunBenchmarks(argc, argv);
}
