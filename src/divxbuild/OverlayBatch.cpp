/*
 * Turns the project's menu videos into one batch of muxer commands, runs it and has the result
 * judged by the files it was to make. OverlayPlan reads the project tree first and gathers one
 * OverlayEntry for each video that can be muxed. RunOverlayStage then makes a command line from
 * each entry, writing the linker file of a video with buttons on the way, and notes every output
 * for the verdict. The highlight rectangles in the shared build state must be filled before this
 * stage, since WriteLinkerFile looks them up there. Records copied from sources reach the tree
 * only once the batch is on disk.
 */
#include "divxbuild/OverlayBatch.h"

#include "canvas/CanvasState.h"
#include "divxbuild/BuildFiles.h"
#include "divxbuild/BuildState.h"
#include "divxbuild/HighlightBitmaps.h"
#include "divxbuild/MenuVideoFiles.h"
#include "divxbuild/MenuVideos.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "menus/MenuLookups.h"
#include "menus/NewButton.h"
#include "platform/app.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <optional>
#include <QLocale>

namespace {

const QString kOverlayBatchName = QStringLiteral("DoOverlays.bat");

QString Banner(int stars) { return QStringLiteral("ECHO ") + QString(stars, QLatin1Char('*')); }

// The streams of a video of each kind, as the stream list names them.
void CountStreams(OverlayEntry& entry) {
    ListView streams;
    double frameRate = 0;
    ListStreamsInListView(entry.videoPath, streams, false, frameRate);
    // List rows count from 1. The counts are added to what the entry already holds, so this runs
    // once per entry; a kind other than these two, such as video, is passed over.
    for (int row = 1; row <= streams.ItemCount(); ++row) {
        const QString kind = streams.Item(row)->text(0).toLower();
        if (kind == QLatin1String("audio")) ++entry.audioStreams;
        if (kind == QLatin1String("subtitle")) ++entry.subtitleStreams;
    }
}

// The menu's background audio file, when it names one that exists: its track,
// that track's source and the source's location, a relative one below the
// project's folder.
QString BackgroundAudio(const TreeNode* menu) {
    const QString audioID = PropertyOf(menu, "backgroundaudioid");
    if (TextEquals(audioID, QStringLiteral("none"))) return QString();
    const TreeNode* track = ElementOfID(audioID);
    // A missing track or source ends as an empty location and so as an empty result, which makes
    // the second pass leave out its "-a" instead of stopping the build.
    const TreeNode* source = track ? ElementOfID(PropertyOf(track, "mediasourceid")) : nullptr;
    const QString location = source ? PropertyOf(source, "location") : QString();
    if (location.isEmpty()) return QString();
    const QString file = PathOfLocation(location);
    return FileExists(file) ? file : QString();
}

// The button count of a record's Buttons: a number, rounded.
int32_t ButtonCount(const QString& trackID, const QString& text) {
    bool isNumber = false;
    // The C locale reads "." as the decimal point whatever the user's regional settings are. Empty
    // text is not a number either, so an empty Buttons value stops the build.
    const double count = QLocale::c().toDouble(text.trimmed(), &isNumber);
    if (!isNumber)
        StopBuild(QStringLiteral("The menu video track %1 counts its buttons as \"%2\", which is not a number.")
                      .arg(trackID, text));
    return WholeInt32(count);
}

// A video track whose record has no Buttons takes its source's record.
struct CopiedRecord {
    // Held by ID until KeepCopiedRecords looks the track up again; a stage that stops earlier
    // drops the copies with the plan.
    QString trackID;
    QString tag;
};

// The constructor does all the collecting, so a plan that exists has passed every check; the
// entries keep the order in which MenuVideos gives the videos.
class OverlayPlan {
public:
    OverlayPlan() {
        // The program folder's drive goes into the batch ahead of every command, so its path is
        // checked once, before any video.
        RequireQuotableFor(AppPath(), QStringLiteral("The program folder"));
        TreeNode* menuTracks = GetMenuTracksOrCreate();
        const QStringList sources = Project().GetAllNodesInNode(menuTracks, QStringLiteral("mediasource"));
        for (const MenuVideo& video : MenuVideos(menuTracks)) Collect(video, sources);
    }

    QList<OverlayEntry> entries;

