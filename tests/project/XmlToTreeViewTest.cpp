#include "platform/xml.h"
#include "project/TreeViewToXml.h"
#include "ProjectFiles.h"
#include "ProjectTestSupport.h"
#include "support/SecondCopy.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cstring>
#include <thread>

namespace {

// "key text image" of every node in collection order, for comparing whole trees.
QStringList Outline(const TreeView& tree) {
    QStringList lines;
    for (int i = 1; i <= tree.Count(); ++i) {
        const TreeNode* node = tree.Item(i);
        const QString tag = node->Tag().isEmpty() ? QString() : " #" + node->Tag();
        lines << node->Key() + " " + node->Text() + " " + node->Image() + tag;
    }
    return lines;
}

}  // namespace

using FileLoad = ProjectTest;

TEST_F(FileLoad, HandWrittenProjectGetsKeysImagesAndTags) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    struct Case {
        const char* key;
        const char* text;
        const char* image;
    };
    const Case elements[] = {
        {"k1", "RidUZazadOdorezi", "divx"},
        {"k3", "TranslationTable", "transtable"},
        {"k4", "TranslationLookup", "translookup"},
        {"k5", "Translation", "trans"},
        {"k2", "Media", "media"},
        {"k6", "Title", "movie"},
        {"k7", "MediaSource", "movie"},
        {"k8", "MediaTrack", "movielink"},
        {"k11", "MediaTrack", "audiolink"},
        {"k12", "Chapter", "chapter"},
        {"k14", "MenuTracks", "menutracks"},
        {"k21", "MediaTrack", "sublink"},
        {"k17", "LanguageMenus", "menulang"},
        {"k18", "DivXMediaMenu", "menu"},
        {"k19", "ButtonMenu", "button"},
        {"k20", "MenuRectangle", "menurect"},
        {"k23", "Action", "action"},
        {"k24", "PlayAction", "action"},
        {"k25", "MenuTransitionAction", "action"},
    };
    for (const Case& c : elements) {
        const TreeNode* node = Tree().Find(c.key);
        ASSERT_NE(node, nullptr) << c.key;
        EXPECT_EQ(node->Text(), c.text) << c.key;
        EXPECT_EQ(node->Image(), c.image) << c.key;
    }
    const TreeNode* root = Tree().Item(1);
    EXPECT_EQ(root->Child()->Text(), "menuVersion = 1");
    EXPECT_EQ(root->Child()->Key(), "a1");
    EXPECT_EQ(root->Child()->Image(), "prop");
    EXPECT_EQ(root->Child()->Next()->Image(), "objectid");

    EXPECT_EQ(Tree().Find("k18")->Tag(),
              " <Orvelline Color1=\"255\" Color2=\"65280\" Color3=\"16711680\" frame=\"-1\" lock=\"0\"/> ");
    ASSERT_NE(Tree().Find("k16"), nullptr);
    EXPECT_EQ(Tree().Find("k16")->Tag(), " <Orvelline Buttons='1' menuID='18'/> ");
    const TreeNode* chapterComment = Tree().Find("k12")->Previous();
    EXPECT_EQ(chapterComment->Text(), " -> Chapter 1 ");
    EXPECT_EQ(chapterComment->Tag(), " -> Chapter 1 ");
    EXPECT_EQ(chapterComment->Image(), "comment");
    EXPECT_EQ(chapterComment->Key(), "c1");
    EXPECT_EQ(Tree().Find("k12")->Tag(), "");

    EXPECT_EQ(Project().NextObjectID, 26);
    EXPECT_EQ(Project().Tree().Counters().comments, 6);
    EXPECT_EQ(Project().Tree().Counters().elements, 25);
    EXPECT_FALSE(Project().TreeXmlDoc().first_child()) << "the parse is let go once the tree is built";
}

