#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "support/AddressSpace.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <QPixmap>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Texts of node's children in shown order.
QString ChildTexts(const TreeNode* node) {
    QStringList texts;
    for (const TreeNode* child = node->Child(); child; child = child->Next()) texts << child->Text();
    return texts.join(',');
}

// Texts of the node collection in index order.
QString CollectionTexts(const TreeView& tree) {
    QStringList texts;
    for (int i = 1; i <= tree.Count(); ++i) texts << tree.Item(i)->Text();
    return texts.join(',');
}

int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& error) { return error.Number(); }
    return 0;
}

}  // namespace

TEST(TreeView, AddsRelativeToANodeAndKeepsTheCollectionInAddOrder) {
    TreeView tree;
    TreeNode* root = tree.Add(nullptr, tvwChild, "r", "root");
    TreeNode* b = tree.Add(root, tvwChild, "b", "b");
    TreeNode* d = tree.Add(b, tvwNext, "d", "d");
    tree.Add(b, tvwPrevious, "a", "a");
    tree.Add(b, tvwNext, "c", "c");
    TreeNode* top = tree.Add(b, tvwChild, "", "deep", "prop");

    EXPECT_EQ(ChildTexts(root), "a,b,c,d");
    EXPECT_EQ(CollectionTexts(tree), "root,b,d,a,c,deep");
    EXPECT_EQ(root->Child()->Text(), "a");
    EXPECT_EQ(root->LastChild(), d);
    EXPECT_EQ(d->Previous()->Text(), "c");
    EXPECT_EQ(d->Next(), nullptr);
    EXPECT_EQ(root->Child()->Previous(), nullptr);
    EXPECT_EQ(d->Index(), 3);
    EXPECT_EQ(top->Parent(), b);
    EXPECT_EQ(top->Image(), "prop");
    EXPECT_EQ(top->Key(), "");
    EXPECT_EQ(root->Parent(), nullptr);
    for (int row : {0, 3, 1, 2, 2, 0}) EXPECT_EQ(root->ChildAt(row)->Row(), row);
    EXPECT_EQ(root->ChildAt(2)->Text(), "c");
    EXPECT_EQ(root->ChildAt(4), nullptr);

    // No relative node: a new last top-level node; siblings of top-level nodes work too.
    TreeNode* second = tree.Add(nullptr, tvwChild, "", "after root");
    EXPECT_EQ(root->Next(), second);
    EXPECT_EQ(tree.TopCount(), 2);
}

TEST(TreeView, KeysAreUniqueAndMissingOnesRaiseOrGiveNoNode) {
    TreeView tree;
    TreeNode* root = tree.Add(nullptr, tvwChild, "n1", "root");
    TreeNode* child = tree.Add(root, tvwChild, "n2", "child");
    EXPECT_EQ(ErrorNumberOf([&] { tree.Add(root, tvwChild, "n1", "again"); }), tvwErrKeyNotUnique);
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(ErrorNumberOf([&] { child->SetKey("n1"); }), tvwErrKeyNotUnique);
    EXPECT_EQ(child->Key(), "n2");

    child->SetKey("k7");
    EXPECT_EQ(tree.Find("k7"), child);
    // Keys that are not a letter and a plain number, and far-off numbers, are keys like any other.
    for (const char* key :
         {"k 7", "k07", "key", "k2147483647", "k4294967296", "k999999999999999", "k99999999999999999"}) {
        TreeNode* node = tree.Add(root, tvwChild, key, key);
        EXPECT_EQ(tree.Find(key), node) << key;
        EXPECT_EQ(node->Key(), key);
        EXPECT_EQ(ErrorNumberOf([&] { tree.Add(root, tvwChild, key, "again"); }), tvwErrKeyNotUnique) << key;
        tree.Remove(node);
        EXPECT_EQ(tree.Find(key), nullptr) << key;
    }
    child->SetKey("k4294967303");  // a number wider than 32 bits, and back
    EXPECT_EQ(tree.Find("k4294967303"), child);
    EXPECT_EQ(tree.Find("k7"), nullptr);
    child->SetKey("k7");
    EXPECT_EQ(tree.Find("k4294967303"), nullptr);
    EXPECT_EQ(child->Key(), "k7");
    EXPECT_EQ(tree.Find("n2"), nullptr);  // the old key is free again
    tree.Add(root, tvwChild, "n2", "reuses the old key");

    EXPECT_EQ(tree.Item("k7"), child);
    EXPECT_EQ(ErrorNumberOf([&] { tree.Item("k8"); }), tvwErrElementNotFound);
    EXPECT_EQ(ErrorNumberOf([&] { tree.Item(0); }), tvwErrIndexOutOfBounds);
    EXPECT_EQ(ErrorNumberOf([&] { tree.Item(4); }), tvwErrIndexOutOfBounds);
    EXPECT_EQ(ErrorNumberOf([&] { tree.Add(root, TreeRelationship(1), "", "x"); }), 5);
}

