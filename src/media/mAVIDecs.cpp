/*
 * Reads the headers of AVI files through AviFile and turns them into list rows, counts, key frame
 * numbers and painted frames. Most functions open the file with OpenOrTell, which reports a
 * failure, and let it close on return; a KeyFrameIndex holds its file open for repeated look-ups.
 * Rates pass through Ratio, which yields nothing for a zero denominator, so the callers decide
 * what to show or leave unchanged. FrameGrabSession lends its FrameMemory to a new decoder on each
 * grab.
 */
#include "media/mAVIDecs.h"

#include "platform/avifile.h"
#include "platform/aviframes.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"
#include "platform/listview.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"
#include "services/Module1.h"

#include <cmath>
#include <optional>
#include <QLocale>

namespace {

const QString kError = QStringLiteral("<error>");

// Header values are unsigned 32-bit numbers that the program handles as signed ones.
int32_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

// Both parts are taken as signed, so 0xFFFFFFFF counts as -1. A rate of 30000 over a scale of 1001
// gives about 29.97003.
std::optional<double> Ratio(uint32_t numerator, uint32_t denominator) {
    if (Signed(denominator) == 0) return std::nullopt;
    return double(Signed(numerator)) / double(Signed(denominator));
}

// For example 30000 / 1001 becomes 29970.03, then 29970, then 29.97.
double RoundTo3Decimals(double value) { return RoundHalfEven(value * 1000.0) / 1000.0; }

// A rate as the row shows it to the user: with the decimal separator of the
// user's locale. Nothing reads it back as a number.
QString ShownNumber(double value) { return NumberText(value).replace('.', QLocale().decimalPoint()); }

QString KindWord(AviStreamKind kind) {
    switch (kind) {
    case AviStreamKind::Video: return QStringLiteral("Video");
    case AviStreamKind::Audio: return QStringLiteral("Audio");
    case AviStreamKind::Subtitle: return QStringLiteral("Subtitle");
    case AviStreamKind::Other: break;
    }
    return QStringLiteral("Unknown");
}

// The suffix is picked by the numeric value of the kind, so the table must follow the order of the
// enumerators. Index 1 with the suffix wb gives "01wb".
QString TrackId(int index, AviStreamKind kind) {
    static const char* const suffixes[] = {"dc", "wb", "sb", "??"};
    return Format(index, "00") + QLatin1String(suffixes[int(kind)]);
}

// The time text of a length in seconds, taken as a single-precision number.
QString LengthText(double seconds, const QString& unknown) {
    const auto single = static_cast<float>(seconds);
    // The limit is 2 to the power of 31. Infinity and NaN fail the comparison as well and come out
    // as unknown.
    return std::fabs(single) < 2147483648.0f ? SecondsToTimecode(single) : unknown;
}

QString FrameSize(const AviStreamInfo& stream) {
    // Shows the right and bottom edges of the rectangle, which are its width and height when it
    // starts at 0, 0.
    return QString::number(stream.frame.right) + " x " + QString::number(stream.frame.bottom);
}

// unknown stands for a rate or a length that a rate or scale of 0 leaves undefined.
QString VideoDescription(const AviStreamInfo& stream, std::optional<double> fileRate, const QString& standard,
                         const QString& unknown) {
    const QString head = FrameSize(stream) + " - " + standard + " - ";
    const std::optional<double> streamRate = Ratio(stream.rate, stream.scale);
    // The stream rate is a divisor below, so 0 has to be caught here along with the undefined
    // rates.
    if (!fileRate || !streamRate || *streamRate == 0) return head + unknown + " fps, Length: " + unknown;
    // The rate shown is the file's, while the length is worked out from the stream's own rate: 750
    // frames at 25 per second last 30 seconds.
    return head + ShownNumber(RoundTo3Decimals(*fileRate)) +
           " fps, Length: " + LengthText(Signed(stream.length) / *streamRate, unknown);
}

QString AudioDescription(const AviStreamInfo& stream, const QString& unknown) {
    const std::optional<double> samplesPerSecond = Ratio(stream.rate, stream.scale);
    // Without a usable rate the whole description is replaced, not just the numbers as for video.
    if (!samplesPerSecond || Signed(stream.rate) == 0) return unknown;
    // The length in seconds is scale * length / rate, for example 1 * 480000 / 48000 = 10. The
    // product is formed in double, as it could overflow 32 bits.
    return "SamplesPerSec: " + ShownNumber(*samplesPerSecond) + ", Length: " +
           LengthText(double(Signed(stream.scale)) * Signed(stream.length) / Signed(stream.rate), unknown);
}

QString Description(AviStreamKind kind, const AviStreamInfo& stream, std::optional<double> fileRate,
                    const QString& standard, const QString& unknown) {
    switch (kind) {
    case AviStreamKind::Video: return VideoDescription(stream, fileRate, standard, unknown);
    case AviStreamKind::Audio: return AudioDescription(stream, unknown);
    // The length of a subtitle stream is the plain header count and is not converted to a time.
    case AviStreamKind::Subtitle: return FrameSize(stream) + " - Lenght: " + QString::number(Signed(stream.length));
    case AviStreamKind::Other: break;
    }
    return QString();
}

QString Standard(std::optional<double> fileRate) {
    // A rate that rounds to 25 is PAL, so 24.975 is too; 23.976, 29.97 and other rates count as
    // NTSC. An undefined rate gives an empty text.
    return !fileRate ? QString() : RoundHalfEven(*fileRate) == 25 ? "PAL" : "NTSC";
}

// Opens the file; when it cannot be read, shows message (unless it is empty)
// with the reason on a line of its own, and gives nullptr.
std::unique_ptr<AviFile> OpenOrTell(const QString& fileName, const QString& message) {
    QString reason;
    std::unique_ptr<AviFile> file = AviFile::Open(fileName, &reason);
    if (!file && !message.isEmpty()) MsgBox(message + "\r\n" + reason);
    return file;
}

QString QuotedFileMessage(const QString& fileName) { return "Error geting info for file '" + fileName + "'"; }

// The first stream when it is a video stream; otherwise reports it (with a message when asked).
bool FirstStreamIsVideo(const AviFile& file, bool showMessages) {
    // The count is tested first so that stream 0 is not asked for in a file without streams.
    if (file.Info().streams > 0 && file.StreamInfo(0).type == "vids") return true;
    if (showMessages) MsgBox("Stream 0 is not a video stream");
    return false;
}

}  // namespace

