#pragma once
// Reading a file the program takes as a document or as media (a project, a
// template, an auto-save copy, the settings, a language file, a movie, a
// picture, a sound, a linker file): only a regular file is read, a link
// followed to it. Anything else of that name is refused before anything waits
// on it: a named pipe would hold the open until some writer came, a device such
// as /dev/zero never ends, and a socket or a folder holds no document. The name
// is looked at first and the file opened without waiting, then looked at again
// as opened, so that a pipe put in its place meanwhile cannot hold the open
// either. A read ends at the size the file had when it was opened: a file that
// grows meanwhile is read as it was.
//
// A document is read whole into memory, so each kind has a ceiling, far above
// anything the program writes or a user makes of it: a larger file is refused
// at the open, by its size, before any byte of it is read or any memory taken.

#include <limits>
#include <optional>
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

// The largest file of each kind read whole. The settings, a language file and a
// menu template hold some kilobytes. A project holds some hundred bytes a menu
// or chapter (a project of 185 titles of 24 chapters, each with three sound and
// two subtitle tracks in four languages, is 10 MB) and its load takes about
// eight times its size in memory, up to some 25 times for one of tiny elements;
// this ceiling keeps that load within a gigabyte or two. The program's own
// lists, batch files and the muxer's logs are read line by line from one read.
inline constexpr qint64 kSettingsFileCeiling = qint64(4) << 20;
inline constexpr qint64 kLanguageFileCeiling = qint64(4) << 20;
inline constexpr qint64 kTemplateFileCeiling = qint64(4) << 20;
inline constexpr qint64 kProjectFileCeiling = qint64(64) << 20;
inline constexpr qint64 kTextLinesCeiling = qint64(16) << 20;

// Reads count bytes of an opened device, fewer where it ends first; -1 when a
// read fails, the reason in the device's errorString().
qint64 ReadFully(QIODevice& device, char* data, qint64 count);
// The rest of an opened device, from its position to its size, as ReadFully
// reads it; nothing when a read fails.
std::optional<QByteArray> ReadRest(QIODevice& device);

class RegularFile : public QIODevice {
public:
    // A file larger than ceiling bytes is refused at the open.
    explicit RegularFile(QString path, qint64 ceiling = std::numeric_limits<qint64>::max());
    ~RegularFile() override;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens the file for reading (only); false when it cannot be opened, is not
    // a regular file or is larger than the ceiling, the reason in errorString():
    // the system's words ("No such file or directory"), what the name leads to
    // ("Is a named pipe (FIFO)"), or the size and the ceiling (TooLargeText).
    bool open(OpenMode mode) override;
    // Whether the last open found something other than a regular file there.
    bool NotAFile() const { return fault_ == Fault::NotAFile; }
    // Whether the last open found nothing of that name (a link leading nowhere too).
    bool Missing() const { return fault_ == Fault::Missing; }
    // Reads count bytes, fewer where the file ends first (also where it was cut
    // short while it was read); -1 when a read fails, the reason in errorString().
    qint64 ReadFully(char* data, qint64 count) { return ::ReadFully(*this, data, count); }
    // The rest of the file, to the size it had when it was opened, as ReadFully reads it.
    std::optional<QByteArray> ReadRest() { return ::ReadRest(*this); }

    bool isSequential() const override { return false; }
    // The size the file had when it was opened.
    qint64 size() const override { return size_; }
    // The descriptor of the open file, for reads of the caller's own (-1 while closed).
    int Handle() const { return descriptor_; }
    void close() override;

protected:
    qint64 readData(char* data, qint64 most) override;
    qint64 writeData(const char* data, qint64 count) override;

private:
    // What the last open met, where it failed.
    enum class Fault { None, Other, NotAFile, Missing };
    bool Refuse(const QString& why, Fault fault);
    bool RefuseSystemError(int error);

    QString path_;
    qint64 ceiling_;
    int descriptor_ = -1;
    qint64 size_ = 0;
    Fault fault_ = Fault::None;
};

// What a name leads to in place of a regular file, in the words RegularFile
// refuses it with ("Is a named pipe (FIFO)", "Is a directory"), or where it
// cannot be looked at the system's ("Permission denied"); nothing where a
// regular file is (a link followed to it) or the name leads nowhere.
std::optional<QString> NotAFileThere(const QString& path);

// Why a file of size bytes is not read where at most ceiling are: "File too
// large" with both sizes (DataSizeText).
QString TooLargeText(qint64 size, qint64 ceiling);

// A size as "1.5 GiB (1600000000 bytes)": near a ceiling two sizes read alike
// rounded, so each gives its bytes too; its blank does not break, so that a
// message box keeps it on one line.
QString DataSizeText(qint64 bytes);

// The bytes of a regular file of at most ceiling bytes, as much as it held when
// it was opened; nothing when it cannot be read, with RegularFile's reason in why.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 ceiling, QString* why = nullptr);

// The lines of a text file of at most kTextLinesCeiling bytes, as TextLines
// (files.h) splits them; nothing when it cannot be read.
std::optional<QStringList> ReadTextLines(const QString& path);
