#pragma once
// The chapters of a title of the open project as the chapter-menu window shows
// them: in the order of the title's Chapter elements, each with its name and
// the start frame of its first video track (0 without one), and one chapter
// "Chapter 1" at frame 0 for a title without chapters.

#include <cstdint>
#include <optional>
#include <QList>
#include <QString>

struct ChapterEntry {
    QString Name;
    int32_t StartFrame = 0;
    QString ObjectID;  // empty for the stand-in chapter of a title without chapters
};

// The chapters of the title a title-list entry ("objectID|location") names;
// nothing when the entry has no "|" or the title is no longer in the project.
std::optional<QList<ChapterEntry>> ChaptersOfTitleEntry(const QString& entry);

// The name of chapter number from its translation value: "Chapter " and the
// value when the value is a plain number, else the value without outer blanks.
QString ChapterNameOfValue(const QString& value);
