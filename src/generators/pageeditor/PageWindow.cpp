/*
 * Makes the fixed parts of a generator window and fits its page into place. Each new widget
 * belongs to the window or canvas passed in, which deletes it, and gets an object name by which it
 * can be found. LayOutPage works on an editor and message panel that already exist.
 */
#include "generators/pageeditor/PageWindow.h"

#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/TitleList.h"
#include "platform/controls.h"
#include "platform/picturebox.h"

#include <QComboBox>
#include <QFrame>
#include <QListView>
#include <QPushButton>

QFrame* NewToolbar(QWidget& window, int height) {
    QFrame* toolbar = Named(new QFrame(&window), "Toolbar1");
    toolbar->setFrameShape(QFrame::StyledPanel);
    toolbar->setGeometry(0, 0, 747, height);
    return toolbar;
}

QPushButton* NewOkButton(QWidget& canvas) {
    QPushButton* ok = Named(new QPushButton(QStringLiteral("Ok"), &canvas), "Command4");
    ok->setGeometry(640, 4, 76, 24);
    return ok;
}

MessagePanel NewMessagePanel(QWidget& canvas, const QString& text) {
    QFrame* panel = Named(new QFrame(&canvas), "picMsg");
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(0, 0, 320, 40);
    // Without its own background the page would show through the panel.
    panel->setAutoFillBackground(true);
    panel->hide();
    Label* label = Named(new Label(panel), "lblMsg");
    if (!text.isEmpty()) label->setText(text);
    label->setGeometry(8, 8, 304, 24);
    return {panel, label};
}

void FillTitleList(QComboBox& list) {
    list.view()->setMinimumWidth(460);
    list.addItems(TitleListEntries());
    // Adding entries to an empty combo box selects the first one, so the selection is cleared
    // afterwards.
    list.setCurrentIndex(-1);
}

void LayOutPage(PageEditor& editor, int toolbarHeight, QWidget& messagePanel, const RulerGuides& mainGuides) {
    editor.PlaceRulers(toolbarHeight);
    // The canvas must have its final size before the panel is centred on it: 320 by 40 on a canvas
    // of 720 by 540 lands at 200, 250.
    editor.FitCanvas();
    const QWidget& canvas = *editor.PicCon;
    messagePanel.move((canvas.width() - messagePanel.width()) / 2, (canvas.height() - messagePanel.height()) / 2);
    editor.Guides.lineH.SetColor(mainGuides.lineH.Color());
    editor.Guides.lineV.SetColor(mainGuides.lineV.Color());
}
