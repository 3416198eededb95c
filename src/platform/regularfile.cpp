/*
 * Reads regular files up to a ceiling through the QIODevice interface and words the reason when it
 * cannot. RegularFile::open examines the name, then the opened descriptor, and fixes size_, which
 * bounds what readData delivers. Its failures go through Refuse, which leaves no descriptor
 * behind. ReadRegularFile and ReadTextLines build on this to return a whole file in one call.
 */
#include "platform/regularfile.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <QFile>
#include <QLocale>

namespace {

// What a name that is no regular file leads to, in the form of the system's words.
QString NotAFileText(mode_t mode) {
    if (S_ISDIR(mode)) return SystemErrorText(EISDIR);
    if (S_ISFIFO(mode)) return QStringLiteral("Is a named pipe (FIFO)");
    if (S_ISSOCK(mode)) return QStringLiteral("Is a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("Is a device");
    return QStringLiteral("Is not a regular file");
}

}  // namespace

// Nothing means a regular file or no file at all; a stat that fails otherwise, such as for lack of
// permission, gives the system's words.
std::optional<QString> NotAFileThere(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::nullopt : std::optional(SystemErrorText(errno));
    if (S_ISREG(status.st_mode)) return std::nullopt;
    return NotAFileText(status.st_mode);
}

QString DataSizeText(qint64 bytes) {
    // The C locale keeps the text alike everywhere, and the no-break space holds number and unit
    // together: 1536 gives "1.5 KiB (1536 bytes)".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeIecFormat).replace(u' ', QChar(0x00A0)) +
           QStringLiteral(" (%1 bytes)").arg(bytes);
}

QString TooLargeText(qint64 size, qint64 ceiling) {
    return QStringLiteral("%1: %2; at most %3 is read")
        .arg(SystemErrorText(EFBIG), DataSizeText(size), DataSizeText(ceiling));
}

RegularFile::RegularFile(QString path, qint64 ceiling) : path_(std::move(path)), ceiling_(ceiling) {}

RegularFile::~RegularFile() { RegularFile::close(); }

bool RegularFile::open(OpenMode mode) {
    if (isOpen()) close();
    if (mode & WriteOnly) return RefuseSystemError(EBADF);
    const QByteArray name = QFile::encodeName(path_);
    struct stat status {};
    // Asked before opening, since opening a device can itself have effects.
    if (::stat(name.constData(), &status) != 0) return RefuseSystemError(errno);
    if (!S_ISREG(status.st_mode)) return Refuse(NotAFileText(status.st_mode), Fault::NotAFile);
    // Without waiting: what took the name since is looked at as opened.
    do descriptor_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) return RefuseSystemError(errno);
    // Asks about the descriptor, not the name, so type and size belong to the very file that will
    // be read.
    if (::fstat(descriptor_, &status) != 0) return RefuseSystemError(errno);
    if (!S_ISREG(status.st_mode)) return Refuse(NotAFileText(status.st_mode), Fault::NotAFile);
    if (status.st_size > ceiling_) return Refuse(TooLargeText(status.st_size, ceiling_), Fault::Other);
    // Bytes appended after this point are not delivered, so a growing file cannot pass the
    // ceiling.
    size_ = status.st_size;
    fault_ = Fault::None;
    // Unbuffered: each read is the file's, from the device's position (pos()).
    return QIODevice::open(ReadOnly | Unbuffered | (mode & Text));
}

bool RegularFile::Refuse(const QString& why, Fault fault) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    fault_ = fault;
    setErrorString(why);
    return false;
}

// ENOENT alone counts as missing; a path running through a non-folder (ENOTDIR) is Fault::Other
// here.
bool RegularFile::RefuseSystemError(int error) {
    return Refuse(SystemErrorText(error), error == ENOENT ? Fault::Missing : Fault::Other);
}

void RegularFile::close() {
    if (isOpen()) QIODevice::close();
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

qint64 RegularFile::readData(char* data, qint64 most) {
    // At position 8 of size 10, a request for 4 bytes becomes 2; at the end it becomes 0.
    const qint64 wanted = std::min(most, size_ - pos());
    if (wanted <= 0) return 0;
    ssize_t read = 0;
    // pread takes its offset from pos() and leaves the descriptor's own untouched, so there is one
    // position to keep.
    do read = ::pread(descriptor_, data, size_t(wanted), off_t(pos()));
    while (read < 0 && errno == EINTR);
    if (read < 0) {
        setErrorString(SystemErrorText(errno));
        return -1;
    }
    return read;
}

qint64 RegularFile::writeData(const char*, qint64) { return -1; }

// A single read may give less than asked, so this repeats until count is reached or the data ends.
// With count 10, reads of 6 and then 0 give 6; an error gives -1 even after bytes have arrived.
qint64 ReadFully(QIODevice& device, char* data, qint64 count) {
    qint64 got = 0;
    for (qint64 step = 0; got < count; got += step)
        if ((step = device.read(data + got, count - got)) <= 0) return step < 0 ? -1 : got;
    return got;
}

std::optional<QByteArray> ReadRest(QIODevice& device) {
    QByteArray bytes(std::max<qint64>(device.size() - device.pos(), 0), Qt::Uninitialized);
    const qint64 got = ReadFully(device, bytes.data(), bytes.size());
    if (got < 0) return std::nullopt;
    // A file that shrank since its size was taken gives fewer bytes; the uninitialized tail must
    // go.
    bytes.truncate(got);
    return bytes;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 ceiling, QString* why) {
    RegularFile file(path, ceiling);
    std::optional<QByteArray> bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.ReadRest();
    // Covers a refused open and a failed read alike; on success why keeps its old text.
    if (!bytes && why) *why = file.errorString();
    return bytes;
}

std::optional<QStringList> ReadTextLines(const QString& path) {
    const std::optional<QByteArray> bytes = ReadRegularFile(path, kTextLinesCeiling);
    if (!bytes) return std::nullopt;
    return TextLines(*bytes);
}
