// Entry point of every test binary: an offscreen application, and for each test
// a fresh program folder, fresh program-wide state and a fresh dialog script.

#include "canvas/CanvasState.h"
#include "canvas/Undo.h"
#include "DialogScript.h"
#include "divxbuild/BuildState.h"
#include "dvdsubedit/ButtonSetStore.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/AutoSave.h"
#include "media/frmChap.h"
#include "menus/MenusState.h"
#include "platform/app.h"
#include "platform/batchrunner.h"
#include "platform/busywork.h"
#include "platform/capture.h"
#include "platform/dialogs.h"
#include "platform/ffmpeg.h"
#include "platform/ffmpegnotice.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/mci.h"
#include "platform/painthelpers.h"
#include "platform/pointer.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/replacedfiles.h"
#include "platform/sound.h"
#include "platform/treeview.h"
#include "ProgramState.h"
#include "project/ProjectTree.h"
#include "project/SimpleView.h"
#include "SecondCopy.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "TestFiles.h"
#include "TestWindows.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <atomic>
#include <iostream>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TestPointer& CurrentPointer() {
    static TestPointer pointer;
    return pointer;
}

std::unique_ptr<DialogScript>& CurrentScript() {
    static std::unique_ptr<DialogScript> script;
    return script;
}

// Where each test's program folder is made: the temporary folder, unless its
// file system may not run programs (a noexec /tmp, as hardened systems mount
// it), for the stand-ins, scripts and copies a test runs from there; then
// beside the test binary, which runs where it is.
QString ProgramFoldersParent() {
    struct statvfs system {};
    const QString temporary = QDir::tempPath();
    if (::statvfs(QFile::encodeName(temporary).constData(), &system) == 0 && !(system.f_flag & ST_NOEXEC))
        return temporary;
    return QCoreApplication::applicationDirPath();
}

// Below this much space left in the file system of a test's program folder,
// a failure may come of a write that found no room.
constexpr quint64 kLittleSpaceLeft = quint64(16) << 20;

class PerTestSetup : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        static const QString parent = ProgramFoldersParent();
        spaceTold_ = false;
        folder_ = std::make_unique<QTemporaryDir>(parent + "/" + QCoreApplication::applicationName() + "-XXXXXX");
        SetAppPathForTests(folder_->path());
        if (!IsSecondCopy()) qputenv("XDG_CACHE_HOME", QFile::encodeName(TestCacheHome()));
        ResetProgramState();
        CurrentScript() = std::make_unique<DialogScript>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        CurrentScript()->VerifyAllShown();
        CurrentScript().reset();
        SetAppPathForTests(QString());
        folder_.reset();
    }
    // The first failure of a test where its program folder's file system is
    // nearly full says so: a write of the program's, of FFmpeg's or a copy may
    // have failed without naming the space.
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        struct statvfs system {};
        if (!result.failed() || !folder_ || ::statvfs(QFile::encodeName(folder_->path()).constData(), &system) != 0)
            return;
        const quint64 left = quint64(system.f_bavail) * system.f_frsize;
        if (left >= kLittleSpaceLeft || spaceTold_.exchange(true)) return;
        std::cout << "The file system of the test's program folder " << folder_->path().toStdString() << " has "
                  << left / 1024 << " KiB of space left." << std::endl;
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::atomic<bool> spaceTold_ = false;
};

}  // namespace

void ResetProgramState() {
    ResetShared();
    ResetSettings();
    LoadStartupLang();
    ResetProjectForTests();
    ResetTreeViewState();
    ResetProfileCache();
    ResetAutoSave();
    ResetUndo();
    ResetCanvasState();
    ResetChapterDialog();
    UnloadPreviewMenu();
    ResetManyMovies();
    ResetSimpleView();
    SetInIDEForTests(std::nullopt);
    ResetMenusState();
    ResetBuildState();
    ResetBatchRunner();
    BusyWork::SetHoldForTests({});
    ResetButtonSets();
    CloseHelpWindow();
    AnswerDialogsUnseen(false);
    SetStartProgramRecorder({});
    SetBeepRecorder({});
    MciCloseAll();
    SetMciTestClock({});
    ResetBitmapHandles();
    ResetRegistryForTests();
    ResetCaptureState();
    ResetKeptFolders();
    SetFfmpegLibrariesForTests({});
    InstallFfmpegMissingNotice();
    SetCaptureSettleMs(0);
    CurrentPointer() = TestPointer();
    SetTestPointer(&CurrentPointer());
}

DialogScript& Dialogs() { return *CurrentScript(); }

TestPointer& Pointer() { return CurrentPointer(); }

int main(int argc, char** argv) {
    // A test process starts as the program does: a write past the file-size limit fails.
    FailWritesPastFileSizeLimit();
    // A run outside a desktop session (CI, runuser) has no runtime folder of the
    // session's, and Qt and the sound library would leave folders of their own in
    // /tmp: the run has one for its length, which the programs it starts share.
    std::unique_ptr<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    // The X tests of the capture run the same binary on a virtual X server.
    const QByteArray platform = qgetenv("ORVELLINE_TEST_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? "offscreen" : platform);
    QApplication app(argc, argv);
    KeepPaintHelpersStarted();  // as the program does, so that a paint at the process limit goes on
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestSetup);
    return RUN_ALL_TESTS();
}
