/*
 * Runs the life shared by the generator dialogs: resizing redraws the page through the derived
 * window's Form_Resize, showing checks whether the wizard is in charge, and closing either hides
 * the window or unloads it. DrivenByWizard and KeptLoaded, answered by the derived window, steer
 * these choices. A derived window has to build its toolbar before the first resize event and its
 * message panel before the page is laid out, because the handlers here use those controls
 * directly.
 */
#include "generators/pageeditor/GeneratorWindow.h"

#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"

#include <algorithm>
#include <QCloseEvent>
#include <QFrame>
#include <QPushButton>

namespace {

// The message panel: its text's room at the least, and its margin around it.
constexpr int kMessageWidth = 304;
constexpr int kMessageHeight = 24;
constexpr int kMessageMargin = 8;

}  // namespace

GeneratorWindow::GeneratorWindow(Form1& mainWindow, const QString& name, const QString& title, PageEditorParams params)
    : QDialog(&mainWindow), mainWindow_(mainWindow) {
    setObjectName(name);
    setWindowTitle(title);
    // The callback ends in a virtual that is pure in this class, so it must not run until the
    // derived constructor has taken over.
    Editor = new PageEditor(*this, std::move(params), [this] { Form_Resize(); });
}

GeneratorWindow::~GeneratorWindow() = default;

void GeneratorWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Toolbar1->resize(width(), Toolbar1->height());
    Form_Resize();
}

void GeneratorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

void GeneratorWindow::closeEvent(QCloseEvent* event) {
    // The window system's close (the close box) is spontaneous; the program's
    // own quit and a session's end close windows from code and go ahead.
    if (event->spontaneous() && KeptLoaded()) {
        // Ignoring the event stops Qt from closing the window; hiding it instead keeps its
        // controls and page state for the next show.
        event->ignore();
        hide();
        return;
    }
    Form_Unload();
    QDialog::closeEvent(event);
}

void GeneratorWindow::Form_Activate() {
    // Asked again at each show, since the wizard may have taken over or let go while the window
    // was hidden.
    const bool wizard = DrivenByWizard();
    Command4->setVisible(wizard);
    // The wizard makes the menus itself: a menu made here would stand apart from the ones it links.
    if (!wizard) return;
    Bar->LabelEx1[2]->hide();
    if (Command1) Command1->hide();
}

// A close() from code is not spontaneous, so closeEvent goes straight to Form_Unload.
void GeneratorWindow::Command4_Click() {
    if (KeptLoaded()) hide();
    else
        close();
}

void GeneratorWindow::lblMsg_Change() {
    FitMessagePanel();
    mainWindow_.lblWizard->SetCaption(lblMsg->Caption());
}

void GeneratorWindow::BuildToolbar1(int height) {
    Toolbar1 = Named(new QFrame(this), "Toolbar1");
    Toolbar1->setFrameShape(QFrame::StyledPanel);
    Toolbar1->setGeometry(0, 0, 747, height);
}

void GeneratorWindow::BuildOkAndMessagePanel(const QString& text) {
    // Button and panel are children of the canvas, so their positions count from its top left
    // corner and not from the window's.
    PictureBox* canvas = Editor->PicCon;
    Command4 = Named(new QPushButton(QStringLiteral("Ok"), canvas), "Command4");
    Command4->setGeometry(640, 4, 76, 24);
    if (!DrivenByWizard()) Command4->hide();
    connect(Command4, &QPushButton::clicked, this, &GeneratorWindow::Command4_Click);
    picMsg = Named(new QFrame(canvas), "picMsg");
    picMsg->setFrameShape(QFrame::Box);
    picMsg->setGeometry(0, 0, kMessageWidth + 2 * kMessageMargin, kMessageHeight + 2 * kMessageMargin);
    picMsg->setAutoFillBackground(true);
    picMsg->hide();
    lblMsg = Named(new Label(picMsg), "lblMsg");
    lblMsg->setWordWrap(true);
    lblMsg->setGeometry(kMessageMargin, kMessageMargin, kMessageWidth, kMessageHeight);
    if (!text.isEmpty()) lblMsg->setText(text);
    // Connected after the starting text is set, so that only later messages reach the wizard
    // label.
    connect(lblMsg, &Label::Change, this, &GeneratorWindow::lblMsg_Change);
}

void GeneratorWindow::FitMessagePanel() {
    const QWidget& canvas = *Editor->PicCon;
    // Never below kMessageWidth, because std::clamp needs its upper bound to be no less than its
    // lower one. A canvas 300 wide would give 284 and is held at 304; one 720 wide gives 704.
    const int widest = std::max(canvas.width() - 2 * kMessageMargin, kMessageWidth);
    const int width = std::clamp(lblMsg->fontMetrics().horizontalAdvance(lblMsg->Caption()) + 1, kMessageWidth, widest);
    // The height depends on the wrapped lines, so the width has to be settled first.
    const int height = std::max(lblMsg->heightForWidth(width), kMessageHeight);
    lblMsg->resize(width, height);
    picMsg->resize(width + 2 * kMessageMargin, height + 2 * kMessageMargin);
    picMsg->move((canvas.width() - picMsg->width()) / 2, (canvas.height() - picMsg->height()) / 2);
}

void GeneratorWindow::LayOutPage() {
    // The order matters: the message panel is centred by the canvas size that FitCanvas sets.
    Editor->PlaceRulers(Toolbar1->height());
    Editor->FitCanvas();
    FitMessagePanel();
    Editor->Guides.lineH.SetColor(mainWindow_.Guides().lineH.Color());
    Editor->Guides.lineV.SetColor(mainWindow_.Guides().lineV.Color());
}
