/*
 * Connects the signals of the toolbar, scroll bars, rulers, property list and menu items to free
 * handler functions that take the form. The form is the context object of these connections, so
 * they end when it is destroyed. The widgets and menu items must exist before the two connecting
 * functions run, and each function should run once per form, since a repeated connection would run
 * its handlers twice. Small tables pair item names with commands or mode numbers, so a new menu
 * item usually needs just one more entry.
 */
#include "canvas/CanvasCommands.h"

#include "canvas/AlignSize.h"
#include "canvas/CanvasLayout.h"
#include "canvas/CanvasToolbar.h"
#include "canvas/CopyPaste.h"
#include "canvas/MainPropertyListEvents.h"
#include "canvas/Ruler.h"
#include "canvas/RulerGuides.h"
#include "canvas/Rulers.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "properties/Properties.h"
#include "services/ProgramSettings.h"

#include <initializer_list>
#include <QAction>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <tuple>
#include <utility>

namespace {

// The item is looked up by name once, while connecting, and the handler is copied into the
// connection, so a caller may pass a temporary lambda.
template <typename Handler>
void OnClick(Form1& form, const char* item, Handler handler) {
    QObject::connect(form.Item(QLatin1String(item)), &QAction::triggered, &form, [&form, handler] { handler(form); });
}

// A press on the canvas toolbar, in twips from its left edge. The toolbar's buttons ignore the right
// button, so a right press on one reaches the toolbar itself: watching the buttons too would see it twice.
class ToolbarPress : public QObject {
public:
    explicit ToolbarPress(Form1& form) : QObject(form.ToolbarPic), form_(form) {}

protected:
    // Only watches: it returns false, so the toolbar goes on to handle the press as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || watched != form_.ToolbarPic) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = mouse->position();
        ToolbarPic_MouseDown(form_, static_cast<int16_t>(ButtonNumber(*mouse)),
                             static_cast<int16_t>(ShiftState(mouse->modifiers())), float(at.x() * TwipsPerPixel),
                             float(at.y() * TwipsPerPixel));
        return false;
    }

private:
    Form1& form_;
};

// Left clicks on a toolbar button arrive as actionTriggered with the button's action, while
// presses on the toolbar itself come through the filter, which the toolbar owns.
void ConnectToolbar(Form1& form) {
    QObject::connect(form.ToolbarPic, &QToolBar::actionTriggered, &form,
                     [&form](QAction* button) { ToolbarPic_ButtonClick(form, button); });
    auto* press = new ToolbarPress(form);
    form.ToolbarPic->installEventFilter(press);
    QObject::connect(form.Timer1, &QTimer::timeout, &form, [&form] { Timer1_Timer(form); });
}

void ConnectLayout(Form1& form) {
    QObject::connect(form.PicCon, &Container::Resize, &form, [&form] { PicCon_Resize(form); });
    QObject::connect(form.Picture1, &PictureBox::Resize, &form, [&form] { Picture1_Resize(form); });
    // valueChanged also fires when code moves the scroll bar, not just when the user does, so the
    // page follows both.
    QObject::connect(form.HScroll1, &QScrollBar::valueChanged, &form, [&form] { HScroll1_Change(form); });
    QObject::connect(form.VScroll1, &QScrollBar::valueChanged, &form, [&form] { VScroll1_Change(form); });
    QObject::connect(form.Item(QStringLiteral("mnuViewRullers")), &QAction::triggered, &form, [&form] {
        QAction* item = form.Item(QStringLiteral("mnuViewRullers"));
        // Qt has already flipped a checkable item when triggered arrives. For an item that was
        // checked, Qt clears the mark, this line sets it again, and the command then starts from
        // the state before the click. setChecked does not emit triggered, so this does not call
        // itself.
        item->setChecked(!item->isChecked());  // the command sets the check mark itself
        mnuViewRullers_Click(form);
    });
}

