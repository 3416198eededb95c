/*
 * Turns a picture into an overlay file and gives it to the current button. The picture is chosen
 * or handed in, reduced either in the dialog or directly, recoloured with the overlay colours and
 * saved. The overlay menus are then rebuilt, because the new file can be chosen only once it has a
 * menu item. Last, the name is written into the button's record and the menu item's own handler
 * does the rest. Each step that fails or is cancelled ends the run, so nothing after it happens.
 */
#include "overlays/OverlayFromPicture.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/ColorReduction.h"
#include "overlays/frmCreateOverFromPic.h"
#include "overlays/OverlayMenus.h"
#include "overlays/OverlayRecord.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <optional>
#include <QAction>
#include <QDir>
#include <QLabel>

namespace {

QString FormMsg(int number, const char* english) {
    return GetMsg(QStringLiteral("Form1"), number, QLatin1String(english));
}

// Asks for a picture file. With CancelError set, a cancelled dialog raises VbError, which becomes
// an empty result here; the remembered folder then stays as it was.
std::optional<QString> ChoosePicture(Form1& form) {
    CdlgEx dialog;
    dialog.InitDir = Settings().LastFolderUsed;
    dialog.hOwner = &form;
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Select picture");
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist;
    dialog.Filter = QStringLiteral("*.bmp;*.jpg;*.gif|*.bmp;*.jpg;*.gif");
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    Settings().LastFolderUsed = dialog.Filename;
    return dialog.Filename;
}

// The overlay name of a file below the overlays folder: its path from there
// without the four characters of its extension, "\" between folder and name.
// Nothing for a file elsewhere or without such an extension.
std::optional<QString> OverlayNameOf(const QString& file) {
    // The trailing slash keeps a neighbour such as "overlays2/a.bmp" from passing as a file below
    // "overlays". For "overlays/dvd/star.bmp" the relative path is "dvd/star.bmp" and the result
    // "dvd\star".
    const QString folder = QDir::cleanPath(OverlaysFolder()) + '/';
    const QString path = QDir::cleanPath(file);
    const QString relative = path.mid(folder.size());
    // More than four characters are needed, so a bare ".bmp" does not give an empty name.
    if (!path.startsWith(folder) || relative.size() <= 4 || relative.at(relative.size() - 4) != '.')
        return std::nullopt;
    return relative.chopped(4).replace('/', '\\');
}

// The files of the overlays folder named like target without regard to case.
QStringList SameNamedFiles(const QString& target) {
    QStringList found;
    for (const QString& file : FindFiles(OverlaysFolder(), QStringLiteral("*.bmp")))
        if (TextEquals(file, GetFileNameOfPath(target))) found << file;
    return found;
}

bool AgreesToReplace(const QString& target) {
    const QString question = FormMsg(32, "File") + QStringLiteral("\r\n") + target + QStringLiteral("\r\n") +
                             FormMsg(33, "exist. Replace it?");
    return MsgBox(question, vbYesNo | vbDefaultButton1) == vbYes;
}

// The reduced picture in the overlay colours, saved over target; a failure is reported.
bool SaveOverlay(cDIB& picture, const QString& target) {
    // Replaces the first four table entries and keeps the others. The pixels hold indices 0 to 3
    // and are not touched, so index 0, until now the see-through colour chosen for the picture,
    // simply shows as the overlay table's first colour.
    std::vector<uint32_t> table;
    picture.GetColorTable(table);
    const std::vector<uint32_t> overlay = OverlayBaseTable();
    std::copy(overlay.begin(), overlay.begin() + 4, table.begin());
    picture.SetColorTable(table);
    if (picture.Save(target)) return true;
    MsgBox(QStringLiteral("The overlay picture could not be saved:\r\n") + target, vbOKOnly | vbExclamation);
    return false;
}

// Rebuilds the overlay menus with the check mark where it was: on the same
// generated kind, or on the item of the same bitmap, which the rebuild replaces.
void ReloadOverlayMenus(Form1& form) {
    QPointer<QAction>& checkedItem = Canvas().CheckedOverlayItem;
    // A copy is needed because the rebuild points the shared pointer at the first item of the root
    // list.
    const QPointer<QAction> checked = checkedItem;
    const bool bitmap =
        checked && (checked->objectName() == QLatin1String("mnuOverlay") || OverlayFolderNumberOf(*checked) > 0);
    // The name is taken before the rebuild, which can delete the item or give its folder menu
    // another caption.
    const QString shape = bitmap ? OverlayShapeOf(form, *checked) : QString();
    if (bitmap) checked->setChecked(false);
    LoadOverlaysToMenu(form);
    if (!bitmap) {
        // Items of generated kinds are not replaced by the rebuild and keep their mark, so
        // pointing back at the old item is enough.
        checkedItem = checked;
    } else if (QAction* item = OverlayMenuItem(form, shape)) {
        checkedItem = nullptr;
        CheckOverlayItem(*item);
    }
}

// The new overlay through its menu item, as if the user had chosen it there.
void ApplyThroughMenu(Form1& form, const QString& name) {
    // "dvd\star" splits into folder "dvd" and name "star"; a name without a separator belongs to
    // the root list.
    const qsizetype separator = name.indexOf('\\');
    const QString folder = separator < 0 ? QString() : name.left(separator);
    QAction* item = OverlayFileItem(form, folder, separator < 0 ? name : name.mid(separator + 1));
    if (!item) {
        // An overlay in a sub-folder can lack a menu item, since the menus list a limited number
        // of folders. A missing root item passes without a message.
        if (separator >= 0) MsgBox(FormMsg(56, "Error setting overlay from DVDSubEdit"), vbOKOnly);
        return;
    }
    const int number = OverlayFolderNumberOf(*item);
    if (number == 0) mnuOverlay_Click(form, int16_t(item->property("Index").toInt()));
    else
        SetOverlayInFolder(form, number, item);
}

}  // namespace

