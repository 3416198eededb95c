#pragma once
// What the wizard reads from and works out for its menu designers without a
// window: the page count of a page indicator, the page number of a tree node,
// the default menu files, and which title-list entry of a designer is a
// movie's title.

#include <cstdint>
#include <QString>
#include <QStringList>

// The page count of an indicator "page/count"; the leading number of the whole
// text when it holds no "/".
int32_t PageCountOf(const QString& indicator);
// The page number of a page node's text: the number after its last blank.
int32_t PageNumberOf(const QString& pageText);
// The leading number of a tree key from its position from on (1 after "k", 2 after "k_").
int32_t KeyNumber(const QString& key, int from);

// The default menu file of a movie: its folder, its file name and the suffix
// ("_Title.avi", "_Chapter.avi", "_Setup.avi"), for a menu of that many pages.
// Where the file of one of its pages ("_Chapter_2.avi") is among taken (the
// files proposed before it) or is a file the open project uses (another
// title's movie, a menu's video), a number from 2 on goes before the suffix
// ("_2_Chapter.avi"), the first with which none is: a movie listed again, two
// movies whose names are cut alike, or a movie named as another's menu, get
// files of their own that the project takes without a question. The movie's
// file name is cut short where the name of the menu's last page would be longer
// than a name may be.
QString DefaultMenuFile(const QString& movie, const QString& suffix, int32_t pages, const QStringList& taken);

// Whether a designer's title-list entry ("objectID|location") is the title of
// that objectID: never by its location, which two titles of one movie share.
bool EntryIsTitle(const QString& entry, const QString& titleID);
