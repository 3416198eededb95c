#pragma once
// The menu of three buttons (20, 30, 40) laid out on the canvas, and an overlays
// folder made bitmap by bitmap in the test's program folder.

#include "menus/ButtonsFixture.h"
#include "overlays/OverlayMenus.h"
#include "support/OverlayPixels.h"

#include <QAction>
#include <QDir>
#include <QMenu>

class OverlaysTest : public ButtonsTest {
protected:
    // A 4-bit overlay bitmap at a path below the overlays folder ("frames/Gold.bmp").
    static QString Bitmap(const QString& relativePath, int width = 30, int height = 30) {
        const QString path = Overlays() + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        WriteOverlayFile(path, width, height, [](int x, int y) { return (x + y) % 4; });
        return path;
    }
    static void Folder(const QString& name) { QDir().mkpath(Overlays() + name); }
    static QString Overlays() { return TestProgramFolder() + "/overlays/"; }

    // The captions of an item list, in index order.
    QStringList Captions(const QString& list) const {
        QStringList captions;
        for (const QAction* item : form->ItemArray(list)) captions << item->text();
        return captions;
    }
    // The folder sub-menus shown, with their captions.
    QStringList ShownFolders() const {
        QStringList shown;
        for (int n = 1; n <= 7; ++n)
            if (form->Item(QString("mnuoverlaysFolder%1").arg(n))->isVisible())
                shown << form->Item(QString("mnuoverlaysFolder%1").arg(n))->text();
        return shown;
    }
    QAction* FolderItem(int folder, int index) const {
        return form->Item(QString("mnuOverlaysInFolder%1").arg(folder), index);
    }
    // The captions of the overlay items that show a check mark.
    QStringList CheckedItems() const {
        static const QStringList generated = {"mnuShape1", "mnuOverlayOval", "mnuOverlayRect", "mnuOverlayText"};
        QStringList checked;
        for (const QAction* item : form->findChildren<QAction*>()) {
            const QString name = item->objectName();
            const bool overlayItem =
                name == "mnuOverlay" || name.startsWith("mnuOverlaysInFolder") || generated.contains(name);
            if (overlayItem && item->isChecked()) checked << item->text();
        }
        return checked;
    }
};
