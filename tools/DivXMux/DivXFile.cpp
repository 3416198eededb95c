#include "DivXFile.h"

#include "AviRegion.h"
#include "OutputCopy.h"
#include "platform/avifile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/progresswriter.h"
#include "platform/regularfile.h"
#include "platform/xml.h"
#include "SourceChecks.h"

#include <unistd.h>
#include <cerrno>
#include <charconv>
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
// What the kernel copies in one call.
constexpr uint64_t kKernelCopySlice = uint64_t(1) << 24;

// Copies length bytes in the kernel where it can, else through a buffer; false
// when either side fails or the input ends early.
bool CopyRange(int in, uint64_t from, int out, uint64_t to, uint64_t length) {
    auto inAt = off_t(from);
    auto outAt = off_t(to);
    while (length > 0) {
        const ssize_t copied = ::copy_file_range(in, &inAt, out, &outAt, size_t(std::min(length, kKernelCopySlice)), 0);
        if (copied <= 0) break;
        length -= uint64_t(copied);
    }
    std::vector<char> block(std::min<uint64_t>(length, kCopyBlock));
    while (length > 0) {
        const size_t size = size_t(std::min<uint64_t>(length, block.size()));
        if (!ReadAt(in, uint64_t(inAt), block.data(), size) || !WriteAt(out, uint64_t(outAt), block.data(), size))
            return false;
        inAt += off_t(size);
        outAt += off_t(size);
        length -= size;
    }
    return true;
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

// What the copy of the sources met: the sources' own faults, which are the
// run's reasons whatever else it met, and the output's.
struct EmbedFaults {
    QStringList sources;
    QStringList output;
};

// Copies the AVI of a source to at of the output as its check reads it, and
// gives back its size: the check and the copy read the file once. Nothing when
// the source is missing, damaged or does not hold what the structure says of
// it, or the output cannot be written; a source not to copy is checked alone,
// as is one whose copy failed.
std::optional<uint64_t> EmbedSource(int out, const QString& output, uint64_t at, const EmbeddedSource& source,
                                    const QString& path, bool copy, EmbedFaults& faults) {
    if (!QFile::exists(path)) {
        faults.sources << QStringLiteral("missing input: %1").arg(path);
        return std::nullopt;
    }
    std::optional<OutputCopy> copied;
    if (copy) copied.emplace(out, at);
    const qsizetype before = faults.sources.size();
    std::unique_ptr<AviFile> avi = OpenAviInput(path, faults.sources, copied ? &*copied : nullptr);
    const OutputCopy::Result written = copied ? copied->Finish() : OutputCopy::Result();
    if (written.error) {
        faults.output << CannotWrite(output, *written.error);
        if (!avi && faults.sources.size() == before) avi = OpenAviInput(path, faults.sources);
    }
    if (avi) CheckEmbeddedSource(source, *avi, path, faults.sources);
    if (!copy || written.error || !avi || faults.sources.size() > before) return std::nullopt;
    QString error;
    if (at != 0 && !RebaseAvi(out, at, written.size, 0, at, "JUNK", error)) {
        faults.output << QStringLiteral("unreadable stream: %1: %2").arg(path, error);
        return std::nullopt;
    }
    return written.size;
}

bool WriteBytes(int fd, uint64_t& at, const QByteArray& bytes) {
    if (!WriteAt(fd, at, bytes.constData(), size_t(bytes.size()))) return false;
    at += uint64_t(bytes.size());
    return true;
}

// Copies every source in turn, each at an even offset, and enters where it lies
// into the structure; at is then the end of the last. Every source must exist,
// read as a sound AVI and hold what the structure says of it: after a fault
// the sources left are checked alone, and the run's reasons are the sources'
// faults when it met any, else the output's.
bool EmbedSources(int fd, const QString& output, MenuPlan& plan, const QString& currentFolder, Progress& progress,
                  uint64_t& at, QStringList& reasons) {
    const auto total = QString::number(plan.sources.size());
    EmbedFaults faults;
    for (size_t i = 0; i < plan.sources.size(); ++i) {
        const EmbeddedSource& source = plan.sources[i];
        const QString path = SourcePath(currentFolder, source.location);
        const bool copy = faults.sources.isEmpty() && faults.output.isEmpty();
        const std::optional<uint64_t> size = EmbedSource(fd, output, at, source, path, copy, faults);
        if (!size) continue;
        pugi::xml_node entry = AviEntry(*plan.structure, source.source);
        entry.append_attribute("offset") = qulonglong(at);
        entry.append_attribute("size") = qulonglong(*size);
        at += *size;
        if (at % 2 && !WriteBytes(fd, at, QByteArray(1, '\0'))) {
            faults.output << CannotWrite(output, errno);
            continue;
        }
        progress.Report({{"step", "embed"}, {"file", path}, {"done", QString::number(i + 1)}, {"total", total}});
    }
    reasons << (faults.sources.isEmpty() ? faults.output : faults.sources);
    return faults.sources.isEmpty() && faults.output.isEmpty();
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
    uint64_t at = 0;
    if (!EmbedSources(fd, output, plan, currentFolder, progress, at, reasons)) return false;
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
        !CopyRange(in.Handle(), offset, out.handle(), 0, size)) {
        error = QStringLiteral("cannot copy the AVI out");
        return false;
    }
    return RebaseAvi(out.handle(), 0, size, offset, 0, "RIFF", error);
}
