#include "properties/ControlsOnDemand.h"

#include "services/LangDoc.h"

#include <QList>
#include <QWidget>

namespace {

// The last widget that takes the focus up to the end of the window's own
// stretch of its top-level window's focus chain; none before the top-level window.
QWidget* LastFocusTakerOf(QWidget& window) {
    QWidget* last = &window;
    for (QWidget* next = last->nextInFocusChain(); next != &window && window.isAncestorOf(next);
         next = next->nextInFocusChain())
        last = next;
    for (QWidget* widget = last; !widget->isWindow(); widget = widget->previousInFocusChain())
        if (widget->focusPolicy() != Qt::NoFocus) return widget;
    return nullptr;
}

}  // namespace

// New controls join the end of their top-level window's focus chain: they are
// moved to where the window's stretch ends, as if made with the window, so that
// the tab key and a focus leaving a hidden control go where they always went.
// Their texts come from the current language document, which is the one the
// window's last language pass used.
void ControlsOnDemand::MakeControls() {
    if (made_) return;
    made_ = true;
    QWidget* top = window_.window();
    QWidget* after = LastFocusTakerOf(window_);
    QWidget* end = top->previousInFocusChain();
    Make();
    QList<QWidget*> takers;
    for (QWidget* widget = end->nextInFocusChain(); widget != top; widget = widget->nextInFocusChain())
        if (widget->focusPolicy() != Qt::NoFocus) takers << widget;
    for (QWidget* taker : takers) {
        if (after) QWidget::setTabOrder(after, taker);
        after = taker;
    }
    LoadTextForDesign(window_);
    AfterTexts();
}
