#include "Form1Fixture.h"

#include "mainwindow/AutoSave.h"
#include "mainwindow/ProjectFile.h"
#include "platform/app.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/regularfile.h"
#include "project/ProjectFiles.h"
#include "support/FileFaults.h"
#include "support/SecondCopy.h"
#include "support/SessionEnd.h"

#include <optional>
#include <QDir>
#include <QLabel>

namespace {

const QStringList kAutoSaves = {"_tmpFile_1_01.02.2026_10.00.00.xml", "_TMPFILE_2_01.02.2025_09.00.00.XML"};

class Form1Shutdown : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        for (const QString& name : kAutoSaves + QStringList{"project.xml"}) WriteProgramFile(name);
        // The copies of another run, which holds them while it lives.
        WriteProgramFile("_tmpFileList_1_1.txt", kAutoSaves.join('\n').toUtf8() + '\n');
        otherRun_ = TryLockFile(AppPath() + "/_tmpFileList_1_1.txt").lock;
    }
    static bool Exists(const QString& name) { return QFile::exists(TestProgramFolder() + "/" + name); }
    // A copy that this run auto-saved of a project it opened; its name.
    static QString RunCopy(Form1& form) {
        Dialogs().AllowMessage("Is used for menu background");
        OpenFile(form, WriteProgramFile("project.xml", HandWrittenProject()));
        Settings().AutoSaveMin = 1;
        tmrAutoSave_Timer(form, QDateTime(QDate(2026, 2, 1), QTime(11, 0)));
        return AutoSave().Copies.value(0).name;
    }

private:
    std::unique_ptr<FileLock> otherRun_;
};

}  // namespace

// The run deletes its own auto-save copies; those another living run holds are
// its own.
TEST_F(Form1Shutdown, WithoutChangesClosesWithoutAskingAndDeletesTheRunsAutoSaves) {
    auto form = Start();
    const QString copy = RunCopy(*form);
    ASSERT_TRUE(Exists(copy));
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
    EXPECT_FALSE(Exists(copy));
    for (const QString& name : kAutoSaves) EXPECT_TRUE(Exists(name)) << qPrintable(name);
    EXPECT_TRUE(Exists("project.xml"));
    QLabel* movieInfo = form->findChild<QLabel*>("lblMovieInfo");
    EXPECT_EQ(movieInfo->text(), "Closing movie...");
}

TEST_F(Form1Shutdown, UnsavedChangesAskFirst) {
    struct Case {
        int answer;
        bool closes;
    } cases[] = {{vbCancel, false}, {vbNo, true}};
    for (const Case& c : cases) {
        Shared().FileChanged = false;
        auto form = Start();
        const QString copy = RunCopy(*form);
        Shared().FileChanged = true;
        Dialogs().ExpectMessage("File is not saved. Save it now?", c.answer);
        EXPECT_EQ(form->close(), c.closes) << c.answer;
        const DialogRequest& question = Dialogs().Shown().last();
        EXPECT_EQ(question.style, vbYesNoCancel);
        EXPECT_EQ(question.title, AppTitle());
        EXPECT_EQ(Exists(copy), !c.closes) << c.answer;
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_TRUE(Shared().FileChanged);
    }
}

// Yes with a save that writes nothing (its dialog cancelled, or the write failed)
// keeps the program open with the project as it was, instead of losing it.
TEST_F(Form1Shutdown, YesWithAFailedSaveKeepsTheWindowOpen) {
    auto form = Start();
    Shared().FileChanged = true;
    Dialogs().ExpectMessage("File is not saved. Save it now?", vbYes);
    Dialogs().ExpectMessage("could not be saved");
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Exists(kAutoSaves.first()));
}

