#include "platform/files.h"
#include "platform/regularfile.h"
#include "platform/xml.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <functional>
#include <QDir>
#include <stdexcept>
#include <string>
#include <vector>

TEST(Xml, KeepsDeclarationCommentsAndAttributeOrder) {
    pugi::xml_document doc;
    ASSERT_FALSE(LoadXmlText(doc, "<?xml version=\"1.0\"?><a z=\"1\" b=\"2\">\n  <!--note--> <c/>\n</a>"));
    EXPECT_EQ(doc.first_child().type(), pugi::node_declaration);
    pugi::xml_node a = doc.child("a");
    EXPECT_EQ(XmlName(a), "a");
    EXPECT_STREQ(a.first_attribute().name(), "z");
    EXPECT_EQ(a.first_child().type(), pugi::node_comment);
    EXPECT_EQ(XmlText(a), "<a z=\"1\" b=\"2\"><!--note--><c/></a>");
}

TEST(Xml, ParseErrorsCarryLineAndPosition) {
    pugi::xml_document doc;
    auto error = LoadXmlText(doc, "<a>\n  <b>\n</a>");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 3);
    EXPECT_LT(error->errorCode, 0);
    EXPECT_FALSE(error->reason.isEmpty());
    EXPECT_TRUE(LoadXmlFile(doc, TestProgramFolder() + "/missing.xml", kProjectFileCeiling));
}

// One root element with only blanks, comments and processing instructions around
// it, nested at most the limit deep, whether the text is loaded, read from a file
// or only tested; deeper nesting is refused at the first element too deep.
TEST(Xml, ADocumentIsOneRootElementWithNothingAroundItNestedAtMostTheLimit) {
    struct Case {
        QByteArray text;
        int line = 0;  // 0: the text is a document
        int linePos = 0;
    };
    const Case cases[] = {
        {"<a/>"},
        {" \n<!--c--><?pi x?><a><b/>text</a>\n<!--d--><?e?> "},
        {"<?xml version='1.0'?><!DOCTYPE a><a/>"},
        {"\t\r\n<a/>\t\r\n"},
        {"\xEF\xBB\xBF<a/>"},
        {"<a/><b/>", 1, 6},
        {"<a/>\n  <b></b>", 2, 4},
        {"<a/>tail", 1, 5},
        {"head<a/>", 1, 1},
        {"<a/><![CDATA[x]]>", 1, 14},
        {"<!--c--><?xml version='1.0'?><a/>", 1, 11},
        {"<a/><!DOCTYPE a>", 1, 15},
        {"<!--only a comment-->", 1, 22},
        {"", 1, 1},
        {NestedProject(kXmlDepthLimit)},
        {NestedProject(kXmlDepthLimit + 1), kXmlDepthLimit + 1, 2},
        // Placed past the pieces the text is read back in, characters split between them.
        {"<a/>\n<!--" + QByteArray("\xC3\xA9").repeated(40000) + "\n" + QByteArray("\xF0\x9F\x98\x80").repeated(20000) +
             "--><b/>",
         3, 40005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.left(80).toStdString());
        pugi::xml_document doc;
        const std::optional<XmlParseError> error = LoadXmlText(doc, c.text);
        const QString path = TestProgramFolder() + "/case.xml";
        WriteTestFile(path, c.text);
        const std::optional<XmlParseError> fileError = LoadXmlFile(doc, path, kProjectFileCeiling);
        EXPECT_EQ(ParsesAsXml(c.text.constData()), c.line == 0);
        if (c.line == 0) {
            EXPECT_FALSE(error);
            EXPECT_FALSE(fileError);
            EXPECT_TRUE(doc.document_element());
            continue;
        }
        ASSERT_TRUE(error);
        ASSERT_TRUE(fileError);
        EXPECT_FALSE(doc.first_child()) << "a refused document leaves none";
        EXPECT_EQ(error->line, c.line);
        EXPECT_EQ(error->linePos, c.linePos);
        EXPECT_LT(error->errorCode, 0);
        EXPECT_FALSE(error->reason.isEmpty());
        EXPECT_EQ(fileError->errorCode, error->errorCode);
        EXPECT_EQ(fileError->line, error->line);
        EXPECT_EQ(fileError->linePos, error->linePos);
    }
}

