/*
 * Makes the hidden template button, frames and releases the button in use, builds the button menu
 * and paints the buttons. The frame is the only record of which button is selected: FrameButton
 * and DropButtonFrame set it together with the state of "Select frame", and FramedButton reads it
 * back as an index.
 */
#include "generators/pageeditor/PictureButtons.h"

#include "generators/pageeditor/ChapterButtonPicture.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagesMenu.h"
#include "platform/colors.h"
#include "platform/pointer.h"

#include <QMenu>
#include <QPainter>

PageLabel* NewButtonTemplate(QWidget& canvas, const char* name, const QSize& size) {
    auto* button = Indexed(new PageLabel(&canvas), name, 0);
    button->setGeometry(QRect(QPoint(0, 0), size));
    button->setToolTip(QStringLiteral("Double click to change text. Right click for options"));
    button->SetForeColor(0);
    button->hide();
    return button;
}

void FrameButton(ResizeBorder& frame, PageLabel& button, int Button, QAction& mnuFrame, QMenu& mnuButton) {
    frame.SetToControl(&button);
    frame.show();
    // Neighbouring buttons are siblings of the frame and could otherwise cover its grips.
    frame.raise();
    frame.setFocus();
    mnuFrame.setEnabled(true);
    // Comes last, so "Select frame" is already enabled when the menu opens; popup returns without
    // waiting for a choice.
    if (Button == 2) mnuButton.popup(PointerPosition());
}

void DropButtonFrame(ResizeBorder& frame, QAction& mnuFrame) {
    frame.SetToControl(nullptr);
    frame.hide();
    mnuFrame.setEnabled(false);
}

int FramedButton(const ResizeBorder& frame) {
    // The cast gives null both for no control and for one that is not a PageLabel. 0 is free to
    // mean none, as it is the template's index.
    const auto* button = qobject_cast<const PageLabel*>(frame.ToControl());
    return button ? button->Index() : 0;
}

ButtonMenu BuildButtonMenu(QWidget& window, const ButtonMenuCommands& commands) {
    ButtonMenu items{};
    QMenu& menu = *Named(new QMenu(QStringLiteral("Button"), &window), "mnuButton");
    items.mnuButton = &menu;
    items.mnuFrame = AddMenuItem(menu, "mnuFrame", "Select frame", commands.frame);
    items.mnuFrame->setEnabled(false);
    items.mnuShape = AddMenuItem(menu, "mnuShape", "Select shape (all buttons)", commands.shape);
    items.mnuOverlay = AddMenuItem(menu, "mnuOverlay", "Select overlay (all buttons)", commands.overlay);
    items.mnuButtonFont = AddMenuItem(menu, "mnuButtonFont", "Set font (all buttons)", commands.font);
    items.mnuButtonFontColor =
        AddMenuItem(menu, "mnuButtonFontColor", "Set font color (all buttons)", commands.fontColor);
    // An empty function would throw when called, and windows without items of their own pass one.
    if (commands.ownItems) commands.ownItems(menu);
    menu.addSeparator();
    items.mnuSameSize = AddMenuItem(menu, "mnuSameSize", "Same size for all buttons", commands.sameSize);
    items.mnuSameSize->setCheckable(true);
    return items;
}

// Sets the painter's font and pen once for all the buttons and does not restore them. The painter
// is held by reference, so it must outlive this object.
PictureButtonPainter::PictureButtonPainter(QPainter& painter, const PageLabel& templ, BorderAtSize border)
    : painter_(painter), captions_(templ.font()), border_(std::move(border)) {
    painter_.setFont(ShadowFont(templ.font()));
    painter_.setPen(ControlColor(templ.ForeColor()));
}

void PictureButtonPainter::Draw(const PageLabel& button, const QString& caption, const QImage& frame) {
    // isHidden is true only for a button hidden itself, so buttons of the current page are drawn
    // even while the window is not on screen.
    if (button.isHidden() || button.size().isEmpty()) return;
    DrawCaptionUnder(painter_, captions_, button.geometry(), caption);
    painter_.drawImage(button.pos(), ChapterButtonPicture(frame, border_(button.size()), button.size()));
}