// Settings that cannot be written are told of once at Exit, with the file; the
// file stays as it was. The session's end, with no one to read it, tells nothing.
TEST_F(Form1Shutdown, SettingsThatCannotBeWrittenAreToldOfAtExit) {
    const QByteArray earlier = "[General]\nLeft=100\n";
    const QString settings = WriteProgramFile("Orvelline.ini", earlier);
    QFile::setPermissions(settings, QFileDevice::ReadOwner);
    for (const bool sessionEnds : {false, true}) {
        auto form = Start();
        form->AddFileToRecent(TestProgramFolder() + "/project.xml");
        const qsizetype shown = Dialogs().Shown().size();
        if (sessionEnds) {
            EXPECT_TRUE(form->CommitData(true));
            form->ApplySessionEnd();
        } else {
            Dialogs().ExpectMessage("The settings could not be written to\n" + settings + "\n");
        }
        EXPECT_TRUE(form->close());
        EXPECT_EQ(Dialogs().Shown().size() - shown, sessionEnds ? 0 : 1);
        EXPECT_EQ(ReadTestFile(settings), earlier);
    }
    QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A settings file the user has filled with lines of their own (comments) to
// nearly the most the program reads, so that what an Exit writes would take it
// a byte past: each start reads it without a word, and each Exit leaves it as
// it was and says how large it would be and what to do.
TEST_F(Form1Shutdown, SettingsNearTheCeilingAreReadAtEachStartAndNotWrittenPastIt) {
    const QByteArray header = "[General]\n";
    const QString settings = WriteProgramFile("Orvelline.ini", header);
    Start()->close();
    const qint64 written = QFileInfo(settings).size() - header.size();  // what an Exit adds
    QByteArray earlier = header;
    const QByteArray comment = "; " + QByteArray(77, 'c') + '\n';
    while (earlier.size() + comment.size() + written + 2 <= kSettingsFileCeiling) earlier += comment;
    earlier += ';' + QByteArray(kSettingsFileCeiling + 1 - written - earlier.size() - 2, 'c') + '\n';
    WriteTestFile(settings, earlier);
    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        auto form = Start();
        Dialogs().VerifyAllShown();
        Dialogs().ExpectMessage(
            "The settings could not be written to\n" + settings + "\n\n" + SystemErrorText(EFBIG) +
            ": 4.0\u00A0MiB (4194305 bytes); at most 4.0\u00A0MiB (4194304 bytes) is read\n\nThe "
            "program reads no settings file of that size. Make the file smaller by removing lines that are not the "
            "program's settings, such as comments.\n\nThe window layout, the language and the recent files of this "
            "session are not kept.");
        EXPECT_TRUE(form->close());
        Dialogs().VerifyAllShown();
        EXPECT_EQ(ReadTestFile(settings), earlier);
    }
}

// No copy is made while the run ends: a box of its end that stays open past a
// minute (the settings that cannot be written) leaves no copy for the next
// start to name, and where no file can be written, no second box comes.
TEST_F(Form1Shutdown, NoCopyIsMadeWhileTheRunEnds) {
    const QString settings = WriteProgramFile("Orvelline.ini", "[General]\n");
    const struct {
        const char* what;
        bool copiesWritten;
    } cases[] = {{"the settings file read-only", true}, {"no file written past 16 bytes", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = Start();
        RunCopy(*form);
        QFile::setPermissions(settings, QFileDevice::ReadOwner);
        std::optional<FileSizeLimit> full;
        if (!c.copiesWritten) full.emplace(16);
        Dialogs().ExpectMessage("The settings could not be written to", [&form] {
            // The minute passes as the timer has it.
            if (form->tmrAutoSave->isActive()) tmrAutoSave_Timer(*form, QDateTime(QDate(2026, 2, 1), QTime(11, 1)));
        });
        EXPECT_TRUE(form->close());
        full.reset();
        QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Dialogs().VerifyAllShown();
        QStringList left = QDir(TestProgramFolder()).entryList({"_tmp*"}, QDir::Files);
        left.sort();
        EXPECT_EQ(left, QStringList({"_TMPFILE_2_01.02.2025_09.00.00.XML", "_tmpFileList_1_1.txt",
                                     "_tmpFile_1_01.02.2026_10.00.00.xml"}))
            << "the other run's alone";
        ResetAutoSave();
    }
}

// The session quits the program while one of its boxes is open, an auto-save
// that failed meanwhile waiting for the box to close: the run ends, and no box
// of that failure comes after its end. In a run of its own, which the quit ends
// as it ends the program.
TEST_F(Form1Shutdown, AnAutoSaveFailureWaitingForABoxIsNotToldAfterTheEnd) {
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    auto form = Start();
    RunCopy(*form);
    Dialogs().ExpectMessage("Not working yet", [&form] {
        {
            const FileSizeLimit noCopyFits(1024);
            tmrAutoSave_Timer(*form, QDateTime(QDate(2026, 2, 1), QTime(11, 1)));
        }
        SessionDies();
        EXPECT_FALSE(form->isVisible()) << "the run goes on";
    });
    form->Item("mnuSimpleMode")->trigger();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1) << Dialogs().Shown().last().text.toStdString();
}
