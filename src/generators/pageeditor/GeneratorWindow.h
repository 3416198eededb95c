#pragma once
// What the three generator windows are: a dialog around a page editor, with a
// toolbar across the top, the page's "Ok" button, a message panel on the page,
// and a renderer that draws the page whenever the window or its editor asks
// (Form_Resize). Each window makes its own controls and draws its own page.
//
// The commands the windows share are wired here once, so that none can be
// missed in one window: the help of its page menu,
// the message panel's texts passed on to the main window's wizard label, and
// what the new-project wizard changes: while it drives a window, "Ok" shows and
// hides the window, the window's own creation commands are hidden, and a
// user's close only hides the window.

#include "generators/pageeditor/PageDrawing.h"

#include <functional>
#include <QDialog>
#include <QString>

class DesignerBar;
class Form1;
class Label;
class PageEditor;
class QFrame;
class QPushButton;
struct PageEditorParams;

class GeneratorWindow : public QDialog {
    Q_OBJECT

public:
    GeneratorWindow(Form1& mainWindow, const QString& name, const QString& title, PageEditorParams params);
    ~GeneratorWindow() override;

    PageEditor* Editor;  // the canvas PicCon, rulers, guides, ResizeBorder2, free items, page state
    QFrame* Toolbar1 = nullptr;
    DesignerBar* Bar = nullptr;       // the tool labels LabelEx1; 2 is "Create..."
    QPushButton* Command1 = nullptr;  // the window's own "Create" button, where it has one
    QPushButton* Command4 = nullptr;  // "Ok" on the page
    QFrame* picMsg = nullptr;
    Label* lblMsg = nullptr;

    // Lays the window out and draws the page on the canvas.
    virtual void Form_Resize() = 0;
    // The wizard drives the window: the title window while its "Create..." is
    // hidden, the others while their title list is disabled.
    virtual bool DrivenByWizard() const = 0;
    // A user's close only hides the window: the title window always, the
    // others while the wizard drives them.
    virtual bool KeptLoaded() const { return DrivenByWizard(); }

    // Where a Create of the window that stops tells why: in a box over the
    // window, or, while a caller that words the stop itself (the wizard) has set
    // this, to that caller, with whether menus the Create made were removed
    // again; why is empty where the user cancelled the Create.
    std::function<void(const QString& why, bool menusRemoved)> StopTaker;

    void Form_Activate();
    void Command4_Click();
    void lblMsg_Change();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // What a window lets go of when it really closes.
    virtual void Form_Unload() {}

    // The toolbar Toolbar1 across the top, height pixels high.
    void BuildToolbar1(int height);
    // The page's "Ok" button Command4 at the canvas's top right, hidden unless
    // the wizard drives the window, and the hidden message panel picMsg whose
    // label lblMsg shows text until a message comes; each of its texts goes on
    // to the main window's wizard label.
    void BuildOkAndMessagePanel(const QString& text);
    // The page of a loaded window under its toolbar: the rulers, the canvas
    // filling the window, the guides in the main window's colours and the
    // message panel in the middle of the canvas.
    void LayOutPage();
    // The message panel as wide as its text, up to the canvas's width, where a
    // longer text wraps at its blanks onto more lines; in the middle of the canvas.
    void FitMessagePanel();

    Form1& mainWindow_;
    PageSurface surface_;  // the renderer's
};
