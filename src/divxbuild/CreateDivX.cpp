#include "divxbuild/CreateDivX.h"

#include "divxbuild/BuildFiles.h"
#include "divxbuild/BuildInputs.h"
#include "divxbuild/BuildState.h"
#include "divxbuild/FinalDivX.h"
#include "divxbuild/HighlightBitmaps.h"
#include "divxbuild/MenuVideoFiles.h"
#include "divxbuild/MenuVideos.h"
#include "divxbuild/MuxerProjectCopy.h"
#include "divxbuild/StepBox.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "menus/MenuLookups.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/outputfile.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/replacedfiles.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <functional>
#include <optional>
#include <QAction>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kMuxer = QStringLiteral("DivXMux.exe");

QString FormMsg(int number, const QString& english) { return GetMsg(QStringLiteral("Form1"), number, english); }

// True unless the check found errors and the user chose not to go on.
bool CheckedFirst(Form1& form) {
    if (!Settings().checkFirst) return true;
    StepBox(QStringLiteral("Befor check for errors"));
    if (!CheckForErrors(form, false) &&
        MsgBox(FormMsg(9, QStringLiteral("There was errors while checking. Continue to create DivX?")),
               vbYesNo | vbDefaultButton2, QString(), &form) == vbNo)
        return false;
    StepBox(QStringLiteral("After check for errors"));
    return true;
}

// Runs step; false, after telling the user why, when it stops the build.
bool Completed(Form1& form, const std::function<void()>& step) {
    try {
        step();
    } catch (const VbError& error) {
        ShowBuildStop(error, &form);
        return false;
    }
    return true;
}

// The bytes of the file at path, never through a link; nothing where it cannot be read.
std::optional<QByteArray> BytesOf(const QString& path) {
    RegularFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// The muxer's copy in the work folder, the program folder's muxer byte for
// byte: a copy that differs (an earlier muxer's, or a file put there) is
// replaced, never run. The batches name the copy in another letter case too,
// which the runner matches without regard to case: a file of such a name that
// is not the muxer stops the build.
void RequireMuxerCopy(const QString& muxer, const QString& copy) {
    const std::optional<QByteArray> bytes = BytesOf(muxer);
    if (!bytes) StopBuild(QStringLiteral("The muxer cannot be read: ") + muxer);
    for (const QString& name : FindFiles(WorkFolder(), kMuxer))
        if (name != kMuxer && BytesOf(WorkFile(name)) != bytes)
            StopBuild(QStringLiteral("The work folder holds %1, which the build would run as its muxer, but it is not "
                                     "the program's %2. Move it out of %3 and try again.")
                          .arg(name, kMuxer, WorkFolder()));
    if (BytesOf(copy) == bytes) return;
    if (NameTaken(copy) && !QFile::remove(copy))
        StopBuild(QStringLiteral("The work folder's copy of the muxer, which is not the program's, cannot be "
                                 "replaced: ") +
                  copy);
    CopyNewFile(muxer, copy);
}

// The copy of the muxer in the held work folder; false, after telling the user,
// when it cannot be had. What a muxer or an encoder stopped part way left
// there goes, and so do the files a killed build kept aside there, which are
// the program's own.
bool PrepareWorkFolder(Form1& form) {
    DeleteNotedStalePartsIn(WorkFolder());
    RemoveLeftKeptFolders(WorkFolder());
    StepBox(QStringLiteral("Before DivXMux"));
    QString copy;
    if (!Completed(form, [&] {
            BuildFile(MuxerLogName());
            copy = BuildFile(kMuxer);
        }))
        return false;
    const QString muxer = JoinPath(AppPath(), kMuxer);
    if (!FileExists(muxer)) {
        MsgBox(FormMsg(10, QStringLiteral("File DivXMux.exe not found at program's folder. Please, place a copy at "
                                          "folder")) +
                   QStringLiteral("\r\n") + AppPath(),
               vbOKOnly, QString(), &form);
        return false;
    }
    return Completed(form, [&] { RequireMuxerCopy(muxer, copy); });
}

}  // namespace

bool OverlaySwitchDown(const Form1& form) {
    const QAction* button = form.Toolbar1Button(QStringLiteral("NoCreateOverlays"));
    return button && button->isEnabled() && button->isChecked();
}

bool ReusesEarlierOverlays(const Form1& form) {
    return OverlaySwitchDown(form) && MissingMenuFiles(FindMenuTracks()).isEmpty();
}

void mnuCreateDivX_Click(Form1& form) {
    if (!Completed(form, RequireUsableBuildPlaces) || !CheckedFirst(form)) return;
    DivXBuild().WorkFiles.clear();
    // Held before anything in the folder is touched, until the clean-up is done.
    std::shared_ptr<FileLock> hold;
    if (!Completed(form, [&] { hold = HoldWorkFolder(); }) || !PrepareWorkFolder(form) ||
        !Completed(form, RequireBuildableProject))
        return;
    StepBox(QStringLiteral("Before create overlays"));
    if (!ReusesEarlierOverlays(form) && !CreateOverlays(form)) return;
    StepBox(QStringLiteral("Before replace"));
    if (!ReplaceAviNamesForOverlaysSaveAndReverse(form)) return;
    StepBox(QStringLiteral("Before create"));
    CreateDivXwithOverlays(form);
}
