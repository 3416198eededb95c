#pragma once
// Colour values as the windows, controls and drawing code pass them around:
// blue*65536 + green*256 + red, or, with the high byte 0x80, the system colour
// whose number is in the low bytes. System colours are roles of the
// application's palette, so that they follow its look.

#include <cstdint>
#include <QColor>

// The numbers of the system colours.
namespace SysColor {
enum : int {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow = 21,
    Light = 22,
    TipText = 23,
    TipBackground = 24,
    HotTrack = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};
}  // namespace SysColor

// The colour value that names a system colour.
constexpr int32_t SystemColorValue(int number) { return static_cast<int32_t>(0x80000000u | uint32_t(number)); }
// True for a value with the high byte 0x80, which names a system colour.
constexpr bool IsSystemColorValue(int32_t color) { return (uint32_t(color) >> 24) == 0x80; }

// The colour of a system colour from the application palette, eight bits a
// channel as a drawn pixel has them; black for a number that names none.
QColor SystemColor(int number);

// A colour value as a Qt colour: a system colour as SystemColor gives it, any
// other the colour of its low three bytes (the high byte ignored).
QColor ControlColor(int32_t color);
// A Qt colour as blue*65536 + green*256 + red.
int32_t ColorValue(const QColor& color);

// The plain colour a colour value stands for: a plain colour (high byte 0)
// unchanged, a system colour its colour in the palette; -1 for anything else
// (another high byte, a number that names no system colour). No palettes are
// kept, so hPal is never needed.
int32_t TranslateColor(int32_t color, int32_t hPal = 0);