TEST(TreeView, RemovingASubtreeClosesTheGapAndFreesItsKeys) {
    TreeView tree;
    TreeNode* root = tree.Add(nullptr, tvwChild, "r", "root");
    TreeNode* a = tree.Add(root, tvwChild, "a", "a");
    TreeNode* b = tree.Add(root, tvwChild, "b", "b");
    tree.Add(a, tvwChild, "a1", "a1");
    TreeNode* c = tree.Add(root, tvwChild, "c", "c");
    TreeNode* a2 = tree.Add(a, tvwChild, "a2", "a2");
    a2->SetSelected(true);

    tree.Remove(a);
    EXPECT_EQ(CollectionTexts(tree), "root,b,c");
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(c->Index(), 3);
    EXPECT_EQ(ChildTexts(root), "b,c");
    EXPECT_EQ(b->Previous(), nullptr);
    EXPECT_EQ(tree.Find("a1"), nullptr);
    EXPECT_EQ(tree.SelectedItem(), nullptr);

    // A node added later starts blank, whatever the removed nodes carried.
    a2->SetTag("old tag");
    TreeNode* again = tree.Add(c, tvwChild, "", "again");
    EXPECT_EQ(again->Tag(), "");
    EXPECT_EQ(again->Key(), "");
    EXPECT_EQ(again->Children(), 0);
    EXPECT_EQ(again->Index(), 4);
    tree.Remove(again);

    tree.Remove(3);
    tree.Remove(QStringLiteral("b"));
    EXPECT_EQ(root->Children(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { tree.Remove(QStringLiteral("b")); }), tvwErrElementNotFound);

    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.Find("r"), nullptr);
}

// Removed nodes are used again for the nodes added next: the new ones show
// nothing of the old text, tag or key, however those were held.
TEST(TreeView, NodesAddedAfterRemovalsCarryNothingOfTheRemovedOnes) {
    TreeView tree;
    TreeNode* root = tree.Add(nullptr, tvwChild, "r", "root");
    for (int i = 0; i < 2; ++i) {
        TreeNode* old = tree.AddUtf8(root, tvwChild, TreeKey("text key"), {"old = ", "1"}, "prop");
        if (i == 0) old->SetTag("old tag");
        else
            old->SetTagUtf8("old tag");
        EXPECT_EQ(old->Text(), "old = 1");
        tree.Remove(old);
        TreeNode* added = i == 0 ? tree.AddUtf8(root, tvwChild, TreeKey('a', 5), {"new"}, "text")
                                 : tree.Add(root, tvwChild, TreeKey('a', 5), "new", "text");
        EXPECT_EQ(added->Text(), "new") << i;
        EXPECT_EQ(added->Tag(), "") << i;
        EXPECT_EQ(added->Key(), "a5") << i;
        EXPECT_EQ(added->Image(), "text") << i;
        EXPECT_EQ(tree.Find("text key"), nullptr) << i;
        tree.Remove(added);
    }
}

