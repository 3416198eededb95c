#pragma once
// The X side of the capture layer: the real X server through xcb, or the test
// session. Window 0 stands for none; the root window is never returned.

#include "platform/capture.h"

#include <cstdint>
#include <QImage>
#include <QPoint>
#include <QString>

namespace capture_x11 {

// The test session when one is installed, else null.
TestXSession* TestSession();

bool Available();
// The deepest mapped window under a global point; 0 for the root alone.
uint32_t WindowAt(QPoint global);
// 0 when the window has none, or its parent is the root.
uint32_t Parent(uint32_t window);
uint32_t TransientFor(uint32_t window);
QString Title(uint32_t window);
void BringToFront(uint32_t window);
// Null when the window no longer exists.
QImage Copy(uint32_t window);

}  // namespace capture_x11
