// The new-menu dialog's menu videos from pictures and the video of an existing menu.

#include "divxbuild/frmNewMenu.h"

#include "divxbuild/MenuVideoBuilders.h"
#include "menus/MenuBackground.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/replacedfiles.h"
#include "platform/vbcompat.h"
#include "project/TreeViewToXml.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>

namespace {

constexpr int32_t kSaveFlags = cdlOFNExplorer | cdlOFNHideReadOnly | cdlOFNOverwritePrompt;

// The video a name gives: the name, ".avi" added unless it ends so.
QString VideoOfName(const QString& name) {
    // Case is ignored, so "intro.AVI" stays as it is, "intro" gives "intro.avi" and "intro.mpg"
    // gives "intro.mpg.avi". The check for a storable location and the build both take their path
    // from here, so the path checked is the path written.
    return name.right(4).compare(".avi", Qt::CaseInsensitive) == 0 ? name : name + ".avi";
}

}  // namespace

bool frmNewMenu::VideoNameRefused(const QString& name, QString* failure) {
    const QString video = VideoOfName(name);
    if (!LocationCannotHold(video)) return false;
    // The menu could not name it: refused before anything is made.
    TellMenuVideoFailure(UnstorableLocationText(video), vbOKOnly | vbExclamation, failure, this);
    return true;
}

bool frmNewMenu::AskVideoName(CdlgEx& dialog, QString& name) {
    // The proposal grows out of what the dialog already holds: after CreateAviFromaPic has let the
    // user pick "sea.jpg" with the same dialog, it is "sea.jpg.avi".
    dialog.Filename += ".avi";
    dialog.DialogTitle = "Select avi file name to create";
    dialog.Filter = "*.avi|*.avi";
    dialog.Flags = kSaveFlags;
    // A cancelled dialog arrives as a VbError because the callers set CancelError; name is then
    // left untouched.
    try {
        dialog.ShowSave();
    } catch (const VbError&) { return false; }
    name = dialog.Filename;
    return true;
}

// Both the series and the single picture end here, with name already known to be storable. The
// caller's build gets the final path and the frame rate, and its false return is taken as already
// reported, since nothing is told here for it.
bool frmNewMenu::MakeMenuVideo(QString name, const std::function<bool(const QString&, double)>& build,
                               QString* failure) {
    const QString video = VideoOfName(name);
    lblVideo->setText(video);
    // An earlier video of the name stays until the new one is made: a build that
    // fails (a full disk, an encoder that stops) gives it back as it was.
    ReplacedFiles earlier;
    if (const QStringList stayed = earlier.KeepAside({video}); !stayed.isEmpty()) {
        // Nothing is built: the dialog does not keep a video it did not make.
        lblVideo->clear();
        TellMenuVideoFailure(GetMsg(1, "Can not delete file ") + stayed.first(), vbOKOnly, failure, this);
        return false;
    }
    double frameRate = Val(cmbfps->currentText());
    // Rates from 1 to 50 are taken as they stand, both ends included. Text that is no number reads
    // as 0 through Val, so an empty field falls back to the project's rate, as "60" does.
    if (frameRate < 1 || frameRate > 50) frameRate = Shared().ProjectFPS;
    if (!build(video, frameRate)) {
        lblVideo->clear();
        return false;
    }
    // Must stay behind the build: until this call, leaving the function brings the earlier video
    // back over whatever a failed build left.
    earlier.LetGo();
    Command3->setEnabled(true);
    LoadMovieForMenu(video);
    // LoadMovieForMenu returns nothing, so the label is the only sign of its outcome: it still
    // holds this path only if the video was accepted.
    return lblVideo->text() == video;
}

bool frmNewMenu::CreateAviFromPics(const QStringList& aPicName, const QString& aAviName, const QString& UseThisSound,
                                   QString* failure) {
    // Capturing by reference is enough, because the build runs before MakeSeriesVideo returns and
    // is not kept.
    return MakeSeriesVideo(
        aAviName,
        [&](const QString& video, double frameRate) {
            return BuildAviFromPics(video, aPicName, frameRate, UseThisSound, failure);
        },
        failure);
}

