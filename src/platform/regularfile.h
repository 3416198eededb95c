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

#include <optional>
#include <QByteArray>
#include <QIODevice>
#include <QString>

class RegularFile : public QIODevice {
public:
    explicit RegularFile(QString path);
    ~RegularFile() override;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // Opens the file for reading (only); false when it cannot be opened or is
    // not a regular file, the reason in errorString(): the system's words ("No
    // such file or directory"), or what the name leads to ("Is a named pipe (FIFO)").
    bool open(OpenMode mode) override;
    // Whether the last open found something other than a regular file there.
    bool NotAFile() const { return notAFile_; }
    // Reads count bytes, fewer where the file ends first (also where it was cut
    // short while it was read); -1 when a read fails, the reason in errorString().
    qint64 ReadFully(char* data, qint64 count);
    // The rest of the file, to the size it had when it was opened, as ReadFully reads it.
    std::optional<QByteArray> ReadRest();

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
    bool Refuse(const QString& why, bool notAFile);

    QString path_;
    int descriptor_ = -1;
    qint64 size_ = 0;
    bool notAFile_ = false;
};

// The bytes of a regular file, as much as it held when it was opened; nothing
// when it cannot be read, with RegularFile's reason in why.
std::optional<QByteArray> ReadRegularFile(const QString& path, QString* why = nullptr);
