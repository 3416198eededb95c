/*
 * Checks how a language file becomes a tree, how its values are changed in the XML document, and
 * how the file is loaded and saved. Loading parses the text and builds the tree, whose nodes are
 * keyed by section name followed by value name; a repeated key refuses the file.
 * TakePrivateSection then lifts the translator's data out of the tree, while the writing functions
 * work on the document alone. A load that fails has to leave the document and the tree it was
 * given as they were.
 */
#include "options/LanguageFiles.h"
#include "platform/files.h"
#include "platform/treeview.h"
#include "platform/xml.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

// "text|key" of every node in collection order.
QStringList Nodes(const TreeView& tree) {
    // Item() counts from 1. The order is that of the collection, which need not be the order on
    // screen.
    QStringList nodes;
    for (int i = 1; i <= tree.Count(); ++i) nodes << tree.Item(i)->Text() + '|' + tree.Item(i)->Key();
    return nodes;
}

pugi::xml_document Parsed(const QString& text) {
    pugi::xml_document doc;
    // LoadXmlText gives an error when it fails, so false means the text was parsed.
    EXPECT_FALSE(LoadXmlText(doc, text));
    return doc;
}

}  // namespace

TEST(LanguageFiles, TreeShowsSectionsAndValuesKeyedByTheirNames) {
    const pugi::xml_document doc = Parsed(
        "<?xml version=\"1.0\"?><L root=\"not shown\"><Private Creator=\"Ann\" ProgramVersion=\"1.2.3\"/><!-- c -->"
        "<Form1_Design Form1=\"Main\" Label1=\"A = B\"/><?pi x?><S a=\"1\"><T b=\"2\"/></S><x:Mod_Module s1=\"one\"/>"
        "</L>");
    TreeView tree;
    // This node has to be gone from the result below, which shows that building empties the tree
    // first.
    tree.Add(nullptr, tvwChild, "old", "emptied first");
    EXPECT_FALSE(BuildLanguageTree(doc, tree));
    // The root has an empty key, and its attributes, the comment and the processing instruction
    // give no nodes. A key names the nearest section alone: T inside S is "T" and its value "Tb",
    // not "STb". Child sections come before the values of their parent, so "a = 1" follows T, and
    // the prefix of x:Mod_Module is dropped.
    EXPECT_EQ(Nodes(tree),
              (QStringList{"L|", "Private|Private", "Creator = Ann|PrivateCreator",
                           "ProgramVersion = 1.2.3|PrivateProgramVersion", "Form1_Design|Form1_Design",
                           "Form1 = Main|Form1_DesignForm1", "Label1 = A = B|Form1_DesignLabel1", "S|S", "T|T",
                           "b = 2|Tb", "a = 1|Sa", "Mod_Module|Mod_Module", "s1 = one|Mod_Modules1"}));
    EXPECT_FALSE(tree.Item(2)->Expanded());

    const auto values = TakePrivateSection(tree);
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (QStringList{"Creator = Ann", "ProgramVersion = 1.2.3"}));
    // Thirteen nodes less Private and its two values.
    EXPECT_EQ(tree.Count(), 10);
    EXPECT_EQ(tree.Item(2)->Text(), "Form1_Design");
    EXPECT_FALSE(TakePrivateSection(tree)) << "only a first section named Private";
}

TEST(LanguageFiles, PrivateValuesAreFoundByTheStartOfTheirName) {
    const QStringList values{"Creator = Ann", "ProgramVersion", "CREATORS = Bob = Jr ", "programversion=2.0.0"};
    // Names are compared by their beginning and without regard to case, so "CREATORS" answers to
    // "creator". The value is what follows the first equals sign, trimmed, which keeps the second
    // one in "Bob = Jr".
    EXPECT_EQ(PrivateValue(values, "creator"), "Bob = Jr");  // the last match wins
    EXPECT_EQ(PrivateValue(values, "programversion"), "2.0.0");
    // An entry without an equals sign holds no value, so it is no match at all.
    EXPECT_FALSE(PrivateValue({"ProgramVersion"}, "programversion"));

    TreeView tree;
    EXPECT_FALSE(BuildLanguageTree(Parsed("<L><A x=\"1\"/><Private Creator=\"Ann\"/></L>"), tree));
    EXPECT_FALSE(TakePrivateSection(tree)) << "a later Private is an ordinary section";
    EXPECT_TRUE(BuildLanguageTree(Parsed("<L><Private/></L>"), tree) == std::nullopt);
    EXPECT_FALSE(TakePrivateSection(tree)) << "fewer than three nodes";
}

TEST(LanguageFiles, AFileThatRepeatsAKeyIsRefusedByName) {
    struct Case {
        const char* xml;
        const char* repeated;  // nullptr: every key unique
    };
    // Keys are joined without a separator, so different names can collide: A with Bc and AB with c
    // both give "ABc", and section AB equals value B of section A. Nesting does not help either,
    // as the two B sections show.
    const Case cases[] = {
        {"<L><A x=\"1\"/><A y=\"2\"/></L>", "A"}, {"<L><A Bc=\"1\"/><AB c=\"2\"/></L>", "ABc"},
        {"<L><AB/><A B=\"1\"/></L>", "AB"},       {"<L><a/><A/></L>", nullptr},  // keys are exact
        {"<L><A><B/></A><B/></L>", "B"},
    };
    for (const Case& c : cases) {
        TreeView tree;
        const auto repeated = BuildLanguageTree(Parsed(c.xml), tree);
        EXPECT_EQ(repeated.value_or("none"), c.repeated ? c.repeated : "none") << c.xml;
    }

    const QString path = WriteProgramFile("Twice.Orvelline.exe.xml", "<L><A x=\"1\"/><A y=\"2\"/></L>");
    // The document and tree start with content of their own, so that the checks below can tell a
    // refused load from one that emptied or replaced them.
    pugi::xml_document doc = Parsed("<Kept/>");
    TreeView tree;
    tree.Add(nullptr, tvwChild, "", "kept");
    Dialogs().ExpectMessage("Error loading xml file " + path + "\r\nThe name A is used twice.");
    EXPECT_FALSE(LoadLanguageFile(path, doc, tree, nullptr));
    EXPECT_EQ(XmlName(doc.document_element()), "Kept");
    EXPECT_EQ(Nodes(tree), QStringList{"kept|"});
}

