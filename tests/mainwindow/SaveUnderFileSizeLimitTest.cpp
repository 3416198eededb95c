// A save after the file-size limit was lowered under the running program (as
// "prlimit --pid" does), in a process of its own that starts as a program started
// from a shell does, with SIGXFSZ at its default: the test runs itself again for
// that, and there saves under the limit.

#include "platform/files.h"
#include "project/ProjectWindowFixture.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>

namespace {

const char kSaveUnderLimit[] = "ORVELLINE_SAVE_UNDER_FILE_SIZE_LIMIT";

}  // namespace

// The save is refused with the system's reason, the project stays unsaved, the
// earlier file whole, and the program goes on: the next save, with room again,
// writes the file.
TEST_F(ProjectWindowTest, ASavePastTheFileSizeLimitIsRefusedAndTheProgramGoesOn) {
    if (!qEnvironmentVariableIsSet(kSaveUnderLimit)) {
        const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kSaveUnderLimit, "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        StartAsFromAShell(child);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
        ASSERT_TRUE(child.waitForFinished(120000));
        const std::string output = child.readAll().toStdString();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    const QByteArray earlier = ReadTestFile(path);
    ChangeMenuName("Unsaved");
    Dialogs().ExpectMessage(SystemErrorText(EFBIG));
    {
        const FileSizeLimit limit(rlim_t(earlier.size() / 2));
        form->Toolbar1_ButtonClick(form->Toolbar1Button("save"));
    }
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(ReadTestFile(path), earlier);
    EXPECT_EQ(QDir(TestProgramFolder()).entryList({"project*"}, QDir::Files | QDir::Hidden),
              QStringList{"project.xml"});

    form->Toolbar1_ButtonClick(form->Toolbar1Button("save"));
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_TRUE(ReadTestFile(path).contains("menuName=\"Unsaved\""));
}
