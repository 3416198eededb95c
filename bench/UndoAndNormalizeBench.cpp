// Undo and ID normalisation on the generated project of about 10 MB, each beside
// its baseline in the same run: a snapshot taken and put back against writing the
// same two subtrees as XML, and normalising against loading the file.

#include "BenchSupport.h"
#include "canvas/MenuCanvas.h"
#include "canvas/Undo.h"
#include "GeneratedProjectFile.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NormalizeIDs.h"
#include "platform/dialogs.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"
#include "services/Module1.h"

#include <benchmark/benchmark.h>

namespace {

Form1* theWindow = nullptr;  // made and destroyed by main, inside the application's life

Form1& Window() { return *theWindow; }

// Opens the project and shows its first menu on the canvas, selected in the tree.
TreeNode* OpenWithMenuOnCanvas() {
    TreeView& tree = Project().Tree();
    if (!LoadXmlFileToTree(Files().project, tree)) return nullptr;
    TreeNode* languageMenus = tree.Item(1)->LastChild();
    TreeNode* menu = GetNodeByKey("k" + Project().GetPropertyInNode(languageMenus, "startingMenuID"));
    ParceMenu(Window(), menu);
    tree.SetSelectedItem(menu);
    return menu;
}

TreeNode* MenuTracks() {
    TreeNode* media = GetNodeByKey("k" + Project().Get1NodeInNode(Project().Tree().Item(1), "media"));
    return GetNodeByKey("k" + Project().Get1NodeInNode(media, "menutracks"));
}

void UndoAddAndUndoDo(benchmark::State& state) {
    if (!OpenWithMenuOnCanvas()) state.SkipWithError("the project did not load");
    for (auto _ : state) {
        UndoAdd(Window());
        UndoDo(Window());
    }
    if (UndoStack().UndoTop != -1) state.SkipWithError("an undo failed");
}
BENCHMARK(UndoAddAndUndoDo)->Unit(benchmark::kMillisecond);

void SubtreesToXml(benchmark::State& state) {
    TreeNode* menu = OpenWithMenuOnCanvas();
    if (!menu) state.SkipWithError("the project did not load");
    TreeNode* tracks = MenuTracks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(TreeToXmlString(menu));
        benchmark::DoNotOptimize(TreeToXmlString(tracks));
    }
}
BENCHMARK(SubtreesToXml)->Unit(benchmark::kMillisecond);

void NormalizeFileBench(benchmark::State& state) {
    if (!LoadXmlFileToTree(Files().project, Project().Tree())) state.SkipWithError("the project did not load");
    for (auto _ : state) NormalizeFile(Window());
    state.counters["nodes"] = Project().Tree().Count();
}
BENCHMARK(NormalizeFileBench)->Unit(benchmark::kMillisecond);

void LoadXmlFileToTreeBaseline(benchmark::State& state) {
    for (auto _ : state)
        if (!LoadXmlFileToTree(Files().project, Project().Tree())) state.SkipWithError("the project did not load");
}
BENCHMARK(LoadXmlFileToTreeBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    Form1 form;
    theWindow = &form;
    AnswerOK answerOK;
    SetDialogResponder(&answerOK);
    return RunBenchmarks(argc, argv);
}