// A file that cannot be opened is told in the system's words; only one that
// is not there, a link leading nowhere among them, "cannot be located". The
// file nobody may read is tried as a user the system holds to permissions
// (root's right to pass them dropped).
TEST(Xml, AFileThatCannotBeOpenedIsToldInTheSystemsWords) {
    const QString folder = TestProgramFolder();
    ASSERT_TRUE(QFile::link("gone.xml", folder + "/dangling.xml"));
    const QString closed = folder + "/closed.xml";
    WriteTestFile(closed, "<RidUZazadOdorezi/>");
    ASSERT_TRUE(QFile::setPermissions(closed, {}));
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {folder + "/missing.xml", "The system cannot locate the object specified."},
        {folder + "/dangling.xml", "The system cannot locate the object specified."},
        {closed, closed + ": " + SystemErrorText(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int status = StatusOfChild([&] {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct rights[2]{};
            if (::syscall(SYS_capget, &header, rights) != 0) return 2;
            rights[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            if (::syscall(SYS_capset, &header, rights) != 0) return 2;
            pugi::xml_document doc;
            const std::optional<XmlParseError> error = LoadXmlFile(doc, c.path, kProjectFileCeiling);
            if (error) std::cout << error->reason.toStdString() << std::endl;
            return error && error->reason == c.reason ? 0 : 1;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "told otherwise, or the rights stayed";
    }
}

TEST(Xml, SavesWithoutDeclarationAndReadsBack) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    SetXmlAttr(root, "name", QString::fromUtf8("Men\xc3\xbc & <1>"));
    SetXmlAttr(root, "name", "Menu 2");
    SetXmlAttr(root, "id", "7");
    const QString path = TestProgramFolder() + "/out.xml";
    ASSERT_TRUE(SaveXmlFile(doc, path));
    pugi::xml_document again;
    ASSERT_FALSE(LoadXmlFile(again, path, kProjectFileCeiling));
    EXPECT_EQ(XmlText(again), "<Root name=\"Menu 2\" id=\"7\"/>");
    EXPECT_EQ(XmlAttr(again.child("Root"), "id"), "7");
    EXPECT_EQ(XmlAttr(again.child("Root"), "missing"), "");
}

TEST(Xml, DocumentTypesAreNodesAndXPathSelects) {
    pugi::xml_document doc;
    ASSERT_FALSE(LoadXmlText(doc, "<!DOCTYPE a><a><b id='1'/><b id='2'/></a>"));
    EXPECT_EQ(doc.first_child().type(), pugi::node_doctype);
    EXPECT_EQ(SelectXmlNodes(doc, "a/b[@id='2']").size(), 1u);
    EXPECT_TRUE(SelectXmlNodes(doc, "a/b[").empty());  // an invalid query selects nothing
}

TEST(Xml, TellsNamesAndXmlTexts) {
    for (const char* name : {"objectID", "_a", "x:y", "a-b.c1", "Men\xc3\xbc"}) {
        EXPECT_TRUE(IsXmlName(std::string_view(name))) << name;
        EXPECT_TRUE(IsXmlName(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"", "1a", "a b", "-a", "a=b", "a<"}) {
        EXPECT_FALSE(IsXmlName(std::string_view(name))) << name;
        EXPECT_FALSE(IsXmlName(QString::fromUtf8(name))) << name;
    }
    EXPECT_TRUE(ParsesAsXml("<Orvelline Color1='255'/>"));
    EXPECT_FALSE(ParsesAsXml(" -> Chapter 1"));
    EXPECT_FALSE(ParsesAsXml("<a>"));
    EXPECT_FALSE(ParsesAsXml(" use <b/> for bold "));
}

// The editor's records, one element with attributes, are told without a parse:
// near them, a text parses as XML exactly when the parser takes it as a document.
TEST(Xml, ARecordParsesAsXmlExactlyWhenItIsADocument) {
    const char* const texts[] = {
        "<Orvelline Shape=\"*Text\" Text=\"Chapter 1\" Font=\"Arial,B\"/>",
        " \t\r\n<a b='1'   c=\"it's\" d='say \"x\"'/>\n ",
        "<a/>",
        "<a />",
        "<_x:y.z-1 \xC3\xA9t\xC3\xA9='\xE2\x80\x9C'/>",
        "<a b=\"x > y\"/>",
        "<a b=\"\x01\"/>",
        "<a b=\"\"/>",
        "<a b = \"1\"/>",
        "<a b=\"1\"c=\"2\"/>",
        "<a b=\"1\" b=\"2\"/>",
        "<a b=\"x < y\"/>",
        "<a b=\"&amp;\"/>",
        "<a b=\"&unknown;\"/>",
        "<a b=\"&#1;\"/>",
        "<a b=1/>",
        "<a b=\"1/>",
        "<a b='1\"/>",
        "<a b/>",
        "<a 1b=\"1\"/>",
        "<a -b=\"1\"/>",
        "<1a/>",
        "< a/>",
        "<a/ >",
        "<a>",
        "<a></a>",
        "<a/>x",
        "<a/><b/>",
        "<a/><!--c-->",
        "x<a/>",
        "\xEF\xBB\xBF<a/>",
        "<a b=\"1\" /",
        "<a b=\"1\"",
        "<",
        "",
    };
    for (const char* text : texts) {
        pugi::xml_document doc;
        EXPECT_EQ(ParsesAsXml(text), !LoadXmlText(doc, QString::fromUtf8(text))) << text;
    }
}

// The old file is replaced only by a complete new one: a write that fails part
// way, or cannot start, leaves it as it was and no stray file beside it; so
// does a document small enough to wait in the write buffer until the end. So
// does a written file whose writing stops with an exception.
TEST(Xml, AFailedSaveLeavesTheOldFile) {
    const QString path = TestProgramFolder() + "/project.xml";
    WriteTestFile(path, "<old/>");
    pugi::xml_document doc;
    std::string text;
    const auto Document = [&](size_t size) {
        text.assign(size, 'x');
        doc.reset();
        doc.append_child("Root").append_attribute("text").set_value(text.c_str());
    };
    const std::function<FileWriteResult(const QString&)> savers[] = {
        [&](const QString& to) { return SaveXmlFile(doc, to); },
        [&](const QString& to) {
            return WriteXmlFile(to, [&](XmlWriter& out) {
                out.StartElement("Root");
                out.Attribute("text", text);
            });
        },
    };
    const struct {
        size_t size;
        rlim_t limit;
    } tooLarge[] = {{200000, 100000}, {7000, 1000}};
    for (const auto& document : tooLarge) {
        Document(document.size);
        for (const auto& save : savers) {
            SCOPED_TRACE(document.size);
            {
                FileSizeLimit limit(document.limit);
                const FileWriteResult saved = save(path);
                EXPECT_FALSE(saved);
                EXPECT_EQ(saved.failure, SystemErrorText(EFBIG));
            }
            EXPECT_EQ(ReadTestFile(path), QByteArray("<old/>"));
            EXPECT_EQ(save(path + "/below-a-file.xml").failure, SystemErrorText(ENOTDIR));
            EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files), QStringList{"project.xml"});
        }
    }
    EXPECT_THROW(WriteXmlFile(path,
                              [&](XmlWriter& out) {
                                  for (int i = 0; i < 20000; ++i) out.StartElement("Element");  // flushed on the way
                                  throw std::runtime_error("stopped");
                              }),
                 std::runtime_error);
    EXPECT_EQ(ReadTestFile(path), QByteArray("<old/>"));
    EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files), QStringList{"project.xml"});

    Document(200000);
    for (const auto& save : savers) {
        ASSERT_TRUE(save(path));
        EXPECT_EQ(ReadTestFile(path).size(), 200000 + 15);
        EXPECT_EQ(QDir(TestProgramFolder()).entryList(QDir::Files), QStringList{"project.xml"});
    }
}

