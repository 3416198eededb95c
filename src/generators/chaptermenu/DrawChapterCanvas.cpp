// The chapter page's renderer: the lower layer of the page, under the labels
// that show the texts: the background, the chapter buttons of the page (each
// thumbnail inside the border picture, its caption below), the shadows of the
// navigation captions and free texts, and the pictures of the picture items.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PictureButtons.h"
#include "generators/pageeditor/TitleShadows.h"
#include "platform/picturebox.h"

#include <QPainter>
#include <QPushButton>

void frmVisualMenuForChapters::DrawChapterCanvas(PictureBox& box) {
    if (isMinimized()) return;
    const QSize size = FitPageCanvas(*Editor, box, *Command4);
    FollowTitle(*Label1, *Label2, *Label3);
    ResizeBorder1->raise();
    PaintPage(*Editor, box, surface_, size, [this](QPainter& painter) {
        PictureButtonPainter buttons(painter, *lbl[0], [this](const QSize& size) { return BorderPicture(size); });
        for (int i = 1; i <= NumOfChapters && i < lbl.size(); ++i)
            buttons.Draw(*lbl[i], Chapters[i].Caption, Chapters[i].Frame);

        DrawHeadingShadows(painter, Editor->Page, Label1->font(), {Label11, Label5, Label6, Label7},
                           ShadowPlace::Centred);
        // Only the items the page shows: a hidden Previous or Next has no picture either.
        DrawShownPictures(*Editor, painter, {Label11, Label1, Label5, Label6, Label7});
    });
}

QImage frmVisualMenuForChapters::BorderPicture(const QSize& size) { return StretchedButtonPicture(size); }
