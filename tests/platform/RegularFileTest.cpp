#include "platform/avifile.h"
#include "platform/bmpfile.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/regularfile.h"
#include "platform/streamdecoder.h"
#include "platform/xml.h"
#include "support/AddressSpace.h"
#include "support/FileEvents.h"
#include "support/NamesOfNoFile.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

// Each reader of documents and media, given a name that leads to no regular
// file, says so at once and reads nothing: in a copy of its own, so that a
// reader that waits on the pipe, or reads the device without end (in a bounded
// address space), fails the test rather than holding the run.
TEST(RegularFile, EveryReaderRefusesANameOfNoFileAtOnce) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const AddressSpaceCap cap(qint64(1) << 30);
    for (const NameOfNoFile& name : MakeNamesOfNoFile(TestProgramFolder(), "document")) {
        SCOPED_TRACE(name.path.toStdString());
        pugi::xml_document doc;
        const std::optional<XmlParseError> error = LoadXmlFile(doc, name.path, kProjectFileCeiling);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, name.path + ": " + name.words);
        QString why;
        EXPECT_FALSE(AviFile::Open(name.path, &why));
        EXPECT_EQ(why, name.words);
        EXPECT_TRUE(LoadPicture(name.path).isNull());
        EXPECT_FALSE(ReadBmpFile(name.path));
        EXPECT_FALSE(ReadTextLines(name.path));
        EXPECT_EQ(StreamDecoder().Open(name.path, AVMEDIA_TYPE_AUDIO), StreamDecoder::OpenError::CannotRead);
    }
}

// A file written to while it is read is read as it was when it was opened, as
// far as it still goes: read to its end, and by a reader that asks for more
// than it holds, as a picture's reader asks.
TEST(RegularFile, AReadEndsAtTheSizeTheFileHadWhenItWasOpened) {
    const QString path = TestProgramFolder() + "/growing.txt";
    const struct {
        const char* change;
        QByteArray then;
        QByteArray read;
    } cases[] = {
        {"grown", "0123456789abcdef", "0123456789"},
        {"cut short", "0123", "0123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        for (const bool toItsEnd : {true, false}) {
            WriteTestFile(path, "0123456789");
            RegularFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            WriteTestFile(path, c.then);
            EXPECT_EQ(toItsEnd ? file.ReadRest() : file.read(4096), c.read)
                << (toItsEnd ? "to its end" : "asked for more");
        }
    }
}

// A file larger than the ceiling its reader is given is refused by its size
// before any byte of it is read, in words that give both sizes; one of the
// ceiling's size is read whole.
TEST(RegularFile, AFileAboveItsCeilingIsRefusedUnreadByItsSize) {
    const QString path = TestProgramFolder() + "/sized.xml";
    const qint64 ceiling = kLanguageFileCeiling;
    WriteTestFile(path, QByteArray(ceiling, ' '));
    EXPECT_EQ(ReadRegularFile(path, ceiling).value_or(QByteArray()).size(), ceiling);
    WriteTestFile(path, QByteArray(ceiling + 1, ' '));
    FileEvents events(path);
    QString why;
    EXPECT_FALSE(ReadRegularFile(path, ceiling, &why));
    EXPECT_EQ(why,
              SystemErrorText(EFBIG) + ": 4.0\u00A0MiB (4194305 bytes); at most 4.0\u00A0MiB (4194304 bytes) is read");
    pugi::xml_document doc;
    const std::optional<XmlParseError> error = LoadXmlFile(doc, path, ceiling);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, path + ": " + why);
    EXPECT_EQ(events.Opened(), 2);
    EXPECT_EQ(events.Read(), 0);
}
