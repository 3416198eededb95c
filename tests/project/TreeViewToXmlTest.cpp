/*
 * Loads project texts into the tree, changes nodes there, saves the tree and compares the written
 * bytes with the loaded text or with expected fragments. A node's tag holds editor data that a
 * save with extra info writes as a comment, and a save without it leaves out. Such a save may also
 * change the tag in the tree, so tests that need a raw tag set it again. TreeToXmlString writes
 * one node's subtree as a snapshot and treats blanks around a tag differently. The last tests
 * cover failing writes and large generated projects that must come back byte for byte.
 */
#include "platform/app.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/TreeViewToXml.h"
#include "ProjectFiles.h"
#include "ProjectTestSupport.h"
#include "support/FileFaults.h"

#include <QDir>

class SaveTree : public ProjectTest {
protected:
    // Each call overwrites the same file and returns its bytes. With false, neither tags nor
    // comments are written.
    QByteArray Saved(bool withExtraInfo) {
        const QString path = TestProgramFolder() + "/saved.xml";
        SaveTreeToXmlFile(Tree(), path, withExtraInfo);
        return ReadFile(path);
    }
};

TEST_F(SaveTree, HandWrittenProjectSavesBackToTheSameText) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    EXPECT_EQ(Saved(true), QByteArray(HandWrittenProject()));
    EXPECT_EQ(Saved(true), QByteArray(HandWrittenProject()));  // saving twice writes the same
}

TEST_F(SaveTree, MuxerCopyHasNoCommentsAndLeavesTagsAlone) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    ASSERT_NE(Tree().Find("k19"), nullptr);
    // The tag has no blanks around it, so a save with extra info would change it. That makes the
    // last check show that the copy without extra info really left the tag alone.
    Tree().Find("k19")->SetTag("-<Orvelline Shape='*Oval'/>");
    const QByteArray copy = Saved(false);
    EXPECT_FALSE(copy.contains("<!--"));
    EXPECT_TRUE(copy.contains("<ButtonMenu objectID=\"19\" overlayID=\"21\" selectAction=\"23\"><MenuRectangle"));
    EXPECT_EQ(Tree().Find("k19")->Tag(), "-<Orvelline Shape='*Oval'/>");
}

TEST_F(SaveTree, FramesTagsWithBlanksAndKeepsTheFramedText) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    struct Case {
        // The tag as set before each save, followed by what the tag reads afterwards: on an
        // element and on a comment node after a save with extra info, and on the element after a
        // snapshot.
        const char* tag;
        const char* element;
        const char* leaf;
        const char* snapshot;
    };
    // An element gets a blank on each side that lacks one, so "<a/> " becomes " <a/> ". A comment
    // node that does not start with a blank gets one on both sides, so the same text ends in two.
    // A snapshot adds a blank only before a leading dash: "-<a/>" changes and "<a/>" does not.
    const Case cases[] = {
        {"-<a/>", " -<a/> ", " -<a/> ", " -<a/>"},
        {"<a/> ", " <a/> ", " <a/>  ", "<a/> "},
        {"<a/>", " <a/> ", " <a/> ", "<a/>"},
        {" <a/> ", " <a/> ", " <a/> ", " <a/> "},
    };
    ASSERT_NE(Tree().Find("k19"), nullptr);
    ASSERT_NE(Tree().Find("k18"), nullptr);
    for (const Case& c : cases) {
        TreeNode* button = Tree().Find("k19");
        TreeNode* comment = Tree().Find("k18")->Previous();  // " -> Menu (Main) "
        button->SetTag(c.tag);
        comment->SetTag(c.tag);
        const QByteArray saved = Saved(true);
        EXPECT_EQ(button->Tag(), c.element) << c.tag;
        EXPECT_EQ(comment->Tag(), c.leaf) << c.tag;
        EXPECT_TRUE(saved.contains("<ButtonMenu objectID=\"19\" overlayID=\"21\" selectAction=\"23\"><!--" +
                                   QByteArray(c.element) + "-->"))
            << c.tag;
        // The save above has already framed the tag, so it is set back for the snapshot to start
        // from the same text.
        button->SetTag(c.tag);
        EXPECT_TRUE(
            TreeToXmlString(button).startsWith("<ButtonMenu objectID=\"19\" overlayID=\"21\" "
                                               "selectAction=\"23\"><!--" +
                                               QString(c.snapshot) + "-->"))
            << c.tag;
        EXPECT_EQ(button->Tag(), c.snapshot);
    }
}