TEST(TreeView, TextsAddedAsUtf8AreReadAsTextUntilChanged) {
    TreeView tree;
    TreeNode* node = tree.AddUtf8(nullptr, tvwChild, TreeKey('a', 1), {"menuName", " = ", "Men\xc3\xbc"}, "prop");
    std::string buffer;
    EXPECT_EQ(node->Text(), QString::fromUtf8("menuName = Men\xc3\xbc"));
    EXPECT_EQ(node->Utf8Text(buffer), "menuName = Men\xc3\xbc");
    EXPECT_EQ(node->Key(), "a1");
    EXPECT_EQ(tree.Find("a1"), node);
    node->SetText(QString::fromUtf8("menuName = \xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(node->Utf8Text(buffer), "menuName = \xc3\xa9t\xc3\xa9");

    node->SetTagUtf8("<Orvelline name='Men\xc3\xbc'/>");
    EXPECT_EQ(node->Tag(), QString::fromUtf8("<Orvelline name='Men\xc3\xbc'/>"));
    node->SetTagUtf8("second");
    node->SetTag("third");
    EXPECT_EQ(node->Tag(), "third");
    node->SetTagUtf8("fourth");
    EXPECT_EQ(node->Tag(), "fourth");
    node->SetTagUtf8("");
    EXPECT_EQ(node->Tag(), "");
}

// Texts short and long, enough of them to fill several of the store's chunks,
// each read back whole.
// A node compares its text as TextEquals and TextStartsWith compare texts,
// whether it was added in UTF-8 or set: letters beyond ASCII fold too (the
// Kelvin sign and the long s as k and s).
TEST(TreeView, NodesCompareTheirTextsWithoutRegardToCase) {
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"objectID = 7", "objectid"},
        {"ObjectId", "objectid"},
        {"object", "objectid"},
        {"mediatrack", "MediaTrack"},
        {"mediatracks", "mediatrack"},
        {"\xE2\x84\xAA = 1", "k"},
        {"\xC5\xBFource", "source"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
        {"", "type"},
        {"type = audio", ""},
        {"@", "`"},
        {"[x", "{X"},
    };
    TreeView tree;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        TreeNode* added = tree.AddUtf8(nullptr, tvwChild, {}, {c.text}, QString());
        TreeNode* set = tree.Add(nullptr, tvwChild, {}, QString::fromUtf8(c.text));
        for (const TreeNode* node : {added, set}) {
            SCOPED_TRACE(std::string(c.text) + " / " + c.name);
            EXPECT_EQ(node->TextEquals(name), TextEquals(QString::fromUtf8(c.text), name));
            EXPECT_EQ(node->TextStartsWith(name), TextStartsWith(QString::fromUtf8(c.text), name));
        }
    }
}

TEST(TreeView, TextsAddedAsUtf8OfAnyLengthAreKeptWhole) {
    TreeView tree;
    const std::vector<std::string> texts = {"a = 1", std::string(100000, 'y'), "", "b = 2"};
    std::vector<std::pair<TreeNode*, std::string>> added;
    for (int round = 0; round < 30; ++round) {
        for (const std::string& text : texts) added.emplace_back(tree.AddUtf8(nullptr, tvwChild, {}, {text}, ""), text);
        if (round == 15) {
            const std::string longText(3 << 20, 'x');
            added.emplace_back(tree.AddUtf8(nullptr, tvwChild, {}, {"long ", longText}, ""), "long " + longText);
        }
    }
    std::string buffer;
    for (const auto& [node, text] : added) ASSERT_EQ(node->Utf8Text(buffer), text) << node->Index();
}

TEST(TreeView, SwapExchangesWholeTreesWithTheirKeys) {
    TreeView shown, fresh;
    TreeNode* old = shown.Add(nullptr, tvwChild, "k1", "old");
    old->SetSelected(true);
    TreeNode* made = fresh.Add(nullptr, tvwChild, "k2", "new");
    fresh.Add(made, tvwChild, "", "leaf");

    shown.Swap(fresh);
    EXPECT_EQ(shown.Count(), 2);
    EXPECT_EQ(shown.Find("k2"), made);
    EXPECT_EQ(shown.Find("k1"), nullptr);
    EXPECT_EQ(shown.SelectedItem(), nullptr);
    EXPECT_EQ(&made->Tree(), &shown);
    EXPECT_EQ(fresh.Find("k1"), old);
    made->Child()->SetKey("k3");  // keys go to the tree the node is in now
    EXPECT_EQ(shown.Find("k3"), made->Child());
}

