/*
 * Supplies the steps by which a designed page becomes a project menu. A MenuCreationRun brackets
 * the work and holds the temporary program-wide changes; within it the video name is asked for and
 * prepared, the picture is encoded through the new-menu dialog, and buttons, highlights and
 * actions are added by filling the same forms and shared canvas state that the user's commands
 * work on. Steps that can fail return false, and apart from a cancelled dialog or an unlisted
 * title they have already told the user why.
 */
#include "generators/pageeditor/MenuCreation.h"

#include "canvas/CanvasState.h"
#include "canvas/ResizeBorder.h"
#include "divxbuild/BuildFiles.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/MenuVideoFiles.h"
#include "mainwindow/Form1.h"
#include "menus/ActionNodes.h"
#include "menus/Form2.h"
#include "overlays/TextOverlays.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/frmPropText.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

void Tell(const QString& text, QWidget* owner) { MsgBox(text, vbOKOnly | vbExclamation, AppTitle(), owner); }

}  // namespace

// The old overlay position is saved in the initializer list, before the body overwrites the
// setting.
MenuCreationRun::MenuCreationRun(Form1& form, QWidget& panel, QLabel& label, ResizeBorder& border)
    : form_(form), panel_(panel), label_(label), border_(border), keptOverlayPos_(Settings().DefOverlayPos) {
    Settings().DefOverlayPos = 1;
}

// Finish may already have been called; its flags make a second call harmless. The overlay position
// comes back only here, so it is still 1 between Finish and the end of the run.
MenuCreationRun::~MenuCreationRun() {
    Finish();
    Settings().DefOverlayPos = keptOverlayPos_;
}

void MenuCreationRun::Progress(const QString& text) {
    // Only the first call swaps the selection border for the panel; later ones just change the
    // text. Finish resets the flag, so a further call would show the panel again.
    if (!progressShown_) {
        border_.hide();
        border_.SetToControl(nullptr);
        panel_.show();
        panel_.raise();
        progressShown_ = true;
    }
    label_.setText(text);
    label_.repaint();
}

Form2& MenuCreationRun::ActionEditor() {
    // Set before loading, so the destructor also unloads an editor whose loading was broken off by
    // an exception.
    form2Loaded_ = true;
    return LoadedForm2(form_);
}

void MenuCreationRun::UnloadActionEditor() {
    if (form2Loaded_) UnloadForm2(form_);
    form2Loaded_ = false;
}

void MenuCreationRun::Finish() {
    UnloadActionEditor();
    if (!progressShown_) return;
    border_.SetToControl(nullptr);
    panel_.hide();
    progressShown_ = false;
}

// Integer division drops the remainder: 750 x 579 becomes 748 x 576.
QSize MenuPictureSize(const QSize& canvas) { return {canvas.width() / 4 * 4, canvas.height() / 4 * 4}; }

