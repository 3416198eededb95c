/*
 * Fills the overlay menus from the bitmaps on disk and translates between menu items and overlay
 * names. The root folder fills one item list, and each listed sub-folder fills the list of a
 * numbered sub-menu; an item's object name tells its list and its Index property its place there.
 * Names such as "dvd\star" or "*Oval" are looked up to find an item, and a bitmap item can be
 * turned back into its name. The canvas state holds the one item that carries the check mark, and
 * a rebuild resets that pointer, so a caller who wants to keep the mark must save it first.
 */
#include "overlays/OverlayMenus.h"

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "overlays/ButtonOverlays.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"

#include <algorithm>
#include <QAction>
#include <QMenu>

namespace {

// The form must have a menu and an item list for each number from 1 to this one, and the warning
// text below names the same number.
constexpr int kFolderMenus = 7;
const QString kRootList = QStringLiteral("mnuOverlay");
const QString kFolderListPrefix = QStringLiteral("mnuOverlaysInFolder");

QString FolderMenuName(int number) { return QStringLiteral("mnuoverlaysFolder") + QString::number(number); }
QString FolderListName(int number) { return kFolderListPrefix + QString::number(number); }

// The file system lists a folder in no fixed order; every start lists it alike.
QStringList SortedByName(QStringList names) {
    // Names that differ only in case compare equal at first, so the second comparison settles
    // their order; without it, "Star" and "star" could change places between runs.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// A click on an item of a list goes to the list's handler with the item's index.
void Route(Form1& form, QAction* item, int folderNumber) {
    // Item 0 survives a refill and is routed again each time; without the disconnect, one click
    // would run the handler once per refill.
    QObject::disconnect(item, &QAction::triggered, &form, nullptr);
    QObject::connect(item, &QAction::triggered, &form, [&form, item, folderNumber] {
        if (!item->isEnabled()) return;
        // The index is read at the moment of the click, so it follows the property and not the
        // value at connection time.
        const auto index = static_cast<int16_t>(item->property("Index").toInt());
        if (folderNumber == 0) mnuOverlay_Click(form, index);
        else
            mnuOverlaysInFolder_Click(form, folderNumber, index);
    });
}

// Refills an item list with one item per bitmap of the folder. Item 0 stays; the
// others go at once from the lists (deleted later: a click may be running).
void FillItemList(Form1& form, const QString& listName, int folderNumber, const QString& folder) {
    QAction* first = form.Item(listName, 0);
    // The menu is reached through item 0's parent, so item 0 must stay a child of the menu it
    // belongs to.
    QMenu* menu = qobject_cast<QMenu*>(first->parent());
    for (QAction* item : form.ItemArray(listName)) {
        if (item == first) continue;
        menu->removeAction(item);
        item->setParent(nullptr);
        item->deleteLater();
    }
    const QStringList files = SortedByName(FindFiles(folder, QStringLiteral("*.bmp")));
    first->setEnabled(!files.isEmpty());
    // Cutting four characters removes ".bmp". With no files, item 0 stays as a disabled
    // placeholder, which the lookup by name skips.
    first->setText(files.isEmpty() ? QStringLiteral("No overlays") : files.first().chopped(4));
    Route(form, first, folderNumber);
    // Item 0 already holds the first file, so the others start at 1 and Index equals the place in
    // the sorted list: "b.bmp" and "A.bmp" give item 0 "A" and item 1 "b".
    for (int i = 1; i < files.size(); ++i) {
        QAction* item = menu->addAction(files[i].chopped(4));
        item->setObjectName(listName);
        item->setProperty("Index", i);
        Route(form, item, folderNumber);
    }
}

// The number of the first shown folder sub-menu captioned folder; 0 for none.
int ListedFolder(const Form1& form, const QString& folder) {
    for (int number = 1; number <= kFolderMenus; ++number) {
        const QAction* menu = form.Item(FolderMenuName(number));
        // A hidden sub-menu keeps the caption and items of an earlier fill, so visibility must be
        // tested too.
        if (menu->isVisible() && TextEquals(menu->text(), folder)) return number;
    }
    return 0;
}

}  // namespace

QString OverlaysFolder() { return JoinPath(AppPath(), QStringLiteral("overlays")); }

void WarnOfUnlistedOverlayFolders() {
    if (ListSubFolders(OverlaysFolder()).size() > kFolderMenus)
        MsgBox(
            GetMsg(QStringLiteral("Form1"), 46,
                   QStringLiteral("Only 7 sub folders are supported inside overlays folder. Others will be ignored")));
}

void LoadOverlaysToMenu(Form1& form) {
    WarnOfUnlistedOverlayFolders();
    FillOverlayMenus(form);
}

void FillOverlayMenus(Form1& form) {
    const QString overlays = OverlaysFolder();
    const QStringList folders = SortedByName(ListSubFolders(overlays));
    // Folders are numbered in sorted order, so with nine folders the last two by name get no menu.
    // A number without a folder is hidden and its list left unfilled.
    for (int number = 1; number <= kFolderMenus; ++number) {
        QAction* menu = form.Item(FolderMenuName(number));
        const bool listed = number <= folders.size();
        menu->setVisible(listed);
        if (!listed) continue;
        menu->setText(folders[number - 1]);
        FillItemList(form, FolderListName(number), number, JoinPath(overlays, folders[number - 1]));
    }
    FillItemList(form, kRootList, 0, overlays);
    // The previously marked item may be one just scheduled for deletion, so the pointer moves to
    // an item that stays. This does not set the mark itself.
    Canvas().CheckedOverlayItem = form.Item(kRootList, 0);
}

QAction* OverlayFileItem(const Form1& form, const QString& folder, const QString& name) {
    const int number = folder.isEmpty() ? 0 : ListedFolder(form, folder);
    // An unlisted folder must not fall through to number 0, or a file of the same name in the root
    // folder would be returned in its place.
    if (!folder.isEmpty() && number == 0) return nullptr;
    for (QAction* item : form.ItemArray(number == 0 ? kRootList : FolderListName(number)))
        if (item->isEnabled() && TextEquals(item->text(), name)) return item;
    return nullptr;
}

QAction* OverlayMenuItem(const Form1& form, const QString& shape) {
    if (shape.startsWith('*')) {
        static const std::pair<const char*, const char*> generated[] = {{"*Shape1", "mnuShape1"},
                                                                        {"*Oval", "mnuOverlayOval"},
                                                                        {"*Rect", "mnuOverlayRect"},
                                                                        {"*Text", "mnuOverlayText"}};
        for (const auto& [kind, name] : generated)
            if (shape == QLatin1String(kind)) return form.Item(QLatin1String(name));
        return nullptr;
    }
    // The part before the first separator is the folder; a name without one is looked up in the
    // root list.
    const qsizetype separator = shape.indexOf('\\');
    if (separator < 0) return OverlayFileItem(form, QString(), shape);
    return OverlayFileItem(form, shape.left(separator), shape.mid(separator + 1));
}

// "mnuOverlaysInFolder3" gives 3. Any other name gives 0, which covers the root list but also the
// generated kinds, so 0 alone does not show that an item is a bitmap.
int OverlayFolderNumberOf(const QAction& item) {
    const QString list = item.objectName();
    return list.startsWith(kFolderListPrefix) ? list.mid(kFolderListPrefix.size()).toInt() : 0;
}

// The inverse of OverlayMenuItem for bitmap items. For a generated kind it would return the
// caption, not the starred name.
QString OverlayShapeOf(const Form1& form, const QAction& item) {
    const int number = OverlayFolderNumberOf(item);
    if (number == 0) return item.text();
    return form.Item(FolderMenuName(number))->text() + '\\' + item.text();
}

void CheckOverlayItem(QAction& item) {
    // Only the item with the mark is checkable, so the others show no empty box.
    QPointer<QAction>& checked = Canvas().CheckedOverlayItem;
    // The pointer turns null when its item is deleted, so a removed item is not touched. The old
    // mark is cleared before the new one is set, which also keeps the mark when both are the same
    // item.
    if (checked) {
        checked->setChecked(false);
        checked->setCheckable(false);
    }
    item.setCheckable(true);
    item.setChecked(true);
    checked = &item;
}
