/*
 * Makes the highlight picture of each menu button that an overlay track leads to, as a 16-colour
 * bitmap as large as the menu's background frame. CreateOverlays runs one HighlightStage over the
 * menu tracks: Follow leads a track to its rectangle, button, menu and background, and Write draws
 * the button's overlay, saves the bitmap and notes its rectangle in DivXBuild().HighlightRects.
 * Colours pass through the shared Canvas() state and a colour table kept for the whole run, so the
 * order of the tracks can affect the result. A broken project or a failed write raises a VbError,
 * which ends the run and is shown to the user in CreateOverlays.
 */
#include "divxbuild/HighlightBitmaps.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "divxbuild/BuildFiles.h"
#include "divxbuild/BuildState.h"
#include "divxbuild/MenuVideos.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "menus/MenuLookups.h"
#include "menus/MenusState.h"
#include "menus/NewButton.h"
#include "overlays/cDIB.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/app.h"
#include "platform/avifile.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ExtraInfo.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <optional>
#include <QHash>
#include <vector>

namespace {

// Node keys carry one character before the element's ID; ElementOfID and the "rectID" and
// "overlayid" values work with the ID alone.
QString IdOf(const TreeNode* element) { return element->Key().mid(1); }

// The frame size of a video's first video stream; empty, with why, when it has none.
QSize VideoFrameSize(const QString& path, QString& why) {
    int32_t start = 0, length = 0, width = 0, height = 0;
    float rate = 0;
    // On success why stays untouched: FrameSize takes any text in it as the sign of failure, not
    // the returned size.
    const int32_t stream = GetStreamInfoByType(path, QStringLiteral("video"), start, length, rate, width, height);
    if (stream >= 0 && width > 0 && height > 0) return QSize(width, height);
    // Opened again only to say why: the reader's reason for a file it cannot read.
    if (AviFile::Open(path, &why, AviKeyFrames::Skip))
        why = stream < 0 ? QStringLiteral("it holds no video stream")
                         : QStringLiteral("its video stream has no frame size");
    return {};
}

// The record of a button; one without a record of its own, or with one that
// does not parse, has a rectangle 6 pixels around the button, as the canvas shows it.
QString ButtonRecordText(const TreeNode* button) {
    // A record that parses is returned even when it has no Position, so such a button gets no
    // default rectangle and Draw leaves it without a picture.
    const QString own = button->Tag();
    if (ExtraInfo(own).Parsed()) return own;
    return QStringLiteral("<") + AppTitle() + QStringLiteral(" Shape='*Rect' Position='6 6 -12 -12'/>");
}

// The working colour table at the start of a run: pure blue, pure red, then black.
std::vector<uint32_t> StartTable() {
    // Sixteen entries, as many as a bitmap of 4 bits per pixel can use.
    std::vector<uint32_t> table(16, 0);
    table[0] = 0x0000FF;
    table[1] = 0xFF0000;
    return table;
}

// The font the text generator draws with: the name before the first ",", bold
// for ",B", italic for ",I", the size in points.
QFont FontHolder(const QString& font, float size) {
    // "Arial,B,I" gives Arial in bold italic. The marks are found anywhere in the text and in
    // capitals only. A size of 0 or less leaves Qt's default size, since setPointSizeF takes only
    // values above 0.
    QFont holder(font.section(QLatin1Char(','), 0, 0));
    holder.setBold(font.contains(QStringLiteral(",B")));
    holder.setItalic(font.contains(QStringLiteral(",I")));
    if (size > 0) holder.setPointSizeF(size);
    return holder;
}

// One overlay track followed to its button and menu.
struct Highlight {
    QString trackID;
    QString menuID;
    // Both nodes are borrowed from the project tree and must stay in place until Write has used
    // them.
    const TreeNode* menu = nullptr;
    const TreeNode* button = nullptr;
    QString fileID;
    QString startFrame;
    QString background;  // the resolved location
    QString sourceFileName;
    QRect buttonRect;
};

// Holds what has to last from one track to the next: the menu videos, the working colour table,
// the frame sizes already read and the keys already taken. A new object for each run starts all of
// these afresh.
class HighlightStage {
public:
    HighlightStage() : videos_(MenuVideos(FindMenuTracks())) {}

