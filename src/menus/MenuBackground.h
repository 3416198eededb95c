#pragma once
// The background video of an existing menu, followed from the menu through its
// backgroundVideoID track to that track's MediaSource.

#include <QString>

struct MenuBackground {
    enum class Link { Found, NoMenu, NoTrack, NoSource };
    Link link = Link::NoMenu;  // the first link that is missing
    QString mediaSourceID;
    QString location;  // as the source holds it
    QString file;      // the location, a relative one resolved against the project's folder
};

MenuBackground FollowMenuBackground(const QString& menuID);

// A background caption that names another menu's video: "<Menu " + objectID + ">".
bool IsMenuCaption(const QString& caption);
QString MenuCaption(const QString& menuID);
// The objectID in such a caption: the number after its last blank (stopping at ">").
QString MenuIdOfCaption(const QString& caption);
