/*
 * Shows a picture from the program folder in a dialog, or a message when it cannot be loaded. The
 * constructor loads the picture and keeps the reason for a failure, ShowDVDSubEditSettings asks
 * HasPicture before going modal, and paintEvent draws the pixmap.
 */
#include "dvdsubedit/frmDVDSubEditSettings.h"

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "services/LangDoc.h"

#include <QKeyEvent>
#include <QPainter>

QString DVDSubEditSettingsPicture() { return JoinPath(AppPath(), "DVDSubEditSettings.jpg"); }

void ShowDVDSubEditSettings(QWidget& parent) {
    frmDVDSubEditSettings window(&parent);
    if (!window.HasPicture()) {
        MsgBox("The picture of the DVDSubEdit settings cannot be read:\r\n" + DVDSubEditSettingsPicture() + "\r\n\r\n" +
                   window.WhyNoPicture(),
               vbOKOnly | vbExclamation, QString(), &parent);
        return;
    }
    ShowModal(window, &parent);
}

// The whole picture shows: the window's inside takes its size, as the frame
// the window manager adds is not known before the window is shown.
frmDVDSubEditSettings::frmDVDSubEditSettings(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      picture_(QPixmap::fromImage(LoadPicture(DVDSubEditSettingsPicture(), &whyNoPicture_))) {
    setObjectName("frmDVDSubEditSettings");
    setWindowTitle("DVDSubEdit Settings");
    // A null pixmap has size 0 by 0, so the window is sized only when there is a picture.
    if (HasPicture()) setFixedSize(picture_.size());
    LoadTextForDesign(*this);
}

void frmDVDSubEditSettings::Form_KeyDown(int KeyCode, int) {
    if (KeyCode == vbKeyReturn || KeyCode == vbKeyEscape) accept();
}

void frmDVDSubEditSettings::keyPressEvent(QKeyEvent* event) {
    // The event is not passed on to QDialog, so keys other than Enter and Escape do nothing here.
    Form_KeyDown(VirtualKeyCode(*event), ShiftState(event->modifiers()));
}

void frmDVDSubEditSettings::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}