    // Positions count from 1. An absent item becomes an empty text, which Follow passes over
    // because it has no "|". Each track is written before the next is followed, so a stop at the
    // third track leaves the bitmaps of the first two on disk.
    void Run() {
        const MenuTrackList& tracks = Menus().MenuTrackItems;
        const int count = tracks.Count();
        for (int position = 1; position <= count; ++position)
            if (const std::optional<Highlight> highlight = Follow(tracks.ItemAt(position).value_or(QString())))
                Write(*highlight);
    }

private:
    // The overlay track a menu-track text names, followed to its button; nothing
    // for a text that leads to no overlay track or button, which is passed over.
    std::optional<Highlight> Follow(const QString& item) {
        // The text before the first "|" is the track's ID: "12|abc" gives "12".
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        if (bar < 0) return std::nullopt;
        Highlight highlight;
        highlight.trackID = item.left(bar);
        const TreeNode* track = ElementOfID(highlight.trackID);
        if (!track || !TextEquals(PropertyOf(track, "type"), QStringLiteral("subtitle"))) return std::nullopt;
        const QString sourceID = PropertyOf(track, "mediasourceid");
        const TreeNode* source = sourceID.isEmpty() ? nullptr : ElementOfID(sourceID);
        if (!source) return std::nullopt;
        const QString rectID = RectangleID(track);
        if (rectID.isEmpty()) return std::nullopt;

        const TreeNode* rectangle = ElementOfID(rectID);
        highlight.button = rectangle ? rectangle->Parent() : nullptr;
        highlight.menu = highlight.button ? highlight.button->Parent() : nullptr;
        // Up to here a track that does not fit is passed over. From here on it has named a
        // rectangle, so a wrong chain of parents means a damaged project and stops the build
        // instead of silently losing a highlight.
        if (!IsElementNamed(rectangle, "menurectangle") || !IsElementNamed(highlight.button, "buttonmenu") ||
            !IsElementNamed(highlight.menu, "divxmediamenu"))
            StopBuild(QStringLiteral("The overlay track %1 names the element %2 as its button's MenuRectangle, which "
                                     "is no MenuRectangle of a button of a menu.")
                          .arg(highlight.trackID, rectID));
        highlight.menuID = IdOf(highlight.menu);
        highlight.fileID = HighlightFileID(videos_, highlight.menu, sourceID);
        highlight.startFrame = PropertyOf(track, "startframe");
        highlight.background = PathOfLocation(PropertyOf(source, "location"));
        highlight.sourceFileName = GetFileNameOfPath(highlight.background);
        const int32_t left = WholeInt32(PropertyOf(rectangle, "left"));
        const int32_t top = WholeInt32(PropertyOf(rectangle, "top"));
        // The width is added before the sum is made whole, so a fraction in it counts towards the
        // edge rather than being dropped first.
        const int32_t right = WholeInt32(left + Val(PropertyOf(rectangle, "width")));
        const int32_t bottom = WholeInt32(top + Val(PropertyOf(rectangle, "height")));
        // QRect takes a width and a height, not a far corner: left 10 and width 100 give right 110
        // and a rectangle 100 wide, whose own right() is 109.
        highlight.buttonRect = QRect(left, top, right - left, bottom - top);
        return highlight;
    }

    // The track's record names the rectangle; a track without a record is looked
    // up among the buttons. Empty when neither leads to one.
    static QString RectangleID(const TreeNode* track) {
        // The search through the buttons is only for a track whose record does not parse. A record
        // that parses but lacks "rectID" gives an empty ID, and Follow then passes the track over.
        const ExtraInfo record(track->Tag());
        if (!record.Parsed()) return FindRectForOverlayID(IdOf(track));
        return record.Has("rectID") ? record.Attr("rectID").trimmed() : QString();
    }

