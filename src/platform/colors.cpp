#include "platform/colors.h"

#include <iterator>
#include <QGuiApplication>
#include <QPalette>

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role nearest to each system colour, by number. A disabled
// control draws with the active colours too.
constexpr SystemRole kSystemRoles[] = {
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Dark},               // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active caption
    {QPalette::Inactive, QPalette::Mid},              // 3 inactive caption: grey, unlike the active one
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::Text},               // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
    {QPalette::Active, QPalette::Window},             // 10 active border
    {QPalette::Active, QPalette::Window},             // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},    // 14 highlighted text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::Text},             // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tip background
    {QPalette::Active, QPalette::NoRole},             // 25 names no colour
    {QPalette::Active, QPalette::Link},               // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},          // 27 active caption gradient
    {QPalette::Inactive, QPalette::Mid},              // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},          // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},             // 30 menu bar
};

// The palette role of a system colour; nullptr for a number that names none.
const SystemRole* RoleOf(int number) {
    if (number < 0 || number >= int(std::size(kSystemRoles))) return nullptr;
    const SystemRole& entry = kSystemRoles[number];
    return entry.role == QPalette::NoRole ? nullptr : &entry;
}

// The number in the low bytes of a system colour value.
int SystemColorNumber(int32_t color) { return int(uint32_t(color) & 0xFFFFFFu); }

}  // namespace

QColor SystemColor(int number) {
    const SystemRole* entry = RoleOf(number);
    if (!entry) return Qt::black;
    return QColor(QGuiApplication::palette().color(entry->group, entry->role).rgb());
}

QColor ControlColor(int32_t color) {
    if (IsSystemColorValue(color)) return SystemColor(SystemColorNumber(color));
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t ColorValue(const QColor& color) { return color.red() + color.green() * 256 + color.blue() * 65536; }

int32_t TranslateColor(int32_t color, int32_t /*hPal*/) {
    if ((uint32_t(color) >> 24) == 0) return color;
    if (!IsSystemColorValue(color) || !RoleOf(SystemColorNumber(color))) return -1;
    return ColorValue(SystemColor(SystemColorNumber(color)));
}
