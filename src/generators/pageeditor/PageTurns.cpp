#include "generators/pageeditor/PageTurns.h"

#include "platform/sound.h"

#include <QAction>
#include <QPushButton>

bool TurnPageBack(const PageTurnControls& controls, int32_t& current) {
    if (current > 1) {
        --current;
        return true;
    }
    Beep();
    controls.back->setEnabled(false);
    controls.backItem->setEnabled(false);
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
    autoPlace();
    current = page;
    autoPlace();
}
