/*
 * Keeps the page's buttons, their overlays and the selection frame as child widgets of Picture1,
 * found again by object name and the property "Index"; the page's child list is the only record of
 * what is loaded. LoadCanvasTemplates has to run first, because each later button is copied from
 * the template at index 0. A button and its overlay are then made and unloaded as a pair, always
 * at the high end of the index range. Mouse and key events pass from these controls, and from the
 * page through an event filter, to handlers that get the form and plain numbers.
 */
#include "canvas/CanvasButtons.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MoveResize.h"
#include "canvas/PageSelection.h"
#include "canvas/ResizeBorder.h"
#include "canvas/RulerGuides.h"
#include "mainwindow/Form1.h"
#include "overlays/TransPaint.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "services/Module1.h"
#include "services/PropertyBag.h"

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int32_t kWindowText = SystemColorValue(SysColor::WindowText);

// Searches the page's direct children by name and type, so a control that Unload has detached is
// no longer found, even while its deletion is pending.
template <typename Control>
Control* Member(const Form1& form, const char* name, int32_t Index) {
    if (Index < 0) return nullptr;
    for (Control* control : form.Picture1->findChildren<Control*>(name, Qt::FindDirectChildrenOnly))
        if (control->property("Index").toInt() == Index) return control;
    return nullptr;
}

// Out of the array at once; deleted later, since the unload may run inside one of the control's own events.
void Unload(QWidget* control) {
    // A null is accepted, so the result of a lookup can be passed in unchecked.
    if (!control) return;
    control->hide();
    // Leaving the parent is what lowers HighestCanvasIndex at once; with deleteLater alone the
    // loop in UnloadCanvasButtons would find the same button again and never end.
    control->setParent(nullptr);
    control->deleteLater();
}

// The events of a member go to the handlers with the index it has when they happen.
int16_t IndexOf(const QObject& control) { return static_cast<int16_t>(control.property("Index").toInt()); }

// Makes a hidden button and connects its mouse signals. The label is also the context object of
// each connection, so the connections end with it and no handler runs for a deleted button.
LabelExBorder* NewButtonControl(Form1& form, int32_t index) {
    auto* label = new LabelExBorder(form.Picture1);
    label->setObjectName("Label1");
    label->setProperty("Index", index);
    label->hide();
    QObject::connect(label, &LabelExBorder::Click, label, [&form, label] { Label1_Click(form, IndexOf(*label)); });
    QObject::connect(label, &LabelExBorder::DblClick, label,
                     [&form, label] { Label1_DblClick(form, IndexOf(*label)); });
    QObject::connect(label, &LabelExBorder::MouseDown, label, [&form, label](int16_t b, int16_t s, float x, float y) {
        Label1_MouseDown(form, IndexOf(*label), b, s, x, y);
    });
    QObject::connect(label, &LabelExBorder::MouseMove, label, [&form, label](int16_t b, int16_t s, float x, float y) {
        Label1_MouseMove(form, IndexOf(*label), b, s, x, y);
    });
    QObject::connect(label, &LabelExBorder::MouseUp, label, [&form, label](int16_t b, int16_t s, float x, float y) {
        Label1_MouseUp(form, IndexOf(*label), b, s, x, y);
    });
    return label;
}

// The overlay counterpart of NewButtonControl. Just press and release are connected here; clicks
// and moves on an overlay reach no canvas handler by this way.
TransPaint* NewOverlayControl(Form1& form, int32_t index) {
    auto* overlay = new TransPaint(form.Picture1);
    overlay->setObjectName("Shape1");
    overlay->setProperty("Index", index);
    overlay->hide();
    QObject::connect(overlay, &TransPaint::MouseDown, overlay,
                     [&form, overlay](int16_t b, int16_t s, float x, float y) {
                         Shape1_MouseDown(form, IndexOf(*overlay), b, s, x, y);
                     });
    QObject::connect(overlay, &TransPaint::MouseUp, overlay, [&form, overlay](int16_t b, int16_t s, float x, float y) {
        Shape1_MouseUp(form, IndexOf(*overlay), b, s, x, y);
    });
    return overlay;
}

// The mouse and the keys on the page itself, where no button or overlay lies.
class PageEvents : public QObject {
public:
    // The page becomes the parent, which both deletes the filter with the page and gives
    // eventFilter an object to compare with that does not go through the form.
    explicit PageEvents(Form1& form) : QObject(form.Picture1), form_(form) {}

protected:
    // Returns false on each path, so the page still handles the event itself after the canvas
    // handler has run.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The page owns this filter; the main window may be half destroyed while the page still gets events.
        if (watched != parent()) return false;
        using Handler = void (*)(Form1&, int16_t, int16_t, float, float);
        Handler handler = nullptr;
        switch (event->type()) {
        case QEvent::MouseButtonPress: handler = Picture1_MouseDown; break;
        case QEvent::MouseMove: handler = Picture1_MouseMove; break;
        case QEvent::MouseButtonRelease: handler = Picture1_MouseUp; break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            Picture1_KeyDown(form_, static_cast<int16_t>(VirtualKeyCode(*key)),
                             static_cast<int16_t>(ShiftState(key->modifiers())));
            // Leaves before the cast below, which holds for mouse events only.
            return false;
        }
        default: return false;
        }
        // Just the three mouse cases get here, so the handler is set and the cast is valid. The
        // position goes on in the widget's pixels, without a conversion to twips.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        handler(form_, static_cast<int16_t>(ButtonNumber(*mouse)), static_cast<int16_t>(ShiftState(mouse->modifiers())),
                static_cast<float>(mouse->position().x()), static_cast<float>(mouse->position().y()));
        return false;
    }