TEST_F(SaveTree, WritesRootChildrenInAddOrderAndLeavesOutTopLevelAndRootComments) {
    ASSERT_TRUE(
        OpenText(QByteArray("<RidUZazadOdorezi objectID=\"1\"><!--under root--><Media objectID=\"2\">"
                            "<Title objectID=\"6\"><!--deeper--></Title></Media></RidUZazadOdorezi>"
                            "<!--after the root-->")));
    TreeNode* root = Tree().Item(1);
    TreeNode* media = Tree().Find("k2");
    Project().UpdatePropertyInNode(root, "version", "1.0", true);
    Tree().Add(root, tvwChild, "", "version2 = 2", "prop");
    // tvwPrevious puts the new node before Media in the tree, yet the saved text has it after
    // Media: the root's child elements are written in the order they were added, not in the order
    // they are shown.
    Tree().Add(media, tvwPrevious, "k3", "TranslationTable", "transtable");
    Tree().Add(Tree().Find("k3"), tvwChild, "", "objectID = 3", "objectid");
    EXPECT_EQ(Saved(true), QByteArray("<RidUZazadOdorezi objectID=\"1\" version=\"1.0\" version2=\"2\">"
                                      "<Media objectID=\"2\"><Title objectID=\"6\"><!-- deeper --></Title></Media>"
                                      "<TranslationTable objectID=\"3\"/></RidUZazadOdorezi>"));
}

TEST_F(SaveTree, RootTextWithAnEqualsSignIsARootAttributeAndInstructionsInsideAreLeftOut) {
    ASSERT_TRUE(
        OpenText("<RidUZazadOdorezi objectID=\"1\">a = b<Media objectID=\"2\"><?keep x?><Empty/></Media>"
                 "no equals sign</RidUZazadOdorezi>"));
    ASSERT_NE(Tree().Find("k2"), nullptr);
    // The instruction is in the tree, just before Empty, so it is the save that leaves it out and
    // not the load.
    EXPECT_EQ(Tree().Find("k2")->LastChild()->Previous()->Image(), "procinstr");
    // Directly under the root, the text "a = b" is written as the attribute a="b", and the text
    // without an equals sign is lost.
    EXPECT_EQ(Saved(true), QByteArray("<RidUZazadOdorezi objectID=\"1\" a=\"b\"><Media objectID=\"2\"><Empty/></Media>"
                                      "</RidUZazadOdorezi>"));
}

TEST_F(SaveTree, KeepsTextCommentsAndEmptyElementsAsTheyWere) {
    // Note's text and the comment "x = y" look like attribute leaves, but below the root they have
    // to stay a text and a comment.
    const QByteArray file(
        "<RidUZazadOdorezi objectID=\"1\"><Media objectID=\"2\"><Note>a = b</Note>"
        "<!-- x = y --><Empty/><Empty2><!-- <Orvelline a='1'/> --></Empty2><Same a=\"1\" a2=\"2\"/>"
        "</Media></RidUZazadOdorezi>");
    ASSERT_TRUE(OpenText(file));
    EXPECT_EQ(Saved(true), file);
    ASSERT_NE(Tree().Find("k2"), nullptr);
    // Same is the last child of k2 and already has a = 1 and a2 = 2. The new value replaces the
    // old one in its place, so a still comes before a2.
    Tree().Add(Tree().Find("k2")->LastChild(), tvwChild, "", "a = 3", "prop");  // a later leaf of the same name wins
    Tree().Add(Tree().Find("k2")->LastChild(), tvwChild, "", "bad name = 4", "prop");  // passed over
    EXPECT_TRUE(Saved(false).contains("<Same a=\"3\" a2=\"2\"/>"));
}

