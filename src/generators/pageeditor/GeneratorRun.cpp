#include "generators/pageeditor/GeneratorRun.h"

#include "canvas/CanvasState.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "divxbuild/BuildFiles.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/MenuVideoFiles.h"
#include "generators/pageeditor/GeneratorWindow.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "menus/ActionNodes.h"
#include "menus/Form2.h"
#include "menus/NewMenu.h"
#include "overlays/TextOverlays.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/runfolder.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "properties/ButtonProperties.h"
#include "properties/frmPropText.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <unistd.h>
#include <cerrno>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <utility>

GeneratorRun::GeneratorRun(GeneratorWindow& window, Form1& form)
    : window_(window),
      form_(form),
      keptOverlayPos_(Settings().DefOverlayPos),
      before_(form),
      undoStep_(form, LanguageMenusOfNewMenu()) {
    Settings().DefOverlayPos = 1;
}

GeneratorRun::~GeneratorRun() {
    End();
    Settings().DefOverlayPos = keptOverlayPos_;
    // What the run did not make a menu of comes back as it was.
    for (const QString& video : pageVideos_)
        if (!ProjectUseOfFiles({video})) replaced_.PutBack({video});
    replaced_.LetGo();
}

void GeneratorRun::Progress(const QString& text) {
    const bool first = !progressShown_;
    if (first) {
        window_.Editor->ResizeBorder2->hide();
        window_.Editor->ResizeBorder2->SetToControl(nullptr);
        window_.picMsg->show();
        window_.picMsg->raise();
        progressShown_ = true;
    }
    window_.lblMsg->setText(text);
    // Painted whole at the run's first step, where its save dialog has just
    // closed over it; then the windows paint what else waits, as F12's steps
    // let them. The user's input, the timers and the signals that end the
    // program wait until the run is over.
    if (first) window_.repaint();
    else
        window_.lblMsg->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                    QEventLoop::X11ExcludeTimers);
}

Form2& GeneratorRun::ActionEditor() {
    form2Loaded_ = true;
    return LoadedForm2(form_);
}

void GeneratorRun::UnloadActionEditor() {
    if (form2Loaded_) UnloadForm2(form_);
    form2Loaded_ = false;
}

bool GeneratorRun::EndWithMenusMade(const QString& closing, QWidget& owner) {
    End();
    if (!closing.isEmpty()) MsgBox(closing, vbOKOnly, AppTitle(), &owner);
    if (!Shared().EndsUnattended) return true;
    before_.Restore(pageVideos_);
    return false;
}

void GeneratorRun::End() {
    if (const std::function<void()> putBack = std::exchange(putBackPage_, nullptr)) putBack();
    UnloadActionEditor();
    overlays_.reset();
    if (!progressShown_) return;
    window_.Editor->ResizeBorder2->SetToControl(nullptr);
    window_.picMsg->hide();
    progressShown_ = false;
    // The button selected on the canvas got its action and links after the
    // property window was filled for it.
    if (const int32_t selected = Canvas().SelectedButtonIndex; selected > 0) AddPropertiesButton(form_, selected, true);
}

namespace {

void Tell(const QString& text, QWidget* owner) { MsgBox(text, vbOKOnly | vbExclamation, AppTitle(), owner); }

bool AskVideoName(QWidget& window, QString& video, const QString& filter) {
    CdlgEx dialog;
    dialog.hOwner = &window;
    dialog.InitDir = Settings().LastFolderUsed;
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Type a name for the menu");
    dialog.Filter = filter;
    dialog.DefaultExt = QStringLiteral("avi");
    dialog.Flags = cdlOFNExplorer | cdlOFNOverwritePrompt;
    try {
        dialog.ShowSave();
    } catch (const VbError&) { return false; }
    Settings().LastFolderUsed = dialog.Filename;
    video = dialog.Filename;
    return true;
}

// Writes picture as a BMP file of that name into run, made there through its
// folder's descriptor; the system's reason when it cannot (a full disk).
QString WritePicture(const QImage& picture, const RunFolder& run, const QString& name) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter encoder(&buffer, "BMP");
    if (!buffer.open(QIODevice::WriteOnly) || !encoder.write(picture)) return encoder.errorString();
    const int made = run.MakeFile(name);
    if (made < 0) return SystemErrorText(errno);
    QFile file;
    if (!file.open(made, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(made);
        return file.errorString();
    }
    // A write the disk cuts short is tried again for the rest, which then gives the reason.
    for (qint64 written = 0, step = 0; written < bytes.size(); written += step)
        if ((step = file.write(bytes.constData() + written, bytes.size() - written)) <= 0) return file.errorString();
    return QString();
}

// Why no file can be made in folder, in the system's words ("Read-only file
// system"); empty when one can.
QString FolderRefusal(const QString& folder) {
    const QFileInfo place(folder);
    if (!place.exists()) return SystemErrorText(ENOENT);
    if (!place.isDir()) return SystemErrorText(ENOTDIR);
    const int refusal = WriteRefusal(folder);
    return refusal == 0 ? QString() : SystemErrorText(refusal);
}

// Names the project can store as its menus' locations, that the encoders'
// command lines can carry, each no longer than a name may be, in a folder that
// takes files; else the first that is not is told. The pages' names differ
// from the first's only in their ends.
bool VideoNamesUsable(const QStringList& videos, QWidget* owner, const QString& unusable) {
    const auto refused = [&](const QString& video, const QString& reason) {
        Tell(unusable + video + QStringLiteral("\r\n") + reason, owner);
        return false;
    };
    if (RefusedAsLocation(videos.first(), owner)) return false;
    try {
        RequireQuotable({videos.first()});
    } catch (const VbError& error) { return refused(videos.first(), error.Description()); }
    for (const QString& video : videos)
        if (!NameFits(GetFileNameOfPath(video))) return refused(video, SystemErrorText(ENAMETOOLONG));
    const QString reason = FolderRefusal(GetPathOfFile(videos.first()));
    return reason.isEmpty() || refused(videos.first(), reason);
}

}  // namespace