    // Writes the records the video tracks took from their sources into the tree.
    void KeepCopiedRecords() const {
        for (const CopiedRecord& copy : copies_) ElementOfID(copy.trackID)->SetTag(copy.tag);
    }

private:
    // Adds at most one entry. A video without a menuID in its record, or whose source has no
    // location, is left out silently, while a source, menu or count that cannot be used stops the
    // build.
    void Collect(const MenuVideo& video, const QStringList& sources) {
        const TreeNode* track = ElementOfID(video.trackID);
        if (!sources.contains(video.sourceID))
            StopBuild(QStringLiteral("The menu video track %1 names the media source \"%2\", which is not among the "
                                     "menu tracks.")
                          .arg(video.trackID, video.sourceID));
        const TreeNode* source = ElementOfID(video.sourceID);
        QString tag = track->Tag();
        // A record that cannot be parsed counts as one without Buttons. The source's record then
        // stands in for the whole of it, so the menuID below also comes from the source.
        if (const ExtraInfo own(tag); !own.Parsed() || !own.Has("Buttons")) {
            tag = source->Tag();
            copies_.append({video.trackID, tag});
        }
        const ExtraInfo record(tag);
        // The copy noted above is kept even when the video is left out here.
        if (!record.Has("menuID")) return;

        OverlayEntry entry;
        entry.trackID = video.trackID;
        entry.fileID = video.fileID;
        entry.menuID = record.Attr("menuID").trimmed();
        const TreeNode* menu = ElementOfID(entry.menuID);
        if (!IsElementNamed(menu, "divxmediamenu"))
            StopBuild(QStringLiteral("The menu video track %1 belongs to the menu \"%2\", which is not in the project.")
                          .arg(video.trackID, entry.menuID));
        // With Buttons missing from the source's record too, the count stays 0 and the video goes
        // to the first pass.
        if (record.Has("Buttons")) entry.buttons = ButtonCount(video.trackID, record.Attr("Buttons"));

        const QString location = PropertyOf(source, "location");
        if (location.isEmpty()) return;
        const QString background = PathOfLocation(location);
        entry.sourceFileName = GetFileNameOfPath(background);
        // Only the path switches to the video made from the picture. sourceFileName stays the
        // picture's own name, because the menu file and the highlight bitmaps are named after it.
        entry.videoPath =
            IsJpegPath(background) ? WorkFile(PictureVideoName(video.sourceID, entry.sourceFileName)) : background;
        entry.outputName = MenuFileName(video.fileID, entry.sourceFileName);
        const QString owner = QStringLiteral("The background of menu ") + entry.menuID;
        RequireQuotableFor(entry.videoPath, owner);
        RequireQuotableFor(entry.outputName, owner);
        // The button count picks the pass, and only the fields that pass reads are filled: the
        // background audio here, the stream counts otherwise.
        if (entry.buttons > 0) {
            entry.audioPath = BackgroundAudio(menu);
            RequireQuotableFor(entry.audioPath, QStringLiteral("The background audio of menu ") + entry.menuID);
        } else {
            CountStreams(entry);
        }
        entries.append(entry);
    }

    QList<CopiedRecord> copies_;
};

}  // namespace

QString FirstPassCommand(const OverlayEntry& entry) {
    const QString video = Quoted(entry.videoPath);
    QString command = QStringLiteral("DivXMux.exe -v ") + video;
    // Stream numbers start at 1 within each kind. Two audio streams and one subtitle stream of
    // "a.avi" give -v "a.avi" -a #1 "a.avi" -a #2 "a.avi" -s #1 "a.avi", followed by the output.
    for (int k = 1; k <= entry.audioStreams; ++k) command += QStringLiteral(" -a #%1 ").arg(k) + video;
    for (int k = 1; k <= entry.subtitleStreams; ++k) command += QStringLiteral(" -s #%1 ").arg(k) + video;
    return command + QStringLiteral(" -o ") + Quoted(entry.outputName);
}

QString SecondPassCommand(const OverlayEntry& entry, const QString& linkerName) {
    // The linker name stands without quotes and without a folder: it must hold no space, and it is
    // found because the batch changes to the work folder before the command.
    QString command =
        QStringLiteral("DivXMux.exe -s ") + linkerName + QStringLiteral(" -m -v ") + Quoted(entry.videoPath);
    if (!entry.audioPath.isEmpty()) command += QStringLiteral(" -a ") + Quoted(entry.audioPath);
    return command + QStringLiteral(" -o ") + Quoted(entry.outputName);
}

