/*
 * Drives a toolbar row of up to three labels. Moves and presses reach the bar's two LabelEx1
 * handlers through the connections NewToolLabel makes, and the free functions below turn the
 * pointer position into a colour. A press either pops up a menu, whose closing dims the label
 * again, or runs the creation callback and dims it afterwards.
 */
#include "generators/pageeditor/DesignerBar.h"

#include "generators/pageeditor/PageControls.h"
#include "platform/colors.h"
#include "services/LabelEx.h"

#include <QMenu>

namespace {

const int32_t kHighlight = SystemColorValue(13);
const int32_t kButtonFace = SystemColorValue(15);

// Strictly inside: a press on the left or top edge is outside.
bool Inside(const LabelEx& label, float X, float Y) {
    return 0 < X && X < label.width() && 0 < Y && Y < label.height();
}

}  // namespace

QString ToolLabelCaption(const QString& caption) {
    // "Menu" becomes " Menu "; an empty caption becomes one blank, since the blank put in front
    // also counts as the one at the end.
    QString padded = caption;
    if (!padded.startsWith(' ')) padded.prepend(' ');
    if (!padded.endsWith(' ')) padded.append(' ');
    return padded;
}

void DimToolLabel(LabelEx& label) { label.SetBackColor(kButtonFace); }

void LightToolLabel(LabelEx& label, float X, float Y) {
    label.SetBackColor(Inside(label, X, Y) ? kHighlight : kButtonFace);
}

bool PressToolLabel(LabelEx& label, float X, float Y) {
    const bool inside = Inside(label, X, Y);
    label.SetBackColor(inside ? kHighlight : kButtonFace);
    return inside;
}

void PopUpUnder(const LabelEx& label, QMenu& menu) { menu.popup(label.mapToGlobal(QPoint(0, label.height() + 2))); }

void DimWhenClosed(LabelEx& label, QMenu& menu) {
    // The label is the connection's context object, so the connection goes with it and the
    // captured reference is not used after its end.
    QObject::connect(&menu, &QMenu::aboutToHide, &label, [&label] { DimToolLabel(label); });
}

DesignerBar::DesignerBar(QWidget& toolbar, std::array<QMenu*, 2> menus, std::function<void()> create)
    : QObject(&toolbar), menus_(menus), create_(std::move(create)) {
    const char* captions[3] = {"Button", "Menu", "Create..."};
    for (int i = 0; i < 3; ++i) {
        // Only the menu labels can be left out; label 2 is made each time, so it is used below
        // without a null check.
        if (i < 2 && !menus_[i]) {
            LabelEx1[i] = nullptr;
            continue;
        }
        LabelEx1[i] = NewToolLabel(toolbar, i, *this);
        LabelEx1[i]->SetAutoSize(true);
        LabelEx1[i]->setGeometry(0, 5, 60, 18);
        LabelEx1[i]->SetCaption(QString::fromLatin1(captions[i]));
        if (i < 2) DimWhenClosed(*LabelEx1[i], *menus_[i]);
    }
    LabelEx1[2]->SetBorderStyle(1);
}

void DesignerBar::SetCaptions(const std::array<QString, 3>& captions, int gap) {
    for (int i = 0; i < 3; ++i)
        if (LabelEx1[i]) LabelEx1[i]->SetCaption(ToolLabelCaption(captions[i]));
    // Comes after the captions because LayOut reads the labels' current widths.
    LayOut(0, gap);
}

void DesignerBar::LayOut(int left, int gap) {
    int x = left;
    for (int i = 0; i < 3; ++i) {
        if (!LabelEx1[i]) continue;
        // With left 0, widths 50 and 40 and gap 10, the labels land at 0, 50 and 100.
        if (i == 2) x += gap;
        LabelEx1[i]->move(x, LabelEx1[i]->y());
        x += LabelEx1[i]->width();
    }
}

void DesignerBar::LabelEx1_MouseMove(int Index, float X, float Y) { LightToolLabel(*LabelEx1[Index], X, Y); }

void DesignerBar::LabelEx1_MouseDown(int Index, float X, float Y) {
    LabelEx& label = *LabelEx1[Index];
    if (!PressToolLabel(label, X, Y)) return;
    // The menu is not null here: a label without one was never made, so it sends no press.
    if (Index < 2) return PopUpUnder(label, *menus_[Index]);
    create_();
    // The pointer is no longer where it was when the creation began.
    DimToolLabel(label);
}