bool GeneratorRun::PrepareMenuVideoName(QWidget& window, QString& video, const QString& unusable, int32_t pages,
                                        const QString& filter) {
    if (video.isEmpty() && !AskVideoName(window, video, filter)) return false;
    const QStringList videos = MenuPageFiles(video, pages);
    video = videos.first();
    if (!VideoNamesUsable(videos, &window, unusable)) return false;
    if (TellProjectUse(videos, &window)) return false;
    // A folder of that name is not moved either: nothing is made then.
    const QStringList stayed = FolderExists(video) ? QStringList{video} : replaced_.KeepAside(videos);
    pageVideos_ = videos;
    if (stayed.isEmpty()) return true;
    Tell(GetMsg(QStringLiteral("frmNewMenu"), 1, QStringLiteral("Can not delete file ")) + stayed.first(), &window);
    return false;
}

void GeneratorRun::Stop(const QString& why, QWidget& owner) {
    const bool menusRemoved = before_.Restore(pageVideos_);
    End();  // nothing tells of the run going on while its stop is told
    if (window_.StopTaker) window_.StopTaker(why, menusRemoved);
    else if (why.isEmpty())
        MsgBox(CancelAccount(menusRemoved), vbOKOnly, AppTitle(), &owner);
    else
        Tell(StopAccount(why, menusRemoved), &owner);
}

void GeneratorRun::StopAtVideo(const QString& video, const QString& failure, QWidget& owner) {
    // The video maker says why it failed; it says nothing where the user cancelled it.
    if (failure.isEmpty()) return Stop(QString(), owner);
    Stop(GetMsg(QStringLiteral("Module1"), 14,
                QStringLiteral("The menu video was not made, so the creation stopped: ")) +
             video + QStringLiteral("\r\n") + failure,
         owner);
}

QString StopAccount(const QString& why, bool menusRemoved) {
    if (!menusRemoved) return why;
    return why + QStringLiteral("\r\n") +
           GetMsg(QStringLiteral("Module1"), 13, QStringLiteral("The menus made before it were removed again."));
}

QString CancelAccount(bool menusRemoved) {
    return StopAccount(GetMsg(QStringLiteral("Module1"), 16, QStringLiteral("Menu creation was cancelled.")),
                       menusRemoved);
}

bool GeneratorRun::Attempt(const std::function<bool()>& step, const QString& failed, QWidget& owner) {
    try {
        return step();
    } catch (const VbError& error) {
        Stop(failed + QStringLiteral("\r\n") + error.Description(), owner);
        return false;
    }
}

QString PageMenuVideo(const QString& first, int32_t page) {
    if (page == 1) return first;
    return first.left(first.size() - 4) + QStringLiteral("_") + QString::number(page) + QStringLiteral(".avi");
}

QStringList MenuPageFiles(const QString& file, int32_t pages) {
    const QString first =
        file.right(4).compare(QLatin1String(".avi"), Qt::CaseInsensitive) == 0 ? file : file + QStringLiteral(".avi");
    QStringList files{first};
    for (int32_t page = 2; page <= pages; ++page) files << PageMenuVideo(first, page);
    return files;
}

bool TellProjectUse(const QStringList& files, QWidget* owner) {
    const std::optional<FileUse> use = ProjectUseOfFiles(files);
    if (!use) return false;
    const QString refusal =
        GetMsg(QStringLiteral("Module1"), 9, QStringLiteral("A menu video may not replace a file the project uses: "));
    Tell(refusal + use->file + QStringLiteral("\r\n") + FileUseText(*use), owner);
    return true;
}

bool MakeMenuVideo(Form1& form, const QString& video, QString& failure,
                   const std::function<bool(frmNewMenu&, QString* failure)>& make) {
    frmNewMenu& dialog = form.FreshNewMenuDialog();
    if (make(dialog, &failure) && dialog.lblVideo->text() == video && FileExists(video)) return true;
    dialog.Unload();
    return false;
}

