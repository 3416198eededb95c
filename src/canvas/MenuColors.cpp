/*
 * Shows the menu's three colours as toolbar swatches and lets the user change one. A new colour
 * runs from the dialog into the canvas state and from there to the swatches, the menu's record and
 * the overlays, so the state has to be set before the other steps run. CreateColorButtons draws
 * just the colours it is given and leaves the state alone.
 */
#include "canvas/MenuColors.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "overlays/TransPaint.h"
#include "platform/colors.h"
#include "platform/gdi.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "services/CdlgEx.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSwatchSize = 16;

QImage Swatch(int32_t color) {
    QImage swatch(kSwatchSize, kSwatchSize, QImage::Format_RGB888);
    swatch.fill(ControlColor(color));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // Qt's outline reaches one pixel past the width and height given, so 15 puts the edge on
    // pixels 0 and 15 of the 16.
    painter.drawRect(0, 0, kSwatchSize - 1, kSwatchSize - 1);
    return swatch;
}

QString ColorToolTip(const char* which, int32_t color) {
    uint8_t red = 0, green = 0, blue = 0;
    // Red is the low byte: 33023 is 128 * 256 + 255 and reads "(255, 128, 0)".
    ColorToRGB(color, red, green, blue);
    return QStringLiteral("%1 color in palette RGB = (%2, %3, %4)")
        .arg(QLatin1String(which))
        .arg(red)
        .arg(green)
        .arg(blue);
}

// The three colours into the canvas menu's record, through the DOM; a record
// that does not parse starts anew holding just them.
void StoreMenuColors() {
    const CanvasState& state = Canvas();
    TreeNode* menu = GetNodeByKey("k" + QString::number(state.CurrentMenuID));
    if (!menu) return;
    ExtraInfo parsed(menu->Tag());
    ExtraInfo record = parsed.Parsed() ? std::move(parsed) : ExtraInfo::New();
    record.SetAttr("Color1", QString::number(state.MenuColor1));
    record.SetAttr("Color2", QString::number(state.MenuColor2));
    record.SetAttr("Color3", QString::number(state.MenuColor3));
    menu->SetTag(record.Text());
    // Saved with the project: closing without saving must ask.
    Shared().FileChanged = true;
}

}  // namespace

void CreateColorButtons(Form1& form, int32_t color1, int32_t color2, int32_t color3) {
    const std::pair<const char*, int32_t> swatches[] = {{"color1", color1}, {"color2", color2}, {"color3", color3}};
    // The tooltip counts palette places from one, while the entries count from zero: color1 is
    // entry 1, so the 2nd.
    const char* const places[] = {"2nd", "3rd", "4th"};
    int n = 0;
    for (const auto& [key, color] : swatches) {
        const QIcon picture(QPixmap::fromImage(Swatch(color)));
        form.ImageList1.Add(QLatin1String(key), picture);
        QAction* button = form.ToolbarPicButton(QLatin1String(key));
        button->setIcon(picture);
        button->setToolTip(ColorToolTip(places[n++], color));
    }
}

void SelectColor(Form1& form, int32_t which) {
    CanvasState& state = Canvas();
    // A reference into the canvas state: storing the dialog's result through it changes what the
    // calls below read.
    int32_t& color = which == 1 ? state.MenuColor1 : which == 2 ? state.MenuColor2 : state.MenuColor3;
    CdlgEx dialog;
    dialog.hOwner = &form;
    dialog.CancelError = true;
    dialog.RGBResult = color;
    // With CancelError on, Cancel arrives as a VbError, before anything has been stored.
    try {
        dialog.ShowColor();
    } catch (const VbError&) { return; }
    color = dialog.RGBResult;
    CreateColorButtons(form, state.MenuColor1, state.MenuColor2, state.MenuColor3);
    StoreMenuColors();
    for (int32_t i = 1; i <= HighestCanvasIndex(form); ++i)
        if (TransPaint* overlay = CanvasShape(form, i)) SetMenuColors(*overlay);
}