TEST(LanguageFiles, AFileThatDoesNotParseChangesNothingAndSaysWhy) {
    const struct {
        QString path;
        QString why;
    } files[] = {
        {WriteProgramFile("Empty.Orvelline.exe.xml", ""), "No document element found"},
        {WriteProgramFile("Broken.Orvelline.exe.xml", "<L><A x=\"1\"></L>"), "Line 1, position "},
        {AppPath() + "/Gone.Orvelline.exe.xml", "The system cannot locate the object specified."},
    };
    for (const auto& [path, why] : files) {
        pugi::xml_document doc = Parsed("<Kept/>");
        TreeView tree;
        // The expected text is just the beginning of the message; the reason after it is checked
        // separately, since the parser's wording varies with the file.
        Dialogs().ExpectMessage("Error loading xml file " + path + "\r\n");
        EXPECT_FALSE(LoadLanguageFile(path, doc, tree, nullptr));
        EXPECT_TRUE(Dialogs().Shown().last().text.contains(why)) << Dialogs().Shown().last().text.toStdString();
        EXPECT_EQ(XmlName(doc.document_element()), "Kept");
        EXPECT_EQ(tree.Count(), 0);
        EXPECT_FALSE(Dialogs().Shown().last().text.contains("used twice"));
    }
}

TEST(LanguageFiles, ValuesAreWrittenOnlyWhereTheyExistAndPrivateIsAddedFirst) {
    // Without a root element there is nowhere to write, and both functions report that instead of
    // making a root.
    pugi::xml_document empty;
    EXPECT_FALSE(WriteLanguageAttribute(empty, "A", "x", "1"));
    EXPECT_FALSE(WritePrivateAttribute(empty, "Creator", "Ann"));

    pugi::xml_document doc = Parsed("<L><!-- c --><A x=\"1\"/></L>");
    // A missing section, a missing value and a name in the wrong case are each refused, and none
    // of them may leave a trace in the text compared below.
    EXPECT_FALSE(WriteLanguageAttribute(doc, "B", "x", "2"));
    EXPECT_FALSE(WriteLanguageAttribute(doc, "A", "y", "2"));
    EXPECT_FALSE(WriteLanguageAttribute(doc, "a", "x", "2"));
    EXPECT_TRUE(WriteLanguageAttribute(doc, "A", "x", "2"));
    EXPECT_TRUE(WritePrivateAttribute(doc, "Creator", "Ann"));
    EXPECT_TRUE(WritePrivateAttribute(doc, "ProgramVersion", "1.0.0"));
    EXPECT_TRUE(WritePrivateAttribute(doc, "Creator", "Bob"));
    // Adding is more lenient than writing: z is appended, the existing x is overwritten, and a
    // section that does not exist is passed over.
    AddLanguageValue(doc, "A", "z", "3");
    AddLanguageValue(doc, "A", "x", "4");
    AddLanguageValue(doc, "Missing", "z", "5");
    AddLanguageSection(doc, "B", "w", "6");
    EXPECT_EQ(XmlText(doc),
              "<L><Private Creator=\"Bob\" ProgramVersion=\"1.0.0\"/><!-- c --><A x=\"4\" z=\"3\"/>"
              "<B w=\"6\"/></L>");
}

TEST(LanguageFiles, SavedValuesComeBackUnchanged) {
    // XML turns raw tabs and line breaks inside an attribute into spaces on reading, so they
    // survive only if they are saved as character references.
    const QString value = "say \"hi\" & <go>\nline two\r\ttab: Übersetzung ✓";
    pugi::xml_document doc = Parsed("<L><A x=\"1\"/></L>");
    ASSERT_TRUE(WriteLanguageAttribute(doc, "A", "x", value));
    const QString path = AppPath() + "/Saved.Orvelline.exe.xml";
    ASSERT_TRUE(SaveLanguageFile(doc, path, nullptr));

    pugi::xml_document reloaded;
    TreeView tree;
    ASSERT_TRUE(LoadLanguageFile(path, reloaded, tree, nullptr));
    EXPECT_EQ(XmlAttr(reloaded.document_element().child("A"), "x"), value);
    EXPECT_EQ(tree.Item(3)->Text(), "x = " + value);
}

TEST(LanguageFiles, ADocumentWithoutContentOrAReadOnlyFileIsNotWritten) {
    const QString path = WriteProgramFile("Kept.Orvelline.exe.xml", "<L a=\"1\"/>");
    Dialogs().ExpectMessage("The language file " + path + " could not be saved.");
    // An empty document is refused before the existing file is touched. No system call failed, so
    // the message carries no reason, unlike the one for the read-only file below.
    EXPECT_FALSE(SaveLanguageFile(pugi::xml_document(), path, nullptr));

    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    Dialogs().ExpectMessage("The language file " + path + " could not be saved.\r\n" + SystemErrorText(EACCES));
    EXPECT_FALSE(SaveLanguageFile(Parsed("<L a=\"2\"/>"), path, nullptr));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadTestFile(path), "<L a=\"1\"/>");
}