bool MakeStillMenuVideo(Form1& form, const QImage& picture, const QString& video, const QString& sound,
                        QString& failure) {
    std::shared_ptr<FileLock> hold;  // a build in the work folder refuses this one
    try {
        hold = HoldWorkFolder();
    } catch (const VbError& refused) {
        failure = refused.Description();
        return false;
    }
    // Worded as the video maker words a file it cannot write.
    const QString cannot =
        GetMsg(QStringLiteral("Module1"), 2, QStringLiteral("An error occurred whilst creating the AVI: "));
    // The picture lies in a folder of its own, which goes with it: the work
    // folder may lead to a folder of the user's, whose picture of that name stays.
    RunFolder run(WorkFolder(), QStringLiteral("picformenu"));
    if (QString why; !run.Make(why)) {
        failure = cannot + QStringLiteral("Can not make a folder for the page's picture in ") + WorkFolder() +
                  QStringLiteral(": ") + why;
        return false;
    }
    const QString pictureName = QStringLiteral("picformenu.bmp");
    const QString pictureFile = run.File(pictureName);
    if (const QString reason = WritePicture(picture, run, pictureName); !reason.isEmpty()) {
        failure = cannot + QStringLiteral("Can not write file ") + pictureFile + QStringLiteral(": ") + reason;
        return false;
    }
    return MakeMenuVideo(form, video, failure, [&](frmNewMenu& dialog, QString* why) {
        return dialog.CreateAviFromaPic(pictureFile, video, sound, why);
    });
}

QString FramesOverlayName(const QString& picture) {
    const QString file = GetFileNameOfPath(picture);
    // A name read from a movie must not lead out of the folder.
    return file == QLatin1String("..") ? QString() : RemoveExtension(file);
}

QString FramesOverlayBitmap(const QString& picture) {
    const QString name = FramesOverlayName(picture);
    if (name.isEmpty()) return QString();
    const QString bitmap = JoinPath(AppPath(), QStringLiteral("overlays/frames/") + name + QStringLiteral(".bmp"));
    return FileExists(bitmap) ? bitmap : QString();
}

QString AddButtonAt(Form1& form, const QRect& place) {
    Canvas().shB = {float(place.x()), float(place.y()), float(place.width()), float(place.height())};
    return form.AddButtonToMenu();
}

void ChooseActionKind(Form2& editor, const QString& kind) {
    const QList<QListWidgetItem*> entries = editor.List1->findItems(kind, Qt::MatchExactly);
    if (!entries.isEmpty()) editor.List1->setCurrentItem(entries.first());
}

void ChooseTitleRow(Form2& editor, const QString& titleID) {
    for (int row = 1; row <= editor.lstTitles->ItemCount(); ++row) {
        QTreeWidgetItem* item = editor.lstTitles->Item(row);
        if (item->text(1) != titleID) continue;
        editor.lstTitles->setCurrentItem(item);
        editor.lstTitles_ItemClick(item);
        return;
    }
}

void AddActionRow(Form2& editor, const QString& kind, const QString& first, const QString& second) {
    QTreeWidgetItem* row = editor.lstActions->AddItem(kind);
    row->setText(1, first);
    row->setText(2, second);
}

void GiveSelectAction(Form1& form, Form2& editor, const QString& buttonID) {
    ProjectTree& project = Project();
    project.UpdatePropertyInNode(GetNodeByKey(QStringLiteral("k") + buttonID), QStringLiteral("selectAction"),
                                 QString::number(project.NextObjectID), true);
    UpdateOrAddActionNode(form, QString(), true);
    editor.lstActions->clear();
}

TextFont FontSetOf(const PageLabel& holder) {
    const QVariant charset = holder.property("FontCharSet");
    return {holder.font(), charset.isValid() ? charset.toInt() : 1};
}

void ApplyCaptionTextOverlay(Form1& form, int16_t canvasIndex, const TextFont& font, const QString& caption,
                             const QRect& place) {
    // Placed first, so that the text is drawn once, at the size it keeps.
    PlaceShapeToPos(form, canvasIndex, place.x(), place.y(), place.width(), place.height());
    frmPropText& palette = *form.frmPropText;
    {
        // Each of these fields applies itself to the overlay when changed; it is applied once, with all of them.
        const QSignalBlocker text(palette.Text1);
        const QSignalBlocker outline(palette.Combo1);
        const QSignalBlocker shadow(palette.txt3D);
        palette.SetLabelFont(font);
        palette.lblFont->setText(FontCaption(font.font));
        palette.SetText(caption);
        palette.Combo1->setCurrentIndex(2);
        palette.txt3D->setText(QStringLiteral("0"));
    }
    const auto apply = [&] {
        palette.ApplyTextProps(palette.Text(), palette.LabelFont(), palette.Combo1->currentIndex(),
                               palette.ShadowText());
    };
    apply();
    // A new record takes character set 1, as after a user's first edit; applied
    // again, as after the next edits, it takes the font's.
    if (font.charset != 1) apply();
}

void WriteNavigationLinks(const std::vector<NavigationLink>& links) {
    ProjectTree& project = Project();
    for (const NavigationLink& link : links)
        project.UpdatePropertyInNode(GetNodeByKey(QStringLiteral("k") + link.button), link.attribute, link.target,
                                     true);
}
