// The new-menu dialog's menu videos from pictures and the video of an existing
// menu. The video builders are stand-ins until menu videos from pictures are
// built: they make nothing and leave the dialog as it is.

#include "build/frmNewMenu.h"

#include "menus/MenuBackground.h"
#include "platform/dialogs.h"

bool frmNewMenu::CreateAviFromPics(const QStringList&, const QString&, const QString&) { return false; }

bool frmNewMenu::CreateAviFromaPic(const QString&, const QString&, const QString&) { return false; }

QString frmNewMenu::GetFileNameForMenu(const QString& menuID) {
    const MenuBackground background = FollowMenuBackground(menuID);
    switch (background.link) {
    case MenuBackground::Link::Found: return background.file;
    case MenuBackground::Link::NoTrack:
        MsgBox(GetMsg(6, "Background ID for menu not found"), vbOKOnly, QString(), this);
        break;
    case MenuBackground::Link::NoSource:
        MsgBox(GetMsg(7, "Media source ID for menu not found"), vbOKOnly, QString(), this);
        break;
    case MenuBackground::Link::NoMenu: break;
    }
    return QString();
}
