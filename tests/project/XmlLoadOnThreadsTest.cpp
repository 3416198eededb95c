#include "project/TreeViewToXml.h"
#include "ProjectFiles.h"
#include "ProjectTestSupport.h"

#include <functional>
#include <string>

namespace {

QString KeyOf(const TreeNode* node) { return node ? node->Key() : QStringLiteral("-"); }

// Everything a load gives each node, in collection order.
QStringList NodeByNode(const TreeView& tree) {
    QStringList lines;
    for (int i = 1; i <= tree.Count(); ++i) {
        const TreeNode* node = tree.Item(i);
        lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(node->Key(), node->Text(), node->Image(), node->Tag())
                         .arg(node->Index())
                         .arg(KeyOf(node->Parent()))
                         .arg(node->Row())
                         .arg(node->Children())
                         .arg(node->Expanded()) +
                     QStringLiteral("|%1<>%2|%3..%4")
                         .arg(KeyOf(node->Previous()), KeyOf(node->Next()), KeyOf(node->Child()),
                              KeyOf(node->LastChild()));
    }
    return lines;
}

QString CountersText(const LoadCounters& counters) {
    return QStringLiteral("n%1 a%2 t%3 c%4")
        .arg(counters.elements)
        .arg(counters.attributes)
        .arg(counters.texts)
        .arg(counters.comments);
}

// A project of many blocks holding every kind of node a load treats apart:
// comments that are tags (also of elements whose children are built apart
// from them) and comments that are leaves, texts, CDATA, processing
// instructions, media tracks, objectIDs written other than as plain numbers,
// attributes too long for a size in one byte or for a part's room for texts.
// change(block, text) may alter a block.
std::string UnusualProject(int blocks, const std::function<void(int, std::string&)>& change = {}) {
    std::string out = "<RidUZazadOdorezi objectID='1'><!--<Root first='1'/>--><Media objectID='2'>";
    for (int b = 0; b < blocks; ++b) {
        const std::string id = std::to_string(10 * b + 10);
        std::string block =
            "<Menu objectID='" + id + "' name='Menu " + id + "'><!--<A x='1'/>--><!--plain text " + id +
            "--><!--<B y='" + id + "'/>--><MediaTrack ObjectId='" + id + "1' type='audio'/><MediaTrack objectID='" +
            id + "2' type='Other'/><Action objectID='" + id + "3'><Jump objectID='0" + id +
            "4'/></Action><Unknown objectID=' " + id + "5'>text &amp; more<![CDATA[raw <b>" + id + "</b>]]><?pi data " +
            id + "?></Unknown><Title objectID='" + id + "6'><!-- -> Chapter --><Chapter objectID='" + id + "7'/>";
        for (int t = 0; t < 20; ++t) block += "<Translation value='\xc3\xa9t\xc3\xa9 " + std::to_string(t) + "'/>";
        if (b % 7 == 0) block += "<Caption text='" + std::string(b == 14 ? 20000 : 130, 'x') + "'/>";
        block += "</Title></Menu>";
        if (change) change(b, block);
        out += block;
    }
    return out + "<!--<Media last='1'/>--></Media><!--after--></RidUZazadOdorezi><!--after root--><?pi end?>";
}

// Loads a project's text node by node, as a snapshot into an empty tree; its
// root takes the picture that a file's root has.
void LoadNodeByNode(const std::string& text) {
    TreeView& tree = Project().Tree();
    tree.Clear();
    tree.Counters() = {};
    ASSERT_TRUE(LoadXmlStringToTree(QString::fromStdString(text), tree, nullptr, tvwChild));
    tree.Item(1)->SetImage("divx");
}

}  // namespace

using LoadOnThreads = ProjectTest;