namespace {

// Key, text, image, tag, parent's key, row and children of every node in collection order.
QString Outline(const TreeView& tree) {
    QStringList lines;
    for (int i = 1; i <= tree.Count(); ++i) {
        const TreeNode* node = tree.Item(i);
        lines << QStringLiteral("%1 %2 %3 #%4 ^%5 r%6 c%7")
                     .arg(node->Key(), node->Text(), node->Image(), node->Tag(),
                          node->Parent() ? node->Parent()->Key() : QString())
                     .arg(node->Row())
                     .arg(node->Children());
    }
    return lines.join('\n');
}

// The nodes of one part below parent, through add(parent, key, text, image) and
// tag(node, text): more than a chunk of node numbers, long and short texts,
// images of lasting and passing texts, and a tag on parent.
template <typename Add, typename Tag>
void WritePart(int part, TreeNode* parent, LoadCounters& counters, const Add& add, const Tag& tag) {
    for (int e = 0; e < 400; ++e) {
        const std::string name = std::to_string(part) + "." + std::to_string(e);
        TreeNode* element = add(parent, TreeKey('n', ++counters.elements), name, QStringLiteral("element"));
        const std::string value(e % 97 == 0 ? 20000 : 3, 'v');  // some longer than a part's room for texts
        add(element, TreeKey('a', ++counters.attributes), std::string("a = ").append(value),
            QStringLiteral("pro") + QLatin1Char('p'));
        ++counters.comments;  // a comment kept as a tag counts without a node
        if (e % 50 == 0) tag(element, "tag of " + name);
        add(element, TreeKey('t', ++counters.texts), "text", QStringLiteral("text"));
    }
    tag(parent, "part " + std::to_string(part));
}

}  // namespace

// Parts written on several threads make the tree that adding their nodes one
// by one, part after part, makes; and it goes on as such a tree.
TEST(TreeView, ATreeBuiltInPartsIsTheTreeAddedNodeByNode) {
    constexpr int kParts = 6;
    for (int threads : {1, 3}) {
        TreeView serial;
        LoadCounters& counters = serial.Counters();
        TreeNode* root = serial.Add(nullptr, tvwChild, TreeKey('n', ++counters.elements), "root", "divx");
        for (int p = 1; p < kParts; ++p)
            WritePart(
                p, root, counters,
                [&](TreeNode* parent, const TreeKey& key, const std::string& text, const QString& image) {
                    return serial.AddUtf8(parent, tvwChild, key, {text}, image);
                },
                [](TreeNode* node, const std::string& tag) { node->SetTagUtf8(tag); });
        serial.Add(nullptr, tvwChild, TreeKey('c', ++counters.comments), "after", "comment");

        TreeView parts;
        TreeBulkBuild build(parts, kParts + 1);
        TreeNode* bulkRoot = nullptr;
        build.WriteParts({0}, 1, [&](TreeBulkPart& part, size_t) {
            bulkRoot = part.AddUtf8(nullptr, TreeKey('n', ++part.Counters().elements), {"root"}, "divx");
        });
        std::vector<size_t> runs{kParts};
        for (size_t p = 1; p < kParts; ++p) runs.push_back(p);
        build.WriteParts(runs, threads, [&](TreeBulkPart& part, size_t p) {
            if (p == kParts) {
                part.AddUtf8(nullptr, TreeKey('c', ++part.Counters().comments), {"after"}, "comment");
                return;
            }
            part.SetParent(bulkRoot);
            WritePart(
                static_cast<int>(p), bulkRoot, part.Counters(),
                [&](TreeNode* parent, const TreeKey& key, const std::string& text, const QString& image) {
                    return part.AddUtf8(parent, key, {text}, image);
                },
                [&](TreeNode* node, const std::string& tag) { part.SetTagUtf8(node, tag); });
        });
        build.Finish(threads);

        EXPECT_EQ(Outline(parts), Outline(serial)) << threads;
        EXPECT_EQ(parts.Counters().comments, counters.comments);
        EXPECT_EQ(parts.Find("t2000")->Parent(), parts.Find("n2001"));

        // Removing, adding and finding go on as in the tree added node by node.
        for (TreeView* tree : {&serial, &parts}) {
            tree->Remove(tree->Find("n300"));
            TreeNode* added = tree->Add(tree->Find("n1"), tvwChild, "k7", "added", "node");
            tree->AddUtf8(added, tvwChild, TreeKey('a', 9000), {"b = 2"}, "prop");
            tree->Add(tree->Find("n2"), tvwPrevious, "k8", "before", "node");
        }
        EXPECT_EQ(Outline(parts), Outline(serial)) << threads;
        EXPECT_EQ(parts.Find("k8")->Index(), parts.Count());
    }
}

