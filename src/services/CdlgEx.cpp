/*
 * Runs the dialogs by copying the object's properties into a DialogRequest, handing it to
 * ShowDialog and copying the answer back into the same properties. A cancelled file, colour or
 * font dialog ends in Cancelled, which clears LastResult and, with CancelError set, throws to the
 * caller. The folder and icon choosers do neither: their outcome shows in InitDir and hIcon.
 * Several chosen files travel in Filename as one string parted by NULs, which ShowFileDialog
 * builds and MultiSelectFiles takes apart again.
 */
#include "services/CdlgEx.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <QFileInfo>
#include <QPixmap>
#include <QTextBrowser>

namespace {

// Looks at the name alone, so a dot in a folder above it does not count, while a leading one does,
// as in ".profile".
bool HasExtension(const QString& path) { return GetFileNameOfPath(path).contains('.'); }

// The start folder of a file dialog: InitDir may hold a folder, a file's full path
// (the last file chosen, which may since be gone or have been saved under another
// name) or a multi-selection ("folder", NUL, names). Handed a file path, the dialog
// would put that stale name into its name field.
QString StartFolder(const QString& initDir) {
    // What stands before the first NUL: the folder of a multi-selection, or the whole of a plain
    // path.
    QString folder = initDir.section(QChar(0), 0, 0);
    if (folder.isEmpty()) return AppPath();
    const QFileInfo info(folder);
    // A path that does not exist counts as a lost file when its name has a dot, and its folder is
    // used; without a dot it is passed on as a folder. An existing folder named "clips.old" is
    // kept, since it exists and is no file.
    if (info.isFile() || (!info.exists() && HasExtension(folder))) return GetPathOfFile(folder);
    return folder;
}

}  // namespace

void CdlgEx::Cancelled() {
    LastResult = 0;
    // The throw leaves the Show member too, so whatever a caller must find reset has to be reset
    // before Cancelled is called.
    if (CancelError) throw VbError(0, QString(), QString());
}

void CdlgEx::SetAction(int32_t New_Action) {
    switch (New_Action) {
    case 1: ShowOpen(); break;
    case 2: ShowSave(); break;
    case 3: ShowColor(); break;
    case 4: ShowFont(); break;
    case 5: ShowPrinter(); break;
    case 6: ShowHelp(); break;
    case 7: ShowAbout(); break;
    // The empty argument makes ShowFolder start at InitDir.
    case 8: ShowFolder(QString()); break;
    case 9: ShowFormat(0, 0, 0); break;
    case 10: ShowIcon(); break;
    case 12: ShowRestart(); break;
    case 13: ShowRun(); break;
    case 14: ShowShutDown(); break;
    default: break;
    }
}

void CdlgEx::ShowFileDialog(bool save) {
    DialogRequest request;
    request.kind = save ? DialogKind::SaveFile : DialogKind::OpenFile;
    request.title = DialogTitle;
    request.defaultText = Filename;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.initDir = StartFolder(InitDir);
    request.defaultExt = DefaultExt;
    // Multiple selection is for opening only: with the flag set, a save still asks for one name.
    request.multiSelect = !save && (Flags & cdlOFNAllowMultiselect);
    request.overwritePrompt = save && (Flags & cdlOFNOverwritePrompt);
    request.mustExist = Flags & cdlOFNFileMustExist;
    DialogAnswer answer = ShowDialog(request, hOwner);
    if (!answer.accepted || answer.files.isEmpty()) {
        // Cleared before Cancelled, which may throw, so that the proposed name is never left
        // behind looking like a choice.
        Filename.clear();
        Cancelled();
        return;
    }
    // A copy, as names may grow an extension here: with DefaultExt "txt", a save to "list" gives
    // "list.txt". DefaultExt has to come without a dot, since one is put before it.
    QStringList files = answer.files;
    // A name typed without extension gets the default one; an existing file chosen
    // in the open dialog is taken as it is.
    if (!DefaultExt.isEmpty())
        for (QString& file : files)
            if (!HasExtension(file) && (save || !FileExists(file))) file += '.' + DefaultExt;
    LastResult = 1;
    FilterIndex = answer.filterIndex;
    const QChar nul(0);
    const bool multiSelect = !save && (Flags & cdlOFNAllowMultiselect);
    if (files.size() == 1) {
        Filename = files.first();
        FileTitle = GetFileNameOfPath(Filename);
        // The multi-select result of one file: its full path, ended by NULs.
        if (multiSelect) Filename += QString(2, nul);
        return;
    }
    // Several files: the folder, then each name, each ended by NUL, and a closing NUL.
    Filename = GetPathOfFile(files.first()) + nul;
    // For a.avi and b.avi the result is folder, NUL, a.avi, NUL, b.avi, NUL, NUL. The folder is
    // taken from the first file alone, so this form fits only files that share one folder.
    for (const QString& file : files) Filename += GetFileNameOfPath(file) + nul;
    Filename += nul;
    FileTitle = GetFileNameOfPath(files.first());
}

void CdlgEx::ShowOpen() { ShowFileDialog(false); }
void CdlgEx::ShowSave() { ShowFileDialog(true); }

