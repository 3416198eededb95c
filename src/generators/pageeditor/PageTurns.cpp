/*
 * Counts pages, moves the current page and keeps the paging controls in step with it. The turn
 * functions only change the number and report whether it moved; laying out the new page and
 * calling ShowPageTurns is left to the caller.
 */
#include "generators/pageeditor/PageTurns.h"

#include "platform/sound.h"
#include "services/LabelEx.h"

#include <QAction>
#include <QPushButton>

int32_t PageCount(int32_t buttons, int32_t perPage) {
    // 10 buttons at 4 a page give 2 full pages and 1 for the rest, so 3. No buttons give 0 pages,
    // and a perPage of 0 or less is caught before the division.
    return perPage <= 0 ? 0 : buttons / perPage + (buttons % perPage != 0 ? 1 : 0);
}

QString ShowPageTurns(const PageTurnControls& controls, int32_t current, int32_t pages, LabelEx& counter,
                      QWidget& previous, QWidget& next) {
    // The two buttons are set first, because the menu items and the page's own items below copy
    // their state.
    controls.forward->setEnabled(current < pages);
    controls.back->setEnabled(current > 1);
    const QString count = QString::number(current) + QStringLiteral("/") + QString::number(pages);
    counter.SetCaption(count);
    controls.backItem->setEnabled(controls.back->isEnabled());
    controls.forwardItem->setEnabled(controls.forward->isEnabled());
    previous.setVisible(controls.back->isEnabled());
    next.setVisible(controls.forward->isEnabled());
    return count;
}

bool TurnPageBack(const PageTurnControls& controls, int32_t& current) {
    if (current > 1) {
        --current;
        return true;
    }
    Beep();
    controls.back->setEnabled(false);
    controls.backItem->setEnabled(false);
    // Also brings a number below 1, such as 0, back to the first page.
    current = 1;
    return false;
}

bool TurnPageForward(const PageTurnControls& controls, int32_t& current, int32_t pages) {
    if (current < pages) {
        ++current;
        return true;
    }
    Beep();
    controls.forward->setEnabled(false);
    controls.forwardItem->setEnabled(false);
    return false;
}

void ChangePerPage(int32_t& perPage, int32_t& current, int32_t value, const std::function<void()>& autoPlace) {
    const int32_t page = current;
    perPage = value;
    current = 1;
    // autoPlace takes no arguments, so it has to read the page and perPage from the variables
    // these references stand for; both are set before each call.
    autoPlace();
    current = page;
    autoPlace();
}
