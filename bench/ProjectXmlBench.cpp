// Loading and saving a generated project of about 10 MB, beside bare pugixml
// parsing and saving the same file; how the tree's operations grow with its
// size; and how the whole open in the main window grows with the file's.
// The save, the first load and the open also take the project shaped like a
// real one (argument 1; 0 is the generated one of few kinds of element) and
// that shape's titles alone (argument 2); the save and the first load that
// shape with sparse objectIDs (3) and with objectIDs spread over their whole
// range (4).

#include "BenchSupport.h"
#include "GeneratedProjectFile.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/regularfile.h"
#include "platform/xml.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBareParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_pi | pugi::parse_comments;
constexpr unsigned kBareSaveOptions = pugi::format_raw | pugi::format_no_declaration;

// Wall clock throughout: a large load builds its tree on several threads.
void LoadXmlFileToTreeBench(benchmark::State& state) {
    for (auto _ : state) {
        const bool loaded = LoadXmlFileToTree(Files().project, Project().Tree());
        if (!loaded) state.SkipWithError("the project did not load");
    }
    state.counters["nodes"] = Project().Tree().Count();
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(LoadXmlFileToTreeBench)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same load with the tree built on one thread.
void LoadXmlFileToTreeOneThreadBench(benchmark::State& state) {
    for (auto _ : state) {
        const bool loaded = LoadXmlFileToTree(Files().project, Project().Tree(), 1);
        if (!loaded) state.SkipWithError("the project did not load");
    }
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(LoadXmlFileToTreeOneThreadBench)->Unit(benchmark::kMillisecond)->UseRealTime();

void BarePugixmlParse(benchmark::State& state) {
    const QByteArray path = Files().project.toUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.constData(), kBareParseOptions)) state.SkipWithError("the project did not parse");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(BarePugixmlParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's own reading and parsing of the file, the first step of a load
// (whose builders check the nesting), with the document of the last iteration
// kept until the next is parsed, as a load keeps the open project's until the
// new one is in.
void ProgramXmlFileParse(benchmark::State& state) {
    auto kept = std::make_unique<pugi::xml_document>();
    for (auto _ : state) {
        auto doc = std::make_unique<pugi::xml_document>();
        if (LoadXmlFile(*doc, Files().project, kProjectFileCeiling, XmlNesting::CheckedByCaller))
            state.SkipWithError("the project did not parse");
        kept = std::move(doc);
    }
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(ProgramXmlFileParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least any tree made from the parsed document costs on top of the parse:
// a visit of every node and attribute that reads its name and value.
size_t VisitAll(const pugi::xml_node& node) {
    size_t characters = 0;
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        characters += std::strlen(attribute.name()) + std::strlen(attribute.value());
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        characters += std::strlen(child.name()) + std::strlen(child.value()) + VisitAll(child);
    return characters;
}

void BarePugixmlParseAndVisit(benchmark::State& state) {
    const QByteArray path = Files().project.toUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(path.constData(), kBareParseOptions)) state.SkipWithError("the project did not parse");
        benchmark::DoNotOptimize(VisitAll(doc));
    }
    state.SetBytesProcessed(state.iterations() * Files().bytes);
}
BENCHMARK(BarePugixmlParseAndVisit)->Unit(benchmark::kMillisecond)->UseRealTime();

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const BenchFiles& FilesOf(int64_t shape) { return ScaledFiles(static_cast<int>(shape), 1); }

void SaveTreeToXmlFileBench(benchmark::State& state) {
    const BenchFiles& files = FilesOf(state.range(0));
    LoadXmlFileToTree(files.project, Project().Tree());
    for (auto _ : state) SaveTreeToXmlFile(Project().Tree(), files.saved, true);
    state.SetBytesProcessed(state.iterations() * files.bytes);
    if (FileBytes(files.saved) != FileBytes(files.project)) state.SkipWithError("the saved file differs");
}
BENCHMARK(SaveTreeToXmlFileBench)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BarePugixmlSave(benchmark::State& state) {
    const BenchFiles& files = FilesOf(state.range(0));
    pugi::xml_document doc;
    doc.load_file(files.project.toUtf8().constData(), kBareParseOptions);
    const QByteArray path = files.saved.toUtf8();
    for (auto _ : state)
        if (!doc.save_file(path.constData(), "", kBareSaveOptions)) state.SkipWithError("the file was not written");
    state.SetBytesProcessed(state.iterations() * files.bytes);
}
BENCHMARK(BarePugixmlSave)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A tree of n nodes: elements of four attribute leaves each below one flat parent.
void FillTree(TreeView& tree, int64_t n) {
    TreeNode* root = tree.Add(nullptr, tvwChild, "k0", "root");
    for (int64_t i = 1; tree.Count() < n; ++i) {
        TreeNode* element = tree.Add(root, tvwChild, "k" + QString::number(i), "Element");
        for (int a = 0; a < 4; ++a) tree.Add(element, tvwChild, QString(), "name = value", "prop");
    }
}

// One lookup by key: constant whatever the size.
void TreeFindByKey(benchmark::State& state) {
    TreeView tree;
    FillTree(tree, state.range(0));
    const QString key = "k" + QString::number(state.range(0) / 10);
    for (auto _ : state) benchmark::DoNotOptimize(tree.Find(key));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TreeFindByKey)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

// Removing the element added first of those left (the collection closes the gap
// behind it) and inserting one before the last: linear at worst.
void TreeRemoveAndInsert(benchmark::State& state) {
    TreeView tree;
    FillTree(tree, state.range(0));
    TreeNode* root = tree.Item(1);
    for (auto _ : state) {
        tree.Remove(root->Child());
        TreeNode* element = tree.Add(root->LastChild(), tvwPrevious, QString(), "Element");
        tree.Add(element, tvwChild, QString(), "name = value", "prop");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TreeRemoveAndInsert)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();

// Reading one attribute of every element: linear in the number of nodes.
void TreeReadEveryAttribute(benchmark::State& state) {
    TreeView tree;
    FillTree(tree, state.range(0));
    for (auto _ : state) {
        for (TreeNode* element = tree.Item(1)->Child(); element; element = element->Next())
            benchmark::DoNotOptimize(Project().GetPropertyInNode(element, QStringLiteral("name")));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TreeReadEveryAttribute)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Complexity();

// Opening the project into a tree shown by a widget, and expanding its largest
// element (thousands of children) there.
void ShowProjectInWidget(benchmark::State& state) {
    TreeViewWidget widget;
    widget.resize(400, 800);
    widget.show();
    widget.SetTree(&Project().Tree());
    for (auto _ : state) {
        LoadXmlFileToTree(Files().project, Project().Tree());
        TreeNode* root = Project().Tree().Item(1);
        root->SetExpanded(true);
        root->Child()->SetExpanded(true);  // hundreds of menus or titles below
        for (TreeNode* child = root->Child(); child; child = child->Next())
            if (child->Children() > 0) child->SetExpanded(true);
        QCoreApplication::processEvents();
        widget.repaint();
    }
    widget.SetTree(nullptr);
}
BENCHMARK(ShowProjectInWidget)->Unit(benchmark::kMillisecond);

// A first load of the project into an empty tree, beside a bare pugixml parse
// of it: each in a child process of its own, started in turn, so that neither
// inherits the other's pages or the memory kept from earlier loads. Reported: the
// peak memory of each whole process (QApplication included), and the wall time
// and the page faults of the load or parse alone (where a fault costs
// microseconds, as on a virtual machine, the bare parse's faults are most of its
// time). The arguments are the load's threads (-1 chooses them as the program
// does) and the project's shape.
qint64 PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return 0;
}

long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The processor time of the process's threads so far, in milliseconds.
double ProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuMs(usage);
}

// What a child measures from the start of what it times.
struct ChildStart {
    long faults = PageFaults();
    double processorMs = ProcessorMs();
    std::chrono::steady_clock::time_point time = std::chrono::steady_clock::now();
};

// Prints the peak memory, the time, the page faults and the processor time since start.
void PrintMeasure(const ChildStart& start) {
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start.time;
    std::printf("%lld %f %ld %f\n", static_cast<long long>(PeakKilobytes()), elapsed.count(),
                PageFaults() - start.faults, ProcessorMs() - start.processorMs);
}

int RunFirstLoadChild(const char* what, const QString& path, int threads) {
    const ChildStart start;
    if (std::strcmp(what, "--child=bare-parse") == 0) {
        pugi::xml_document doc;
        if (!doc.load_file(path.toUtf8().constData(), kBareParseOptions)) return 1;
    } else {
        const bool loaded = threads < 0 ? LoadXmlFileToTree(path, Project().Tree())
                                        : LoadXmlFileToTree(path, Project().Tree(), threads);
        if (!loaded) return 1;
    }
    PrintMeasure(start);
    return 0;
}

// The open of the project at path in a started main window, as the user opens
// it, to its tree shown: what is printed is the open's alone.
int RunOpenChild(const QString& path) {
    const QTemporaryDir programFolder;
    SetAppPathForTests(programFolder.path());
    PrintAndAnswer answer;  // the projects name movies and menus that are not there
    SetDialogResponder(&answer);
    Form1 form;
    form.resize(875, 533);
    form.show();
    QCoreApplication::processEvents();
    const ChildStart start;
    OpenFile(form, path);
    QCoreApplication::processEvents();  // the tree lays out what it shows
    form.repaint();
    PrintMeasure(start);
    return Project().Tree().Count() > 0 ? 0 : 1;
}

struct ChildMeasure {
    double peakMb = 0;
    double ms = 0;
    double faults = 0;
    double processorMs = 0;
};

ChildMeasure RunChild(benchmark::State& state, const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitCode() != 0 || figures.size() != 4) {
        state.SkipWithError("a child process failed");
        return {};
    }
    return {figures[0].toDouble() / 1024, figures[1].toDouble(), figures[2].toDouble(), figures[3].toDouble()};
}

void FirstLoadBesideBareParse(benchmark::State& state) {
    const QString threads = QString::number(state.range(0));
    const QString& project = FilesOf(state.range(1)).project;
    double loadMb = 0, bareMb = 0, loadMs = 0, bareMs = 0, loadFaults = 0, bareFaults = 0;
    int turn = 0;
    for (auto _ : state) {
        const bool loadFirst = turn++ % 2 == 0;
        ChildMeasure load, bare;
        if (loadFirst) load = RunChild(state, {"--child=load", project, threads});
        bare = RunChild(state, {"--child=bare-parse", project, threads});
        if (!loadFirst) load = RunChild(state, {"--child=load", project, threads});
        loadMb += load.peakMb;
        bareMb += bare.peakMb;
        loadMs += load.ms;
        bareMs += bare.ms;
        loadFaults += load.faults;
        bareFaults += bare.faults;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["load_peak_mb"] = loadMb / iterations;
    state.counters["bare_peak_mb"] = bareMb / iterations;
    state.counters["peak_ratio"] = bareMb > 0 ? loadMb / bareMb : 0;
    state.counters["load_ms"] = loadMs / iterations;
    state.counters["bare_ms"] = bareMs / iterations;
    state.counters["time_ratio"] = bareMs > 0 ? loadMs / bareMs : 0;
    state.counters["load_faults"] = loadFaults / iterations;
    state.counters["bare_faults"] = bareFaults / iterations;
}
BENCHMARK(FirstLoadBesideBareParse)
    ->ArgsProduct({{-1, 1}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// The open in the main window of the project at 1, 2, 4 and 6 times the size
// of the bench's (the first argument; the second its shape), beside the open of
// the project at its size, each in a child process of its own, started in
// turn, the order changing from pair to pair. Reported, as the median of the
// pairs: the open's time (from the command to its tree painted) and processor
// time (its threads' together), its time and peak memory (of the whole
// process) over the open's at size 1, and the growth, that ratio of the times
// over the ratio of the files' sizes (goal: 1 at most, the open growing no
// faster than the file; at size 1, what the ratio wanders by itself), of the
// time on the clock, of the processor time and of the page faults; and its
// page faults.
void OpenBesideOpenAtSizeOne(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0)), shape = static_cast<int>(state.range(1));
    const BenchFiles& one = ScaledFiles(shape, 1);
    const BenchFiles& scaled = ScaledFiles(shape, scale);
    std::vector<double> ms, cpuMs, timeRatios, cpuRatios, faultRatios, peakRatios;
    ChildMeasure last;
    int turn = 0;
    for (auto _ : state) {
        const bool scaledFirst = turn++ % 2 == 0;
        ChildMeasure open, atOne;
        if (scaledFirst) open = RunChild(state, {"--child=open", scaled.project, "0"});
        atOne = RunChild(state, {"--child=open", one.project, "0"});
        if (!scaledFirst) open = RunChild(state, {"--child=open", scaled.project, "0"});
        if (atOne.ms <= 0 || atOne.processorMs <= 0 || atOne.peakMb <= 0 || atOne.faults <= 0)
            continue;  // a child failed
        ms.push_back(open.ms), cpuMs.push_back(open.processorMs);
        timeRatios.push_back(open.ms / atOne.ms), cpuRatios.push_back(open.processorMs / atOne.processorMs);
        faultRatios.push_back(open.faults / atOne.faults);
        peakRatios.push_back(open.peakMb / atOne.peakMb);
        last = open;
    }
    if (ms.empty()) return;
    const double sizeRatio = static_cast<double>(scaled.bytes) / static_cast<double>(one.bytes);
    state.counters["file_mb"] = static_cast<double>(scaled.bytes) / 1e6;
    state.counters["open_ms"] = Median(ms);
    state.counters["cpu_ms"] = Median(cpuMs);
    state.counters["time_ratio"] = Median(timeRatios);
    state.counters["growth"] = Median(timeRatios) / sizeRatio;
    state.counters["cpu_growth"] = Median(cpuRatios) / sizeRatio;
    state.counters["fault_growth"] = Median(faultRatios) / sizeRatio;
    state.counters["peak_mb"] = last.peakMb;
    state.counters["peak_ratio"] = Median(peakRatios);
    state.counters["faults"] = last.faults;
}
BENCHMARK(OpenBesideOpenAtSizeOne)
    ->ArgsProduct({{1, 2, 4, 6}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(7);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strncmp(argv[1], "--child=", 8) == 0) {
        UseOffscreenPlatform();
        int childArgc = 1;
        QApplication application(childArgc, argv);
        if (std::strcmp(argv[1], "--child=open") == 0) return RunOpenChild(QString::fromLocal8Bit(argv[2]));
        return RunFirstLoadChild(argv[1], QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    }
    return RunQtBenchmarks(argc, argv);
}