// Works on headers the caller already holds and opens no file. The caller also picks the text for
// undefined values, where ListStreamsInListView uses kError.
StreamDescription DescribeStream(const AviFileInfo& file, const AviStreamInfo& stream, const QString& unknown) {
    const std::optional<double> fileRate = Ratio(file.rate, file.scale);
    const AviStreamKind kind = StreamKindOf(stream);
    return {KindWord(kind), Description(kind, stream, fileRate, Standard(fileRate), unknown)};
}

bool ListStreamsInListView(const QString& fileName, ListView& list, bool withStartEnd, double& frameRate) {
    const std::unique_ptr<AviFile> file = OpenOrTell(fileName, "Error geting info for file\r\n" + fileName);
    if (!file) return false;
    const std::optional<double> fileRate = Ratio(file->Info().rate, file->Info().scale);
    const QString standard = Standard(fileRate);
    for (int i = 0; i < int(file->Info().streams); ++i) {
        const AviStreamInfo& stream = file->StreamInfo(i);
        const AviStreamKind kind = StreamKindOf(stream);
        // The caller's frameRate stays as it was when there is no video stream, when its scale is
        // 0 or when the file's own rate is undefined.
        if (kind == AviStreamKind::Video && Signed(stream.scale) != 0 && fileRate)
            frameRate = RoundTo3Decimals(*fileRate);
        QTreeWidgetItem* row = list.AddItem(KindWord(kind));
        row->setText(1, stream.name);
        row->setText(2, Description(kind, stream, fileRate, standard, kError));
        row->setText(3, TrackId(i, kind));
        if (withStartEnd) {
            row->setText(4, QString::number(Signed(stream.start)));
            // The subtraction is done in 64 bits so that the lowest 32-bit value cannot overflow.
            // A length of 250 gives 249, and a length of 0 gives -1.
            row->setText(5, QString::number(qint64(Signed(stream.length)) - 1));
        }
    }
    return true;
}