TEST_F(LoadOnThreads, BuildsTheTreeTheNodeByNodeBuilderBuilds) {
    const std::string text = UnusualProject(60);
    const QString path = WriteProgramFile("large.xml", QByteArray::fromStdString(text));
    Project().NextObjectID = 5;
    LoadNodeByNode(text);
    const QStringList expected = NodeByNode(Tree());
    const QString counters = CountersText(Tree().Counters());
    const int32_t nextObjectID = Project().NextObjectID;
    ASSERT_GT(expected.size(), 3000);
    ASSERT_NE(Tree().Find("k0104"), nullptr);
    ASSERT_NE(Tree().Find("k2"), nullptr);
    EXPECT_EQ(Tree().Find("k0104")->Text(), "Jump");  // as a text key
    EXPECT_EQ(Tree().Find("k2")->Tag(), "<Media last='1'/>");

    for (int threads : {1, 2, 5}) {
        Project().NextObjectID = 5;
        ASSERT_TRUE(LoadXmlFileToTree(path, Tree(), threads)) << threads;
        EXPECT_EQ(NodeByNode(Tree()), expected) << threads;
        EXPECT_EQ(CountersText(Tree().Counters()), counters) << threads;
        EXPECT_EQ(Project().NextObjectID, nextObjectID) << threads;

        // The tree goes on as one built node by node: keys continue from the
        // counters, removed nodes leave and new ones take their place.
        ASSERT_NE(Tree().Find("k20"), nullptr) << threads;
        ASSERT_NE(Tree().Find("k2"), nullptr) << threads;
        Tree().Remove(Tree().Find("k20"));
        TreeNode* added = Tree().Add(Tree().Find("k2"), tvwChild, "added", "Added", "node");
        EXPECT_EQ(added->Index(), Tree().Count());
        EXPECT_EQ(added->Parent()->LastChild(), added);
        ASSERT_TRUE(LoadXmlStringToTree("<Menu objectID='20'/>", Tree(), added, tvwNext));
        ASSERT_NE(Tree().Find("k20"), nullptr) << threads;
        EXPECT_EQ(Tree().Find("k20")->Previous(), added);
        EXPECT_EQ(Tree().Find("k20")->Child()->Key(), "a" + QString::number(Tree().Counters().attributes));
    }
}

// Plain objectIDs, the usual kind, are keyed all at once: numbered densely, one
// number in 16 taken, or spread too far for a table by number to hold them all.
TEST_F(LoadOnThreads, PlainObjectIdsKeyTheNodesAsNodeByNode) {
    for (int idStep : {1, 16, 100}) {
        const std::string text = GeneratedProject({40, 6, 30, 8, idStep});
        const QString path = WriteProgramFile("plain.xml", QByteArray::fromStdString(text));
        Project().NextObjectID = 5;
        LoadNodeByNode(text);
        const QStringList expected = NodeByNode(Tree());
        const QString counters = CountersText(Tree().Counters());
        const int32_t nextObjectID = Project().NextObjectID;
        for (int threads : {1, 3}) {
            Project().NextObjectID = 5;
            ASSERT_TRUE(LoadXmlFileToTree(path, Tree(), threads)) << idStep << " " << threads;
            EXPECT_EQ(NodeByNode(Tree()), expected) << idStep << " " << threads;
            EXPECT_EQ(CountersText(Tree().Counters()), counters) << idStep << " " << threads;
            EXPECT_EQ(Project().NextObjectID, nextObjectID) << idStep << " " << threads;
        }
        // Each key finds its node, the objectIDs beyond the table by number among them.
        QStringList unfound;
        for (int i = 1; i <= Tree().Count(); ++i)
            if (const TreeNode* node = Tree().Item(i); Tree().Find(node->Key()) != node) unfound << node->Key();
        EXPECT_TRUE(unfound.isEmpty()) << idStep << ": " << unfound.join(' ').left(200).toStdString();
        // Keys and load keys stay found after the keying: a node moved in by hand takes a free load key.
        ASSERT_NE(Tree().Find("k1"), nullptr) << idStep;
        EXPECT_EQ(Tree().Find("k1")->Text(), "RidUZazadOdorezi");
        EXPECT_EQ(Tree().Find("n1"), nullptr);
        EXPECT_NE(Tree().Add(Tree().Find(QString("k%1").arg(1 + idStep)), tvwChild, "n1", "Moved", "node"), nullptr);
    }
}

// Numbered densely, sparsely and beyond what a table by number holds.
TEST_F(LoadOnThreads, AProjectRoundTripsByteForByte) {
    for (int idStep : {1, 16, 100}) {
        const std::string text = GeneratedProject({30, 6, 20, 8, idStep});
        const QString path = WriteProgramFile("generated.xml", QByteArray::fromStdString(text));
        ASSERT_TRUE(LoadXmlFileToTree(path, Tree(), 3));
        const QString saved = TestProgramFolder() + "/saved.xml";
        SaveTreeToXmlFile(Tree(), saved, true);
        EXPECT_EQ(ReadFile(saved), QByteArray::fromStdString(text)) << idStep;
    }
}

