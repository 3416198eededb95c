// Documents far larger than any of their kind, as sparse files that take no
// room on the disk: each is refused by its size before any byte of it is read,
// the message says how large it is and how large one may be, and the program
// goes on as for a file it cannot read.

#include "Form1Fixture.h"

#include "mainwindow/ProjectFile.h"
#include "menus/MenuTemplates.h"
#include "options/frmOptions.h"
#include "platform/files.h"
#include "project/ProjectFiles.h"
#include "support/AddressSpace.h"
#include "support/BuiltProgram.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"

#include <sys/stat.h>
#include <QPushButton>

namespace {

constexpr qint64 kGiB = qint64(1) << 30;

// A file of size bytes holding nothing on the disk: a reader that took it whole
// would ask for size bytes of memory.
void MakeSparseFile(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate, kUsersFileModes));
    ASSERT_TRUE(file.resize(size));
}

// What a write to the file would change: its size, the room it takes and when it was written.
QList<qint64> WrittenState(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    return {qint64(status.st_size), qint64(status.st_blocks), qint64(status.st_mtim.tv_sec),
            qint64(status.st_mtim.tv_nsec)};
}

const QString kXmlParseErrorStart =
    "Error occured when parsing the XML file\r\n\r\nError Code: -2146697210\r\n"
    "Line Number: 0\r\nLine Position: 0\r\nReason: ";

}  // namespace

// The built program, started with a language file, a settings file or a
// project to open of 64 GiB, or a project of 2 GiB: it opens the file, reads no
// byte of it and waits at its message with the memory of an ordinary start (a
// reader that took it whole would end the program for want of memory, or read
// it for minutes); the file is left as it was. What the messages say is seen
// below, where a test answers them.
TEST(OutsizedDocument, TheBuiltProgramRefusesItAtTheStartUnread) {
    const struct {
        const char* what;
        const char* name;
        qint64 size;
    } cases[] = {
        {"a language file of 64 GiB", "English.Orvelline.exe.xml", 64 * kGiB},
        {"a settings file of 64 GiB", "Orvelline.ini", 64 * kGiB},
        {"a project of 64 GiB opened at the start", "nick.xml", 64 * kGiB},
        {"a project of 2 GiB opened at the start", "nick.xml", 2 * kGiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* earlier : {"Orvelline", "English.Orvelline.exe.xml", "Orvelline.ini", "nick.xml"})
            QFile::remove(TestProgramFolder() + '/' + earlier);
        const QString path = TestProgramFolder() + '/' + c.name;
        MakeSparseFile(path, c.size);
        const QList<qint64> before = WrittenState(path);
        FileEvents events(path);
        QProcess program;
        ASSERT_TRUE(LaunchBuiltProgram(program));
        EXPECT_TRUE(WaitUntilItWaitsAtAMessageAfterTheFile(program, events));
        EXPECT_EQ(events.Read(), 0);
        EXPECT_LT(PeakMemoryBytes(program.processId()), qint64(256) << 20);
        program.kill();
        program.waitForFinished(kProcessWaitMs);
        EXPECT_EQ(WrittenState(path), before);
    }
}

// The tests below run in a copy of their own under a bounded address space, so
// that a reader that takes the file whole fails them rather than holding the run.
class OutsizedDocumentTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        if (IsSecondCopy()) cap_.emplace(qint64(2) << 30);
    }

    std::optional<AddressSpaceCap> cap_;
};