TEST_F(FileLoad, FollowsTheLoadRulesOfUnusualFiles) {
    Project().NextObjectID = 50;
    ASSERT_TRUE(
        OpenText("<riduzazadodorezi OBJECTID=' 7'>"
                 "<Menu objectID='3'><!--<A x='1'/>--><!--<B y='2'/>--><!--plain text--></Menu>"
                 "<MediaTrack ObjectId='60' type='Other'/><Action objectID='61'><Jump objectID='62'/></Action>"
                 "<Unknown>text<![CDATA[raw]]></Unknown>"
                 "</riduzazadodorezi><!--after--><?pi data?>"));
    const QStringList expected = {
        "k 7 riduzazadodorezi divx",
        "a1 OBJECTID =  7 objectid",
        "k3 Menu node #<B y='2'/>",
        "a2 objectID = 3 objectid",
        "c3 plain text comment #plain text",
        "k60 MediaTrack node",
        "a3 ObjectId = 60 objectid",
        "a4 type = Other prop",
        "k61 Action action",
        "a5 objectID = 61 objectid",
        "k62 Jump action",
        "a6 objectID = 62 objectid",
        "n6 Unknown node",
        "t1 text text",
        "n7 #cdata-section node",
        "c4 after comment",
        "n8 pi procinstr",
    };
    EXPECT_EQ(Outline(Tree()), expected);
    EXPECT_EQ(Project().NextObjectID, 63);
    EXPECT_EQ(Tree().TopCount(), 3);

    // A lower objectID leaves the counter where it is.
    Project().NextObjectID = 100;
    ASSERT_TRUE(OpenText("<RidUZazadOdorezi objectID='1'/>"));
    EXPECT_EQ(Project().NextObjectID, 100);
    EXPECT_EQ(Project().Tree().Counters().attributes, 1);  // a file load starts the counters afresh
}

TEST_F(FileLoad, RefusedFilesLeaveTheOpenProjectAsItWas) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    ASSERT_NE(Tree().Find("k18"), nullptr);
    Tree().Find("k18")->SetSelected(true);
    const QStringList before = Outline(Tree());
    const LoadCounters counters = Project().Tree().Counters();
    const pugi::xml_document* document = &Project().TreeXmlDoc();

    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"<RidUZazadOdorezi objectID='1'><Media>", "Error occured when parsing the XML file"},
        {"<?xml version='1.0'?><RidUZazadOdorezi objectID='1'/>", "not a valid DivX xml file"},
        {"<!-- x --><RidUZazadOdorezi objectID='1'/>", "not a valid DivX xml file"},
        {"<DivX objectID='1'/>", "not a valid DivX xml file"},
        {"<RidUZazadOdorezi objectID='1'><Media objectID='90'/><Title objectID='1'/></RidUZazadOdorezi>",
         "More than one element has the objectID 1"},
        {"<RidUZazadOdorezi objectID='1'><Media objectID='99999999999'/></RidUZazadOdorezi>", "out of range"},
        {nullptr, "Error occured when parsing the XML file"},  // a missing file
    };
    for (const Case& c : cases) {
        Dialogs().ExpectMessage(c.message);
        const QString path = c.file ? WriteProgramFile("bad.xml", c.file) : TestProgramFolder() + "/missing.xml";
        EXPECT_FALSE(LoadXmlFileToTree(path, Tree())) << path.toStdString();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Outline(Tree()), before) << (c.file ? c.file : "missing");
        EXPECT_EQ(Project().NextObjectID, 26);
        EXPECT_EQ(Project().Tree().Counters().attributes, counters.attributes);
        EXPECT_EQ(&Project().TreeXmlDoc(), document);
        EXPECT_EQ(Tree().SelectedItem(), Tree().Find("k18"));
    }
}

