/*
 * Follows a menu's references to the file of its background video, and converts between a menu's
 * ID and its "<Menu ...>" caption.
 */
#include "menus/MenuBackground.h"

#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "services/SharedState.h"

MenuBackground FollowMenuBackground(const QString& menuID) {
    MenuBackground found;
    const ProjectTree& project = Project();
    const TreeNode* menu = GetNodeByKey("k" + menuID);
    if (!menu) return found;
    // link is set ahead of each lookup to the result that applies if it fails, so every early
    // return already reports where the chain broke.
    found.link = MenuBackground::Link::NoTrack;
    const TreeNode* track = GetNodeByKey("k" + project.GetPropertyInNode(menu, "backgroundvideoid"));
    if (!track) return found;
    found.link = MenuBackground::Link::NoSource;
    // Filled before the source is looked up, so with NoSource the caller still gets the ID that
    // led nowhere.
    found.mediaSourceID = project.GetPropertyInNode(track, "mediasourceid");
    const TreeNode* source = GetNodeByKey("k" + found.mediaSourceID);
    if (!source) return found;
    found.link = MenuBackground::Link::Found;
    found.location = project.GetPropertyInNode(source, "location");
    found.file = PathOfLocation(found.location);
    return found;
}

bool IsMenuCaption(const QString& caption) { return caption.startsWith(QLatin1String("<Menu")); }

QString MenuCaption(const QString& menuID) { return QStringLiteral("<Menu ") + menuID + '>'; }

// For "<Menu 12>" the text after the last space is "12>", and Val stops at the ">", giving 12.
QString MenuIdOfCaption(const QString& caption) { return NumberText(Val(caption.mid(caption.lastIndexOf(' ') + 1))); }
