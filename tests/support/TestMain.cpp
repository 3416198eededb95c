// Entry point of every test binary: an offscreen application, a fresh program
// folder and a fresh dialog script for each test.

#include "DialogScript.h"
#include "platform/app.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<DialogScript>& CurrentScript() {
    static std::unique_ptr<DialogScript> script;
    return script;
}

class PerTestSetup : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        folder_ = std::make_unique<QTemporaryDir>();
        SetAppPathForTests(folder_->path());
        CurrentScript() = std::make_unique<DialogScript>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        CurrentScript()->VerifyAllShown();
        CurrentScript().reset();
        SetAppPathForTests(QString());
        folder_.reset();
    }
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace

DialogScript& Dialogs() { return *CurrentScript(); }

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestSetup);
    return RUN_ALL_TESTS();
}