// On -1 the start, length, width and height are left untouched, but frameRate may already have
// been set, since it comes from the file header before the search. An audio match leaves width and
// height alone.
int32_t GetStreamInfoByType(const QString& fileName, const QString& streamType, int32_t& start, int32_t& length,
                            float& frameRate, int32_t& width, int32_t& height) {
    const std::unique_ptr<AviFile> file = OpenOrTell(fileName, "Error geting info for file\r\n" + fileName);
    if (!file) return -1;
    // A file without a frame rate leaves the caller's as it was.
    if (const std::optional<double> fileRate = Ratio(file->Info().rate, file->Info().scale))
        frameRate = static_cast<float>(*fileRate);
    const QString wanted = streamType.toLower();
    for (int i = 0; i < int(file->Info().streams); ++i) {
        const AviStreamInfo& stream = file->StreamInfo(i);
        // Goes by the raw type code and not by StreamKindOf, which CountMediaStreams uses, so the
        // two need not agree on what a video stream is.
        const bool isVideo = wanted == QLatin1String("video") && stream.type == "vids";
        if (!isVideo && !(wanted == QLatin1String("audio") && stream.type == "auds")) continue;
        start = Signed(stream.start);
        length = Signed(stream.length);
        if (isVideo) {
            width = stream.frame.right;
            height = stream.frame.bottom;
        }
        return i;
    }
    return -1;
}

int32_t CountMediaStreams(const QString& fileName) {
    const std::unique_ptr<AviFile> file = OpenOrTell(fileName, QuotedFileMessage(fileName));
    if (!file) return 0;
    int32_t count = 0;
    for (int i = 0; i < int(file->Info().streams); ++i) {
        const AviStreamKind kind = StreamKindOf(file->StreamInfo(i));
        if (kind == AviStreamKind::Video || kind == AviStreamKind::Audio) ++count;
    }
    return count;
}

int32_t GetNextKeyFrame(const QString& fileName, int32_t frame) {
    // 0 may mean a failure or a key frame at 0; a caller that must tell them apart should use
    // FindNextKeyFrame.
    return FindNextKeyFrame(fileName, frame).value_or(0);
}

std::optional<int32_t> FindNextKeyFrame(const QString& fileName, int32_t frame) {
    const std::unique_ptr<AviFile> file = OpenOrTell(fileName, QuotedFileMessage(fileName));
    if (!file || !FirstStreamIsVideo(*file, true)) return std::nullopt;
    return static_cast<int32_t>(file->FindKeyFrame(0, frame, AviSearch::NextKey));
}

int32_t GetNearestKeyFrame(const QString& fileName, int32_t frame, bool showMessages) {
    // Opens the file anew for this one look-up. For many frames of the same file, one
    // KeyFrameIndex saves the repeated opening.
    return KeyFrameIndex(fileName, showMessages).Nearest(frame);
}

KeyFrameIndex::KeyFrameIndex(const QString& fileName, bool showMessages)
    : file_(OpenOrTell(fileName, showMessages ? QuotedFileMessage(fileName) : QString())) {
    // Dropping the file makes a null file_ the single mark of failure, which is all that Nearest
    // has to test.
    if (file_ && !FirstStreamIsVideo(*file_, showMessages)) file_.reset();
}

// Defined here because the header only declares AviFile, and deleting it through unique_ptr needs
// the complete type. The FrameGrabSession destructor is placed here for the same reason.
KeyFrameIndex::~KeyFrameIndex() = default;

int32_t KeyFrameIndex::Nearest(int32_t frame) const {
    if (!file_) return 0;
    // With key frames 0 and 12, frame 5 is 7 away from the next and 5 from the previous, so 0 is
    // the answer. Frame 6 is a tie, the test for greater fails and 12 wins.
    const int64_t next = file_->FindKeyFrame(0, frame, AviSearch::NextKey);
    const int64_t previous = file_->FindKeyFrame(0, frame, AviSearch::PreviousKey);
    // With no key frame at or after the frame, next - frame is negative and -1 is the answer.
    return static_cast<int32_t>(next - frame > frame - previous ? previous : next);
}

bool SetStreamName(const QString& fileName, int32_t streamIndex, const QString& newName) {
    const std::unique_ptr<AviFile> file = OpenOrTell(fileName, "Error geting info for file");
    if (!file || streamIndex < 0 || uint32_t(streamIndex) >= file->Info().streams) return false;
    // A copy with one field changed, so the rest of the record is handed back as it was read.
    AviStreamInfo stream = file->StreamInfo(streamIndex);
    stream.name = newName;
    return file->SetStreamInfo(streamIndex, stream);
}