private:
    Form1& form_;
};

// Makes the one selection frame, hidden and with AllowMove off, and stores it in the form before
// its signals are connected, so a handler that is given only the form can reach it.
void LoadSelectionFrame(Form1& form) {
    auto* frame = new ResizeBorder(form.Picture1);
    frame->setObjectName("ResizeBorder1");
    PropertyBag settings;
    settings.WriteProperty(QStringLiteral("AllowMove"), false);
    frame->ReadProperties(settings);
    frame->hide();
    form.ResizeBorder1 = frame;
    QObject::connect(frame, &ResizeBorder::BeforeAction, frame, [&form] { ResizeBorder1_BeforeAction(form); });
    QObject::connect(frame, &ResizeBorder::OnAction, frame,
                     [&form](bool IsMove, int32_t dX, int32_t dY) { ResizeBorder1_OnAction(form, IsMove, dX, dY); });
    QObject::connect(frame, &ResizeBorder::AfterAction, frame,
                     [&form](bool IsMove) { ResizeBorder1_AfterAction(form, IsMove); });
    QObject::connect(frame, &ResizeBorder::KeyDown, frame,
                     [&form](int16_t KeyCode, int16_t Shift) { ResizeBorder1_KeyDown(form, KeyCode, Shift); });
}

}  // namespace

// Meant to run once per form, before the first LoadCanvasButton: a second run would add another
// pair at index 0 and a second event filter, and the page's handlers would run twice for one
// event.
void LoadCanvasTemplates(Form1& form) {
    LabelExBorder* button = NewButtonControl(form, 0);
    PropertyBag design;
    design.WriteProperty(QStringLiteral("caption"), QStringLiteral("Label1"));
    design.WriteProperty(QStringLiteral("appearance"), 0);
    design.WriteProperty(QStringLiteral("borderstyle"), 1);
    design.WriteProperty(QStringLiteral("bordercolor"), kWindowText);
    button->ReadProperties(design);
    // The size is not part of the property bag; LoadCanvasButton copies it separately from the
    // template's geometry.
    button->setGeometry(0, 0, 100, 30);
    NewOverlayControl(form, 0);
    LoadSelectionFrame(form);
    LoadRubberBand(form);
    form.Picture1->installEventFilter(new PageEvents(form));
}

// Takes the highest index plus one and fills no gaps: with the template alone it returns 1, with
// buttons 1 to 3 loaded it returns 4.
int32_t LoadCanvasButton(Form1& form) {
    const int32_t index = HighestCanvasIndex(form) + 1;
    // The template is used without a null test, so it must already be loaded.
    const LabelExBorder* design = CanvasLabel(form, 0);
    LabelExBorder* label = NewButtonControl(form, index);
    PropertyBag settings;
    // Copies the template as it is now, so what was changed on it since the start, and is written
    // by WriteProperties, passes to the new button.
    design->WriteProperties(settings);
    label->ReadProperties(settings);
    label->setGeometry(design->geometry());
    NewOverlayControl(form, index)->raise();
    // The guide lines stay in front of every button and overlay.
    if (GuideLinesView* guides = form.Guides().View) guides->raise();
    return index;
}

// The index is read once, before anything is unloaded. After the label is gone HighestCanvasIndex
// gives a lower number, which would pick the wrong overlay. Below 1 nothing happens, which keeps
// the templates.
void UnloadLastCanvasButton(Form1& form) {
    const int32_t index = HighestCanvasIndex(form);
    if (index < 1) return;
    Unload(CanvasLabel(form, index));
    Unload(CanvasShape(form, index));
}

void UnloadCanvasButtons(Form1& form) {
    while (HighestCanvasIndex(form) > 0) UnloadLastCanvasButton(form);
}

// Counts labels and not overlays, so the label decides which indexes are in use. Starting from 0
// gives the same answer for an empty page as for one with just the template.
int32_t HighestCanvasIndex(const Form1& form) {
    int32_t highest = 0;
    for (const QWidget* label : form.Picture1->findChildren<QWidget*>("Label1", Qt::FindDirectChildrenOnly))
        highest = std::max(highest, label->property("Index").toInt());
    return highest;
}

LabelExBorder* CanvasLabel(const Form1& form, int32_t Index) { return Member<LabelExBorder>(form, "Label1", Index); }

TransPaint* CanvasShape(const Form1& form, int32_t Index) { return Member<TransPaint>(form, "Shape1", Index); }

// Sorted because Qt changes the order of a parent's children when one of them is raised or
// lowered, so the child list does not keep the order of loading.
QList<LabelExBorder*> CanvasButtons(const Form1& form) {
    QList<LabelExBorder*> buttons;
    for (LabelExBorder* label : form.Picture1->findChildren<LabelExBorder*>("Label1", Qt::FindDirectChildrenOnly))
        if (label->property("Index").toInt() > 0) buttons << label;
    std::sort(buttons.begin(), buttons.end(), [](const LabelExBorder* a, const LabelExBorder* b) {
        return a->property("Index").toInt() < b->property("Index").toInt();
    });
    return buttons;
}

// The number is raised before it is passed, so MenuColor1 is set as colour 1 and MenuColor3 as
// colour 3.
void SetMenuColors(TransPaint& overlay) {
    const CanvasState& state = Canvas();
    int number = 0;
    for (const int32_t color : {state.MenuColor1, state.MenuColor2, state.MenuColor3}) {
        uint8_t red = 0, green = 0, blue = 0;
        ColorToRGB(color, red, green, blue);
        overlay.SetRGBColor(++number, red, green, blue);
    }
}
