/*
 * Turns the texts of a button's overlay record into generator names, numbers, rectangles and file
 * paths, and writes changed attributes back. The reading helpers keep no state and answer unusable
 * text with a default instead of failing. Only WriteOverlayRecord changes anything outside itself:
 * the node's Tag and the shared FileChanged flag.
 */
#include "overlays/OverlayRecord.h"

#include "overlays/OverlayMenus.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "services/SharedState.h"

#include <algorithm>
#include <limits>

// "*Oval.bmp" loses its star, then its ending, and gives "CreateOval"; the compare minds case, so
// "*oval" gives an empty text.
QString GetFuncToCallFromSpecialOverlay(const QString& shape) {
    QString kind = shape;
    if (kind.startsWith('*')) kind.remove(0, 1);
    if (kind.endsWith(QLatin1String(".bmp"))) kind.chop(4);
    for (const char* name : {"Shape1", "Oval", "Rect", "Text"})
        if (kind == QLatin1String(name)) return QStringLiteral("Create") + kind;
    return {};
}

QString OverlayBitmapPath(const QString& shape) {
    return JoinPath(OverlaysFolder(), PathFromLocation(shape) + QStringLiteral(".bmp"));
}

int32_t RecordWhole(const QString& text) {
    // A double outside the int32_t range must not reach the cast, whose result would be undefined:
    // "9999999999" is held at 2147483647.
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(RoundHalfEven(Val(text)), lowest, highest));
}

float RecordFontSize(const QString& text) { return static_cast<float>(Val(text)); }

QString ShadowCorner(const QString& shadow) {
    const QString corner = shadow.right(2);
    for (const char* name : {"LT", "RT", "RB"})
        if (corner == QLatin1String(name)) return corner;
    return QStringLiteral("LB");
}

OverlayPosition ParseOverlayPosition(const QString& text) {
    const QStringList parts = text.split(' ');
    auto part = [&](int i) { return i < parts.size() ? RecordWhole(parts[i]) : 0; };
    return {part(0), part(1), part(2), part(3)};
}

QRect PlaceOverlay(const QRect& button, const OverlayPosition& position) {
    // With "6 6 -12 -12" a 100 x 20 button at 50, 50 gets a 112 x 32 overlay at 44, 44.
    return QRect(button.x() - position.dx, button.y() - position.dy, std::max(0, button.width() - position.dw),
                 std::max(0, button.height() - position.dh));
}

void WriteOverlayRecord(TreeNode& button, OverlayAttributes whenNew, OverlayAttributes changes) {
    ExtraInfo record(button.Tag());
    if (!record.Parsed()) {
        record = ExtraInfo::New();
        for (const auto& [name, value] : whenNew) record.SetAttr(name, value);
    }
    // Applied after whenNew, so a name in both lists ends with the value from changes.
    for (const auto& [name, value] : changes) record.SetAttr(name, value);
    const QString text = record.Text();
    if (text == button.Tag()) return;
    button.SetTag(text);
    Shared().FileChanged = true;
}