// A saved project leaves out the blanks at the ends of a value: two objectIDs
// that differ in them alone are refused at the load, both named as written, as
// two equal ones are, whether the tree is built on one thread or on several
// (the second in another part of the file than the first). Any other pair
// loads, and saves to a file that loads again with its objectIDs as written.
// An element's second objectID (written into the quotes of the first) replaces
// the first, which a save leaves out: only the second counts.
TEST_F(FileLoad, ObjectIdsThatOneSaveWouldMakeOneAreRefusedAndOthersSaveToAFileThatLoads) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QStringList before = Outline(Tree());
    const struct {
        const char* first;
        const char* second;
        const char* refused;        // the two objectIDs the refusal names; none where the file loads
        const char* saved[2] = {};  // as the saved file writes them, where it loads
    } cases[] = {
        {" 7", "7", "\" 7\"\n\"7\""},
        {"7", "7 ", "\"7\"\n\"7 \""},
        {"&#32;7", "7", "\" 7\"\n\"7\""},
        {"\r7", "7", "\" 7\"\n\"7\""},  // a carriage return, which the parser reads as a blank
        {" 7", "7 ", "\" 7\"\n\"7 \""},
        {" 07", "07", "\" 07\"\n\"07\""},
        {"07", "7", nullptr, {"07", "7"}},
        {"+7", "7", nullptr, {"+7", "7"}},
        {" 7", "8", nullptr, {"7", "8"}},
        {"&#9;7", "7", nullptr, {"&#09;7", "7"}},
        {"7", " 7' objectID='17", nullptr, {"7", "17"}},
        {" 7' objectID='17", "7", nullptr, {"17", "7"}},
        {" 7", "7' objectID='17", nullptr, {"7", "17"}},
        {"17' objectID=' 7", "7", "\" 7\"\n\"7\""},
    };
    const QString saved = TestProgramFolder() + "/saved.xml";
    for (const auto& c : cases) {
        const QByteArray text = QByteArray("<RidUZazadOdorezi objectID='1'><Menu objectID='") + c.first +
                                "'/><Filler note='" + QByteArray(300, 'x') + "'/><Title objectID='" + c.second +
                                "'/><Chapter objectID='20'/></RidUZazadOdorezi>";
        const QString path = WriteProgramFile("pair.xml", text);
        for (const int threads : {1, 4}) {
            SCOPED_TRACE(testing::Message() << '"' << c.first << "\" and \"" << c.second << "\" on " << threads);
            if (c.refused) {
                const QString message =
                    "These objectIDs differ only in blanks at their ends, which a saved project "
                    "leaves out, so that both would become one. Nothing was loaded.\n" +
                    QString(c.refused);
                Dialogs().ExpectMessage(message);
                EXPECT_FALSE(LoadXmlFileToTree(path, Tree(), threads));
                Dialogs().VerifyAllShown();
                ASSERT_FALSE(Dialogs().Shown().empty());
                EXPECT_EQ(Dialogs().Shown().back().text, message);
                EXPECT_EQ(Outline(Tree()), before);
                EXPECT_EQ(Project().NextObjectID, 26);
                continue;
            }
            ASSERT_TRUE(LoadXmlFileToTree(path, Tree(), threads));
            SaveTreeToXmlFile(Tree(), saved, true);
            const QByteArray written = ReadFile(saved);
            EXPECT_TRUE(written.contains(QByteArray("<Menu objectID=\"") + c.saved[0] + "\"/>")) << written.data();
            EXPECT_TRUE(written.contains(QByteArray("<Title objectID=\"") + c.saved[1] + "\"/>")) << written.data();
            ASSERT_TRUE(LoadXmlFileToTree(saved, Tree(), threads));
            SaveTreeToXmlFile(Tree(), saved, true);
            EXPECT_EQ(ReadFile(saved), written);
            ASSERT_TRUE(OpenText(HandWrittenProject()));
        }
    }
}

