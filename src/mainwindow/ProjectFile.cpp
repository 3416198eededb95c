#include "mainwindow/ProjectFile.h"

#include "canvas/CanvasReset.h"
#include "canvas/Undo.h"
#include "mainwindow/AutoSave.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NodeHistoryReset.h"
#include "mainwindow/Splitter.h"
#include "media/frmNewTitle.h"
#include "media/mAVIDecs.h"
#include "menus/MenuTracks.h"
#include "platform/app.h"
#include "platform/busywork.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "project/CreateUnderWay.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "project/SimpleView.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <QTimer>

namespace {

constexpr double DefaultProjectFPS = 23.976;

void EnableNamedItems(Form1& form, std::initializer_list<const char*> names, bool enable) {
    for (const char* name : names) form.Item(name)->setEnabled(enable);
}

void ShowProjectCaption(Form1& form) {
    form.setWindowTitle(GetFileNameOfPath(Shared().ProjectPath) + QStringLiteral(" - ") + Form1::ProgramCaption());
}

// Neither a menu nor a node is shown once the project is replaced or closed.
void HideEditors(Form1& form) {
    for (QWidget* editor : std::initializer_list<QWidget*>{form.PicCon, form.PicCon2, form.lblDiax2,
                                                           form.frmProp.Unmade(), form.frmPropMenu.Unmade()})
        editor->hide();
    form.Status1->Panel("menu")->SetText(QString());
}

void ExpandRootAndLanguageMenus(TreeView& tree) {
    TreeNode* root = tree.Item(1);
    root->SetExpanded(true);
    for (TreeNode* child = root->Child(); child; child = child->Next()) {
        if (TextEquals(child->Text(), QStringLiteral("languagemenus"))) {
            child->SetExpanded(true);
            return;
        }
    }
}

// The movie of the project's last title, relative to the project's folder
// unless absolute; nothing when the project has no such title.
std::optional<QString> LastTitleMovie() {
    ProjectTree& project = Project();
    TreeNode* node = project.Tree().Item(1);
    for (const char* name : {"Media", "Title", "MediaSource"}) {
        const QString id = project.Get1NodeInNode(node, QString::fromLatin1(name));
        node = id.isEmpty() ? nullptr : GetNodeByKey(QStringLiteral("k") + id);
        if (!node) return std::nullopt;
    }
    return PathOfLocation(project.GetPropertyInNode(node, QStringLiteral("location")));
}

void ReadProjectFPS(Form1& form) {
    Shared().ProjectFPS = DefaultProjectFPS;
    const std::optional<QString> movie = LastTitleMovie();
    if (!movie || movie->trimmed().isEmpty() || !FileExists(*movie)) return;
    // The new-title dialog, loaded hidden and unloaded again, lists the streams.
    frmNewTitle window(&form);
    window.lstTracks->clear();
    ListStreamsInListView(*movie, *window.lstTracks, false, Shared().ProjectFPS);
}

// A project file read, with the summary of its simplified view.
struct OpenedFile {
    ProjectFileRead file;
    std::unique_ptr<TreeView> summary;
};

// Reads the project file on a thread of its own, with its summary, while the
// window keeps painting and takes no input; a read that takes long shows it
// works in the status panel "menu".
OpenedFile ReadWhileTheWindowPaints(Form1& form, const QString& aFile, int32_t nextObjectID) {
    StatusPanel* status = form.Status1->Panel("menu");
    const QString before = status->Text();
    BusyWork busy([&](bool shown) {
        status->SetText(shown ? GetMsg(QStringLiteral("Form1"), 96, QStringLiteral("Opening the project")) +
                                    QLatin1Char(' ') + GetFileNameOfPath(aFile) + QStringLiteral("...")
                              : before);
    });
    return busy.Run<OpenedFile>([&] {
        OpenedFile opened{ReadProjectFile(aFile, nextObjectID), std::make_unique<TreeView>()};
        if (opened.file.tree) BuildSimpleView(*opened.file.tree, *opened.summary);
        return opened;
    });
}

// A location leaf and the text it had before a save rewrote it.
struct RewrittenLocation {
    TreeNodeRef leaf;
    QString text;
};

bool IsMediaSourceLeaf(const TreeNode& node) {
    return node.Children() == 0 && node.Parent() && TextEquals(node.Parent()->Text(), QStringLiteral("mediasource"));
}

// Whether a media source's leaf of that text is a relative location.
bool IsRelativeLocation(const QString& text) {
    if (!text.contains('=') || !TextEquals(LeafName(text), QStringLiteral("location"))) return false;
    const QString location = LeafValue(text);
    return !location.isEmpty() && !IsAbsolutePath(PathFromLocation(location));
}

// Relative locations rewritten to name the same files from another folder: in
// the tree, and in what the Creates under way would give back.
struct RebasedLocations {
    QList<RewrittenLocation> leaves;
    std::optional<NotedTextsRebase> noted;
    // The first file whose location from there would hold "\\" and so name
    // another file: the project must not be written there.
    std::optional<QString> unstorable;
};

// Rewrites each relative location of the project's files so that it names the
// same file from newFolder, as the file system resolves both folders (a link on
// the way, ".." after it). Returns what it changed, so that a failed save can
// put it back.
RebasedLocations RebaseLocations(const QString& oldFolder, const QString& newFolder) {
    RebasedLocations rebased;
    TreeView& tree = Project().Tree();
    if (tree.Count() == 0 || IsSameFile(oldFolder, newFolder)) return rebased;
    const auto rebase = [&](const QString& text) -> std::optional<QString> {
        if (!IsRelativeLocation(text)) return std::nullopt;
        const QString file = JoinPath(oldFolder, PathFromLocation(LeafValue(text)));
        const QString location = LocationFrom(newFolder, file);
        if (LocationCannotHold(location) && !rebased.unstorable) rebased.unstorable = file;
        return LeafName(text) + QStringLiteral(" = ") + location;
    };
    for (int i = 1; i <= tree.Count(); ++i) {
        TreeNode* leaf = tree.Item(i);
        if (!IsMediaSourceLeaf(*leaf)) continue;
        if (const std::optional<QString> location = rebase(leaf->Text())) {
            rebased.leaves.append({TreeNodeRef(leaf), leaf->Text()});
            leaf->SetText(*location);
        }
    }
    rebased.noted.emplace(IsMediaSourceLeaf, rebase);
    return rebased;
}

void PutBackLocations(RebasedLocations& rebased) {
    for (const RewrittenLocation& location : std::as_const(rebased.leaves))
        if (TreeNode* leaf = location.leaf.Get()) leaf->SetText(location.text);
    if (rebased.noted) rebased.noted->Undo();
}

// Writes the tree, or its first nodes only, with its ExtraInfo to path; the
// system's reason when it could not.
std::optional<QString> WriteTreeTo(const QString& path, std::optional<int> firstNodes) {
    try {
        if (firstNodes) SaveTreeToXmlFile(Project().Tree(), path, true, *firstNodes);
        else
            SaveTreeToXmlFile(Project().Tree(), path, true);
        return std::nullopt;
    } catch (const VbError& error) { return error.Description(); }
}

// Tells that the project could not be saved to path, and why.
void TellNotSaved(Form1& form, const QString& path, const QString& reason, bool earlierFile) {
    QString text = GetMsg(QStringLiteral("Form1"), 60, QStringLiteral("The project could not be saved to")) +
                   QStringLiteral("\n") + path + QStringLiteral("\n\n") + reason;
    if (earlierFile)
        text += QStringLiteral("\n\n") +
                GetMsg(QStringLiteral("Form1"), 62, QStringLiteral("An earlier file there is left unchanged."));
    MsgBox(text, vbExclamation, AppTitle(), &form);
}

// Writes the project, or its auto-save copy; false when it could not, after a
// message that says where and why (for an auto-save, noted for its tick to
// tell). An auto-save names its own copy, which the user never chose; a save
// tells of the file it would have replaced, when there was one.
bool WriteProject(Form1& form, const QString& path, bool autoSave) {
    const bool earlierFile = !autoSave && FileExists(path);
    const std::optional<QString> reason = WriteUsersProject(path);
    if (!reason) return true;
    if (autoSave) NoteFailedAutoSave(path, *reason);
    else
        TellNotSaved(form, path, *reason, earlierFile);
    return false;
}

// A save under the name of a copy the program keeps of a run's work (which the
// program deletes) is refused, after a message.
bool RefusedAsProgramCopy(Form1& form, const QString& path) {
    if (!IsProgramCopy(path)) return false;
    MsgBox(GetMsg(QStringLiteral("Form1"), 70,
                  QStringLiteral("The program keeps its auto-save copies under this name, and deletes them. Save "
                                 "the project under another name.")) +
               QStringLiteral("\n") + path,
           vbExclamation, AppTitle(), &form);
    return true;
}

}  // namespace

