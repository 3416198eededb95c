// The layout of the main window: three columns between the toolbar and the status
// bar, separated by two splitters, and the property windows floating at their
// distance from the right edge.

#include "mainwindow/Form1.h"

#include "helpviewer/TextFormat.h"
#include "mainwindow/Splitter.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "properties/Properties.h"

#include <QFrame>

namespace {

// Sizes a control; one that lays itself out gets its size through Move, so that
// it lays out while hidden too.
template <typename Control>
void Resize(Control* control, int width, int height) {
    if constexpr (requires { control->Move(0, 0, 0, 0); }) control->Move(control->x(), control->y(), width, height);
    else
        control->resize(width, height);
}

// A size that comes out negative in a very small window is not applied: the
// control keeps its previous size.
template <typename Control>
void SetWidth(Control* control, int width) {
    if (width >= 0) Resize(control, width, control->height());
}

template <typename Control>
void SetHeight(Control* control, int height) {
    if (height >= 0) Resize(control, control->width(), height);
}

void SetLeft(QWidget* control, int left) { control->move(left, control->y()); }

// A pane is to be shown when the number its tag starts with is not 0.
bool TagShowsPane(const QWidget& pane) { return Val(ControlTag(pane)) != 0; }

}  // namespace

void Form1::Form_Resize() {
    if (isMinimized()) return;
    const int clientWidth = client_->width();
    const int clientHeight = client_->height();
    // The toolbar and the status bar stay attached to the top and bottom edges.
    Toolbar1->setGeometry(0, 0, clientWidth, Toolbar1->height());
    Status1->setGeometry(0, clientHeight - Status1->height(), clientWidth, Status1->height());

    SetWidth(Line1, clientWidth);
    SetWidth(Line2, clientWidth);
    for (Splitter* splitter : {lblDiax, lblDiax2})
        SetHeight(splitter, clientHeight - splitter->y() - Status1->height());
    lblDiax_MouseUp(1, 0, 0, 0);
    SetLeft(lblDiax2, clientWidth - static_cast<int>(Val(ControlTag(*lblDiax2))));
    lblDiax2_MouseUp(1, 0, 0, 0);
    PlacePropertyWindows();
    SetWidth(PicCon2, clientWidth - PicCon2->x());
    SetHeight(PicCon2, clientHeight - PicCon2->y() - Status1->height());
    SetWidth(TextFormat1, PicCon2->width() - 10);
    SetHeight(TextFormat1, PicCon2->height() - TextFormat1->y());
    SetWidth(Properties1, PicCon2->width() - 10);
    SetHeight(PicCon, PicCon2->height());
    SetHeight(TreeView1, PicCon2->height());
    if (simpleView_) SetHeight(simpleView_, TreeView1->height());
}

// (Wo - Wc) / 2 is the width of the window's left border, so each window's left
// edge lands its tag's distance left of the main window's right outer edge.
void Form1::PlacePropertyWindows() {
    const double outerWidth = frameGeometry().width();
    const double clientWidth = client_->width();
    for (QWidget* window : PropertyWindows()) {
        const double distance = Val(ControlTag(*window));
        const int left = static_cast<int>(RoundHalfEven((outerWidth + clientWidth) / 2 - distance));
        window->move(left, window->y());
        window->raise();
    }
}

void Form1::lblDiax_MouseDown(int, int, float X, float) { DiaxDownX = X; }
void Form1::lblDiax2_MouseDown(int, int, float X, float) { DiaxDownX = X; }

// No limit while dragging: the limits and the new layout come with the release.
void Form1::lblDiax_MouseMove(int Button, int, float X, float) {
    if (Button == 1) SetLeft(lblDiax, lblDiax->x() + static_cast<int>(X - DiaxDownX));
}

void Form1::lblDiax2_MouseMove(int Button, int, float X, float) {
    if (Button == 1) SetLeft(lblDiax2, lblDiax2->x() + static_cast<int>(X - DiaxDownX));
}

void Form1::lblDiax_MouseUp(int Button, int, float, float) {
    if (Button != 1) return;
    const int clientWidth = client_->width();
    if (lblDiax2->x() - 100 < lblDiax->x()) SetLeft(lblDiax, lblDiax2->x() - 100);
    if (lblDiax->x() < 100) SetLeft(lblDiax, 100);
    if (!isMinimized() && clientWidth - 100 < lblDiax->x()) SetLeft(lblDiax, clientWidth - 100);
    SetWidth(TreeView1, lblDiax->x() - TreeView1->x());
    if (simpleView_) SetWidth(simpleView_, TreeView1->width());

    PicCon->hide();
    SetLeft(PicCon, lblDiax->x() + lblDiax->width());
    SetWidth(PicCon, lblDiax2->x() - lblDiax->x() - lblDiax->width());
    SetWidth(ToolbarPic, PicCon->width());
    PicCon2->hide();
    SetLeft(PicCon2, PicCon->x());
    SetWidth(PicCon2, clientWidth - PicCon->x());
    SetWidth(Properties1, PicCon2->width() - 10);
    SetWidth(TextFormat1, PicCon2->width() - 10);
    PicCon->setVisible(TagShowsPane(*PicCon));
    PicCon2->setVisible(TagShowsPane(*PicCon2));
}

void Form1::lblDiax2_MouseUp(int Button, int, float, float) {
    if (Button != 1) return;
    const int clientWidth = client_->width();
    if (lblDiax->x() + 100 > lblDiax2->x()) SetLeft(lblDiax2, lblDiax->x() + 100);
    if (lblDiax2->x() < 100) SetLeft(lblDiax2, 100);
    if (!isMinimized()) {
        if (clientWidth - lblDiax2->width() < lblDiax2->x()) SetLeft(lblDiax2, clientWidth - lblDiax2->width());
        SetControlTag(*lblDiax2, QString::number(clientWidth - lblDiax2->x()));
    }
    SetWidth(PicCon, lblDiax2->x() - lblDiax->x() - lblDiax->width());
    SetWidth(ToolbarPic, PicCon->width());
}
