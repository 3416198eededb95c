#pragma once
// The common dialogs behind one object: the caller sets the properties, calls one
// Show member and reads the results back. A new object serves each dialog.

#include <cstdint>
#include <QString>
#include <QStringList>

class QWidget;

// File-dialog flags the callers pass.
constexpr int32_t cdlOFNOverwritePrompt = 0x2;
constexpr int32_t cdlOFNHideReadOnly = 0x4;
constexpr int32_t cdlOFNAllowMultiselect = 0x200;
constexpr int32_t cdlOFNPathMustExist = 0x800;
constexpr int32_t cdlOFNFileMustExist = 0x1000;
constexpr int32_t cdlOFNExplorer = 0x80000;

class CdlgEx {
public:
    QWidget* hOwner = nullptr;
    QString DialogTitle;
    QString DialogPrompt;     // text of the folder browser
    QString Filename;         // proposed name in; chosen path (or multi-selection) out
    QString FileTitle;        // chosen name without folder (out)
    QString Filter;           // "Description|pattern|Description|pattern"
    int32_t FilterIndex = 0;  // 1-based, in and out
    QString InitDir;          // start folder; receives the folder chosen in the folder browser
    QString DefaultExt;
    int32_t Flags = 0;
    bool CancelError = false;
    int32_t RGBResult = 0;  // red + 256*green + 65536*blue; the font dialog has no colour of its own
    QString FontName;
    int32_t FontSize = 0;  // whole points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    uint8_t FontCharset = 0;  // kept as given: the platform's fonts carry no character set

    // Each raises VbError number 0 on cancel when CancelError is set.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    // The folder browser: the chosen folder goes to InitDir; cancel changes nothing.
    QString ShowFolder(const QString& SelFolder);

private:
    void ShowFileDialog(bool save);
    void Cancelled();
};

// The full paths a ShowOpen with cdlOFNAllowMultiselect gave in Filename: the
// one path, or the folder joined with each name up to the first empty one.
QStringList MultiSelectFiles(const QString& Filename);
