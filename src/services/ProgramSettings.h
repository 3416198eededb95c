#pragma once
// The program's options, window layout, language and recent files, kept in the
// settings file (sections "General" and "RecentFiles"). LoadValues reads them
// once while the main window loads; SaveValues writes the layout, the language,
// LastFolderUsed, the ruler switch and the recent files when it unloads. The
// option keys are written by the dialogs that change them.
//
// Every value is text in the file. A key that is missing, or whose number does
// not fit, takes its default on its own; the keys after it are read as usual.

#include "services/clsIniFile.h"

#include <cstdint>
#include <optional>
#include <QString>
#include <QStringList>

class QWidget;

constexpr int TwipsPerPixel = 15;
constexpr int32_t RulerThickness = 27;
constexpr int MaxRecentFiles = 10;

// Whether this account owns the program folder, whose settings file and work
// folder are then its own. Any other account keeps its settings and its work in
// folders of its own, and never writes the owner's, whatever the owner lets
// others do with them.
bool OwnsProgramFolder();

// A file or folder of the account's own (its settings file, its own work
// folder) as it stands now: where it lies, each link on the way followed, or
// why it is not the account's own (JudgeOwnFile, ownfiles.h, with the account's
// home and, for the program folder's owner, the program folder as its own
// folders); whether it, or a folder on the way, is still to be made. Where
// path is empty (an account without a home), why.
struct OwnPlace {
    QString reached;
    std::optional<QString> refusal;
    bool missing = false;
};
OwnPlace JudgeOwnPlace(const QString& path);

// The settings file of the program folder: the program title and ".ini" there.
QString ProgramFolderSettingsFilePath();
// The settings file of this account where it is not the program folder's
// owner: in its configuration folder (ConfigurationFolder, ownfiles.h), under
// the program title; empty where it has none.
QString OwnSettingsFilePath();
// The settings file of this account: the program folder's for its owner, the
// account's own for any other account. Every reader and writer of the
// program's settings takes it from here, and reads and writes it only where it
// is the account's own (JudgeOwnFile, ownfiles.h), through the links the
// account placed on the way; elsewhere the settings take their defaults and
// are not written, which the run tells once. A file refused once in a run is
// neither read nor written again in it.
QString SettingsFilePath();
// Why the start kept Qt from the Wayland display the session names
// (ProcessFolderRefusals, ownfiles.h), in the user's words and with what mends
// it where the account can, to be told before any window can be; empty where
// it did not. The start's box tells it too, where Qt reaches another display.
QString DisplayRefusalsText();

// A new object over one section of the settings file.
clsIniFile OpenSettings(const QString& section);
// The keys a window stores together, from section on, for one write of the file.
IniFileWrites OpenSettingsWrites(const QString& section);
// Tells the user that the settings file could not be written: the file, the
// system's reason when there is one, then consequence, what that means for
// this run.
void ReportSettingsNotWritten(const QString& reason, const QString& consequence, QWidget* owner);
// Writes the keys a window stores together with one replace; a value the file
// cannot hold, or a file that cannot be written, is told once, as above, and
// so is a settings file that is not the account's own, where the run has
// refused none yet. An account's own file that is missing is made first, as its
// first start makes it.
void StoreSettings(const IniFileWrites& writes, const QString& consequence, QWidget* owner);
// Deletes what a run killed while it wrote the settings left beside them,
// where the settings file is the account's own: nothing is deleted elsewhere.
void DeleteStaleSettingsParts();

// Where a property window stands, relative to the main window once it is its
// child: X pixels from the window's left edge to the main window's outer right
// edge, Y pixels below the top of the main window's inner area.
struct PropertyWindowPlace {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;         // outer size in pixels
    int32_t Height = 0;        // outer height as it stands (a caption bar while hidden away)
    int32_t ActiveHeight = 0;  // full height it grows back to while auto-hide is on
    bool AutoHide = false;
    double MiddleWidth = 0;  // divider between the name and value columns of its property list
};

// The settings' program-wide state. Member initialisers are the keys' defaults.
// Windows built later take their part of it when they load and hand their
// layout back into it before SaveValues.
struct ProgramSettings {
    // Held by the main window and its canvas.
    bool HelpOnTop = true;         // check mark of mnuHelpOnTop
    int32_t GuideLineColor = 255;  // colour of the guide lines lineH and lineV
    float Left = 100;              // main window's outer placement in twips
    float Top = 100;
    float Width = 13125;
    float Height = 8000;
    float Diax = 263;  // left edges of the splitter bars, pixels
    float Diax2 = 692;
    QStringList RecentFiles;  // mnuRecent elements 1 to n, newest first
    // Why the settings file is not the account's own, as this run first found
    // it: told once, and from then on the file is neither read nor written in
    // the run. Empty while the run has refused none.
    QString Refusal;
    // The saved language when its file was there but could not be read at the
    // start: written back in English's place until the user chooses a language,
    // so that it is not lost.
    QString KeptLang;

    // Held by the property windows.
    PropertyWindowPlace PropText{599, 61};
    PropertyWindowPlace Prop{173, 63, 169, 293, 0, false, 70};
    PropertyWindowPlace PropMenu{173, 36, 169, 281, 281, true, 85};

    // Program-wide options.
    QString LastFolderUsed;  // the program folder when the key is missing
    int32_t RulerSize = RulerThickness;
    int32_t AutoSaveMin = 0;
    QString cliPath;
    QString virtualDubPath;
    int32_t DefOverlayPos = 1;
    int32_t MethodForPicToMenu = 0;
    bool UseOnlyVD = false;
    bool DonNotInvolveCliExe = false;
    bool ShowDOScli = false;
    QString NewDivXSaveToFolder = QStringLiteral("1");
    QString DefOverlay = QStringLiteral("|Rectangle");
    bool ShowDebugMessage = false;
    QString defLang = QStringLiteral("en");
    bool RunDivX = true;
    bool checkFirst = true;
    bool deleteTemp = true;
    bool deleteBmp = false;
    bool deleteDivX = true;
    bool addPauseDivX = true;
    bool addPauseOverlays = true;
    bool replaceExistDivX = false;
    int32_t DoubleClickInButtonsAction = 1;
    int32_t defOverlayColor1 = 255;
    int32_t defOverlayColor2 = 65535;
    int32_t defOverlayColor3 = 16777215;
    int32_t defButtonColor = 255;
};

ProgramSettings& Settings();
// Back to the defaults (tests).
void ResetSettings();

// Reads both sections into Settings() and switches to the saved language,
// re-applying mainWindow's texts when it is given. Where the settings file is
// not the account's own, the start says why, and every key takes its default.
// An account other than the program folder's owner that has no settings file
// of its own yet first gets one, begun as a copy of the program folder's where
// that is its owner's own, and is told where it is; where it cannot be made,
// it is told why.
void LoadValues(QWidget* mainWindow);
// Writes the layout, the language, LastFolderUsed, the ruler switch and the
// recent files, to the account's own file made first where it is missing. A
// write that fails leaves the file as it was; the result is then why (the
// system's reason where the writer gives one, else empty). Nothing when the
// file was written, or when the run refused the file before.
std::optional<QString> SaveValues();