TEST_F(SaveTree, UserTextWithDashesSurvivesTheCommentRoundTrip) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    // An XML comment may not contain two dashes in a row, and "-->" would end it early, so this
    // text can only survive if the save writes it in another form and the load turns it back.
    const QString userText = "a--b -->c- -";
    pugi::xml_document info;
    SetXmlAttr(info.append_child("Orvelline"), "Text", userText);
    ASSERT_NE(Tree().Find("k19"), nullptr);
    ASSERT_NE(Tree().Find("k18"), nullptr);
    Tree().Find("k19")->SetTag(XmlText(info));
    Tree().Find("k18")->Previous()->SetTag(" -> Menu (x--y-) ");  // a descriptive comment

    const QByteArray first = Saved(true);
    ASSERT_TRUE(OpenText(first));
    ASSERT_NE(Tree().Find("k19"), nullptr);
    ASSERT_NE(Tree().Find("k18"), nullptr);
    pugi::xml_document again;
    ASSERT_FALSE(LoadXmlText(again, Tree().Find("k19")->Tag()));
    EXPECT_EQ(XmlAttr(again.child("Orvelline"), "Text"), userText);
    // A descriptive comment is not turned back: the blank put between its two dashes stays. Only
    // the editor data returns exactly as the user typed it.
    EXPECT_EQ(Tree().Find("k18")->Previous()->Text(), " -> Menu (x- -y-) ");
    // Saving again adds no further blanks, so repeated saves do not change the file.
    EXPECT_EQ(Saved(true), first);
}

// A comment that only holds some mark-up is no editor data: the menu keeps its own.
TEST_F(SaveTree, APlainCommentBesideTheMenusExtraInfoStaysAComment) {
    const QByteArray extraInfo =
        "<!-- <Orvelline Color1=\"255\" Color2=\"65280\" Color3=\"16711680\" frame=\"-1\" lock=\"0\"/> -->";
    const QByteArray plain = "<!-- use <b/> for bold -->";
    QByteArray file = HandWrittenProject();
    ASSERT_TRUE(file.contains(extraInfo));
    // The editor data now has a plain comment on both sides, so taking simply the first or the
    // last comment as the menu's tag would fail.
    file.replace(extraInfo, plain + extraInfo + plain);
    // The first save moves the editor data in front of both plain comments. The second round loads
    // that order and has to give the same result.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(OpenText(file));
        const TreeNode* menu = Tree().Find("k18");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(ExtraInfoAttr(menu->Tag(), "Color2"), "65280");
        EXPECT_EQ(ExtraInfoAttr(menu->Tag(), "frame"), "-1");
        EXPECT_EQ(ExtraInfoAttr(menu->Tag(), "lock"), "0");
        int plainComments = 0;
        // A comment that stayed a leaf has the same words as text and tag. Each match adds 1, and
        // the two plain comments must both be found.
        for (const TreeNode* child = menu->Child(); child; child = child->Next())
            plainComments += child->Text() == " use <b/> for bold " && child->Tag() == child->Text();
        EXPECT_EQ(plainComments, 2);
        file = Saved(true);
        EXPECT_TRUE(file.contains(extraInfo + plain + plain + "<ButtonMenu")) << file.toStdString();
    }
}

TEST_F(SaveTree, SnapshotOfAMenuHasItsExtraInfoFirst) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    ASSERT_NE(Tree().Find("k18"), nullptr);
    const QString snapshot = TreeToXmlString(Tree().Find("k18"));
    EXPECT_TRUE(
        snapshot.startsWith("<DivXMediaMenu objectID=\"18\" backgroundVideoID=\"16\" "
                            "backgroundAudioID=\"none\" menuType=\"title\" menuName=\"Main\" exitAction=\"22\" "
                            "startingMenuItemID=\"19\"><!-- <Orvelline Color1="));
    EXPECT_TRUE(snapshot.contains("<!-- <Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> --><MenuRectangle"));
    EXPECT_TRUE(snapshot.endsWith("</DivXMediaMenu>"));
}

TEST_F(SaveTree, FailuresReachTheCaller) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QString path = TestProgramFolder() + "/no folder/saved.xml";
    EXPECT_THROW(SaveTreeToXmlFile(Tree(), path, true), VbError);
    ASSERT_NE(Tree().Find("k2"), nullptr);
    // An XML name cannot contain blanks, so this node cannot be written as an element and the save
    // has to throw. No file may be left at the path afterwards.
    Tree().Add(Tree().Find("k2"), tvwChild, "", "not a name");
    Tree().Add(Tree().Find("k2")->LastChild(), tvwChild, "", "a = 1", "prop");
    EXPECT_THROW(SaveTreeToXmlFile(Tree(), TestProgramFolder() + "/saved.xml", true), VbError);
    EXPECT_FALSE(QFile::exists(TestProgramFolder() + "/saved.xml"));
}

