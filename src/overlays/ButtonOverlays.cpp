#include "overlays/ButtonOverlays.h"

#include "canvas/CanvasButtons.h"
#include "canvas/MenuCanvas.h"
#include "mainwindow/Form1.h"
#include "mainwindow/MainState.h"
#include "overlays/TransPaint.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "project/ExtraInfo.h"
#include "project/Undo.h"
#include "services/Module1.h"
#include "services/SharedState.h"

void SetOverlayOfOneButton(Form1& form, int32_t ItemIndex, int32_t ButtonIndex) {
    const QAction* item = form.Item(QStringLiteral("mnuOverlay"), ItemIndex);
    TransPaint* overlay = CanvasShape(form, ButtonIndex);
    const QWidget* label = CanvasLabel(form, ButtonIndex);
    if (!item || !overlay || !label) return;
    UndoAddUnlessSuppressed(form);
    const QString caption = item->text();
    overlay->SetFilename(AppPath() + QStringLiteral("/overlays/") + caption + QStringLiteral(".bmp"));
    SetOverlayCheckItem(form, caption + QStringLiteral(".bmp"));
    MainState().CurrentShapeName = caption;
    TreeNode* button = GetNodeByKey("k" + ControlTag(*label));
    if (!button) return;
    ExtraInfo record(button->Tag());
    if (record.Parsed()) {
        record.SetAttr("Shape", caption);
        button->SetTag(record.Text());
    } else {
        ExtraInfo fresh = ExtraInfo::New();
        fresh.SetAttr("Shape", caption);
        fresh.SetAttr("Position", ControlTag(*overlay));
        button->SetTag(fresh.Text());
    }
    Shared().FileChanged = true;
}
