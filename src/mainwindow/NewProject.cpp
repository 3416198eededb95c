/*
 * Creates an untitled project from one movie in two phases. CreateNewFile first gathers what it
 * needs (consent to drop the open project, the movie, its streams and default tracks), and each of
 * these steps can still return false. Only then does it reset the editor, let WriteNewProject
 * rebuild the tree, and show the new root. The frame rate travels in a local variable and reaches
 * ProjectFPS only in the second phase.
 */
#include "mainwindow/NewProject.h"

#include "canvas/CanvasReset.h"
#include "canvas/Undo.h"
#include "mainwindow/AutoSave.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NodeHistoryReset.h"
#include "mainwindow/ProjectFile.h"
#include "media/frmNewTitle.h"
#include "media/TranslationTable.h"
#include "menus/MenusState.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/CdlgEx.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <algorithm>
#include <QComboBox>

namespace {

const QString kUntitled = QStringLiteral("Untitled.xml");

// The movie chosen in the open dialog, which becomes LastFolderUsed; nothing when cancelled.
std::optional<QString> ChooseMainTitle(Form1& form, const QString& dialogTitle) {
    CdlgEx dialog;
    dialog.hOwner = &form;
    dialog.InitDir = Settings().LastFolderUsed;
    // Makes a cancelled dialog raise VbError, which the catch below turns into nullopt;
    // LastFolderUsed is then left unchanged.
    dialog.CancelError = true;
    dialog.DialogTitle = dialogTitle.isEmpty() ? QStringLiteral("Select the main title") : dialogTitle;
    dialog.Filter = QStringLiteral("*.avi;*.divx|*.avi;*.divx");
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist;
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    Settings().LastFolderUsed = dialog.Filename;
    return dialog.Filename;
}

// Nothing of the old project stays in the window: no history, nothing on the
// canvas, no menu tracks listed, the document commands enabled, the untitled project's path and caption.
void ResetEditorForNewProject(Form1& form) {
    SharedState& shared = Shared();
    shared.FileChanged = false;
    ResetNodeHistory(form);
    ResetCanvas(form);
    Menus().MenuTrackItems.Clear();
    form.EnableItems(true);
    shared.ProjectLoaded = true;
    shared.ProjectPath = AppPath() + '/' + kUntitled;
    shared.ProjectUntitled = true;
    form.setWindowTitle(kUntitled + QStringLiteral(" - ") + Form1::ProgramCaption());
}

// Takes the first audio row in list order, so the order of rows decides the default; with no audio
// row, or no rows, the result is "none".
QString FirstAudioTrack(const QList<StreamRow>& rows) {
    const auto audio = std::find_if(rows.begin(), rows.end(),
                                    [](const StreamRow& row) { return TextEquals(row.kind, QStringLiteral("audio")); });
    return audio == rows.end() ? QStringLiteral("none") : audio->trackID;
}

}  // namespace

bool CreateNewFile(Form1& form, const QString& UseThisMovieName, const QString& UseThisDialogTitle,
                   QString& IDforCreatedTitle, bool ShowfrmNewTitle) {
    if (!AskToSave(form)) return false;
    const std::optional<QString> movie =
        UseThisMovieName.isEmpty() ? ChooseMainTitle(form, UseThisDialogTitle) : UseThisMovieName;
    if (!movie || RefusedAsLocation(*movie, &form)) return false;

    // Made and filled even when it is not shown, because the stream rows and default tracks are
    // read from its controls further down.
    frmNewTitle window(&form);
    // The open project keeps its rate until the new one replaces it.
    double frameRate = Shared().ProjectFPS;
    ListMovieInNewTitleWindow(window, *movie, frameRate);
    // Cleared first, so that a true left by an earlier dialog cannot pass for a confirmation of
    // this one.
    Shared().DialogOK = false;
    if (ShowfrmNewTitle) ShowModal(window, &form);
    else
        Shared().DialogOK = true;
    if (!Shared().DialogOK) return false;

    // The point of no return: every exit with false lies above. The history and canvas are reset
    // before WriteNewProject clears the tree whose nodes they showed.
    ResetEditorForNewProject(form);
    WriteNewProject(*movie, StreamRowsOf(*window.lstTracks), ChosenDefaultTrack(*window.Combo1, QStringLiteral("wb")),
                    ChosenDefaultTrack(*window.Combo2, QStringLiteral("sb")));
    // Must stay the objectID that WriteNewProject gives the Title element.
    IDforCreatedTitle = QStringLiteral("6");
    TreeNode* root = ProjectRoot();
    root->SetExpanded(true);
    // Set after the reset, which cleared it, so the new document counts as unsaved.
    Shared().FileChanged = true;
    Shared().ProjectFPS = frameRate;
    root->SetSelected(true);
    form.TreeView1_NodeClick(root);
    EmptyUndoStack(form);
    RestartAutoSave(form);
    return true;
}

void WriteNewProject(const QString& location, const QList<StreamRow>& rows,
                     const std::optional<QString>& defaultAudioTrack,
                     const std::optional<QString>& defaultSubtitleTrack) {
    ProjectTree& project = Project();
    project.Tree().Clear();
    const QString& language = Settings().defLang;
    // The key is made from the same 1 as the objectID leaf below; the tree's events look elements
    // up by "k" and the objectID, so the two must agree.
    TreeNode* root = project.Tree().Add(nullptr, tvwChild, TreeKey('k', 1), QStringLiteral("RidUZazadOdorezi"),
                                        QStringLiteral("divx"));
    AddAttributeLeaf(root, QStringLiteral("menuVersion"), QStringLiteral("1"));
    AddAttributeLeaf(root, QStringLiteral("objectID"), QStringLiteral("1"), kObjectIDImage);
    AddAttributeLeaf(root, QStringLiteral("defaultMenuLanguage"), language);
    AddAttributeLeaf(root, QStringLiteral("version"), QStringLiteral("1.0"));

    TreeNode* table =
        AddElementNode(root, QStringLiteral("TranslationTable"), 3, QStringLiteral("transtable"), kObjectIDImage);
    AddTranslation(table, 4, language, QStringLiteral("Main Feature"), kObjectIDImage);
    TreeNode* media = AddElementNode(root, QStringLiteral("Media"), 2, QStringLiteral("media"), kObjectIDImage);
    // 6 is the title's own objectID, and 4 is that of the "Main Feature" translation added above.
    TreeNode* title = AddTitleElement(media, 6, 4, defaultAudioTrack.value_or(FirstAudioTrack(rows)),
                                      defaultSubtitleTrack.value_or(QStringLiteral("none")), kObjectIDImage);
    AddMediaSource(title, 7, location, kObjectIDImage);

    // AddStreamTrack returns how many objectIDs it used, so the next row starts after them. If two
    // rows used 3 and 1, they would start at 8 and 11, and NextObjectID would become 12; without
    // rows it is 8. The 7 passed along is the MediaSource added above.
    int32_t id = 8;
    for (const StreamRow& row : rows) id += AddStreamTrack(title, table, row, id, 7, kObjectIDImage);
    project.NextObjectID = id;
}
