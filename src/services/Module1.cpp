/*
 * Gathers stateless helpers for window placement, path and colour text, timecodes and folder
 * lists, and draws the auto-hide pin. Several routines write their results into the caller's own
 * arguments, so a variable passed in may come back changed. ColorToRGB goes through HexToRGB, and
 * the fixed messages come from GetMsg with an English fallback. The one piece of shared state is
 * the optional answer that overrides InIDE.
 */
#include "services/Module1.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "platform/windowplacement.h"
#include "services/LangDoc.h"

#include <cmath>
#include <optional>
#include <QWidget>

// Half the difference in size is added to the reference's corner, so a larger form starts before
// it: reference left 100 and width 400 with a form 600 wide give left 0.
void CenterForm(QWidget& form, const QWidget& reference) {
    const QRect ref = reference.geometry();
    float left = ref.left() + (static_cast<float>(ref.width()) - form.width()) / 2.0f;
    float top = ref.top() + (static_cast<float>(ref.height()) - form.height()) / 2.0f;
    MoveWindowOnScreen(form, QPoint(CLng(left), CLng(top)));
}

QString GetPathOfFile(const QString& path) {
    qsizetype p = LastSeparatorIndex(path);
    return p < 0 ? path : path.left(p);
}

QString GetFileNameOfPath(const QString& path) {
    qsizetype p = LastSeparatorIndex(path);
    return p < 0 ? path : path.mid(p + 1);
}

// Expects a bare file name, as a dot in a folder's name would count too. "a.tar.gz" gives "a.tar"
// and ".profile" gives an empty text.
QString RemoveExtension(const QString& fileName) {
    qsizetype p = fileName.lastIndexOf('.');
    return p < 0 ? fileName : fileName.left(p);
}

int32_t MinLong(int32_t a, int32_t b) { return a < b ? a : b; }

void HexToRGB(QString& hex, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // The caller's string itself is cut and padded, so it holds exactly six characters afterwards.
    hex = hex.right(6);
    hex = hex.rightJustified(6, '0');
    auto readPair = [&hex](int at, uint8_t& byte) {
        bool ok = false;
        uint value = QStringView(hex).mid(at, 2).toUInt(&ok, 16);
        if (ok) byte = static_cast<uint8_t>(value);
    };
    // Red is the last pair because the digits run blue, green, red: "FF8000" gives red 0, green
    // 128, blue 255.
    readPair(4, red);
    readPair(2, green);
    readPair(0, blue);
}

void ColorToRGB(int32_t color, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // The unsigned cast turns -1 into FFFFFFFF, of which HexToRGB keeps the last six digits; 255
    // becomes "FF", padded there to "0000FF", which is pure red.
    QString hex = QString::number(static_cast<uint32_t>(color), 16).toUpper();
    HexToRGB(hex, red, green, blue);
}

QString FileErrorText(const QString& file, const QString& why) {
    return GetMsg("Module1", 6, "There was an error working with the file:") + "\r\n" + file + "\r\n\r\n" + why;
}

QString SecondsToTimecode(float seconds) {
    // 64-bit so that an absurd duration gives a long hour field, never an overflow.
    const qint64 whole = static_cast<qint64>(std::trunc(seconds));
    // Each field takes what the larger ones leave: 3661.5 gives 1 hour, 1 minute, 1 second and 500
    // milliseconds, "01:01:01.500".
    const qint64 hours = whole / 3600;
    const qint64 minutes = (whole - 3600 * hours) / 60;
    const qint64 secs = whole - 3600 * hours - 60 * minutes;
    const auto millis = static_cast<qint64>(RoundHalfEven((static_cast<double>(seconds) - whole) * 1000.0));
    return Format(hours, "00") + ':' + Format(minutes, "00") + ':' + Format(secs, "00") + '.' + Format(millis, "000");
}

namespace {
// Empty means that the build decides; InIDE looks here first.
std::optional<bool>& InIDEOverride() {
    static std::optional<bool> answer;
    return answer;
}
}  // namespace

