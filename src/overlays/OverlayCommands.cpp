/*
 * Wires the overlay menu items to their commands. Each connection goes through one helper, which
 * first takes back the toggle Qt made on the click and then runs the command.
 */
#include "overlays/OverlayCommands.h"

#include "mainwindow/Form1.h"
#include "overlays/OverlayFromPicture.h"
#include "overlays/OverlayWidthAndPosition.h"
#include "overlays/SpecialOverlays.h"

#include <QAction>

namespace {

// A click on a checkable item has already toggled its check mark; the command alone decides it.
template <typename Handler>
void OnClick(Form1& form, QAction* item, Handler handler) {
    // The form is the context object, so the connection ends when the form is destroyed.
    QObject::connect(item, &QAction::triggered, &form, [item, handler] {
        if (item->isCheckable()) item->setChecked(!item->isChecked());
        handler();
    });
}

}  // namespace

void ConnectOverlayCommands(Form1& form) {
    const std::pair<const char*, const char*> kinds[] = {
        {"mnuOverlayText", "Text"}, {"mnuShape1", "Shape1"}, {"mnuOverlayOval", "Oval"}, {"mnuOverlayRect", "Rect"}};
    for (const auto& [name, kind] : kinds) {
        QAction* item = form.Item(QLatin1String(name));
        // The kind is captured as a view of a string literal, which lives as long as the program,
        // so it stays valid after the local table is gone.
        OnClick(form, item, [&form, item, kind = QLatin1String(kind)] { SetSpecialOverlay(form, kind, item, {}); });
    }
    for (QAction* item : form.ItemArray(QStringLiteral("mnuOverlayWidthValue")))
        OnClick(form, item,
                [&form, item] { mnuOverlayWidthValue_Click(form, int16_t(item->property("Index").toInt())); });
    OnClick(form, form.Item(QStringLiteral("mnuResetOverlayPos")), [&form] { ResetOverlayPos(form); });
    OnClick(form, form.Item(QStringLiteral("mnuOverlayFromPic")), [&form] { mnuOverlayFromPic_Click(form); });
}
