#include "generators/pageeditor/TitleShadows.h"

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"

void FollowTitle(const PageLabel& title, PageLabel& upLeft, PageLabel& downRight) {
    upLeft.setGeometry(title.x() - 2, title.y() - 2, title.width(), title.height());
    downRight.setGeometry(title.x() + 2, title.y() + 2, title.width(), title.height());
}

void ConnectTitleShadows(PageEditor& editor, PageLabel& title, PageLabel& upLeft, PageLabel& downRight) {
    for (PageLabel* shadow : {&upLeft, &downRight}) {
        shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
        shadow->SetCaption(title.Caption());
    }
    QObject::connect(&title, &PageLabel::Change, &editor, [&upLeft, &downRight](const QString& caption) {
        upLeft.SetCaption(caption);
        downRight.SetCaption(caption);
    });
    ResizeBorder* frame = editor.ResizeBorder2;
    QObject::connect(frame, &ResizeBorder::OnAction, &editor, [frame, &title, &upLeft, &downRight] {
        if (frame->ToControl() == &title) FollowTitle(title, upLeft, downRight);
    });
}
