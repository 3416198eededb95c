#include "platform/regularfile.h"
#include "platform/xml.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A document of more than a megabyte, told apart by its tag, as pugixml saves it.
std::string LargeDocumentText(int tag) {
    std::string text = "<Root tag=\"" + std::to_string(tag) + "\">";
    for (int n = 0; text.size() < (size_t(5) << 18); ++n)
        text += "<Element n=\"" + std::to_string(n) + "\" value=\"a text of document " + std::to_string(tag) + "\"/>";
    return text + "</Root>";
}

}  // namespace

// Documents read from large files share a few ranges of large pages, and the
// heap beyond them: each keeps its content whatever else is read, changed and
// freed meanwhile, on its own thread or another, and a document changed after
// its reading frees both kinds of memory.
TEST(XmlLargePages, DocumentsKeepTheirContentWhateverElseIsReadChangedAndFreed) {
    constexpr int kDocuments = 6;  // more than there are ranges
    std::vector<std::string> texts;
    std::vector<QString> paths;
    for (int tag = 0; tag < kDocuments + 1; ++tag) {
        texts.push_back(LargeDocumentText(tag));
        paths.push_back(TestProgramFolder() + QStringLiteral("/large%1.xml").arg(tag));
        WriteTestFile(paths.back(), QByteArray::fromStdString(texts.back()));
    }
    std::vector<std::unique_ptr<pugi::xml_document>> docs;
    for (int tag = 0; tag < kDocuments; ++tag) docs.push_back(std::make_unique<pugi::xml_document>());
    const auto load = [&](int slot, int tag) { return !LoadXmlFile(*docs[slot], paths[tag], kProjectFileCeiling); };
    const auto holds = [&](int slot, int tag) { return XmlText(*docs[slot]).toStdString() == texts[tag]; };

    bool loaded[kDocuments] = {};
    std::thread apart([&] { loaded[4] = load(4, 4), loaded[5] = load(5, 5); });
    for (int tag = 0; tag < 4; ++tag) loaded[tag] = load(tag, tag);
    apart.join();
    for (int tag = 0; tag < kDocuments; ++tag) ASSERT_TRUE(loaded[tag]) << tag;

    pugi::xml_node added = docs[0]->first_child().append_child("Added");
    added.append_attribute("value").set_value(std::string(100000, 'x').c_str());
    EXPECT_EQ(docs[0]->first_child().last_child().attribute("value").value(), std::string(100000, 'x'));
    docs[0]->reset();
    docs[2].reset();
    ASSERT_TRUE(load(1, kDocuments));  // replaces document 1, freeing its range for the next
    docs[2] = std::make_unique<pugi::xml_document>();
    ASSERT_TRUE(load(2, 2));
    EXPECT_TRUE(holds(1, kDocuments));
    for (int slot = 2; slot < kDocuments; ++slot) EXPECT_TRUE(holds(slot, slot)) << slot;
}