QString WriteLinkerFile(const OverlayEntry& entry) {
    CanvasState& state = Canvas();
    const ExtraInfo menu(ElementOfID(entry.menuID)->Tag());
    const std::pair<const char*, int32_t*> colors[] = {
        {"Color1", &state.MenuColor1}, {"Color2", &state.MenuColor2}, {"Color3", &state.MenuColor3}};
    QStringList lines{QStringLiteral("0 = (0, 0, 0)")};
    int number = 0;
    for (const auto& [name, color] : colors) {
        // The colour is written into the shared canvas state, so it outlasts this menu: a later
        // menu without that colour gets the one set here. The order in which linker files are
        // written therefore matters.
        if (menu.Has(name)) *color = WholeInt32(menu.Attr(name));
        uint8_t red = 0, green = 0, blue = 0;
        ColorToRGB(*color, red, green, blue);
        // Entry 0 is the fixed black above; the three colours become entries 1 to 3, the numbers
        // the SUBPALETTE line refers to.
        lines << QStringLiteral("%1 = (%2, %3, %4)").arg(++number).arg(red).arg(green).arg(blue);
    }
    lines << QString() << QStringLiteral("SUBPALETTE (0 1 2 3)");

    const QHash<QString, QString>& rects = DivXBuild().HighlightRects;
    // The first gap ends the list: with four buttons and no bitmap 2, only buttons 0 and 1 get a
    // line, even if bitmap 3 exists.
    for (int n = 0; n < entry.buttons; ++n) {
        const QString index = QString::number(n);
        const QString bitmap = HighlightBitmapName(entry.sourceFileName, entry.menuID, entry.fileID, index);
        const auto rect = rects.constFind(HighlightRectKey(entry.menuID, entry.fileID, index));
        // A bitmap this build did not make is an earlier build's, of a button that may be gone.
        if (!FileExists(WorkFile(bitmap)) || rect == rects.cend()) break;
        // Button n is placed at second n, with the same timecode in both time columns. Button 2
        // thus gives the timecode of 2 seconds twice, then its quoted bitmap name and its
        // rectangle, parted by tabs.
        const QString time = SecondsToTimecode(static_cast<float>(n));
        lines << time + QLatin1Char('\t') + time + QLatin1Char('\t') + Quoted(bitmap) + QLatin1Char('\t') + *rect;
    }
    const QString name = QStringLiteral("linkerfile") + entry.fileID + QStringLiteral(".txt");
    WriteNewFile(BuildFile(name), CrLfText(lines));
    return name;
}

bool RunOverlayStage(Form1& form, QString& shownLog) {
    QString batch;
    QList<BatchOutput> outputs;
    // Everything that prepares the run is inside the try, so an error raised here means the batch
    // is not started; shownLog then stays as the caller passed it.
    try {
        batch = BuildFileWithLog(kOverlayBatchName);
        const OverlayPlan plan;
        QStringList lines{
            QStringLiteral("ECHO OFF"), Banner(23), QStringLiteral("ECHO ** Creating OVERLAYS **"), Banner(23),
            QStringLiteral("ECHO ON"),  QString()};
        // Adds one command with its heading. The drive is switched before the "cd", because "cd"
        // alone does not change the current drive.
        auto addEntry = [&](const OverlayEntry& entry, const QString& title, const QString& command) {
            lines << QStringLiteral("ECHO OFF") << Banner(31) << title + entry.trackID << Banner(31)
                  << QStringLiteral("ECHO ON") << DriveLine(AppPath()) << QStringLiteral("cd ") + Quoted(WorkFolder())
                  << command;
            // Taken right after the command was added, so the line count is the command's own line
            // number in the batch, counted from 1; the blank lines must follow later.
            outputs.append({BuildFileWithLog(entry.outputName), int(lines.size())});
            lines << QString() << QString();
        };
        // Videos without buttons come first, those with buttons after them; within each group the
        // plan's order is kept.
        for (const OverlayEntry& entry : plan.entries)
            if (entry.buttons <= 0)
                addEntry(entry, QStringLiteral("ECHO Creating menu avi for ID "), FirstPassCommand(entry));
        // WriteLinkerFile runs while the command is being put together, so each linker file exists
        // before the batch that names it.
        for (const OverlayEntry& entry : plan.entries)
            if (entry.buttons > 0)
                addEntry(entry, QStringLiteral("ECHO Creating overlays for ID "),
                         SecondPassCommand(entry, WriteLinkerFile(entry)));
        if (Settings().addPauseOverlays) lines << QStringLiteral("pause");
        // Old outputs and logs go only after every entry was prepared, and before the run, so that
        // a file left by an earlier build cannot pass for one made now.
        for (const BatchOutput& output : outputs) {
            DeleteIfPresent(output.path);
            DeleteIfPresent(LogPathFor(output.path));
        }
        WriteNewFile(batch, CrLfText(lines));
        // Comes after the batch was written: if that write fails, the tracks keep their own
        // records.
        plan.KeepCopiedRecords();
    } catch (const VbError& error) {
        ShowBuildStop(error, &form);
        return false;
    }
    const BatchVerdict verdict =
        JudgeBatchRun(RunAndWait(batch, WindowStyle::NormalFocus, WorkFolder(), &form), outputs);
    if (verdict.ok) return true;
    ReportFailedStage(QStringLiteral("Creating overlays"), batch, verdict, &form);
    shownLog = verdict.log;
    return false;
}
