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
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <algorithm>

namespace {

// The location of the first "location" leaf, completed; empty when there is none.
QString LocationOf(const TreeNode* source) {
    for (const TreeNode* child = source->Child(); child; child = child->Next())
        if (TextStartsWith(child->Text(), QStringLiteral("location")))
            return ResolvePath(GetPathOfFile(Shared().ProjectPath), LeafValue(child->Text()).trimmed());
    return {};
}

// A picture that does not load leaves the page cleared at its size.
void DrawPicture(Form1& form, const QString& file) {
    PictureBox& page = *form.Picture1;
    QImage picture = LoadPicture(file);
    if (picture.isNull()) {
        MsgBox(GetMsg("Module1", 6, "There was an error working with the file:") + "\r\n" + file,
               vbOKOnly | vbInformation);
        return;
    }
    page.SetSize(picture.width(), picture.height());
    PicCon_Resize(form);
    const ImageContext drawing(picture);
    BitBlt(page.hdc(), 0, 0, picture.width(), picture.height(), drawing, 0, 0, SRCCOPY);
    page.update();
}

void DrawVideoFrame(Form1& form, const QString& file, int32_t frame) {
    PictureBox& page = *form.Picture1;
    int32_t start = 0, length = 0, width = 0, height = 0;
    float rate = 0;
    GetStreamInfoByType(file, QStringLiteral("video"), start, length, rate, width, height);
    page.SetSize(width, height);
    PicCon_Resize(form);
    GetFrameFromAvi(file, page, frame, true);
    page.update();
}

}  // namespace

void LoadMenuBackground(Form1& form, const TreeNode* source, int32_t frame) {
    CanvasState& state = Canvas();
    state.MenuBackgroundFile.clear();
    const QString location = source ? LocationOf(source) : QString();
    if (location.isEmpty()) return;
    form.Picture1->Cls();
    const QString file = FileSystemPath(location);
    if (!FileExists(location)) {
        MsgBox(GetMsg("Form1", 34, "File not found") + "\r\n'" + location + "'\r\n" +
                   GetMsg("Form1", 45, "Is used for menu background. Assume that streams in file is 2"),
               vbOKOnly);
        state.MenuStreamCount = 2;
    } else if (IsJpegPath(location)) {
        DrawPicture(form, file);
        state.MenuStreamCount = 1;
    } else {
        DrawVideoFrame(form, file, frame);
        state.MenuStreamCount = std::min(CountMediaStreams(file), 2);
    }
    state.MenuBackgroundFile = location;
}