    // Many buttons share one background, so its size is read once per path. Only sizes read
    // without an error are kept, as StopBuild leaves the method first.
    QSize FrameSize(const Highlight& highlight) {
        const auto known = frameSizes_.constFind(highlight.background);
        if (known != frameSizes_.cend()) return *known;
        QString why;
        const QSize size = IsJpegPath(highlight.background) ? LoadPicture(highlight.background, &why).size()
                                                            : VideoFrameSize(highlight.background, why);
        if (!why.isEmpty())
            StopBuild(QStringLiteral("The frame size of the background of menu %1 cannot be read from %2: %3")
                          .arg(highlight.menuID, highlight.background, why));
        frameSizes_.insert(highlight.background, size);
        return size;
    }

    // Gives the control the highlight's rectangle, colours and picture, as the
    // button's record says. A record without Position draws nothing.
    static void Draw(TransPaint& control, const Highlight& highlight) {
        // Without Position the method returns before the menu's colours are taken, so the working
        // colours stay as they were; Write still saves a bitmap for the track.
        const ExtraInfo record(ButtonRecordText(highlight.button));
        if (!record.Has("Position")) return;
        const QString position = record.Attr("Position");
        // Four numbers need three spaces between them, as in "6 6 -12 -12".
        if (position.count(QLatin1Char(' ')) < 3)
            StopBuild(QStringLiteral("The overlay Position \"%1\" of button %2 of menu %3 does not hold four numbers.")
                          .arg(position, IdOf(highlight.button), highlight.menuID));
        control.Move(PlaceOverlay(highlight.buttonRect, ParseOverlayPosition(position)));
        // The menu's colours go into the canvas state before SetMenuColors, which is given no menu
        // to read them from.
        TakeMenuColors(highlight.menu);
        SetMenuColors(control);

        auto attribute = [&](const char* name, const QString& absent) {
            return record.Has(name) ? record.Attr(name) : absent;
        };
        const QString shape = attribute("Shape", QString());
        // A leading "*" marks a shape that is drawn by a function; any other text, an absent Shape
        // included, is taken as the name of an overlay bitmap.
        if (!shape.startsWith(QLatin1Char('*'))) {
            control.SetFilename(OverlayBitmapPath(shape));
            return;
        }
        const int32_t lineWidth = RecordWhole(attribute("width", QStringLiteral("3")));
        if (shape != QLatin1String("*Text")) {
            control.SetDIBFromFunc(GetFuncToCallFromSpecialOverlay(shape), lineWidth);
            return;
        }
        control.SetDIBFromFunc(QStringLiteral("CreateText"), lineWidth, attribute("Text", AppTitle()),
                               RecordWhole(attribute("Outline", QStringLiteral("1"))),
                               attribute("Shadow", QStringLiteral("4RB")),
                               FontHolder(attribute("Font", QStringLiteral("Arial")),
                                          RecordFontSize(attribute("FontSize", QStringLiteral("18")))));
    }

    // The menu's own highlight colours become the working ones; a colour it lacks
    // keeps the value the button before had.
    static void TakeMenuColors(const TreeNode* menu) {
        const ExtraInfo record(menu->Tag());
        CanvasState& state = Canvas();
        // Each name is paired with the address of its canvas value, so the loop writes straight
        // into the shared state. CreateOverlays holds a SavedMenuColors because of this.
        const std::pair<const char*, int32_t*> colors[] = {
            {"Color1", &state.MenuColor1}, {"Color2", &state.MenuColor2}, {"Color3", &state.MenuColor3}};
        for (const auto& [name, color] : colors)
            if (record.Has(name)) *color = WholeInt32(record.Attr(name));
    }

