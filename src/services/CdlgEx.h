#pragma once
// The common dialogs behind one object: the caller sets the properties, calls one
// Show member and reads the results back. A new object serves each dialog.

#include <cstdint>
#include <optional>
#include <QIcon>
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

// ShowHelp's command: the page of the context number HelpData.
constexpr int32_t cdlHelpContext = 0x1;
// ShowFormat's answer: nothing was formatted.
constexpr int32_t cdlFormatCancelled = -2;

class CdlgEx {
public:
    // Of the last dialog: 1 when it was accepted, 0 when not; after an accepted
    // font dialog the length of the face name.
    int32_t LastResult = 0;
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
    QString HelpFile;         // ShowHelp: the help file whose pages are shown; empty for the program's
    int32_t HelpCommand = 0;  // cdlHelpContext shows the page of HelpData; anything else the contents
    int32_t HelpData = 0;
    QIcon hIcon;      // icon of the About box; receives the icon chosen by ShowIcon
    QString AppName;  // application name of the About box

    // 16 or 32: the size of the icon ShowIcon takes. Any other value counts as 32.
    int32_t IconSize() const { return iconSize_ == 16 ? 16 : 32; }
    void SetIconSize(int32_t nSize) { iconSize_ = nSize == 16 ? 16 : 32; }

    // Runs a Show member by number: 1 open, 2 save, 3 colour, 4 font, 5 printer,
    // 6 help, 7 About, 8 folder (no start folder), 9 format, 10 icon, 12 restart,
    // 13 run, 14 shut down; any other number does nothing. Results are dropped.
    void SetAction(int32_t New_Action);

    // Each raises VbError number 0 on cancel when CancelError is set.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    // There is no print setup here: answered as a cancel.
    void ShowPrinter();
    // The folder browser: the chosen folder goes to InitDir; cancel changes nothing.
    QString ShowFolder(const QString& SelFolder);
    // The help page that HelpFile, HelpCommand and HelpData name; LastResult is 1
    // when the help window is open afterwards.
    void ShowHelp();
    // A message box about AppName, with DialogPrompt as its further text.
    void ShowAbout();
    // Unless Filename ends in a separator, lets the user choose a picture, starting
    // at Filename; hIcon becomes it at IconSize. Filename is kept.
    void ShowIcon();
    // Drives are not formatted, restarted, shut down or run from here: each does
    // nothing (ShowFormat answers cdlFormatCancelled).
    int32_t ShowFormat(int32_t iDrive, int32_t iCapacity, int32_t iFormatType);
    void ShowRestart() {}
    void ShowShutDown() {}
    void ShowRun() {}

private:
    void ShowFileDialog(bool save);
    void Cancelled();

    int32_t iconSize_ = 0;
};

// The full paths a ShowOpen with cdlOFNAllowMultiselect gave in Filename: the
// one path, or the folder joined with each name up to the first empty one.
QStringList MultiSelectFiles(const QString& Filename);

// The open dialog for movies ("*.avi;*.divx", several at once) starting in the
// last folder used: its Filename, or nothing when it was cancelled.
std::optional<QString> ShowOpenMovies(QWidget* owner, const QString& title);