// The node numbers a part took and left unused past the last node go back:
// the nodes added next, to a small tree or a large one, are new ones.
TEST(TreeView, NodesAddedAfterABuildInOnePartLeaveTheBuiltOnesAsTheyWere) {
    for (const auto size : {TreeBulkBuild::Size::Small, TreeBulkBuild::Size::Large}) {
        TreeView tree;
        TreeBulkBuild build(tree, 1, size);
        build.WriteParts({0}, 1, [](TreeBulkPart& part, size_t) {
            TreeNode* root = part.AddUtf8(nullptr, TreeKey('n', ++part.Counters().elements), {"root"}, "divx");
            for (int a = 0; a < 3; ++a)
                part.AddUtf8(root, TreeKey('a', ++part.Counters().attributes), {"a = ", std::to_string(a)}, "prop");
        });
        build.Finish(1);
        const QString built = Outline(tree);
        for (int n = 0; n < 3; ++n) tree.Add(nullptr, tvwChild, TreeKey('k', n), "added", "node");
        EXPECT_EQ(Outline(tree), built + "\nk0 added node # ^ r1 c0\nk1 added node # ^ r2 c0\nk2 added node # ^ r3 c0");
    }
}

TEST(TreeViewWidget, ShowsTheModelAndFollowsItBothWays) {
    TreeView tree;
    auto widget = MakeShownWindow<TreeViewWidget>(300, 200);
    QPixmap picture(16, 16);
    picture.fill(Qt::darkBlue);
    widget->ImageList().insert("divx", QIcon(picture));
    widget->SetTree(&tree);

    TreeNode* root = tree.Add(nullptr, tvwChild, "n1", "RidUZazadOdorezi", "divx");
    TreeNode* media = tree.Add(root, tvwChild, "k2", "Media", "media");
    TreeNode* leaf = tree.Add(media, tvwChild, "", "objectID = 2", "objectid");
    root->SetExpanded(true);
    EXPECT_TRUE(widget->isExpanded(widget->IndexOf(root)));
    EXPECT_EQ(widget->model()->rowCount(widget->IndexOf(media)), 1);
    EXPECT_EQ(widget->IndexOf(leaf).data().toString(), "objectID = 2");
    EXPECT_FALSE(widget->IndexOf(root).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(widget->IndexOf(media).data(Qt::DecorationRole).value<QIcon>().isNull());

    widget->expand(widget->IndexOf(media));
    EXPECT_TRUE(media->Expanded());

    int clicks = 0;
    QObject::connect(widget.get(), &TreeViewWidget::NodeClick, [&clicks] { ++clicks; });
    leaf->SetSelected(true);
    EXPECT_EQ(widget->currentIndex(), widget->IndexOf(leaf));
    EXPECT_EQ(clicks, 0);  // selecting from code is not a click
    widget->setCurrentIndex(widget->IndexOf(media));
    EXPECT_EQ(tree.SelectedItem(), media);

    leaf->SetText("objectID = 3");
    EXPECT_EQ(widget->IndexOf(leaf).data().toString(), "objectID = 3");
    const QString note = "note = " + QString(4 << 20, 'p');
    TreeNode* longLeaf = tree.Add(root, tvwChild, "", note);
    const QString shown = widget->IndexOf(longLeaf).data().toString();
    EXPECT_LT(shown.size(), 4000);
    EXPECT_TRUE(note.startsWith(shown.chopped(1)));
    EXPECT_EQ(longLeaf->Text(), note);
    widget->repaint();
    tree.Remove(longLeaf);
    SaveWindowPicture(*widget, "TreeViewWidget_icons");
    tree.Remove(media);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    EXPECT_EQ(widget->model()->rowCount(widget->IndexOf(root)), 0);

    TreeView other;
    TreeNode* swapped = other.Add(nullptr, tvwChild, "", "Other");
    tree.Add(root, tvwChild, "", "menuVersion = 1", "prop");
    swapped->SetExpanded(true);
    other.Add(swapped, tvwChild, "", "child");
    tree.Swap(other);
    EXPECT_EQ(widget->IndexOf(swapped).data().toString(), "Other");
    EXPECT_TRUE(widget->isExpanded(widget->IndexOf(swapped)));
    SaveWindowPicture(*widget, "TreeViewWidget");
}

TEST(TreeView, NodeReferenceLetsGoOfRemovedReusedAndClearedNodes) {
    auto tree = std::make_unique<TreeView>();
    TreeNode* root = tree->Add(nullptr, tvwChild, "r", "root");
    TreeNode* leaf = tree->Add(root, tvwChild, QString(), "leaf");
    const TreeNodeRef toRoot(root), toLeaf(leaf), none;
    EXPECT_EQ(toLeaf.Get(), leaf);
    EXPECT_EQ(none.Get(), nullptr);

    tree->Remove(leaf);
    EXPECT_EQ(toLeaf.Get(), nullptr) << "removed";
    TreeNode* later = tree->Add(root, tvwChild, QString(), "later");
    ASSERT_EQ(later, leaf) << "the removed node's memory serves the next node";
    EXPECT_EQ(toLeaf.Get(), nullptr) << "a later node in the same memory is another node";
    EXPECT_EQ(TreeNodeRef(later).Get(), later);

    tree->Clear();
    EXPECT_EQ(toRoot.Get(), nullptr) << "cleared";
    const TreeNodeRef toNew(tree->Add(nullptr, tvwChild, "r", "root"));
    tree.reset();
    EXPECT_EQ(toNew.Get(), nullptr) << "tree destroyed";
}

// A large tree that is closed leaves a modest amount of its memory for the next
// tree; the reset of the program-wide state gives back the rest.
TEST(TreeView, AClosedLargeTreeKeepsOnlyAModestSpare) {
    {
        TreeView tree;
        TreeNode* parent = tree.Add(nullptr, tvwChild, "k1", "root");
        for (int i = 2; i <= 400000; ++i)
            tree.AddUtf8(parent, tvwChild, TreeKey('k', i), {"an element of a large project"}, QStringLiteral("node"));
    }
    EXPECT_GT(SpareTreeMemory(), 0u);
    EXPECT_LE(SpareTreeMemory(), size_t(32) << 20);
    ResetTreeViewState();
    EXPECT_EQ(SpareTreeMemory(), 0u);
}

// A tree maps at first the room a large project needs, not the whole range its
// nodes may span, so that several trees fit a modest address space; nodes and
// texts past that room get more of it and read back whole.
TEST(TreeView, MapsMoreRoomOnlyAsItGrows) {
    ResetTreeViewState();  // no spare range of an earlier tree to take
    const qint64 before = MappedBytes();
    TreeView tree;
    EXPECT_LT(MappedBytes() - before, qint64(256) << 20);
    TreeNode* root = tree.Add(nullptr, tvwChild, "k1", "root");
    const std::string longText(size_t(20) << 20, 't');
    TreeNode* longNode = tree.AddUtf8(root, tvwChild, "k2", {longText}, "");
    constexpr int kNodes = 800000;  // 38 MB of nodes
    for (int i = 3; i <= kNodes; ++i) tree.AddUtf8(root, tvwChild, TreeKey('k', i), {"node ", std::to_string(i)}, "");
    std::string buffer;
    EXPECT_EQ(longNode->Utf8Text(buffer), longText);
    for (const int i : {3, kNodes / 2, kNodes}) {
        const TreeNode* node = tree.Item(TreeKey('k', i));
        EXPECT_EQ(node->Text(), "node " + QString::number(i));
        EXPECT_EQ(node->Index(), i);
    }
    EXPECT_EQ(root->Children(), kNodes - 1);
}

TEST(TreeView, ImageKeysAreForgottenOnlyWhenNoTreeHoldsNodes) {
    TreeView tree;
    const TreeNode* node = tree.Add(nullptr, tvwChild, "k1", "a", QStringLiteral("movielink"));
    ResetTreeViewState();
    EXPECT_EQ(node->Image(), "movielink");
    tree.Clear();
    ResetTreeViewState();
    EXPECT_EQ(tree.Add(nullptr, tvwChild, "k1", "a", QStringLiteral("menu"))->Image(), "menu");
    EXPECT_EQ(tree.Add(nullptr, tvwChild, "k2", "b", QStringLiteral("movielink"))->Image(), "movielink");
}

// A tree is made on a thread of its own while another thread adds to and reads
// its own: each node keeps the image it was given, keys new to both among them.
TEST(TreeView, TreesAreMadeOnSeveralThreadsAtOnce) {
    constexpr int kNodes = 20000;
    const auto make = [](TreeView& tree, const QString& kind) {
        TreeNode* root = tree.Add(nullptr, tvwChild, "k0", "root", QStringLiteral("divx"));
        for (int i = 1; i <= kNodes; ++i) {
            TreeNode* node = tree.AddUtf8(root, tvwChild, TreeKey('k', i), {"node"}, kind + QString::number(i % 4000));
            if (node->Image().isEmpty()) return false;  // read while the other thread adds keys
        }
        return true;
    };
    TreeView here, there;
    bool madeThere = false;
    std::thread other([&] { madeThere = make(there, QStringLiteral("there")); });
    const bool madeHere = make(here, QStringLiteral("here"));
    other.join();
    EXPECT_TRUE(madeHere);
    EXPECT_TRUE(madeThere);
    for (int i = 1; i <= kNodes; ++i) {
        ASSERT_EQ(here.Item(TreeKey('k', i))->Image(), "here" + QString::number(i % 4000)) << i;
        ASSERT_EQ(there.Item(TreeKey('k', i))->Image(), "there" + QString::number(i % 4000)) << i;
    }
}

// Keyboard moves are reported as clicks only where the view asks for it; "*"
// of the numeric keypad opens the current node's whole subtree.
TEST(TreeViewWidget, KeyboardMovesClickOnlyWhenAskedAndStarOpensTheSubtree) {
    TreeView tree;
    auto widget = MakeShownWindow<TreeViewWidget>(300, 200);
    widget->SetTree(&tree);
    TreeNode* root = tree.Add(nullptr, tvwChild, "", "root");
    TreeNode* section = tree.Add(root, tvwChild, "s", "section");
    tree.Add(section, tvwChild, "sv", "value");
    TreeNode* other = tree.Add(root, tvwChild, "t", "other");
    root->SetSelected(true);

    QStringList clicked;
    QObject::connect(widget.get(), &TreeViewWidget::NodeClick, [&clicked](TreeNode* node) { clicked << node->Text(); });
    auto press = [&widget](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PressKey(widget.get(), key, {}, modifiers);
    };
    press(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(root->Expanded());
    EXPECT_TRUE(section->Expanded());
    EXPECT_TRUE(clicked.isEmpty());

    press(Qt::Key_Down);
    EXPECT_EQ(tree.SelectedItem(), section);
    EXPECT_TRUE(clicked.isEmpty());  // the main tree's rule: keys are no clicks

    widget->SetKeyboardClicks(true);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);  // the last node: no move, no click
    EXPECT_EQ(clicked, (QStringList{"value", "other"}));
    EXPECT_EQ(tree.SelectedItem(), other);
}
