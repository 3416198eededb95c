#include "Form1Fixture.h"

#include "platform/app.h"

#include <QLabel>

namespace {

const QStringList kAutoSaves = {"_tmpFile_1_01.02.2026_10.00.00.xml", "_TMPFILE_2_01.02.2025_09.00.00.XML"};

class Form1Shutdown : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        for (const QString& name : kAutoSaves + QStringList{"project.xml"}) WriteProgramFile(name);
    }
    static bool Exists(const QString& name) { return QFile::exists(TestProgramFolder() + "/" + name); }
};

}  // namespace

TEST_F(Form1Shutdown, WithoutChangesClosesWithoutAskingAndDeletesTheAutoSaves) {
    auto form = Start();
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
    for (const QString& name : kAutoSaves) EXPECT_FALSE(Exists(name)) << qPrintable(name);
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
        for (const QString& name : kAutoSaves) WriteProgramFile(name);
        auto form = Start();
        Shared().FileChanged = true;
        Dialogs().ExpectMessage("File is not saved. Save it now?", c.answer);
        EXPECT_EQ(form->close(), c.closes) << c.answer;
        const DialogRequest& question = Dialogs().Shown().last();
        EXPECT_EQ(question.style, vbYesNoCancel);
        EXPECT_EQ(question.title, AppTitle());
        for (const QString& name : kAutoSaves) EXPECT_EQ(Exists(name), !c.closes) << c.answer << qPrintable(name);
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
