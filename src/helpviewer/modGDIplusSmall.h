#pragma once
// Loads pictures for the viewer's picture tags and draws them on a surface,
// sized absolutely or relative to the free width of the line and aligned within
// it. Pictures come from files (any format Qt reads), from the program's
// picture resources, or from bitmap handles (platform/gdi).

#include <QImage>
#include <QString>

class MarkupSurface;

// Kinds of picture resources.
enum class ResourceKind { Bitmap, Icon, Cursor };

// The program's picture resource of that kind and number: the file
// "resources/<number>.bmp" (".ico", ".cur") in the program folder.
// Raises "Resource with identifier ... not found" when there is none.
QImage LoadResPicture(int number, ResourceKind kind);

// Both draw the picture and return true, with X moved by the alignment and Width
// and Height set to the size drawn; without a picture they return false and
// change nothing. relative: Width is a percentage of freeWidth and Height, when
// given, a percentage of the natural height (else in proportion). alignment:
// 1 right, 2 centred within the free width, anything else left.
bool DrawImageFile(const QString& fileName, MarkupSurface& dc, int& X, int Y, int& Width, int& Height, bool relative,
                   int freeWidth, int alignment);
bool DrawImageHandle(int handle, MarkupSurface& dc, int& X, int Y, int& Width, int& Height, bool relative,
                     int freeWidth, int alignment);
