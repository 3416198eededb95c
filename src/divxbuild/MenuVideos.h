#pragma once
// The menu videos of a build: the video MediaTracks under MenuTracks, and the id
// that names the files the build makes for each (its menu file, linker file and
// highlight bitmaps).
//
// A MediaSource names them by its objectID. Menus may share a background, and so
// a MediaSource; each still needs files of its own, or all of them would show the
// highlights of the last. So the first video of a source, in tree order, keeps
// the source's objectID, and every further video of it takes its own objectID,
// which no MediaSource can have.

#include <QList>
#include <QString>
#include <QStringList>

class TreeNode;

struct MenuVideo {
    QString trackID;   // the video MediaTrack's objectID
    QString sourceID;  // its mediaSourceID
    QString fileID;    // the id its files are named by

    bool SharesSource() const { return fileID != sourceID; }
};

// The MediaTracks of type "video" (exactly) under MenuTracks, in tree order.
QList<MenuVideo> MenuVideos(const TreeNode* menuTracks);

// The file id of a menu's highlights on source sourceID: that of the menu's
// background video when the video lies on that source, else the source's own.
QString HighlightFileID(const QList<MenuVideo>& videos, const TreeNode* menu, const QString& sourceID);

// The DivXMediaMenu whose backgroundVideoID names the track; none when no menu does.
TreeNode* MenuOfVideo(const QString& trackID);

// The tracks of the video's menu that lie on the video's source: the video
// itself, the menu's background audio and the overlay tracks of its buttons.
QStringList TracksOfMenuVideo(const MenuVideo& video);

// The work folder's names of a menu video's files, each with the file name of
// its source cut short where the whole would be longer than a name may be:
//
// "<fileID>_<file name>.divx": the menu file a video becomes in the work folder.
QString MenuFileName(const QString& fileID, const QString& sourceFileName);
// "<sourceID>_<file name>.avi": the video a ".jpg" menu source becomes in the work folder.
QString PictureVideoName(const QString& sourceID, const QString& sourceFileName);
// The path of the menu file a video on a source at location becomes: the work
// folder and MenuFileName of the location's file name; a file of the build
// (BuildFile), which the final run reads.
QString MenuFilePath(const QString& fileID, const QString& location);

// The menu files of the work folder that the final run reads and that are not
// there: one for each menu video under menuTracks whose source has a location.
QStringList MissingMenuFiles(const TreeNode* menuTracks);
