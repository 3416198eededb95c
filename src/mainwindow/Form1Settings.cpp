// What the main window takes from the settings when it loads and hands back to
// them before they are written.

#include "mainwindow/Form1.h"

#include "canvas/CanvasColors.h"
#include "canvas/RulerGuides.h"
#include "mainwindow/Splitter.h"
#include "platform/windowplacement.h"
#include "properties/DockedWindow.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <QMenu>

namespace {

// The window's own size and the position of its frame, so that a placement
// read back gives the same window whatever the decorations add.
void PlaceWindow(QWidget& window, const ProgramSettings& s) {
    window.resize(qRound(s.Width / TwipsPerPixel), qRound(s.Height / TwipsPerPixel));
    MoveWindowOnScreen(window, QPoint(qRound(s.Left / TwipsPerPixel), qRound(s.Top / TwipsPerPixel)));
}

void PlacePropertyWindow(QWidget& window, const PropertyWindowPlace& place) {
    SetControlTag(window, QString::number(place.X));
    window.move(place.X, place.Y);
    window.raise();
}

// The window starts inactive: with auto-hide on it shows its caption bar only
// and grows back to the saved height when it is activated or hovered.
void PlaceToolWindow(ToolWindowFrame& window, const PropertyWindowPlace& place) {
    PlacePropertyWindow(window, place);
    window.SetPinned(!place.AutoHide);
    window.MoveWindow(place.X, place.Y, place.Width, place.AutoHide ? place.ActiveHeight : place.Height);
    window.Form_Deactivate();
}

// X from the window's left edge to the main window's right outer edge, Y below
// the top of the client area.
void StorePropertyWindow(const QWidget& window, PropertyWindowPlace& place) {
    place.X = RightEdgeDistance(window);
    place.Y = window.y();
    place.Width = window.width();
    place.Height = window.height();
}

void StoreToolWindow(const ToolWindowFrame& window, PropertyWindowPlace& place) {
    StorePropertyWindow(window, place);
    place.AutoHide = !window.Pinned();
    place.ActiveHeight = window.ActiveHeight;
}

}  // namespace

void Form1::ApplySettings() {
    const ProgramSettings& s = Settings();
    Item("mnuHelpOnTop")->setChecked(s.HelpOnTop);
    const QString language = LanguageName(CurrentLang());
    for (QAction* item : ItemArray("mnuLangDef")) {
        if (item->property("Index").toInt() > 0 && item->text() == language) {
            item->setChecked(true);
            break;
        }
    }
    PlaceWindow(*this, s);
    LayOutNow();
    PlacePropertyWindow(*frmPropText.Unmade(), s.PropText);
    PlaceToolWindow(*frmProp.Unmade(), s.Prop);
    PlaceToolWindow(*frmPropMenu.Unmade(), s.PropMenu);
    frmPropMenu.Unmade()->Properties1->SetMiddleWidth(s.PropMenu.MiddleWidth);
    frmProp.Unmade()->Properties1->SetMiddleWidth(s.Prop.MiddleWidth);
    lblDiax->move(static_cast<int>(s.Diax), lblDiax->y());
    lblDiax2->move(static_cast<int>(s.Diax2), lblDiax2->y());
    lblDiax_MouseUp(1, 0, 0, 0);
    lblDiax2_MouseUp(1, 0, 0, 0);
    FillRecentFiles(s.RecentFiles);
    guides_->SetColor(s.GuideLineColor);
    SetCanvasButtonsForeColor(*this, s.defButtonColor);
}

void Form1::FillRecentFiles(const QStringList& files) {
    ShowRecentFiles(files);
    if (files.isEmpty()) {
        QAction* placeholder = Item("mnuRecent", 0);
        placeholder->setText("No files");
        placeholder->setEnabled(false);
    }
}

void Form1::StoreSettings() {
    ProgramSettings& s = Settings();
    StorePropertyWindow(*frmPropText.Unmade(), s.PropText);
    StoreToolWindow(*frmProp.Unmade(), s.Prop);
    StoreToolWindow(*frmPropMenu.Unmade(), s.PropMenu);
    s.PropMenu.MiddleWidth = frmPropMenu.Unmade()->Properties1->MiddleWidth();
    s.Prop.MiddleWidth = frmProp.Unmade()->Properties1->MiddleWidth();
    s.Diax = static_cast<float>(lblDiax->x());
    s.Diax2 = static_cast<float>(lblDiax2->x());
    s.Left = static_cast<float>(x() * TwipsPerPixel);
    s.Top = static_cast<float>(y() * TwipsPerPixel);
    s.Width = static_cast<float>(width() * TwipsPerPixel);
    s.Height = static_cast<float>(height() * TwipsPerPixel);
    s.RecentFiles = RecentFiles();
}