namespace {

// Painted straight from the decoded bitmap, as a bitmap object would paint it.
void PaintFrame(DibImage& frame, PictureBox& box, bool fit) {
    if (fit) box.SetSize(frame.width, frame.height);
    DeviceContext& target = box.hdc();
    // COLORONCOLOR drops surplus lines when shrinking instead of combining them, which would spoil
    // a colour picture. The old mode is put back below unless the call failed and returned 0.
    const int previous = target.SetStretchBltMode(COLORONCOLOR);
    StretchBlt(target, 0, 0, fit ? frame.width : box.Width(), fit ? frame.height : box.Height(), DibContext(frame), 0,
               0, frame.width, frame.height, SRCCOPY);
    if (previous != 0) target.SetStretchBltMode(previous);
}

}  // namespace

void GetFrameFromAvi(const QString& path, PictureBox& box, int32_t& frame, bool fit) {
    // The session is a temporary, so its memory is released straight after the grab; a run of
    // grabs should share one FrameGrabSession.
    FrameGrabSession().GetFrame(path, box, frame, fit);
}

FrameGrabSession::FrameGrabSession() : memory_(std::make_unique<FrameMemory>()) {}

FrameGrabSession::~FrameGrabSession() = default;

bool FrameGrabSession::GetFrame(const QString& path, PictureBox& box, int32_t& frame, bool fit) {
    // Cleared before anything can fail, so a failed grab leaves an empty box and not the previous
    // picture.
    box.Cls();
    std::unique_ptr<AviFile> file = AviFile::Open(path);
    const int stream = file ? FirstVideoStream(*file) : -1;
    if (stream < 0) {
        MsgBox(GetMsg("Module1", 6, "There was an error working with the file:") + "\r\n" + path,
               vbOKOnly | vbInformation);
        return false;
    }
    // Copied now because the file is moved into the decoder below, after which this function can
    // no longer ask it for anything.
    const AviStreamInfo info = file->StreamInfo(stream);
    const QSize size(info.frame.right - info.frame.left, info.frame.bottom - info.frame.top);
    // The decoder gets a plain pointer to the session's memory. The memory is a member and the
    // decoder a local, so the memory outlives it.
    const std::unique_ptr<AviFrameDecoder> decoder =
        AviFrameDecoder::Open(std::move(file), path, stream, size.width(), size.height(), memory_.get());
    if (!decoder) {
        MsgBox(GetMsg("Module1", 3, "No suitable decompressor found for this video stream!"), vbOKOnly | vbInformation);
        return false;
    }
    // Widened to 64 bits so that a frame of -1 is compared as -1 and not as a huge unsigned
    // number. It passes this test and is resolved next.
    if (frame > int64_t(info.length)) {
        MsgBox(GetMsg("Module1", 4, "Frame not found"));
        return false;
    }
    // Writes through to the caller's variable. Failures above return earlier and leave -1 in it,
    // while a decoding failure below reports the resolved number.
    if (frame == -1) frame = int32_t(info.start);
    const auto cannotGetFrame = [&] {
        MsgBox(GetMsg("Module1", 5, "Can not get frame of file '") + path + "' (" + QString::number(frame) + ")");
        return false;
    };
    // A box of the frame's size already (a menu's video on the canvas) takes the
    // decoded pixels straight, as the unscaled copy of the bitmap would give them.
    DeviceContext& target = box.hdc();
    QImage& pixels = *target.Rgb32Image();
    // Direct decoding needs equal sizes because nothing scales the pixels on this path; other
    // cases go through a bitmap and PaintFrame.
    if (fit && pixels.size() == size) {
        if (!decoder->FramePixels(frame, pixels.bits(), pixels.bytesPerLine())) return cannotGetFrame();
        // Needed because the pixels were written into the image directly and not by a drawing call
        // on the context.
        target.Changed();
        return true;
    }
    std::optional<DibImage> picture = decoder->Frame(frame);
    if (!picture) return cannotGetFrame();
    PaintFrame(*picture, box, fit);
    // Moved only after painting, since the move takes the bitmap's contents away. The next grab of
    // this session can then reuse them.
    memory_->picture = std::move(*picture);
    return true;
}
