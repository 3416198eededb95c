#pragma once
// What the three generator windows are: a dialog around a page editor, with a
// toolbar across the top, the page's "Ok" button, a message panel on the page,
// and a renderer that draws the page whenever the window or its editor asks
// (Form_Resize). Each window makes its own controls and draws its own page.
// A window the program keeps loaded shows its "Ok" button, which hides it, and
// a user's close only hides it too; the status of its message panel goes to
// the main window's wizard label where the window connects it.

#include "generators/pageeditor/PageDrawing.h"

#include <QDialog>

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
    QPushButton* Command4 = nullptr;  // "Ok" on the page
    QFrame* picMsg = nullptr;
    Label* lblMsg = nullptr;

    // Lays the window out and draws the page on the canvas.
    virtual void Form_Resize() = 0;
    // The title window always; the others while the wizard drives them (their
    // title list disabled).
    virtual bool KeptLoaded() const = 0;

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
    // the window is kept loaded, and the hidden message panel picMsg whose
    // label lblMsg shows text until a message comes.
    void BuildOkAndMessagePanel(const QString& text);
    // The page of a loaded window under its toolbar: the rulers, the canvas
    // filling the window, the guides in the main window's colours and the
    // message panel in the middle of the canvas.
    void LayOutPage();

    Form1& mainWindow_;
    PageSurface surface_;  // the renderer's
};
