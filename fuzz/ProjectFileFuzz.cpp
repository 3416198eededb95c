// libFuzzer target for the project loader and writer: any file text is refused
// with a message or loads; a loaded project saves (leaving out what the format
// does not keep), and the saved file loads and saves again to the same text.
// The second load builds the tree on two threads, the way a large file loads.

#include "FuzzSupport.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"

#include <cstdio>

namespace {

bool Load(const QString& path, TreeView& tree, int threads) {
    Project().NextObjectID = 0;
    return LoadXmlFileToTree(path, tree, threads);
}

// An objectID with blanks at its ends keys its element as it is written but is
// saved without them, so that it may meet another element's objectID when the
// saved file is loaded: such a file is refused then.
bool HasObjectIDWithBlanks(const TreeView& tree) {
    for (int i = 1; i <= tree.Count(); ++i) {
        const TreeNode* leaf = tree.Item(i);
        if (leaf->Image() != QLatin1String("objectid")) continue;
        const QString value = leaf->Text().mid(leaf->Text().indexOf(QLatin1String(" = ")) + 3);
        if (value != value.trimmed()) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProgram program;
    TreeView tree;
    if (!Load(program.Write("input.xml", data, size), tree, 0)) return 0;
    const QString first = program.Path("first.xml");
    try {
        SaveTreeToXmlFile(tree, first, true);
    } catch (const VbError&) {
        return 0;  // a name the writer refuses, as it says so to the user
    }
    TreeView again;
    if (!Load(first, again, 2)) {
        FUZZ_CHECK(HasObjectIDWithBlanks(tree));
        return 0;
    }
    const QString second = program.Path("second.xml");
    SaveTreeToXmlFile(again, second, true);
    FUZZ_CHECK(FuzzProgram::Read(first) == FuzzProgram::Read(second));
    return 0;
}