// Both rulers get the same three mouse connections from one table. The lambdas copy the function
// pointers, because the table is gone once this function returns.
void ConnectRulers(Form1& form) {
    using Handler = void (*)(Form1&, int16_t, int16_t, float, float);
    const std::tuple<Ruler*, Handler, Handler, Handler> rulers[] = {
        {form.rullerL, rullerL_MouseDown, rullerL_MouseMove, rullerL_MouseUp},
        {form.rullerT, rullerT_MouseDown, rullerT_MouseMove, rullerT_MouseUp}};
    for (const auto& [ruler, down, move, up] : rulers) {
        QObject::connect(ruler, &Ruler::MouseDown, &form,
                         [&form, down](int16_t b, int16_t s, float x, float y) { down(form, b, s, x, y); });
        QObject::connect(ruler, &Ruler::MouseMove, &form,
                         [&form, move](int16_t b, int16_t s, float x, float y) { move(form, b, s, x, y); });
        QObject::connect(ruler, &Ruler::MouseUp, &form,
                         [&form, up](int16_t b, int16_t s, float x, float y) { up(form, b, s, x, y); });
    }
    // The painter is passed by reference and belongs to the paint event in progress, so the
    // handler must draw at once and not keep it.
    QObject::connect(form.rullerL, &Ruler::Paint, &form, [&form](QPainter& p) { rullerL_Paint(form, p); });
    QObject::connect(form.rullerT, &Ruler::Paint, &form, [&form](QPainter& p) { rullerT_Paint(form, p); });
    QObject::connect(form.rullerHide, &Ruler::MouseDown, &form,
                     [&form](int16_t b, int16_t, float, float) { rullerHide_MouseDown(form.Guides(), b); });
}

using Command = void (*)(Form1&);

void OnClicks(Form1& form, std::initializer_list<std::pair<const char*, Command>> commands) {
    for (const auto& [item, command] : commands) OnClick(form, item, command);
}

// The Edit and Features menus' items that the canvas's pop-up menu repeats.
void ConnectButtonCommands(Form1& form) {
    // The remove item has no "2" in its name here, while the one in ConnectButtonMenuCommands has
    // it, the reverse of the other four; both run the same command.
    OnClicks(form, {{"mnuCopyButtons2", mnuCopyButtons_Click},
                    {"mnuPasteButtons2", mnuPasteButtons_Click},
                    {"mnuCopySize2", mnuCopySize_Click},
                    {"mnuPasteSize2", mnuPasteSize_Click},
                    {"mnuRemoveButton", mnuRemoveButton_Click}});
}

}  // namespace

void ConnectCanvasCommands(Form1& form) {
    ConnectToolbar(form);
    ConnectLayout(form);
    ConnectRulers(form);
    ConnectButtonCommands(form);
    // Press and release share one handler, so it runs twice for a full click. It gets the index
    // and the button; the shift state and position are dropped.
    for (auto signal : {&Properties::MouseDownAtText, &Properties::MouseUpAtText})
        QObject::connect(form.Properties1, signal, &form, [&form](int Index, int Button, int, float, float) {
            Properties1_MouseAtText(*form.Properties1, Index, Button);
        });
}

// Each mode number is copied into its lambda and reaches DoAlign or DoSameSize when the item is
// clicked: mnuAlignRight calls DoAlign with 3, mnuSizeBoth calls DoSameSize with 3.
void ConnectButtonMenuCommands(Form1& form) {
    const std::pair<const char*, int> aligns[] = {
        {"mnuAlignLeft", 1}, {"mnuAlignTop", 2}, {"mnuAlignRight", 3}, {"mnuAlignBottom", 4}};
    for (const auto& [item, mode] : aligns) OnClick(form, item, [mode = mode](Form1& f) { DoAlign(f, mode); });
    const std::pair<const char*, int> sizes[] = {{"mnuSizeWidth", 1}, {"mnuSizeHeight", 2}, {"mnuSizeBoth", 3}};
    for (const auto& [item, mode] : sizes) OnClick(form, item, [mode = mode](Form1& f) { DoSameSize(f, mode); });
    OnClicks(form, {{"mnuCopyButtons", mnuCopyButtons_Click},
                    {"mnuPasteButtons", mnuPasteButtons_Click},
                    {"mnuCopySize", mnuCopySize_Click},
                    {"mnuPasteSize", mnuPasteSize_Click},
                    {"mnuRemoveButton2", mnuRemoveButton_Click}});
}

// Does nothing while PicCon is hidden. Otherwise it calls the toolbar's click handler with the
// buttonDel action, so the menu items and the toolbar button delete by the same path.
void mnuRemoveButton_Click(Form1& form) {
    if (form.PicCon->isHidden()) return;
    ToolbarPic_ButtonClick(form, form.ToolbarPicButton(QStringLiteral("buttonDel")));
}
