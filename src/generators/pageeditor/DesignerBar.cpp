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
    QObject::connect(&menu, &QMenu::aboutToHide, &label, [&label] { DimToolLabel(label); });
}

DesignerBar::DesignerBar(QWidget& toolbar, std::array<QMenu*, 2> menus, std::function<void()> create)
    : QObject(&toolbar), menus_(menus), create_(std::move(create)) {
    const char* captions[3] = {"Button", "Menu", "Create..."};
    for (int i = 0; i < 3; ++i) {
        LabelEx1[i] = NewToolLabel(toolbar, i, *this);
        LabelEx1[i]->SetAutoSize(true);
        LabelEx1[i]->setGeometry(0, 5, 60, 18);
        LabelEx1[i]->SetCaption(QString::fromLatin1(captions[i]));
    }
    LabelEx1[2]->SetBorderStyle(1);
    for (int i = 0; i < 2; ++i) DimWhenClosed(*LabelEx1[i], *menus_[i]);
}

void DesignerBar::SetCaptions(const std::array<QString, 3>& captions, int gap) {
    for (int i = 0; i < 3; ++i) LabelEx1[i]->SetCaption(ToolLabelCaption(captions[i]));
    LabelEx1[0]->move(0, LabelEx1[0]->y());
    LabelEx1[1]->move(LabelEx1[0]->x() + LabelEx1[0]->width(), LabelEx1[1]->y());
    LabelEx1[2]->move(LabelEx1[1]->x() + LabelEx1[1]->width() + gap, LabelEx1[2]->y());
}

void DesignerBar::LabelEx1_MouseMove(int Index, float X, float Y) { LightToolLabel(*LabelEx1[Index], X, Y); }

void DesignerBar::LabelEx1_MouseDown(int Index, float X, float Y) {
    LabelEx& label = *LabelEx1[Index];
    if (!PressToolLabel(label, X, Y)) return;
    if (Index < 2) return PopUpUnder(label, *menus_[Index]);
    create_();
}