// A settings file of 64 GiB: the start says so and takes the defaults, and
// the options' OK and the Exit say that the settings could not be written,
// leaving the file as it was.
TEST_F(OutsizedDocumentTest, ASettingsFileIsToldAtTheStartAtOptionsOkAndAtExit) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const QString path = SettingsFilePath();
    MakeSparseFile(path, 64 * kGiB);
    const QList<qint64> before = WrittenState(path);
    const QString why = "\n" + path + "\n\n" + SystemErrorText(EFBIG) +
                        ": 64.0\u00A0GiB (68719476736 bytes); at most 4.0\u00A0MiB (4194304 bytes) is read\n\n";
    Dialogs().ExpectMessage("The settings could not be read from" + why +
                            "The program starts with its default settings.");
    auto form = Start();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Settings().Left, ProgramSettings().Left);

    Dialogs().ExpectMessage("The settings could not be written to" + why +
                            "The options you chose apply until the program ends.");
    frmOptions(*form).OKButton->click();
    Dialogs().VerifyAllShown();

    Dialogs().ExpectMessage("The settings could not be written to" + why +
                            "The window layout, the language and the recent files of this session are not kept.");
    EXPECT_TRUE(form->close());
    Dialogs().VerifyAllShown();
    EXPECT_EQ(WrittenState(path), before);
}

// A language file of 64 GiB: told at the start, once, and again when the user
// chooses it; the texts stay the built-in ones.
TEST_F(OutsizedDocumentTest, ALanguageFileIsToldAtTheStartAndWhenChosen) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    const QString path = TestProgramFolder() + "/English.Orvelline.exe.xml";
    MakeSparseFile(path, 64 * kGiB);
    const QList<qint64> before = WrittenState(path);
    const QString told = "The language file could not be read:\n" + path + "\n\n" + SystemErrorText(EFBIG) +
                         ": 64.0\u00A0GiB (68719476736 bytes); at most 4.0\u00A0MiB (4194304 bytes) is read";
    Dialogs().ExpectMessage(told);
    auto form = Start();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1);
    EXPECT_EQ(form->Item("mnuFile")->text(), "File");

    Dialogs().ExpectMessage(told);
    form->Item("mnuLangDef", 1)->trigger();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(form->Item("mnuFile")->text(), "File");
    EXPECT_EQ(WrittenState(path), before);
}

// A template or a project of 64 GiB, and a project of 2 GiB, is told with its
// size in the parse-error message; the open project stays open as it was.
TEST_F(OutsizedDocumentTest, ATemplateOrAProjectIsToldAndTheOpenProjectStays) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    auto form = Start();
    const QString open = WriteProgramFile("open.xml", HandWrittenProject());
    OpenFile(*form, open);
    const int nodes = Project().Tree().Count();
    const struct {
        const char* what;
        qint64 size;
        QString sizeTold;
        QString ceiling;
        std::function<void(const QString&)> read;
    } cases[] = {
        {"a template of 64 GiB", 64 * kGiB, "64.0\u00A0GiB (68719476736 bytes)", "4.0\u00A0MiB (4194304 bytes)",
         [&](const QString& path) { EXPECT_FALSE(InsertTemplateFromXml(*form, path, Project().Tree(), nullptr)); }},
        {"a project of 64 GiB", 64 * kGiB, "64.0\u00A0GiB (68719476736 bytes)", "64.0\u00A0MiB (67108864 bytes)",
         [&](const QString& path) { OpenFile(*form, path); }},
        {"a project of 2 GiB", 2 * kGiB, "2.0\u00A0GiB (2147483648 bytes)", "64.0\u00A0MiB (67108864 bytes)",
         [&](const QString& path) { OpenFile(*form, path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestProgramFolder() + "/outsized.xml";
        MakeSparseFile(path, c.size);
        const QList<qint64> before = WrittenState(path);
        FileEvents events(path);
        Dialogs().ExpectMessage(kXmlParseErrorStart + path + ": " + SystemErrorText(EFBIG) + ": " + c.sizeTold +
                                "; at most " + c.ceiling + " is read\r\n");
        c.read(path);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().last().title, "XML Parse Error");
        EXPECT_EQ(events.Read(), 0);
        EXPECT_EQ(WrittenState(path), before);
        EXPECT_EQ(Shared().ProjectPath, open);
        EXPECT_EQ(Project().Tree().Count(), nodes);
    }
}