namespace {

// One document made both through pugixml and through the writer.
struct BothWriters {
    pugi::xml_document doc;
    std::vector<pugi::xml_node> open{doc};
    XmlWriter writer;

    BothWriters& Start(const char* name) {
        open.push_back(open.back().append_child(name));
        writer.StartElement(name);
        return *this;
    }
    BothWriters& Attribute(const char* name, std::string_view value) {
        pugi::xml_attribute attribute = open.back().attribute(name);
        if (!attribute) attribute = open.back().append_attribute(name);
        attribute.set_value(value.data(), value.size());
        writer.Attribute(name, value);
        return *this;
    }
    BothWriters& Comment(std::string_view text) {
        open.back().append_child(pugi::node_comment).set_value(std::string(text).c_str());
        writer.Comment(text);
        return *this;
    }
    BothWriters& Text(std::string_view text) {
        open.back().append_child(pugi::node_pcdata).set_value(text.data(), text.size());
        writer.Text(text);
        return *this;
    }
    BothWriters& End() {
        open.pop_back();
        writer.EndElement();
        return *this;
    }
};

}  // namespace

// The writer writes the bytes pugixml saves for the same document: every byte
// a value or a text may hold escaped as pugixml escapes it, a NUL ending it,
// empty elements and texts, comments with their dashes kept apart, and an
// attribute set again in its place.
TEST(Xml, TheWriterWritesWhatPugixmlSavesForTheSameDocument) {
    std::vector<std::string> values = {"",
                                       "plain",
                                       "Men\xc3\xbc \xe2\x80\x9c\xe6\x97\xa5",
                                       "\xff\xfe\x80",
                                       std::string("before\0after", 12),
                                       "a]]>b",
                                       "'single' \"double\""};
    for (int c = 1; c < 128; ++c) values.push_back(std::string{'<', char(c), '>'});
    BothWriters both;
    both.Start("Root").Attribute("first", "1");
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[i];
        both.Start("Value").Attribute("v", value).Text(value).End();
        both.Start("Empty").End().Start("EmptyText").Text("").End();
        if (i % 16 == 0) both.Comment(" <Orvelline Text='" + value + "'/> ");
    }
    for (const char* comment : {"", "-", "--", "---", "a--b", "x-", "-x", " -- -"}) both.Comment(comment);
    both.Start("Again").Attribute("a", "1").Attribute("b", "2").Attribute("c", "3");
    both.Attribute("b", "a longer value & more").Attribute("a", "").Attribute("c", "<3>").Attribute("d", "4").End();
    both.End();
    both.writer.Finish();
    EXPECT_EQ(QString::fromStdString(both.writer.Written()), XmlText(both.doc));

    // In pieces through a flush, the same bytes.
    std::string flushed;
    int flushes = 0;
    XmlWriter pieces([&](std::string_view bytes) {
        flushed += bytes;
        ++flushes;
    });
    for (int i = 0; i < 5000; ++i) {
        pieces.StartElement("Element");
        pieces.Attribute("objectID", std::to_string(i));
        pieces.Comment(" note ");
    }
    pieces.Finish();
    XmlWriter gathered;
    for (int i = 0; i < 5000; ++i) {
        gathered.StartElement("Element");
        gathered.Attribute("objectID", std::to_string(i));
        gathered.Comment(" note ");
    }
    gathered.Finish();
    EXPECT_EQ(flushed, gathered.Written());
    EXPECT_GT(flushes, 1);
}
