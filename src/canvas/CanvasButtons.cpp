#include "canvas/CanvasButtons.h"

#include "mainwindow/Form1.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"

#include <QFrame>
#include <QLabel>

namespace {

template <typename Control>
Control* Member(const Form1& form, const char* name, int32_t Index) {
    if (Index < 1) return nullptr;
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

}  // namespace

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
    auto* overlay = new TransPaint(form.Picture1);
    overlay->setObjectName("Shape1");
    overlay->setProperty("Index", index);
    overlay->hide();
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

int32_t HighestCanvasIndex(const Form1& form) {
    int32_t highest = 0;
    for (const QWidget* label : form.Picture1->findChildren<QWidget*>("Label1", Qt::FindDirectChildrenOnly))
        highest = std::max(highest, label->property("Index").toInt());
    return highest;
}

QLabel* CanvasLabel(const Form1& form, int32_t Index) { return Member<QLabel>(form, "Label1", Index); }

TransPaint* CanvasShape(const Form1& form, int32_t Index) { return Member<TransPaint>(form, "Shape1", Index); }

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
