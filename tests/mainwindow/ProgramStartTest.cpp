// The program started as a user starts it, in a process of its own under
// "ulimit -v 4000000": the test runs itself again under that limit, and there
// makes and shows the main window from a program folder with the shipped data.

#include "mainwindow/Form1.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>

namespace {

const char kUnderLimit[] = "ORVELLINE_START_UNDER_LIMIT";

TEST(ProgramStart, StartsWithinFourGigabytesOfAddressSpace) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for itself";
#endif
    if (qEnvironmentVariableIsSet(kUnderLimit)) {
        CopyProgramData(QString());
        const std::unique_ptr<Form1> form = MakeShownWindow<Form1>(875, 533);
        EXPECT_TRUE(form->isVisible());
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kUnderLimit, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("bash", {"-c", "ulimit -v 4000000 && exec \"$0\" --gtest_filter=ProgramStart.*",
                         QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForFinished(120000));
    const std::string output = child.readAll().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
