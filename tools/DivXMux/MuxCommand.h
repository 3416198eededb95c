#pragma once
// The command lines the build writes for the muxer, and the inspector's:
//   -v V [-a #k V]... [-s #k V]... -o OUT    a menu video with its own k-th audio and subtitle streams
//   -s LINKER -m -v V [-a A] -o OUT          a menu video with its highlights and background audio
//   -x COPY -t TMP -o OUT                    the final file from the project copy
//   --info FILE                              the final file's menu structure as text

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

enum class MuxForm { Streams, Highlights, Final, Info };

struct NumberedStream {
    int number = 0;  // k of "#k", from 1
    QString file;
};

struct MuxCommand {
    MuxForm form = MuxForm::Streams;
    QString video;
    std::vector<NumberedStream> audio;      // -a #k V
    std::vector<NumberedStream> subtitles;  // -s #k V
    QString linker;                         // -s LINKER
    QString audioFile;                      // -a A
    QString projectCopy;                    // -x
    QString workFolder;                     // -t
    QString output;                         // -o, or the file of --info
};

// The command of an argument list; nothing, with one reason per fault, when it
// is none of the forms. The output path is kept in partial when one was given,
// so that the log can still be written beside it.
std::optional<MuxCommand> ParseMuxCommand(const QStringList& arguments, QStringList& reasons, QString* partialOutput);

// The bytes of an input a command names and the muxer reads whole (a linker
// file, a highlight bitmap, the project copy): only a regular file is read
// (RegularFile). Nothing, with the reason ("missing input: PATH", "unreadable
// input: PATH: WHY"), when it cannot be.
std::optional<QByteArray> ReadInputFile(const QString& path, QString& reason);
