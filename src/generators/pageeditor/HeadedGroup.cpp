/*
 * Stacks a heading control over a framed box so that the box's top edge runs through the heading's
 * middle. Rise gives the offset used alike by the size hints, the box's inner margin and the
 * placement on resize, so the three must stay in step.
 */
#include "generators/pageeditor/HeadedGroup.h"

#include <algorithm>
#include <QAbstractButton>
#include <QFrame>
#include <QLayout>

namespace {

// The heading's distance from the box's left edge.
constexpr int kIndent = 8;

}  // namespace

HeadedGroup::HeadedGroup(QWidget* parent, QFrame* box, QAbstractButton* heading)
    : QWidget(parent), box_(box), heading_(heading) {
    box_->setParent(this);
    heading_->setParent(this);
    // The box's line stops at the heading.
    heading_->setAutoFillBackground(true);
    heading_->raise();
    if (QLayout* inside = box_->layout()) {
        QMargins margins = inside->contentsMargins();
        // The heading's lower half covers the top of the box: with a heading 20 high, Rise is 10
        // and the controls inside start 10 lower.
        margins.setTop(margins.top() + Rise());
        inside->setContentsMargins(margins);
    }
}

int HeadedGroup::Rise() const { return heading_->sizeHint().height() / 2; }

QSize HeadedGroup::Around(QSize box) const {
    // A heading 100 wide needs at least 116, an indent on either side.
    return {std::max(box.width(), heading_->sizeHint().width() + 2 * kIndent), box.height() + Rise()};
}

QSize HeadedGroup::sizeHint() const { return Around(box_->sizeHint()); }

QSize HeadedGroup::minimumSizeHint() const { return Around(box_->minimumSizeHint()); }

void HeadedGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    box_->setGeometry(0, Rise(), width(), height() - Rise());
    heading_->setGeometry(QRect(QPoint(kIndent, 0), heading_->sizeHint()));
}
