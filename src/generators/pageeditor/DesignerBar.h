#pragma once
// What the generator windows share on their toolbars: tool labels, which
// light up under the pointer and open a menu or run the creation ("Button",
// "Menu" and "Create..." on the title-menu and chapter-menu windows, "Menu"
// and "Create..." on the setup window).

#include "generators/pageeditor/PageControls.h"
#include "services/LabelEx.h"

#include <array>
#include <cstdint>
#include <functional>
#include <QObject>

class QMenu;
class QWidget;

// A tool label's caption: one blank before and one after unless it has them.
QString ToolLabelCaption(const QString& caption);

// A tool label at rest, in the button face colour.
void DimToolLabel(LabelEx& label);
// Tool label index of the array LabelEx1 on toolbar, at rest; the pointer's
// moves and presses on it go to owner's LabelEx1_MouseMove and LabelEx1_MouseDown.
template <typename Owner>
LabelEx* NewToolLabel(QWidget& toolbar, int index, Owner& owner) {
    LabelEx* label = Indexed(new LabelEx(&toolbar), "LabelEx1", index);
    DimToolLabel(*label);
    Owner* o = &owner;
    QObject::connect(label, &LabelEx::MouseMove, o,
                     [o, index](short, short, float X, float Y) { o->LabelEx1_MouseMove(index, X, Y); });
    QObject::connect(label, &LabelEx::MouseDown, o,
                     [o, index](short, short, float X, float Y) { o->LabelEx1_MouseDown(index, X, Y); });
    return label;
}
// The pointer at X, Y lights the label up when strictly inside it, else dims it.
void LightToolLabel(LabelEx& label, float X, float Y);
// A press at X, Y: inside the label lights it and gives true; outside dims it.
bool PressToolLabel(LabelEx& label, float X, float Y);
// Opens menu left-aligned under label, 2 pixels below it.
void PopUpUnder(const LabelEx& label, QMenu& menu);
// The label dims when menu closes.
void DimWhenClosed(LabelEx& label, QMenu& menu);

class DesignerBar : public QObject {
    Q_OBJECT

public:
    // Labels 0 and 1 open the two menus under them, label 2 runs create and
    // comes to rest after it. A label without a menu is not made (null).
    DesignerBar(QWidget& toolbar, std::array<QMenu*, 2> menus, std::function<void()> create);

    std::array<LabelEx*, 3> LabelEx1;

    // The menus' captions on the labels, each with a blank at both ends, laid out from the left edge.
    void SetCaptions(const std::array<QString, 3>& captions, int gap);
    // The labels side by side from left, label 2 gap pixels after the one before it.
    void LayOut(int left, int gap);
    void LabelEx1_MouseMove(int Index, float X, float Y);
    void LabelEx1_MouseDown(int Index, float X, float Y);

private:
    std::array<QMenu*, 2> menus_;
    std::function<void()> create_;
};
