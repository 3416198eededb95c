#include "DivXFile.h"

#include "AviRegion.h"
#include "platform/avifile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/progresswriter.h"
#include "platform/regularfile.h"
#include "platform/xml.h"
#include "SourceChecks.h"

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <future>
#include <QFile>
#include <QtEndian>
#include <string_view>
#include <vector>

QString SourcePath(const QString& currentFolder, const QString& location) {
    return ResolvePath(currentFolder, PathFromLocation(location));
}

namespace {

constexpr char kStructureMagic[] = "ORVLMENU";
constexpr char kTrailerMagic[] = "ORVLTAIL";
constexpr uint64_t kMagicSize = 8;
constexpr uint64_t kTrailerSize = 24;  // "JUNK", 16, magic, position of the structure chunk
constexpr size_t kCopyBlock = size_t(1) << 20;
// What the kernel copies in one call: a copy called off stops within this much.
constexpr uint64_t kKernelCopySlice = uint64_t(1) << 24;

// Why a copy stopped: the input could not be read (error 0: it ended early), the
// output could not be written, with the system's error number, or it was called off.
struct CopyFailure {
    bool inOutput = false;
    int error = 0;
    bool calledOff = false;
};

// Copies length bytes in the kernel where it can, else through a buffer, until
// stop (when given) is set. The kernel's copy does not say which side failed:
// after any of its errors the rest goes through the buffer, which does.
std::optional<CopyFailure> CopyRange(int in, uint64_t from, int out, uint64_t to, uint64_t length,
                                     const std::atomic_bool* stop = nullptr) {
    const auto Stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    auto inAt = off_t(from);
    auto outAt = off_t(to);
    while (length > 0) {
        if (Stopped()) return CopyFailure{.calledOff = true};
        const ssize_t copied = ::copy_file_range(in, &inAt, out, &outAt, size_t(std::min(length, kKernelCopySlice)), 0);
        if (copied == 0) return CopyFailure{false, 0};
        if (copied < 0) break;
        length -= uint64_t(copied);
    }
    std::vector<char> block(std::min<uint64_t>(length, kCopyBlock));
    while (length > 0) {
        if (Stopped()) return CopyFailure{.calledOff = true};
        const size_t size = size_t(std::min<uint64_t>(length, block.size()));
        errno = 0;
        if (!ReadAt(in, uint64_t(inAt), block.data(), size)) return CopyFailure{false, errno};
        if (!WriteAt(out, uint64_t(outAt), block.data(), size)) return CopyFailure{true, errno};
        inAt += off_t(size);
        outAt += off_t(size);
        length -= size;
    }
    return std::nullopt;
}

// The line of an output that cannot be written, with the system's reason.
QString CannotWrite(const QString& output, int error) {
    return QStringLiteral("cannot write output: %1: %2").arg(output, SystemErrorText(error));
}

QByteArray ChunkHeader(const char* tag, uint32_t size) {
    QByteArray header(tag, 4);
    header.resize(8);
    qToLittleEndian(quint32(size), header.data() + 4);
    return header;
}

struct Input {
    QString path;
    QString name;  // as the copy writes it, for messages
};

// Every source must exist, read as a sound AVI and hold what the structure says
// of it.
bool CheckSources(const std::vector<EmbeddedSource>& sources, const QString& currentFolder, QStringList& reasons) {
    const qsizetype before = reasons.size();
    for (const EmbeddedSource& source : sources) {
        const QString path = SourcePath(currentFolder, source.location);
        if (!QFile::exists(path)) {
            reasons << QStringLiteral("missing input: %1").arg(path);
            continue;
        }
        if (const std::unique_ptr<AviFile> avi = OpenAviInput(path, reasons))
            CheckEmbeddedSource(source, *avi, path, reasons);
    }
    return reasons.size() == before;
}

// Copies one AVI to at of the output and gives back its size; nothing, without
// a reason of its own when stop was set.
std::optional<uint64_t> Embed(int out, const QString& output, uint64_t at, const QString& path,
                              const std::atomic_bool& stop, QStringList& reasons) {
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reasons << QStringLiteral("unreadable stream: %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QString error;
    const std::optional<uint64_t> size = AviExtent(file.Handle(), uint64_t(file.size()), error);
    if (!size) {
        reasons << QStringLiteral("unreadable stream: %1: %2").arg(path, error);
        return std::nullopt;
    }
    if (const std::optional<CopyFailure> failure = CopyRange(file.Handle(), 0, out, at, *size, &stop)) {
        if (failure->calledOff) return std::nullopt;
        if (failure->inOutput) reasons << CannotWrite(output, failure->error);
        else
            reasons << QStringLiteral("unreadable stream: %1: %2")
                           .arg(path, failure->error ? SystemErrorText(failure->error)
                                                     : QStringLiteral("the file ended while it was copied"));
        return std::nullopt;
    }
    // Rebased where it now lies, in the output: a read or write that fails there is the output's.
    int systemError = 0;
    if (at != 0 && !RebaseAvi(out, at, *size, 0, at, "JUNK", error, &systemError)) {
        reasons << (systemError ? CannotWrite(output, systemError)
                                : QStringLiteral("unreadable stream: %1: %2").arg(path, error));
        return std::nullopt;
    }
    return size;
}

bool WriteBytes(int fd, uint64_t& at, const QByteArray& bytes) {
    if (!WriteAt(fd, at, bytes.constData(), size_t(bytes.size()))) return false;
    at += uint64_t(bytes.size());
    return true;
}

// Copies every source in turn, each at an even offset, and enters where it lies
// into the structure; at is then the end of the last. Stops when stop is set.
bool EmbedSources(int fd, const QString& output, MenuPlan& plan, const QString& currentFolder, Progress& progress,
                  const std::atomic_bool& stop, uint64_t& at, QStringList& reasons) {
    const auto total = QString::number(plan.sources.size());
    for (size_t i = 0; i < plan.sources.size(); ++i) {
        const EmbeddedSource& source = plan.sources[i];
        const QString path = SourcePath(currentFolder, source.location);
        const std::optional<uint64_t> size = Embed(fd, output, at, path, stop, reasons);
        if (!size) return false;
        pugi::xml_node entry = AviEntry(*plan.structure, source.source);
        entry.append_attribute("offset") = qulonglong(at);
        entry.append_attribute("size") = qulonglong(*size);
        at += *size;
        if (at % 2 && !WriteBytes(fd, at, QByteArray(1, '\0'))) {
            reasons << CannotWrite(output, errno);
            return false;
        }
        progress.Report({{"step", "embed"}, {"file", path}, {"done", QString::number(i + 1)}, {"total", total}});
    }
    return true;
}

bool WriteStructure(int fd, uint64_t& at, const pugi::xml_document& structure) {
    const QByteArray text = XmlText(structure).toUtf8();
    const uint64_t structureAt = at;
    QByteArray chunk = ChunkHeader("JUNK", uint32_t(kMagicSize + uint64_t(text.size())));
    chunk += QByteArray(kStructureMagic, kMagicSize) + text;
    if (chunk.size() % 2) chunk += '\0';
    QByteArray trailer = ChunkHeader("JUNK", uint32_t(kTrailerSize - 8)) + QByteArray(kTrailerMagic, kMagicSize);
    trailer.resize(kTrailerSize);
    qToLittleEndian(quint64(structureAt), trailer.data() + 16);
    return WriteBytes(fd, at, chunk) && WriteBytes(fd, at, trailer) && ::ftruncate(fd, off_t(at)) == 0;
}

std::optional<uint64_t> FileNumber(const char* text) {
    const std::string_view digits(text);
    uint64_t number = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
    return number;
}

// The first "Avi" entry of a structure that does not lie before end, the
// structure chunk; a structure that does not parse is the inspector's to report.
std::optional<QString> AviEntryPastTheEnd(const QByteArray& text, uint64_t end) {
    pugi::xml_document structure;
    if (LoadXmlText(structure, QString::fromUtf8(text))) return std::nullopt;
    for (const pugi::xml_node& avi : structure.document_element().children("Avi")) {
        const std::optional<uint64_t> offset = FileNumber(avi.attribute("offset").value());
        const std::optional<uint64_t> size = FileNumber(avi.attribute("size").value());
        if (!offset || !size || *offset > end || *size > end - *offset)
            return QStringLiteral(
                       "the menu structure places the AVI of source %1 at offset %2, %3 bytes, "
                       "past the end of the file")
                .arg(QString::fromUtf8(avi.attribute("source").value()),
                     QString::fromUtf8(avi.attribute("offset").value()),
                     QString::fromUtf8(avi.attribute("size").value()));
    }
    return std::nullopt;
}

}  // namespace

bool WriteDivXFile(int fd, const QString& output, MenuPlan& plan, const QString& currentFolder, Progress& progress,
                   QStringList& reasons) {
    // The sources are checked on a thread of their own while they are copied. The
    // file is complete, and can take its name, only once the check has passed; a
    // check that fails calls the copy off, and its reasons are the run's whatever
    // the copy met.
    std::atomic_bool refused = false;
    // A future of std::async waits for its thread when it goes, on every way out.
    // Without a thread to spare, the check runs when its result is asked for.
    std::future<QStringList> checked = std::async(std::launch::async | std::launch::deferred, [&] {
        QStringList faults;
        if (!CheckSources(plan.sources, currentFolder, faults)) refused = true;
        return faults;
    });
    uint64_t at = 0;
    QStringList copyFaults;
    const bool copied = EmbedSources(fd, output, plan, currentFolder, progress, refused, at, copyFaults);
    const QStringList faults = checked.get();
    if (!faults.isEmpty() || !copied) {
        reasons << (faults.isEmpty() ? copyFaults : faults);
        return false;
    }
    if (!WriteStructure(fd, at, *plan.structure)) {
        reasons << CannotWrite(output, errno);
        return false;
    }
    return true;
}

std::optional<QByteArray> ReadDivXStructure(const QString& path, QString& error) {
    RegularFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    const qint64 size = file.size();
    error = QStringLiteral("no menu structure in the file");
    if (size < qint64(kTrailerSize) || !file.seek(size - qint64(kTrailerSize))) return std::nullopt;
    const QByteArray trailer = file.read(kTrailerSize);
    if (trailer.size() != qsizetype(kTrailerSize) || !trailer.startsWith("JUNK") ||
        trailer.mid(8, kMagicSize) != kTrailerMagic)
        return std::nullopt;
    const auto structureAt = qFromLittleEndian<quint64>(trailer.constData() + 16);
    if (structureAt > uint64_t(size) - kTrailerSize || !file.seek(qint64(structureAt))) return std::nullopt;
    const QByteArray header = file.read(8 + kMagicSize);
    const auto chunkSize = qFromLittleEndian<quint32>(header.constData() + 4);
    if (header.size() != qsizetype(8 + kMagicSize) || !header.startsWith("JUNK") ||
        header.mid(8, kMagicSize) != kStructureMagic || chunkSize < kMagicSize ||
        chunkSize > uint64_t(size) - kTrailerSize - structureAt - 8)
        return std::nullopt;
    const QByteArray text = file.read(chunkSize - kMagicSize);
    if (const std::optional<QString> fault = AviEntryPastTheEnd(text, structureAt)) {
        error = *fault;
        return std::nullopt;
    }
    error.clear();
    return text;
}

bool ExtractEmbeddedAvi(const QString& path, long long source, const QString& outputPath, QString& error) {
    const std::optional<QByteArray> text = ReadDivXStructure(path, error);
    if (!text) return false;
    pugi::xml_document structure;
    if (LoadXmlText(structure, QString::fromUtf8(*text))) {
        error = QStringLiteral("the menu structure does not parse");
        return false;
    }
    const pugi::xml_node entry = AviEntry(structure, source);
    if (!entry) {
        error = QStringLiteral("no AVI of source %1").arg(source);
        return false;
    }
    const uint64_t offset = entry.attribute("offset").as_ullong();
    const uint64_t size = entry.attribute("size").as_ullong();
    RegularFile in(path);
    QFile out(outputPath);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite | QIODevice::Truncate) ||
        CopyRange(in.Handle(), offset, out.handle(), 0, size).has_value()) {
        error = QStringLiteral("cannot copy the AVI out");
        return false;
    }
    return RebaseAvi(out.handle(), 0, size, offset, 0, "RIFF", error);
}