bool frmNewMenu::CreateAviFromPics(const MenuFrames& frames, const QString& aAviName, const QString& UseThisSound,
                                   QString* failure) {
    return MakeSeriesVideo(
        aAviName,
        [&](const QString& video, double frameRate) {
            return BuildAviFromFrames(video, frames, frameRate, UseThisSound, failure);
        },
        failure);
}

bool frmNewMenu::MakeSeriesVideo(const QString& aAviName, const std::function<bool(const QString&, double)>& build,
                                 QString* failure) {
    QString name = aAviName;
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.InitDir = Settings().LastFolderUsed;
    // Makes Cancel throw, which AskVideoName turns into false; without it a cancelled dialog would
    // pass for a chosen name.
    dialog.CancelError = true;
    if (name.isEmpty() && !AskVideoName(dialog, name)) return false;
    // Refusal comes before MakeMenuVideo, which changes lblVideo and moves an earlier video aside,
    // so a refused name leaves both as they were.
    if (VideoNameRefused(name, failure)) return false;
    return MakeMenuVideo(name, build, failure);
}

// One dialog object serves both questions, picture first and then video name, so the name proposed
// can follow from the picture. When both arguments are given, no file dialog opens.
bool frmNewMenu::CreateAviFromaPic(const QString& aPicName, const QString& aAviName, const QString& UseThisSound,
                                   QString* failure) {
    QString picture = aPicName;
    QString name = aAviName;
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.InitDir = Settings().LastFolderUsed;
    dialog.CancelError = true;
    if (picture.isEmpty()) {
        dialog.DialogTitle = "Select a picture";
        dialog.Filter = "*.bmp;*.jpg;*.gif;*.tiff|*.bmp;*.jpg;*.gif;*.tiff";
        dialog.Flags = cdlOFNFileMustExist;
        try {
            dialog.ShowOpen();
        } catch (const VbError&) { return false; }
        Settings().LastFolderUsed = dialog.Filename;
        picture = dialog.Filename;
    }
    if (name.isEmpty() && !AskVideoName(dialog, name)) return false;
    // The name is checked first, so a refused one leaves Picture1 unchanged. Both checks run
    // before lblVideo is touched, which keeps the previous choice of video when either fails.
    if (VideoNameRefused(name, failure) || !ShowPicture(picture, failure)) return false;
    return MakeMenuVideo(
        name,
        [&](const QString& video, double frameRate) {
            return BuildAviFromPic(video, picture, frameRate, UseThisSound, failure);
        },
        failure);
}

bool frmNewMenu::ShowPicture(const QString& path, QString* failure) {
    QString why;
    const QImage image = LoadPicture(path, &why);
    if (image.isNull()) {
        // Told rather than passed over: a hidden caller would go on without its video.
        TellMenuVideoFailure(::GetMsg("Module1", 2, "An error occurred whilst creating the AVI: ") +
                                 "Can not read the picture " + path + ": " + why,
                             vbOKOnly | vbExclamation, failure, this);
        return false;
    }
    // Scaling affects only what Picture1 shows, with the proportions kept; the builder is given
    // the file's path and not this copy.
    Picture1->setPixmap(QPixmap::fromImage(image.scaled(Picture1->size(), Qt::KeepAspectRatio)));
    Picture1->show();
    // Only a warning: the picture is still accepted and the result stays true. 720 x 576 passes
    // silently, while 722 x 576 warns because 722 leaves 2 over.
    if (image.width() % 4 != 0 || image.height() % 4 != 0)
        MsgBox(GetMsg(8, "Picture width and height must be a multiple of 4 in order to have best results"), vbOKOnly,
               QString(), this);
    return true;
}

// Follows the menu to its background and gives a path only for Link::Found. A missing track or
// source is told in a box; a missing menu returns empty without one, so callers must be ready for
// an empty path.
QString frmNewMenu::GetFileNameForMenu(const QString& menuID) {
    const MenuBackground background = FollowMenuBackground(menuID);
    switch (background.link) {
    case MenuBackground::Link::Found: return background.file;
    case MenuBackground::Link::NoTrack:
        MsgBox(GetMsg(6, "Background ID for menu not found"), vbOKOnly, QString(), this);
        break;
    case MenuBackground::Link::NoSource:
        MsgBox(GetMsg(7, "Media source ID for menu not found"), vbOKOnly, QString(), this);
        break;
    case MenuBackground::Link::NoMenu: break;
    }
    return QString();
}
