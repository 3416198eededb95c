/*
 * Ties two shadow labels to a title label through signals. A new caption may widen the title, then
 * goes to both shadows, which are placed afresh; an action of the resize frame places them when it
 * holds the title. Both connections keep references, so the labels must outlive them.
 */
#include "generators/pageeditor/TitleShadows.h"

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"

#include <QFontMetrics>

void FollowTitle(const PageLabel& title, PageLabel& upLeft, PageLabel& downRight) {
    upLeft.setGeometry(title.x() - 2, title.y() - 2, title.width(), title.height());
    downRight.setGeometry(title.x() + 2, title.y() + 2, title.width(), title.height());
}

namespace {

void ShowCaptionWhole(PageLabel& title) {
    if (title.Caption().isEmpty()) return;
    // The frame takes width on both sides. A title at x 100 and 200 wide that needs 260 moves to x
    // 70, keeping its centre at 200.
    const int needed = QFontMetrics(title.font()).size(0, title.Caption()).width() + 2 * title.frameWidth();
    if (needed <= title.width()) return;
    title.setGeometry(title.x() - (needed - title.width()) / 2, title.y(), needed, title.height());
}

}  // namespace

void ConnectTitleShadows(PageEditor& editor, PageLabel& title, PageLabel& upLeft, PageLabel& downRight) {
    for (PageLabel* shadow : {&upLeft, &downRight}) {
        shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        shadow->SetCaption(title.Caption());
    }
    QObject::connect(&title, &PageLabel::Change, &editor, [&title, &upLeft, &downRight](const QString& caption) {
        // Comes first because FollowTitle copies the width this may change.
        ShowCaptionWhole(title);
        upLeft.SetCaption(caption);
        downRight.SetCaption(caption);
        FollowTitle(title, upLeft, downRight);
    });
    ResizeBorder* frame = editor.ResizeBorder2;
    QObject::connect(frame, &ResizeBorder::OnAction, &editor, [frame, &title, &upLeft, &downRight] {
        if (frame->ToControl() == &title) FollowTitle(title, upLeft, downRight);
    });
}