std::optional<QString> WriteUsersProject(const QString& path) {
    const UsersProjectInTree project;
    return WriteTreeTo(path, project.Nodes());
}

std::optional<QString> ChooseProjectFile(Form1& form, bool save) {
    CdlgEx dialog;
    dialog.hOwner = &form;
    // Work taken back from a copy is saved where its project is kept, not among the copies.
    const QString project = save ? ProjectOfWorkTakenBack().value_or(QString()) : QString();
    dialog.InitDir = project.isEmpty() ? Settings().LastFolderUsed : project;
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("*.xml|*.xml");
    dialog.Flags = cdlOFNExplorer | (save ? cdlOFNOverwritePrompt : cdlOFNFileMustExist);
    if (save) dialog.DefaultExt = QStringLiteral("xml");
    try {
        save ? dialog.ShowSave() : dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    // The copies' folder is the program's: the next dialog starts where the user was before.
    if (!IsProgramCopy(dialog.Filename)) Settings().LastFolderUsed = dialog.Filename;
    return dialog.Filename;
}

bool AskToSave(Form1& form) {
    if (!Shared().FileChanged) return true;
    switch (MsgBox(GetMsg(QStringLiteral("Form1"), 1, QStringLiteral("File is not saved. Save it now?")), vbYesNoCancel,
                   AppTitle(), &form)) {
    case vbCancel: return false;
    case vbYes: return SaveFile(form, false, false, QString());
    default: return true;
    }
}

void ShowNoNode(Form1& form) {
    ResetCanvas(form);
    HideEditors(form);
    form.frmPropText.Unmade()->hide();
    // The node clicked next enables these as it requires.
    EnableNamedItems(form,
                     {"mnuExportToTemplate", "mnuInsertTemplate", "mnuRefreshTitle", "mnuAddButton", "mnuRemoveTitle",
                      "mnuRemoveButton", "mnuRemoveLang", "mnuRemoveMenu"},
                     false);
}

void OpenFile(Form1& form, const QString& aFile) {
    if (!AskToSave(form)) return;
    // NextObjectID counts from 0 for the file's objectIDs, and keeps its value where the file is refused.
    OpenedFile opened = ReadWhileTheWindowPaints(form, aFile, 0);
    ProjectTree& project = Project();
    if (!TakeProjectFile(opened.file, project.Tree())) return;
    ExpandRootAndLanguageMenus(project.Tree());
    LoadToSimple(*form.tv2(), *opened.summary);
    ResetNodeHistory(form);
    SharedState& shared = Shared();
    shared.ProjectLoaded = true;
    // A copy the program keeps of a run's work stays the program's: its work
    // is a project without a file of its own, which Save asks a name for,
    // named as the project it is of, whose folder its locations are read against.
    const std::optional<QString> work = TakeBackIfProgramCopy(aFile);
    shared.ProjectPath = work.value_or(aFile);
    LoadMediaTracsFromMenuTracs();
    form.EnableItems(true);
    ShowNoNode(form);
    const bool copy = work.has_value();
    shared.ProjectUntitled = copy;
    shared.FileChanged = copy;
    ShowProjectCaption(form);
    EnableNamedItems(form, {"mnuNormalize", "mnuCheck"}, true);
    form.Toolbar1Button(QStringLiteral("NoCreateOverlays"))->setChecked(false);
    if (!copy) form.AddFileToRecent(shared.ProjectPath);
    EmptyUndoStack(form);
    RestartAutoSave(form);
    ReadProjectFPS(form);
}

bool SaveFile(Form1& form, bool ForceSaveAs, bool IsTemp, const QString& UseThisName) {
    SharedState& shared = Shared();
    const bool asksName = !IsTemp && (ForceSaveAs || shared.ProjectUntitled);
    std::optional<QString> target = IsTemp ? UseThisName : shared.ProjectPath;
    if (asksName) {
        target = ChooseProjectFile(form, true);
        // A name with another ending gets ".xml" behind it.
        if (target && target->right(4).toLower() != QLatin1String(".xml")) *target += QStringLiteral(".xml");
    }
    if (!target || (!IsTemp && RefusedAsProgramCopy(form, *target))) return false;
    // Into another folder, relative locations are rewritten to name the same files from there.
    RebasedLocations rebased =
        asksName ? RebaseLocations(GetPathOfFile(shared.ProjectPath), GetPathOfFile(*target)) : RebasedLocations();
    if (rebased.unstorable) {
        PutBackLocations(rebased);
        TellNotSaved(form, *target, UnstorableLocationText(*rebased.unstorable), FileExists(*target));
        return false;
    }
    // The project is renamed only once its new file is written.
    if (!WriteProject(form, *target, IsTemp)) {
        PutBackLocations(rebased);
        return false;
    }
    // The undo snapshots hold the old locations.
    if (!rebased.leaves.isEmpty()) DropUndoSteps(form);
    if (asksName) {
        shared.ProjectPath = *target;
        ShowProjectCaption(form);
        form.AddFileToRecent(shared.ProjectPath);
    }
    if (!IsTemp) {
        shared.ProjectUntitled = false;
        shared.FileChanged = false;
        NoteUsersProjectSaved();
    }
    RestartAutoSave(form);
    return true;
}

bool CloseOpenFile(Form1& form) {
    if (!AskToSave(form)) return false;
    Shared().FileChanged = false;
    Project().Tree().Clear();
    form.EnableItems(false);
    form.setWindowTitle(Form1::ProgramCaption());
    HideEditors(form);
    EnableNamedItems(form,
                     {"mnuInsertTemplate", "mnuExportToTemplate", "mnuShowButtonProp", "mnuShowMenuProp",
                      "mnuPreviusNode", "mnuNextNode", "mnuNormalize", "mnuCheck", "mnuCopyButtons2",
                      "mnuPasteButtons2", "mnuCopySize2", "mnuPasteSize2"},
                     false);
    EmptyUndoStack(form);
    form.tmrAutoSave->stop();
    form.frmPropText->hide();
    return true;
}
