#pragma once
// The page commands of the title and chapter windows, whose picture buttons
// run over pages: the previous and next buttons with their menu items, and
// the change of buttons per page.

#include <cstdint>
#include <functional>
#include <QString>

class LabelEx;
class QAction;
class QPushButton;
class QWidget;

struct PageTurnControls {
    QPushButton* back;
    QAction* backItem;
    QPushButton* forward;
    QAction* forwardItem;
};

// Pages for that many buttons at perPage a page, the last one partly filled.
int32_t PageCount(int32_t buttons, int32_t perPage);

// The controls at page current of pages: back and forward enabled where a
// page lies that way, their menu items with them, the count "current/pages"
// on counter, and the page's own Previous and Next items shown likewise.
// Gives the count.
QString ShowPageTurns(const PageTurnControls& controls, int32_t current, int32_t pages, LabelEx& counter,
                      QWidget& previous, QWidget& next);

// One page back; at the first page a beep, the back controls disabled and
// page 1 made current, and false.
bool TurnPageBack(const PageTurnControls& controls, int32_t& current);
// One page on; at the last of pages a beep, the forward controls disabled, and false.
bool TurnPageForward(const PageTurnControls& controls, int32_t& current, int32_t pages);

// A new number of buttons per page: page 1 laid out first (so that button 1
// stands at the margin), then the page that was current.
void ChangePerPage(int32_t& perPage, int32_t& current, int32_t value, const std::function<void()>& autoPlace);