void CreateOverlayFromPic(Form1& form, const QString& PicFile, bool ShowDialog) {
    QString picture = PicFile;
    if (picture.isEmpty()) {
        const std::optional<QString> chosen = ChoosePicture(form);
        if (!chosen) return;
        picture = *chosen;
    }
    // Without the dialog the source file is overwritten, so a path outside the overlays folder is
    // refused before anything is loaded.
    if (!ShowDialog && !OverlayNameOf(picture)) return;

    frmCreateOverFromPic dialog;
    if (!dialog.LoadSourcePicture(picture)) return;
    QString target = picture;
    if (ShowDialog) {
        Shared().DialogOK = false;
        ShowModal(dialog);
        if (!Shared().DialogOK || !dialog.dib16) return;
        // The name comes from the picture the dialog holds at the end, which need not be the one
        // it was opened with.
        target = JoinPath(OverlaysFolder(),
                          RemoveExtension(GetFileNameOfPath(dialog.PictureFile())) + QStringLiteral(".bmp"));
    } else {
        // The colour is blue*65536 + green*256 + red, so 0xFF0000 is pure blue here, not red.
        dialog.dib16 = CreateDIB16FromPic(dialog.SourcePicture(), 0xFF0000);
        if (!dialog.dib16) {
            ReportPictureTooLarge();
            return;
        }
        dialog.OKButton_Click();
    }
    // Reducing in place replaces its own source on purpose, so the search and the question apply
    // to the dialog path alone.
    const QStringList sameNamed = ShowDialog ? SameNamedFiles(target) : QStringList();
    if (!sameNamed.isEmpty() && !AgreesToReplace(target)) return;
    if (!SaveOverlay(*dialog.dib16, target)) return;
    // Where file names are case-sensitive, an old "STAR.bmp" would stay beside a new "Star.bmp",
    // and both would match the same name in the menu.
    for (const QString& other : sameNamed)
        if (other != GetFileNameOfPath(target)) DeleteFile(JoinPath(OverlaysFolder(), other));
    ReloadOverlayMenus(form);

    const std::optional<QString> name = OverlayNameOf(target);
    const CanvasState& state = Canvas();
    // An index of 0 means none: the selected button comes first, then the selected shape. If
    // neither leads to a tree node, the function ends below with the file saved and the menus
    // rebuilt.
    const int32_t index = state.SelectedButtonIndex != 0 ? state.SelectedButtonIndex : state.SelectedShapeIndex;
    const LabelExBorder* label = CanvasLabel(form, index);
    TreeNode* button = label && index > 0 ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
    if (!name || !button) return;
    WriteOverlayRecord(*button, {{"Shape", *name}}, {{"Shape", *name}});
    ApplyThroughMenu(form, *name);
}

void mnuOverlayFromPic_Click(Form1& form) { CreateOverlayFromPic(form, QString(), true); }
