#pragma once
// What the main window shows beside its project tree, one line a pane: the
// canvas with its menu and buttons, the property panes with their lines, the
// status bar's menu panel and the commands a node's click enables. Two states
// that show the same compare equal, however they came to be shown.

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QStringList>

inline QString PropertyLines(const Properties& lines) {
    QStringList shown;
    for (int32_t line = 1; line <= lines.LinesCount(); ++line)
        shown << lines.Caption(line, 1) + '=' + lines.Caption(line, 2) + (lines.ItemEnabled(line) ? "" : " (off)");
    return shown.join(", ");
}

inline QString PaneWindow(const char* name, QWidget* window, const Properties* lines) {
    if (!window || window->isHidden()) return QString(name) + ": hidden";
    const bool enabled = window->isEnabled() && (!lines || lines->isEnabled());
    return QString(name) + (enabled ? ": " : ": disabled, ") + (lines ? PropertyLines(*lines) : "");
}

inline QStringList MainWindowPanes(Form1& form) {
    QStringList canvasButtons;
    for (const LabelExBorder* button : CanvasButtons(form)) canvasButtons << ControlTag(*button);
    QStringList panes{
        "status: " + form.Status1->Panel("menu")->Text(),
        QString("canvas: %1, menu %2, button %3 of %4")
            .arg(form.PicCon->isHidden() ? "hidden" : "shown")
            .arg(Canvas().CurrentMenuID)
            .arg(Canvas().SelectedButtonIndex)
            .arg(canvasButtons.join(' ')),
        QString("element pane: ") + (form.PicCon2->isHidden() ? "hidden" : PropertyLines(*form.Properties1)),
        PaneWindow("button pane", form.frmProp.Unmade(),
                   form.frmProp.Unmade() ? form.frmProp.Unmade()->Properties1 : nullptr),
        PaneWindow("menu pane", form.frmPropMenu.Unmade(),
                   form.frmPropMenu.Unmade() ? form.frmPropMenu.Unmade()->Properties1 : nullptr),
        PaneWindow("text pane", form.frmPropText.Unmade(), nullptr),
    };
    for (const char* command : {"mnuAddButton", "mnuRemoveButton", "mnuRemoveMenu", "mnuRemoveLang", "mnuRefreshTitle",
                                "mnuRemoveTitle", "mnuViewRullers", "mnuPasteButtons2", "mnuShowButtonProp",
                                "mnuShowMenuProp", "mnuExportToTemplate", "mnuInsertTemplate"})
        panes << QString(command) + (form.Item(command)->isEnabled() ? ": on" : ": off");
    return panes;
}

// The overlay line of the button window names a button of the canvas, or none.
inline void ExpectNoButtonShownThatIsGone(Form1& form) {
    const frmProp* window = form.frmProp.Unmade();
    if (!window || !window->ControlsMade()) return;
    const QString overlay = window->Properties1->Caption(frmProp::OverlayLine, 2);
    QStringList onCanvas;
    for (const LabelExBorder* button : CanvasButtons(form))
        onCanvas << Project().GetPropertyInNode(GetNodeByKey("k" + ControlTag(*button)), "overlayID");
    EXPECT_TRUE(overlay.isEmpty() || onCanvas.contains(overlay))
        << "the button window shows a button that is gone, of overlay " << overlay.toStdString();
}

// Every pane shows what the tree selects as a click on that node shows it, and
// no button that is gone.
inline void ExpectThePanesOfAClickOnTheSelection(Form1& form) {
    TreeNode* selected = Project().Tree().SelectedItem();
    ASSERT_NE(selected, nullptr);
    ExpectNoButtonShownThatIsGone(form);
    const QStringList shown = MainWindowPanes(form);
    form.TreeView1_NodeClick(selected);
    EXPECT_EQ(shown, MainWindowPanes(form)) << "as a click on " << selected->Key().toStdString() << " shows them";
}