// The message names what a load node by node meets first in document order;
// nothing is loaded and the open project stays.
TEST_F(LoadOnThreads, ARefusalNamesTheFirstFaultInDocumentOrder) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QStringList before = NodeByNode(Tree());
    const QString counters = CountersText(Tree().Counters());
    const int32_t nextObjectID = Project().NextObjectID;

    struct Case {
        const char* name;
        std::function<void(int, std::string&)> change;
        const char* message;
    };
    // A block whose menu's objectID lies in the table by number and whose title's far beyond it.
    auto nearAndFar = [](int menu, int title) {
        return "<Menu objectID='" + std::to_string(menu) + "'><Title objectID='" + std::to_string(500000000 + title) +
               "'/></Menu>";
    };
    auto replaceId = [](std::string& block, const std::string& id) {
        block = "<Menu objectID='" + id + block.substr(block.find('\'', 16));
    };
    const Case cases[] = {
        {"two duplicates: the one whose second comes first",
         [&](int b, std::string& block) {
             if (b == 3 || b == 50) replaceId(block, "90000");
             if (b == 20 || b == 30) replaceId(block, "91000");
         },
         "More than one element has the objectID 91000. Nothing was loaded."},
        {"a duplicate after an objectID out of range",
         [&](int b, std::string& block) {
             if (b == 10) replaceId(block, "2147483647");
             if (b == 12 || b == 40) replaceId(block, "92000");
         },
         "The objectID 2147483647 is out of range. Nothing was loaded."},
        {"a duplicate before one out of range",
         [&](int b, std::string& block) {
             if (b == 5 || b == 8) replaceId(block, " 7");
             if (b == 9) replaceId(block, "-2147483649");
         },
         "More than one element has the objectID  7. Nothing was loaded."},
        {"a duplicate among plain objectIDs only",
         [](int b, std::string& block) {
             const std::string id = std::to_string(b == 45 ? 20 : b + 10);
             block = "<Menu objectID='" + id + "'><Title objectID='" + std::to_string(b + 100) + "'/></Menu>";
         },
         "More than one element has the objectID 20. Nothing was loaded."},
        {"a duplicate among plain objectIDs in the table by number after one among those beyond",
         [&](int b, std::string& block) { block = nearAndFar(b == 50 ? 13 : b + 10, b == 30 ? 20 : b); },
         "More than one element has the objectID 500000020. Nothing was loaded."},
        {"a duplicate among plain objectIDs in the table by number before one among those beyond",
         [&](int b, std::string& block) { block = nearAndFar(b == 20 ? 13 : b + 10, b == 40 ? 10 : b); },
         "More than one element has the objectID 13. Nothing was loaded."},
        {"a duplicate among plain objectIDs too far apart for a table by number",
         [](int b, std::string& block) {
             const std::string id = std::to_string(b == 45 ? 1000000 : 1000000 + 1000 * b);
             block = "<Menu objectID='" + id + "'><Title objectID='" + std::to_string(500000000 + b) + "'/></Menu>";
         },
         "More than one element has the objectID 1000000. Nothing was loaded."},
    };
    for (const Case& c : cases) {
        const QString path = WriteProgramFile("bad.xml", QByteArray::fromStdString(UnusualProject(60, c.change)));
        for (int threads : {0, 4}) {
            Dialogs().ExpectMessage(c.message);
            EXPECT_FALSE(LoadXmlFileToTree(path, Tree(), threads)) << c.name << threads;
            Dialogs().VerifyAllShown();
            ASSERT_FALSE(Dialogs().Shown().empty()) << c.name << threads;
            EXPECT_EQ(Dialogs().Shown().back().text, c.message) << c.name << threads;
            EXPECT_EQ(NodeByNode(Tree()), before) << c.name << threads;
            EXPECT_EQ(CountersText(Tree().Counters()), counters);
            EXPECT_EQ(Project().NextObjectID, nextObjectID);
        }
    }
}