void CdlgEx::ShowColor() {
    DialogRequest request;
    request.kind = DialogKind::Color;
    request.title = DialogTitle;
    request.color = static_cast<uint32_t>(RGBResult);
    DialogAnswer answer = ShowDialog(request, hOwner);
    // RGBResult, which preset the dialog, keeps its value on a cancel.
    if (!answer.accepted) return Cancelled();
    LastResult = 1;
    RGBResult = static_cast<int32_t>(answer.color);
}

void CdlgEx::ShowFont() {
    DialogRequest request;
    request.kind = DialogKind::Font;
    request.title = DialogTitle;
    // The colour goes in but is not read back, so RGBResult comes out as it went in.
    request.color = static_cast<uint32_t>(RGBResult);
    request.font = {FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru, FontCharset};
    DialogAnswer answer = ShowDialog(request, hOwner);
    if (!answer.accepted) return Cancelled();
    FontName = answer.font.name;
    FontSize = answer.font.size;
    FontBold = answer.font.bold;
    FontItalic = answer.font.italic;
    FontUnderline = answer.font.underline;
    FontStrikethru = answer.font.strikethru;
    LastResult = static_cast<int32_t>(FontName.size());
}

void CdlgEx::ShowPrinter() { Cancelled(); }

// Returns an empty string whether or not a folder was chosen, so callers have to read InitDir.
// LastResult keeps its earlier value and CancelError is not looked at.
QString CdlgEx::ShowFolder(const QString& SelFolder) {
    DialogRequest request;
    request.kind = DialogKind::Folder;
    request.title = DialogTitle;
    request.text = DialogPrompt;
    request.initDir = SelFolder.isEmpty() ? InitDir : SelFolder;
    DialogAnswer answer = ShowDialog(request, hOwner);
    if (answer.accepted && !answer.files.isEmpty()) InitDir = answer.files.first();
    return QString();
}

// The help file named, or the program's; a command other than a context shows the contents.
void CdlgEx::ShowHelp() {
    // The "::" reaches the global function HelpFile, which the member of the same name hides here.
    HtmlHelp(hOwner, HelpFile.isEmpty() ? ::HelpFile() : HelpFile, HH_HELP_CONTEXT,
             HelpCommand == cdlHelpContext ? HelpData : 0);
    LastResult = HelpWindow() && HelpWindow()->isVisible() ? 1 : 0;
}

void CdlgEx::ShowAbout() {
    const QString text = DialogPrompt.isEmpty() ? AppName : AppName + QStringLiteral("\n") + DialogPrompt;
    MsgBox(text, vbOKOnly, QStringLiteral("About ") + AppName, hOwner);
}

void CdlgEx::ShowIcon() {
    if (Filename.endsWith('/') || Filename.endsWith('\\')) return;
    DialogRequest request;
    request.kind = DialogKind::OpenFile;
    request.title = DialogTitle;
    request.defaultText = Filename;
    request.filter = QStringLiteral("Icons|*.ico;*.png;*.bmp;*.xpm;*.svg");
    request.initDir = StartFolder(Filename);
    request.mustExist = true;
    const DialogAnswer answer = ShowDialog(request, hOwner);
    if (!answer.accepted || answer.files.isEmpty()) return;
    // A file that yields no picture leaves hIcon as it was.
    const QPixmap picture = QPixmap::fromImage(LoadPicture(answer.files.first()));
    if (picture.isNull()) return;
    // The longer side becomes IconSize and the proportions stay: at 32, a picture of 64 by 32
    // becomes 32 by 16.
    hIcon = QIcon(picture.scaled(IconSize(), IconSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

int32_t CdlgEx::ShowFormat(int32_t, int32_t, int32_t) { return cdlFormatCancelled; }

QStringList MultiSelectFiles(const QString& Filename) {
    const QChar nul(0);
    // Cuts at the first double NUL. Without one, indexOf gives -1 and left(-1) the whole string,
    // so a plain path comes out as the single part. An empty Filename gives a list of one empty
    // string, not an empty list.
    const QStringList parts = Filename.left(Filename.indexOf(QString(2, nul))).split(nul);
    if (parts.size() == 1) return parts;
    QStringList files;
    for (qsizetype i = 1; i < parts.size() && !parts[i].isEmpty(); ++i) files << JoinPath(parts.first(), parts[i]);
    return files;
}

std::optional<QString> ShowOpenMovies(QWidget* owner, const QString& title) {
    CdlgEx dialog;
    dialog.hOwner = owner;
    dialog.InitDir = Settings().LastFolderUsed;
    // Makes a cancel arrive as a VbError, which becomes nullopt below; without it a cancel would
    // return an empty Filename as if it were an answer.
    dialog.CancelError = true;
    dialog.DialogTitle = title;
    dialog.Filter = QStringLiteral("*.avi;*.divx|*.avi;*.divx");
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist | cdlOFNAllowMultiselect;
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    // Still in the multi-select form, with two NULs at the end even for one file, so it has to go
    // through MultiSelectFiles before it is used as a path.
    return dialog.Filename;
}