TEST_F(FileLoad, ParseErrorMessageNamesCodeLinePositionAndReason) {
    Dialogs().ExpectMessage("Error occured");
    EXPECT_FALSE(OpenText("<RidUZazadOdorezi>\n  <Media></Title>\n</RidUZazadOdorezi>"));
    ASSERT_FALSE(Dialogs().Shown().empty());
    const DialogRequest& shown = Dialogs().Shown().front();
    EXPECT_EQ(shown.title, "XML Parse Error");
    EXPECT_EQ(shown.style, vbExclamation);
    const QStringList lines = shown.text.split("\r\n");
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "Error occured when parsing the XML file");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(lines[2].startsWith("Error Code: -")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Line Number: 2");
    EXPECT_TRUE(lines[4].startsWith("Line Position: ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith("Reason: ") && lines[5].size() > 8) << lines[5].toStdString();
    EXPECT_EQ(lines[6], "");
}

// A file nested deeper than the limit is refused with the parse-error message
// where its nesting goes too deep, the open project staying, whether its tree
// is built on one thread or on several; one nested to the limit loads either way
// and saves back as it was. The refusals just past the limit come first, so
// that a load which refuses nothing stops this test before it goes down
// 100,000 levels.
TEST_F(FileLoad, NestingPastTheLimitIsRefusedAndToTheLimitSavesBackAsItWas) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QStringList before = Outline(Tree());
    const QString where = QStringLiteral(
                              "Line Number: %1\r\nLine Position: 2\r\n"
                              "Reason: Elements are nested more than %2 deep.\r\n")
                              .arg(kXmlDepthLimit + 1)
                              .arg(kXmlDepthLimit);
    const struct {
        int depth;
        int threads;
    } refused[] = {{kXmlDepthLimit + 1, 0}, {kXmlDepthLimit + 1, 2}, {100000, 0}, {100000, 2}};
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message() << c.depth << " deep on " << c.threads << " threads");
        Dialogs().ExpectMessage(where);
        ASSERT_FALSE(LoadXmlFileToTree(WriteProgramFile("deep.xml", NestedProject(c.depth)), Tree(), c.threads));
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Outline(Tree()), before);
        EXPECT_EQ(Project().NextObjectID, 26);
    }

    const QByteArray deepest = NestedProject(kXmlDepthLimit, true);
    const QString path = WriteProgramFile("deepest.xml", deepest);
    const QString saved = TestProgramFolder() + "/saved.xml";
    for (const int threads : {0, 2}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        ASSERT_TRUE(LoadXmlFileToTree(path, Tree(), threads));
        SaveTreeToXmlFile(Tree(), saved, true);
        EXPECT_EQ(ReadFile(saved), deepest);
    }
}

// The place of an element nested too deep is read again from the file, by its
// name, once the load has let the file go: a named pipe put in its place
// meanwhile is not waited on, and the error is told at the file's start. The
// siblings before the nesting keep the load building its tree well after the
// pipe is in place. In a copy of its own, so that a wait on the pipe fails the
// test in time.
TEST_F(FileLoad, APipePutInThePlaceOfAFileNestedTooDeepIsNotWaitedOn) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    QByteArray text = NestedProject(kXmlDepthLimit + 1);
    text.insert(qsizetype(std::strlen("<RidUZazadOdorezi>")), QByteArray("<a/>").repeated(500000));
    const QString path = WriteProgramFile("deep.xml", text);
    const QString pipe = TestProgramFolder() + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Puts the pipe in the file's place when the load closes the file it has read.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(TestProgramFolder()).constData(), IN_CLOSE_NOWRITE), 0);
    std::thread swap([&] {
        alignas(inotify_event) std::array<char, 4096> events;
        for (pollfd ready{watch, POLLIN, 0}; ::poll(&ready, 1, 60000) == 1;) {
            const ssize_t size = ::read(watch, events.data(), events.size());
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len > 0 && std::strcmp(event->name, "deep.xml") == 0) {
                    ::rename(QFile::encodeName(pipe).constData(), QFile::encodeName(path).constData());
                    return;
                }
            }
        }
    });
    Dialogs().ExpectMessage(QStringLiteral("Line Number: 1\r\nLine Position: 1\r\n"
                                           "Reason: Elements are nested more than %1 deep.\r\n")
                                .arg(kXmlDepthLimit));
    EXPECT_FALSE(LoadXmlFileToTree(path, Tree(), 0));
    swap.join();
    ::close(watch);
    Dialogs().VerifyAllShown();
    EXPECT_FALSE(QFileInfo(path).isFile()) << "the pipe was put in place";
}

using StringLoad = ProjectTest;

TEST_F(StringLoad, InsertsBesideANodeWithKeysContinuingTheCounters) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    TreeNode* languageMenus = Tree().Find("k17");
    ASSERT_NE(languageMenus, nullptr);
    ASSERT_NE(Tree().Find("k18"), nullptr);
    const QString snapshot = TreeToXmlString(Tree().Find("k18"));
    Tree().Remove(Tree().Find("k18"));
    const int attributesBefore = Project().Tree().Counters().attributes;

    ASSERT_TRUE(LoadXmlStringToTree(snapshot, Tree(), languageMenus, tvwChild));
    const TreeNode* menu = Tree().Find("k18");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Parent(), languageMenus);
    EXPECT_EQ(menu->Image(), "menu");  // by its name, not "divx"
    EXPECT_EQ(menu->Child()->Key(), "a" + QString::number(attributesBefore + 1));
    ASSERT_NE(Tree().Find("k24"), nullptr);
    EXPECT_EQ(Tree().Find("k24")->Image(), "action");
    EXPECT_EQ(TreeToXmlString(Tree().Find("k18")), snapshot);

    // Next sibling puts consecutive top-level nodes in reverse order; previous keeps it.
    TreeNode* media = Tree().Find("k2");
    ASSERT_NE(media, nullptr);
    ASSERT_TRUE(LoadXmlStringToTree("<X/><!--b-->", Tree(), media, tvwNext));
    EXPECT_EQ(media->Next()->Text(), "b");
    EXPECT_EQ(media->Next()->Next()->Text(), "X");
    ASSERT_TRUE(LoadXmlStringToTree("<Y/><!--d-->", Tree(), media, tvwPrevious));
    EXPECT_EQ(media->Previous()->Text(), "d");
    EXPECT_EQ(media->Previous()->Previous()->Text(), "Y");
}