bool InIDE() {
    if (InIDEOverride()) return *InIDEOverride();
#ifdef ORVELLINE_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

void SetInIDEForTests(std::optional<bool> answer) { InIDEOverride() = answer; }

int32_t GetSubFolders(QString& folder, QStringList& list) {
    if (!EndsWithSeparator(folder)) folder += '/';
    const QStringList names = ListSubFolders(folder);
    list.clear();
    if (names.isEmpty()) return 0;
    // The empty first entry makes the names 1-based: two sub-folders give a list of three entries
    // and a return value of 2.
    list << QString() << names;
    return static_cast<int32_t>(names.size());
}

namespace {

// The upright pin: a head of two sides and a double right side over a cross bar, the needle below.
void DrawPinnedGlyph(PictureBox& picture, int32_t width, int32_t height, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, bool wholePicture) {
    // The axes swap when the pin stands up: a lying size of 16 x 12 gives w 12 and h 16 - 4 = 12.
    const int32_t w = height;
    const int32_t h = width - width / 4;
    // The inset of the head's sides is kept at one pixel or more, as w / 5 is 0 for a width below
    // 5.
    const int32_t s = w / 5 == 0 ? 1 : w / 5;
    int32_t x0 = 0, y0 = 0, xm = 0;
    if (wholePicture) {
        x0 = (picture.Width() - w) / 2;
        y0 = (picture.Height() - h) / 2;
        xm = picture.Width() / 2;
    } else {
        // The added 0.1 makes an odd remainder round up rather than to the even neighbour: 5 spare
        // pixels give 2.6 and so 3, where 2.5 would give 2.
        x0 = left + static_cast<int32_t>(RoundHalfEven((right - left - w) / 2.0 + 0.1));
        y0 = top + (bottom - top - h) / 2;
        xm = x0 + w / 2;
    }
    const int32_t yb = y0 + h - h / 3;
    const int32_t x1 = x0 + w - 1;
    DeviceContext& dc = picture.hdc();
    const int32_t color = picture.ForeColor();
    DrawLine(dc, x0, yb, x0 + w, yb, 1, color);
    DrawLine(dc, x0 + s, y0, x0 + s, yb, 1, color);
    DrawLine(dc, x1 - s, y0, x1 - s, yb, 1, color);
    DrawLine(dc, x1 - s - 1, y0, x1 - s - 1, yb, 1, color);
    DrawLine(dc, x0 + s, y0, x1 - 1, y0, 1, color);
    DrawLine(dc, xm, yb, xm, y0 + h + 1, 1, color);
}

// The pin on its side: the needle to the left of a cross bar, the head to its right.
void DrawLyingGlyph(PictureBox& picture, int32_t w, int32_t h, int32_t left, int32_t top, int32_t right, int32_t bottom,
                    bool wholePicture) {
    // For 16 x 12 the inset is 1, the cross bar stands at x0 + 5, the needle at y0 + 6 and the
    // head ends at x0 + 14.
    const int32_t s = h / 7 == 0 ? 1 : h / 7;
    const int32_t x0 = wholePicture ? (picture.Width() - w) / 2 : left + (right - left - w) / 2;
    const int32_t y0 = wholePicture ? (picture.Height() - h) / 2 : top + (bottom - top - h) / 2;
    const int32_t xb = x0 + w / 3;
    const int32_t ym = y0 + h / 2;
    const int32_t xr = x0 + w - 2;
    const int32_t yt = y0 + s;
    DeviceContext& dc = picture.hdc();
    const int32_t color = picture.ForeColor();
    DrawLine(dc, x0, ym, xb, ym, 1, color);
    DrawLine(dc, xb, y0, xb, y0 + h, 1, color);
    DrawLine(dc, xb, yt, xr, yt, 1, color);
    DrawLine(dc, xb, y0 + h - s - 1, xr, y0 + h - s - 1, 1, color);
    DrawLine(dc, xb, y0 + h - s - 2, xr, y0 + h - s - 2, 1, color);
    DrawLine(dc, xr, yt, xr, y0 + h - s, 1, color);
}

}  // namespace

void DrawAutoHideGlyph(PictureBox& picture, bool pinned, bool fit, int32_t& width, int32_t& height, int32_t left,
                       int32_t top, int32_t right, int32_t bottom, bool clear) {
    // Clearing comes before the size check, so a refused size still leaves the picture cleared.
    if (clear) picture.Cls();
    if (fit) {
        width = picture.Width() - 2;
        height = picture.Height() - 2;
    } else if (width < 1 || height < 1) {
        Beep();
        MsgBox(GetMsg(QStringLiteral("Module1"), 7, QStringLiteral("Error in dimensions")), vbOKOnly);
        return;
    }
    const bool wholePicture = left == -1 && top == -1;
    if (!pinned) {
        DrawLyingGlyph(picture, width, height, left, top, right, bottom, wholePicture);
        return;
    }
    DrawPinnedGlyph(picture, width, height, left, top, right, bottom, wholePicture);
    // The given width is saved because the next line overwrites it and the new height derives from
    // it. Without fit, a caller that redraws must set its size again: 16 x 12 comes back as 12 x
    // 12, which would next give 12 x 9.
    const int32_t given = width;
    width = height;
    height = given - given / 4;
}
