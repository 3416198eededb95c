#pragma once
// Chapter text files as chapter tools write them: one start frame per line,
// and after a line "[CHAPTERS]" one start time per line ("00:02:30.500", also
// as the value of a "CHAPTER03=" line). Lines of any other kind add nothing,
// nor does a start at frame 0 or at no time, which every title has anyway.

#include <cstdint>
#include <QString>
#include <QStringList>

struct ChapterFileRead {
    QStringList starts;  // start frames in file order, as whole numbers
    QString error;       // why the file was refused; empty when it was read
};

// Reads the chapter starts of the file at path. Text is UTF-8 unless a byte-order
// mark says otherwise; lines end in LF or CR LF. Times become frames at
// framesPerSecond, the fraction cut off. The file is refused, with a message that
// names it and the line, when it cannot be read, is not text, has an overlong
// line, gives a time while framesPerSecond is 0, or gives a start that is
// negative, not after the start before it, or after lastFrame.
ChapterFileRead ReadChapterFile(const QString& path, double framesPerSecond, int64_t lastFrame);