bool AskMenuVideoName(QWidget& owner, const QString& filter, QString& video) {
    CdlgEx dialog;
    dialog.hOwner = &owner;
    dialog.InitDir = Settings().LastFolderUsed;
    // Makes Cancel arrive as a VbError, which the catch below turns into false, leaving video and
    // LastFolderUsed as they were.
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

bool PrepareMenuVideoName(QWidget& owner, QString& video, const QString& unusableMessage) {
    // Done first so that every check and the deletion below apply to the final name: "menu.mpg"
    // becomes "menu.mpg.avi", while "menu.AVI" stays. The caller's string keeps the added ending
    // even when false is returned.
    if (video.right(4).toLower() != QLatin1String(".avi")) video += QStringLiteral(".avi");
    QString reason;
    try {
        RequireQuotable({video});
    } catch (const VbError& error) { reason = error.Description(); }
    const QFileInfo folder(FileSystemPath(GetPathOfFile(video)));
    // The folder is judged only when the name itself passed, so the first reason found is the one
    // told. Deleting comes last, so a refused name costs no existing file.
    if (reason.isEmpty() && (!folder.isDir() || !folder.isWritable()))
        reason = QStringLiteral("The folder can not be written to");
    if (!reason.isEmpty()) {
        Tell(unusableMessage + video + QStringLiteral("\r\n") + reason, &owner);
        return false;
    }
    // A folder of that name is not deleted either: nothing is made then.
    if ((FileExists(video) || FolderExists(video)) && !DeleteFile(video)) {
        Tell(GetMsg(QStringLiteral("frmNewMenu"), 1, QStringLiteral("Can not delete file ")) + video, &owner);
        return false;
    }
    return true;
}

bool MakeMenuVideo(QWidget& owner, Form1& form, const QImage& picture, const QString& video, const QString& sound,
                   const QString& failedMessage) {
    const QString pictureFile = WorkFile(QStringLiteral("picformenu.bmp"));
    if (!FolderExists(WorkFolder())) MakeFolder(WorkFolder());
    DeleteFile(pictureFile);
    if (!picture.save(FileSystemPath(pictureFile), "BMP")) {
        Tell(failedMessage + pictureFile, &owner);
        return false;
    }
    frmNewMenu& dialog = form.FreshNewMenuDialog();
    const bool made = dialog.CreateAviFromaPic(pictureFile, video, sound);
    DeleteFile(pictureFile);
    // A true result alone is not enough: the dialog must also name this video and the file must
    // exist. On success the dialog stays loaded with the video; otherwise it is unloaded.
    if (made && dialog.lblVideo->text() == video && FileExists(video)) return true;
    dialog.Unload();
    Tell(failedMessage + video, &owner);
    return false;
}

QString AddButtonAt(Form1& form, const QRect& rectangle) {
    // The rectangle travels through the canvas's shared shB, so it has to be set before
    // AddButtonToMenu runs.
    Canvas().shB = {float(rectangle.x()), float(rectangle.y()), float(rectangle.width()), float(rectangle.height())};
    return form.AddButtonToMenu();
}

void ChooseActionKind(Form2& editor, const QString& kind) {
    const QList<QListWidgetItem*> entries = editor.List1->findItems(kind, Qt::MatchExactly);
    if (!entries.isEmpty()) editor.List1->setCurrentItem(entries.first());
}

bool ChooseActionTitle(Form2& editor, const QString& titleID) {
    // Rows count from 1 up to and including ItemCount, and the title's objectID stands in column
    // 1.
    for (int row = 1; row <= editor.lstTitles->ItemCount(); ++row) {
        QTreeWidgetItem* item = editor.lstTitles->Item(row);
        if (item->text(1) != titleID) continue;
        editor.lstTitles->setCurrentItem(item);
        // Making an item current does not count as a click in Qt, so the click handler is called
        // directly.
        editor.lstTitles_ItemClick(item);
        return true;
    }
    return false;
}

void ApplyPaletteTextHighlight(Form1& form, const QFont& font, const QString& text) {
    frmPropText& palette = *form.frmPropText;
    palette.SetLabelFont({font, 1});
    palette.lblFont->setText(FontCaption(font));
    palette.SetText(text);
    palette.Combo1->setCurrentIndex(2);
    palette.txt3D->setText(QStringLiteral("0"));
    // The values are read back from the palette's controls, so they must all be filled in before
    // this call.
    palette.ApplyTextProps(palette.Text(), palette.LabelFont(), palette.Combo1->currentIndex(), palette.ShadowText());
}

void WriteSelectAction(Form1& form, Form2& editor, const QString& buttonID) {
    ProjectTree& project = Project();
    // The node's key is "k" before the objectID, so button 12 is found as "k12". The action is
    // expected to receive the NextObjectID noted here, so no other object may be created before
    // UpdateOrAddActionNode.
    project.UpdatePropertyInNode(GetNodeByKey(QStringLiteral("k") + buttonID), QStringLiteral("selectAction"),
                                 QString::number(project.NextObjectID), true);
    UpdateOrAddActionNode(form, QString(), true);
    // Emptied so that the next button's action does not start with these rows.
    editor.lstActions->clear();
}
