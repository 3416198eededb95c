#include "canvas/CanvasBackground.h"

#include "canvas/CanvasLayout.h"
#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/regularfile.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <algorithm>
#include <QFileInfo>

namespace {

constexpr qsizetype kRememberedBackgrounds = 8;

// The location of the first "location" leaf, completed; empty when there is none.
QString LocationOf(const TreeNode* source) {
    for (const TreeNode* child = source->Child(); child; child = child->Next())
        if (TextStartsWith(child->Text(), QStringLiteral("location")))
            return PathOfLocation(LeafValue(child->Text()).trimmed());
    return {};
}

// A picture that does not load is told with why, and leaves the page cleared at its size.
void DrawPicture(Form1& form, const QString& file) {
    PictureBox& page = *form.Picture1;
    QString why;
    QImage picture = LoadPicture(file, &why);
    if (picture.isNull()) {
        MsgBox(FileErrorText(file, why), vbOKOnly | vbInformation);
        return;
    }
    page.SetSize(picture.width(), picture.height());
    PicCon_Resize(form);
    const ImageContext drawing(picture);
    BitBlt(page.hdc(), 0, 0, picture.width(), picture.height(), drawing, 0, 0, SRCCOPY);
    page.update();
}

// The page sized as a decoded frame sizes it: first by the stream's header, then by the frame.
void SizePage(Form1& form, QSize header, QSize frame) {
    PictureBox& page = *form.Picture1;
    page.SetSize(header.width(), header.height());
    PicCon_Resize(form);
    if (frame.isValid()) page.SetSize(frame.width(), frame.height());
}

// The remembered frame of the file as it is now, if any.
const ShownBackground* Remembered(const ShownBackground& asked) {
    const std::optional<QList<ShownBackground>>& memory = Canvas().ShownBackgrounds;
    if (!memory) return nullptr;
    for (const ShownBackground& shown : *memory)
        if (shown.file == asked.file && shown.bytes == asked.bytes && shown.modified == asked.modified &&
            shown.frame == asked.frame)
            return &shown;
    return nullptr;
}

void DrawVideoFrame(Form1& form, const QString& file, int32_t frame) {
    PictureBox& page = *form.Picture1;
    const QFileInfo info(file);
    ShownBackground asked{file, info.size(), info.lastModified(), frame, {}, {}};
    if (const ShownBackground* shown = Remembered(asked)) {
        SizePage(form, shown->streamSize, shown->page.size());
        QImage picture = shown->page;
        const ImageContext from(picture);
        BitBlt(page.hdc(), 0, 0, picture.width(), picture.height(), from, 0, 0, SRCCOPY);
        page.update();
        return;
    }
    int32_t start = 0, length = 0, width = 0, height = 0;
    float rate = 0;
    GetStreamInfoByType(file, QStringLiteral("video"), start, length, rate, width, height);
    SizePage(form, {width, height}, {});
    const bool drawn = FrameGrabSession().GetFrame(file, page, frame, true);
    page.update();
    std::optional<QList<ShownBackground>>& memory = Canvas().ShownBackgrounds;
    if (!drawn || !memory) return;
    asked.streamSize = {width, height};
    asked.page = page.Image();
    // A run shows a few pages over and over; the oldest goes first.
    if (memory->size() == kRememberedBackgrounds) memory->removeFirst();
    memory->append(asked);
}

}  // namespace

void LoadMenuBackground(Form1& form, const TreeNode* source, int32_t frame) {
    CanvasState& state = Canvas();
    state.MenuBackgroundFile.clear();
    const QString location = source ? LocationOf(source) : QString();
    if (location.isEmpty()) return;
    form.Picture1->Cls();
    if (!FileExists(location)) {
        // A name that leads to something else than a file says what that is.
        const QString what = NotAFileThere(location).value_or(GetMsg("Form1", 34, "File not found"));
        MsgBox(what + "\r\n'" + location + "'\r\n" +
                   GetMsg("Form1", 45, "Is used for menu background. Assume that streams in file is 2"),
               vbOKOnly);
        state.MenuStreamCount = 2;
    } else if (IsJpegPath(location)) {
        DrawPicture(form, location);
        state.MenuStreamCount = 1;
    } else {
        DrawVideoFrame(form, location, frame);
        state.MenuStreamCount = std::min(CountMediaStreams(location), 2);
    }
    state.MenuBackgroundFile = location;
}

BackgroundMemory::BackgroundMemory() : owner_(!Canvas().ShownBackgrounds) {
    if (owner_) Canvas().ShownBackgrounds.emplace();
}

BackgroundMemory::~BackgroundMemory() {
    if (owner_) Canvas().ShownBackgrounds.reset();
}