TEST_F(StringLoad, RefusedTextLeavesTheTreeUnchanged) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QStringList before = Outline(Tree());
    const LoadCounters counters = Project().Tree().Counters();

    Dialogs().ExpectMessage("More than one element has the objectID 19");
    EXPECT_FALSE(
        LoadXmlStringToTree("<DivXMediaMenu objectID='40'><ButtonMenu objectID='41'/>"
                            "<ButtonMenu objectID='19'/></DivXMediaMenu>",
                            Tree(), Tree().Find("k17"), tvwChild));
    Dialogs().ExpectMessage("Error occured when parsing the XML file");
    EXPECT_FALSE(LoadXmlStringToTree("<DivXMediaMenu objectID='40'>", Tree(), Tree().Find("k17"), tvwChild));
    EXPECT_EQ(Outline(Tree()), before);
    EXPECT_EQ(Project().NextObjectID, 26);
    EXPECT_EQ(Project().Tree().Counters().elements, counters.elements);
    EXPECT_EQ(Project().Tree().Counters().attributes, counters.attributes);
}

// Pasted beside the element of objectID 19, an element whose second objectID
// replaces a first " 19" loads; one whose second is " 19" is refused, even
// as the last element pasted, and the tree stays as it was.
TEST_F(StringLoad, AnElementsLastObjectIdAloneCountsInTheBlanksCheck) {
    Project().NextObjectID = 0;
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QStringList before = Outline(Tree());
    Dialogs().ExpectMessage(
        "These objectIDs differ only in blanks at their ends, which a saved project leaves out, so that both would "
        "become one. Nothing was loaded.\n\"19\"\n\" 19\"");
    EXPECT_FALSE(
        LoadXmlStringToTree("<DivXMediaMenu objectID='40'><ButtonMenu objectID='19 ' objectID=' 19'/>"
                            "</DivXMediaMenu>",
                            Tree(), Tree().Find("k17"), tvwChild));
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Outline(Tree()), before);
    ASSERT_TRUE(
        LoadXmlStringToTree("<ButtonMenu objectID=' 19' objectID='40'/>", Tree(), Tree().Find("k17"), tvwChild));
    EXPECT_NE(Tree().Find("k40"), nullptr);
}

// The load counters belong to the tree that is loaded into.
TEST_F(StringLoad, ATreeOtherThanTheProjectsKeepsItsOwnCounters) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const LoadCounters project = Tree().Counters();
    TreeView other;
    ASSERT_TRUE(LoadXmlStringToTree("<X a='1' b='2'>text<!--c--></X>", other, nullptr, tvwChild));
    EXPECT_EQ(other.Counters().elements, 1);
    EXPECT_EQ(other.Counters().attributes, 2);
    EXPECT_EQ(other.Counters().texts, 1);
    EXPECT_EQ(other.Counters().comments, 1);
    ASSERT_TRUE(LoadXmlFileToTree(WriteProgramFile("other.xml", "<RidUZazadOdorezi a='1'/>"), other));
    EXPECT_EQ(other.Counters().attributes, 1);
    EXPECT_EQ(Tree().Counters().elements, project.elements);
    EXPECT_EQ(Tree().Counters().attributes, project.attributes);
    EXPECT_EQ(Tree().Counters().texts, project.texts);
    EXPECT_EQ(Tree().Counters().comments, project.comments);
}