    // The key is checked before anything is drawn, as two tracks with the same key would share one
    // entry in HighlightRects.
    void Write(const Highlight& highlight) {
        const QString key = HighlightRectKey(highlight.menuID, highlight.fileID, highlight.startFrame);
        const auto other = trackOfKey_.constFind(key);
        if (other != trackOfKey_.cend())
            StopBuild(QStringLiteral("The overlay tracks %1 and %2 of menu %3 both have the start frame %4, so one "
                                     "would hide the other.")
                          .arg(*other, highlight.trackID, highlight.menuID, highlight.startFrame));
        trackOfKey_.insert(key, highlight.trackID);
        const QSize frame = FrameSize(highlight);

        TransPaint control;
        Draw(control, highlight);
        // The noted rectangle is the whole frame, not the button's, with its last pixel included:
        // a frame of 720 x 576 gives "(0 0 719 575)".
        DivXBuild().HighlightRects.insert(key,
                                          QStringLiteral("(0 0 %1 %2)").arg(frame.width() - 1).arg(frame.height() - 1));

        cDIB bitmap;
        const QString path = BuildFile(
            HighlightBitmapName(highlight.sourceFileName, highlight.menuID, highlight.fileID, highlight.startFrame));
        if (!bitmap.Create(frame.width(), frame.height(), 4))
            StopBuild(QStringLiteral("No bitmap of %1 x %2 pixels can be made for %3.")
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(path));
        cDIB& picture = control.GetDib();
        // Without a picture nothing is painted, and table_ keeps the colours of the track before,
        // or those of StartTable at the first one.
        const bool holdsPicture = picture.hdc() != nullptr;
        if (holdsPicture) picture.GetColorTable(table_);
        // Brings the table to the 16 entries of the bitmap; entries added here are 0, which is
        // black.
        table_.resize(16);
        // The table must be set before Paint, because GDI matches the copied pixels to the colours
        // the target bitmap has at that moment.
        bitmap.SetColorTable(table_);
        bitmap.Reset();
        if (holdsPicture) picture.Paint(*bitmap.hdc(), control.x(), control.y(), SRCCOPY, COLORONCOLOR);
        if (const FileWriteResult saved = bitmap.SaveSayingWhy(path); !saved)
            StopBuild(QStringLiteral("Can not write file ") + path + QStringLiteral(": ") + saved.failure);
    }

    QList<MenuVideo> videos_;
    // Lives as long as the stage, so a track without a picture can take over the colours last
    // used.
    std::vector<uint32_t> table_ = StartTable();
    QHash<QString, QSize> frameSizes_;
    // From the key to the ID of the track that took it first, which the message about a clash
    // names.
    QHash<QString, QString> trackOfKey_;
};

}  // namespace

bool CreateOverlays(Form1& form) {
    // Emptied even when no project is loaded, so no rectangle of an earlier build is left for a
    // later stage to read.
    DivXBuild().HighlightRects.clear();
    if (!Shared().ProjectLoaded) return false;
    // Puts the canvas's highlight colours back on each way out below, a stopped build included.
    const SavedMenuColors colors;
    try {
        HighlightStage().Run();
    } catch (const VbError& error) {
        ShowBuildStop(error, &form);
        return false;
    }
    return true;
}

// Goes from each language to its menus and their buttons and returns the ID of the rectangle in
// the first button whose "overlayid" matches; later matches are not looked at. An empty result
// makes Follow pass the track over.
QString FindRectForOverlayID(const QString& overlayID) {
    const ProjectTree& project = Project();
    for (const QString& language : project.GetAllNodesInNode(ProjectRoot(), QStringLiteral("languagemenus"))) {
        const TreeNode* first = IsLanguageMenusThere(PropertyOf(ElementOfID(language), "languagecode"));
        for (const QString& menu : project.GetAllNodesInNode(first, QStringLiteral("divxmediamenu")))
            for (const QString& id : project.GetAllNodesInNode(ElementOfID(menu), QStringLiteral("buttonmenu"))) {
                const TreeNode* button = ElementOfID(id);
                if (PropertyOf(button, "overlayid") == overlayID)
                    return project.Get1NodeInNode(button, QStringLiteral("menurectangle"));
            }
    }
    return QString();
}

QString HighlightBitmapName(const QString& sourceFileName, const QString& menuID, const QString& fileID,
                            const QString& startFrame) {
    // The IDs and the start frame are handed over as the ending, apart from the source's name,
    // since they are what tells the bitmaps of one background from each other.
    return NameWithEnding(AppTitle() + QLatin1Char('_') + sourceFileName,
                          menuID + QLatin1Char('_') + fileID + QLatin1Char('_') + startFrame + QStringLiteral(".bmp"));
}

// Menu 5, file 7 and start frame 100 give "5_7_100", the same parts in the same order as in the
// ending of the bitmap's name.
QString HighlightRectKey(const QString& menuID, const QString& fileID, const QString& startFrame) {
    return menuID + QLatin1Char('_') + fileID + QLatin1Char('_') + startFrame;
}
