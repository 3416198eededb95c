#include "canvas/CanvasButtons.h"

#include "mainwindow/Form1.h"
#include "mainwindow/MainState.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "services/Module1.h"

#include <QFrame>
#include <QLabel>

namespace {

template <typename Control>
Control* Member(const Form1& form, const char* name, int32_t Index) {
    if (Index < 0) return nullptr;
    for (Control* control : form.Picture1->findChildren<Control*>(name, Qt::FindDirectChildrenOnly))
        if (control->property("Index").toInt() == Index) return control;
    return nullptr;
}

QFrame* SelectionFrame(Form1& form) {
    auto* frame = form.Picture1->findChild<QFrame*>("ResizeBorder1", Qt::FindDirectChildrenOnly);
    if (frame) return frame;
    frame = new QFrame(form.Picture1);
    frame->setObjectName("ResizeBorder1");
    frame->setStyleSheet("#ResizeBorder1 { border: 1px dashed white; }");
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->hide();
    return frame;
}

// Out of the array at once; deleted later, since the unload may run inside one of the control's own events.
void Unload(QWidget* control) {
    if (!control) return;
    control->hide();
    control->setParent(nullptr);
    control->deleteLater();
}

void NewOverlayControl(Form1& form, int32_t index) {
    auto* overlay = new TransPaint(form.Picture1);
    overlay->setObjectName("Shape1");
    overlay->setProperty("Index", index);
    overlay->hide();
}

}  // namespace

void LoadCanvasTemplates(Form1& form) { NewOverlayControl(form, 0); }

int32_t LoadCanvasButton(Form1& form) {
    const int32_t index = HighestCanvasIndex(form) + 1;
    auto* label = new QLabel(form.Picture1);
    label->setObjectName("Label1");
    label->setProperty("Index", index);
    label->setProperty("Appearance", 0);
    label->setProperty("ForeColor", 0);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("color: white;");
    label->hide();
    NewOverlayControl(form, index);
    return index;
}

void UnloadLastCanvasButton(Form1& form) {
    const int32_t index = HighestCanvasIndex(form);
    Unload(CanvasLabel(form, index));
    Unload(CanvasShape(form, index));
}

void UnloadCanvasButtons(Form1& form) {
    while (HighestCanvasIndex(form) > 0) UnloadLastCanvasButton(form);
}

void ClearCanvasButtons(Form1& form) {
    UnloadCanvasButtons(form);
    WrapSelectionFrame(form, nullptr);
    MainWindowState& state = MainState();
    state.SelectedButtonIndex = 0;
    state.SelectedShapeIndex = 0;
    state.SelectedCount = 0;
}

int32_t HighestCanvasIndex(const Form1& form) {
    int32_t highest = 0;
    for (const QWidget* label : form.Picture1->findChildren<QWidget*>("Label1", Qt::FindDirectChildrenOnly))
        highest = std::max(highest, label->property("Index").toInt());
    return highest;
}

QLabel* CanvasLabel(const Form1& form, int32_t Index) { return Member<QLabel>(form, "Label1", Index); }

TransPaint* CanvasShape(const Form1& form, int32_t Index) { return Member<TransPaint>(form, "Shape1", Index); }

void SetMenuColors(TransPaint& overlay) {
    const MainWindowState& state = MainState();
    int number = 0;
    for (const int32_t color : {state.MenuColor1, state.MenuColor2, state.MenuColor3}) {
        uint8_t red = 0, green = 0, blue = 0;
        ColorToRGB(color, red, green, blue);
        overlay.SetRGBColor(++number, red, green, blue);
    }
}

void WrapSelectionFrame(Form1& form, QWidget* ToControl) {
    QFrame* frame = SelectionFrame(form);
    if (!ToControl) {
        frame->hide();
        return;
    }
    frame->setGeometry(ToControl->geometry().adjusted(-3, -3, 3, 3));
    frame->raise();
    frame->show();
}

QWidget* VisibleSelectionFrame(const Form1& form) {
    auto* frame = form.Picture1->findChild<QFrame*>("ResizeBorder1", Qt::FindDirectChildrenOnly);
    return frame && !frame->isHidden() ? frame : nullptr;
}