// A write the system refuses raises error 75 with the system's reason as its
// description, and the earlier file stays as it was.
TEST_F(SaveTree, ARefusedWriteRaisesTheSystemsReason) {
    ASSERT_TRUE(OpenText(HandWrittenProject()));
    const QString disk = TestProgramFolder() + "/disk";
    ASSERT_TRUE(QDir().mkpath(disk));
    const QString path = disk + "/saved.xml";
    const QByteArray earlier = "<earlier/>";
    ExpectWritesRefused(
        {WriteFault::ReadOnlyFile, WriteFault::FileSizeLimit, WriteFault::FullDisk, WriteFault::ReadOnlyFileSystem},
        path, earlier, 100, [&](const QString& reason) {
            // True only if the save raised error 75 with the expected source and reason and the
            // earlier file is unchanged. A save that raises nothing ends in the false below.
            try {
                SaveTreeToXmlFile(Tree(), path, true);
            } catch (const VbError& error) {
                // Repeats part of the condition below because a plain false would not show which
                // description came instead.
                EXPECT_EQ(error.Description(), reason);
                return error.Number() == 75 && error.Source() == AppTitle() && error.Description() == reason &&
                       ReadFile(path) == earlier;
            }
            return false;
        });
}

// A project of megabytes shaped as the bench's, with its menus or of titles
// alone, its objectIDs dense, sparse or spread over their whole range, is
// parsed into large pages and built on threads (or in parts on one) into a
// tree whose collection and key tables fill whole large pages: it saves back to
// its own bytes as well.
TEST_F(SaveTree, AProjectOfMegabytesBuiltOnThreadsRoundTripsUnchanged) {
    const struct {
        RealProjectShape shape;
        int threads;
    } cases[] = {{{110, 24, 3, 2, 4}, 3},
                 {{200, 24, 3, 2, 4, false}, 2},
                 {{200, 24, 3, 2, 4, false}, 1},
                 {{110, 24, 3, 2, 4, true, 16}, 3},
                 {{110, 24, 3, 2, 4, true, 40000}, 2}};
    for (const auto& c : cases) {
        const QByteArray file = QByteArray::fromStdString(RealShapedProject(c.shape));
        // Loads with the case's own number of threads, so the same shape can be built on two
        // threads and on one.
        ASSERT_TRUE(LoadXmlFileToTree(WriteProgramFile("project.xml", file), Tree(), c.threads));
        ASSERT_GT(Tree().Count(), 1 << 18);  // a megabyte of node numbers
        EXPECT_TRUE(Saved(true) == file) << c.shape.titles << " titles, menus " << c.shape.menus << ", objectIDs "
                                         << c.shape.idStep << " apart";  // not printed: megabytes
    }
}

// Generated projects save back to their own bytes, and every menu's snapshot
// is its element's text in the file.
TEST_F(SaveTree, LargeProjectsRoundTripUnchanged) {
    const std::string files[] = {GeneratedProject({20, 10, 10, 12}), RealShapedProject({8, 11, 3, 2, 4})};
    for (const std::string& text : files) {
        const QByteArray file = QByteArray::fromStdString(text);
        ASSERT_TRUE(OpenText(file));
        const QByteArray saved = Saved(true);
        // The position of the first byte that differs, used to print about 40 bytes on either
        // side. Near the start the cut is shorter: a difference at 10 prints the first 50 bytes.
        const qsizetype differs =
            std::mismatch(saved.begin(), saved.end(), file.begin(), file.end()).first - saved.begin();
        EXPECT_EQ(saved, file) << "first difference: " << saved.mid(differs - 40, 80).toStdString()
                               << "\nin the file: " << file.mid(differs - 40, 80).toStdString();
        const int count = Tree().Count();
        ASSERT_TRUE(OpenText(saved));
        EXPECT_EQ(Tree().Count(), count);
        EXPECT_EQ(Saved(true), file);
        int menus = 0;
        for (TreeNode* child = Tree().Item(1)->Child(); child; child = child->Next()) {
            if (child->Text() != "LanguageMenus") continue;
            for (TreeNode* menu = child->Child(); menu; menu = menu->Next(), ++menus)
                if (menu->Text() == "DivXMediaMenu") {
                    // The snapshot is compared as UTF-8 because the file is held as bytes.
                    EXPECT_TRUE(file.contains(TreeToXmlString(menu).toUtf8())) << menu->Key().toStdString();
                }
        }
        EXPECT_GT(menus, 10);
    }
}
