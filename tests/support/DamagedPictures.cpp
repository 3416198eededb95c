/*
 * Makes small pictures at test time, breaks their bytes at computed offsets and pairs the results
 * with the refusal texts expected for them. The bytes come from Qt's writer, FFmpeg's MJPEG
 * encoder, libjpeg's encoder or a GIF in the source tree. The editing helpers work on finished
 * bytes and find their place by a marker or by walking the format's own lengths, so they need
 * well-formed input. CodedJpeg, JpegOfScans and ArithmeticJpeg all go through EncodedJpeg, which
 * calls back for their settings.
 */
#include "support/DamagedPictures.h"

#include "platform/bmpfile.h"
#include "platform/ffmpeg.h"
#include "platform/regularfile.h"
#include "support/JpegScanEdits.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>

extern "C" {
#include <jpeglib.h>
#include <libavutil/opt.h>
}

namespace {

constexpr int kWidth = 64, kHeight = 48;
// LastScanCutShort counts on these two bytes being the last of a whole JPEG.
const QByteArray kJpegEnd("\xFF\xD9", 2);

QByteArray Jpeg(const QImage& picture, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes;
}

// The JPEG with its last scan's coded data cut in the middle and its end marker put back.
QByteArray LastScanCutShort(const QByteArray& jpeg) {
    // Inside coded data an FF byte is followed by 00 or a restart marker's second byte, so the
    // pair found from the end is a real scan header.
    const qsizetype scan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    // The header's length counts its own two bytes but not the marker: a length of 12 puts the
    // coded data at scan + 14.
    const qsizetype data = scan + 2 + (uchar(jpeg[scan + 2]) << 8 | uchar(jpeg[scan + 3]));
    // The cut is midway between the data's start and the end marker: with data at 600 in a file of
    // 1602 bytes, 1100 are kept, half of the 1000 coded ones.
    return jpeg.left((data + jpeg.size() - 2) / 2) + kJpegEnd;
}

QByteArray ShippedGif() {
    QFile file(ORVELLINE_SOURCE_DATA_DIR "/frames/DVD_Button_2.gif");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JPEG with a restart marker after each row of blocks, as FFmpeg's MJPEG
// encoder writes one that codes its rows in slices side by side.
QByteArray JpegWithRestartMarkers(const QImage& picture) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    CodecContext context(codec ? avcodec_alloc_context3(codec) : nullptr);
    FramePointer frame(av_frame_alloc());
    PacketPointer packet(av_packet_alloc());
    if (!context || !frame || !packet) return {};
    context->width = picture.width();
    context->height = picture.height();
    // Without chroma subsampling all three planes have the picture's size, so Put below can use
    // the same x and y for each.
    context->pix_fmt = AV_PIX_FMT_YUVJ444P;
    context->time_base = {1, 25};
    context->thread_count = 3;
    context->thread_type = FF_THREAD_SLICE;
    av_opt_set(context->priv_data, "huffman", "default", 0);
    frame->format = context->pix_fmt;
    frame->width = picture.width();
    frame->height = picture.height();
    if (avcodec_open2(context.get(), codec, nullptr) < 0 || av_frame_get_buffer(frame.get(), 0) < 0) return {};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb rgb = picture.pixel(x, y);
            const double r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
            const auto Put = [&](int plane, double value) {
                // Adding 0.5 rounds to nearest, and the clamp is needed at the top: pure blue
                // gives 128 + 127.5 + 0.5 = 256 in plane 1, which does not fit a byte. Rows are
                // linesize apart, which may be more than the width.
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t(std::clamp(value + 0.5, 0.0, 255.0));
            };
            Put(0, 0.299 * r + 0.587 * g + 0.114 * b);
            Put(1, 128 - 0.168736 * r - 0.331264 * g + 0.5 * b);
            Put(2, 128 + 0.5 * r - 0.418688 * g - 0.081312 * b);
        }
    // The null frame tells the encoder that no more will come, so it gives out the packet even if
    // it was holding it back.
    if (avcodec_send_frame(context.get(), frame.get()) < 0 || avcodec_send_frame(context.get(), nullptr) < 0 ||
        avcodec_receive_packet(context.get(), packet.get()) < 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(packet->data), packet->size);
}

// The offsets of the length bytes of a GIF's first picture's data sub-blocks.
std::vector<qsizetype> GifDataBlocks(const QByteArray& gif) {
    const auto Byte = [&](qsizetype at) { return int(uchar(gif.at(at))); };
    // The top bit tells whether there is a colour table, the low three bits its size: 0xF7 gives 3
    // << 8, 768 bytes for 256 colours.
    const auto TableBytes = [](int packed) { return packed & 0x80 ? qsizetype(3) << ((packed & 7) + 1) : 0; };
    qsizetype at = 13 + TableBytes(Byte(10));
    while (Byte(at) == 0x21) {  // an extension: its label, then its sub-blocks
        // Each sub-block is a length byte and that many data bytes, and a zero length ends the
        // chain; the step after the loop passes that zero.
        for (at += 2; Byte(at) != 0;) at += Byte(at) + 1;
        ++at;
    }
    // The descriptor takes 10 bytes and its last holds the table's flags, read here before at
    // moves on.
    at += 10 + TableBytes(Byte(at + 9)) + 1;  // the picture's descriptor, its table and its code size
    std::vector<qsizetype> blocks;
    for (; Byte(at) != 0; at += Byte(at) + 1) blocks.push_back(at);
    return blocks;
}

}  // namespace

QImage ShadesPicture(int width, int height) {
    QImage shades(width, height, QImage::Format_RGB32);
    // Red grows with x, green with y, and blue wraps: at x 63, y 47 of 64 x 48 it is 2961 % 256 =
    // 145.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) shades.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y) % 256));
    return shades;
}

QByteArray ShadesJpeg(int width, int height, bool progressive) {
    return Jpeg(ShadesPicture(width, height), progressive);
}

QByteArray FilledOutWithZeros(const QByteArray& jpeg, qsizetype kept, qsizetype more, bool endMarker) {
    // For a JPEG of 1000 bytes with 900 kept and 200 more, 300 zeros follow, 1200 bytes before any
    // end marker. kept must not exceed the JPEG's size.
    const QByteArray filled = jpeg.left(kept) + QByteArray(jpeg.size() - kept + more, '\0');
    return endMarker ? filled + kJpegEnd : filled;
}

QByteArray JfifRevision201(QByteArray jpeg) {
    // The search includes the identifier's closing zero, so the revision's major and minor bytes
    // come right after the match. The JPEG must have a JFIF header: a failed search would not be
    // noticed.
    const qsizetype revision = jpeg.indexOf(QByteArray("JFIF\0", 5)) + 5;
    jpeg[revision] = 2;
    jpeg[revision + 1] = 1;
    return jpeg;
}

QByteArray JpegWithoutItsEndMarker(int width, int height) {
    return Jpeg(ShadesPicture(width, height), false).chopped(kJpegEnd.size());
}

QByteArray JpegDeclaring(QByteArray jpeg, int width, int height) {
    // The frame header: its marker, length, precision, then height and width.
    for (const char* frame : {"\xFF\xC0", "\xFF\xC2"})
        if (const qsizetype at = jpeg.indexOf(QByteArray(frame, 2)); at >= 0) {
            // Both sizes are stored high byte first, so 20000 (0x4E20) becomes 4E 20. Sixteen bits
            // hold at most 65535.
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width);
            break;
        }
    return jpeg;
}

QString AtMostTheCeilingText() {
    const int megabytes = QImageReader::allocationLimit();
    // Qt counts its limit in megabytes, with 0 for none; it is widened before the shift because
    // 2048 or more would overflow an int. The limit is read at each call, so the text fits only a
    // refusal made under the same limit.
    return "at most " + DataSizeText(megabytes > 0 ? qint64(megabytes) << 20 : kMaxDibImageBytes) + " is read";
}

std::vector<DamagedPicture> PicturesPastTheCeiling() {
    const QString ceiling = AtMostTheCeilingText();
    std::vector<DamagedPicture> pictures;
    for (const bool progressive : {false, true}) {
        const QByteArray jpeg = ShadesJpeg(kWidth, kHeight, progressive);
        // The sizes named are of 4 bytes a pixel: 20000 x 20000 x 4 is 1600000000, or 1.49 GiB,
        // shown as 1.5.
        pictures.push_back(
            {progressive ? "a progressive JPEG declaring 20000 x 20000 pixels"
                         : "a JPEG declaring 20000 x 20000 pixels",
             JpegDeclaring(jpeg, 20000, 20000),
             "Picture too large: 20000 x 20000 pixels take 1.5\u00A0GiB (1600000000 bytes); " + ceiling});
        // These 6400000000 bytes no longer fit in 32 bits, unlike those of the case above.
        pictures.push_back(
            {progressive ? "a progressive JPEG declaring 40000 x 40000 pixels"
                         : "a JPEG declaring 40000 x 40000 pixels",
             JpegDeclaring(jpeg, 40000, 40000),
             "Picture too large: 40000 x 40000 pixels take 6.0\u00A0GiB (6400000000 bytes); " + ceiling});
    }
    return pictures;
}

namespace {

// The picture coded by libjpeg's encoder in the settings configure makes, of
// the picture in RGB for 3 components, in CMYK (its colours' complements and its
// grey) for 4 where space is JCS_CMYK, else of its grey in that many
// components of the colour space space.
QByteArray EncodedJpeg(const QImage& picture, int components, J_COLOR_SPACE space,
                       const std::function<void(jpeg_compress_struct&)>& configure) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which already reports
    // through it. The standard one ends the process on a fatal error, so no failure comes back to
    // the caller.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : space;
    jpeg_set_defaults(&info);
    // configure runs after jpeg_set_defaults, which would overwrite its settings, and before
    // jpeg_start_compress, which acts on them.
    configure(info);
    jpeg_start_compress(&info, TRUE);
    const QImage colours = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<JSAMPLE> row(size_t(picture.width() * components));
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = colours.constScanLine(y);
        // A pixel of 200, 100, 50 has the grey 126, so it becomes 55, 155, 205, 126 in CMYK, and
        // 126 in every component where only grey is coded.
        for (int x = 0; x < picture.width(); ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x * components + c)] = components == 3              ? line[3 * x + c]
                                                  : space == JCS_CMYK && c < 3 ? JSAMPLE(255 - line[3 * x + c])
                                                                               : JSAMPLE(qGray(picture.pixel(x, y)));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // out and size are final only once jpeg_finish_compress has run. The buffer is libjpeg's
    // malloc, so it is copied, then freed here.
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

}  // namespace

QByteArray JpegOfScans(const QImage& picture, int components, const std::vector<JpegScan>& scans) {
    std::vector<jpeg_scan_info> script;
    for (const JpegScan& scan : scans) {
        jpeg_scan_info coded{};
        coded.comps_in_scan = int(scan.components.size());
        std::copy(scan.components.begin(), scan.components.end(), coded.component_index);
        coded.Ss = scan.first;
        coded.Se = scan.last;
        coded.Ah = scan.high;
        coded.Al = scan.low;
        script.push_back(coded);
    }
    // libjpeg keeps only the pointer to the script, which stays valid because EncodedJpeg finishes
    // before script goes out of scope.
    return EncodedJpeg(picture, components, JCS_UNKNOWN, [&](jpeg_compress_struct& info) {
        info.scan_info = script.data();
        info.num_scans = int(script.size());
    });
}

QByteArray ArithmeticJpeg(const QImage& picture, bool progressive, int restartRows) {
    return EncodedJpeg(picture, 3, JCS_RGB, [progressive, restartRows](jpeg_compress_struct& info) {
        info.arith_code = TRUE;
        info.restart_in_rows = restartRows;
        if (progressive) jpeg_simple_progression(&info);
    });
}

QByteArray CodedJpeg(const QImage& picture, const JpegCoding& coding) {
    using Colours = JpegCoding::Colours;
    // The comparison relies on Cmyk and Ycck being the last of the enumerators. For 3 components
    // the space chosen next is not used, as EncodedJpeg takes RGB then.
    const int components = coding.colours == Colours::Grey ? 1 : coding.colours >= Colours::Cmyk ? 4 : 3;
    const J_COLOR_SPACE space = components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    return EncodedJpeg(picture, components, space, [&coding](jpeg_compress_struct& info) {
        // Only these two need a colour space set: the defaults turn RGB into YCbCr and keep grey
        // and CMYK as they are. jpeg_set_colorspace also resets the sampling factors, so it has to
        // come before they are set below.
        if (coding.colours == Colours::Rgb) jpeg_set_colorspace(&info, JCS_RGB);
        if (coding.colours == Colours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
        if (coding.colours == Colours::YCbCr || coding.colours == Colours::Ycck) {
            info.comp_info[0].h_samp_factor = coding.lumaWidth;
            info.comp_info[0].v_samp_factor = coding.lumaHeight;
        }
        info.arith_code = coding.arithmetic;
        info.restart_in_rows = coding.restartRows;
        // The progression's scans depend on the colour space and the number of components, so this
        // follows the colour settings.
        if (coding.progressive) jpeg_simple_progression(&info);
    });
}

QByteArray ArithmeticJpegCutShort(const QImage& picture, double kept, bool endMarker) {
    const QByteArray jpeg = ArithmeticJpeg(picture, false);
    const QByteArray cut = jpeg.left(qsizetype(double(jpeg.size()) * kept));
    return endMarker ? cut + kJpegEnd : cut;
}

QByteArray ManyScans() { return JpegWithScansRepeated(ShadesJpeg(kWidth, kHeight, true), {2}, 3000); }

QByteArray CutShortGif() {
    const QByteArray gif = ShippedGif();
    return gif.left(gif.size() * 3 / 4);
}

std::vector<DamagedPicture> DamagedPictures() {
    const QImage shades = ShadesPicture(kWidth, kHeight);
    QByteArray restarts = JpegWithRestartMarkers(shades);
    // The first marker, RST0, becomes RST1 while the real RST1 stays. Where no marker is found the
    // bytes are left alone.
    if (const qsizetype first = restarts.indexOf(QByteArray("\xFF\xD0", 2)); first >= 0)
        restarts[first + 1] = char(0xD1);
    const QByteArray gif = ShippedGif();
    const std::vector<qsizetype> blocks = GifDataBlocks(gif);
    QByteArray unknownCode = gif;
    // Overwrites three bytes in the middle of the first block, keeping its length: for a block at
    // 800 of 254 bytes, those at 928 to 930. Their 24 one bits hold at least one whole code, as
    // GIF codes have at most 12 bits, wherever the codes begin.
    unknownCode.replace(blocks.front() + 1 + uchar(gif[blocks.front()]) / 2, 3, "\xFF\xFF\xFF");
    const QString damagedJpeg = "The JPEG file is damaged: ";
    const QString damagedGif = "The GIF file is damaged: its data do not fill its picture";
    const QByteArray jpeg = Jpeg(shades, false);
    // The shortened GIF keeps everything before the second block's length byte, then gets a zero
    // length and the trailer; that pair needs its explicit size because it starts with a zero
    // byte.
    return {
        {"a progressive JPEG of 3010 scans, its second repeated 3000 times", ManyScans(),
         "The JPEG file has more than 100 scans, more than any picture needs"},
        {"an arithmetic-coded JPEG cut short after 60 % of it, its end marker put back",
         ArithmeticJpegCutShort(ShadesPicture(160, 120), 0.6, true), "The JPEG file ends before its picture does"},
        {"a JPEG whose scan was cut short, its end marker put back", LastScanCutShort(jpeg),
         damagedJpeg + "Corrupt JPEG data: premature end of data segment"},
        {"a JPEG of JFIF revision 2.01, which its decoder says first, whose scan was cut short, its end marker put "
         "back",
         LastScanCutShort(JfifRevision201(jpeg)), damagedJpeg + "Corrupt JPEG data: premature end of data segment"},
        {"a JPEG filled out with zeros after 90 % of it, its end marker put back",
         FilledOutWithZeros(jpeg, jpeg.size() * 9 / 10, 200, true),
         damagedJpeg + "Corrupt JPEG data: premature end of data segment"},
        {"a progressive JPEG whose last scan was cut short, its end marker put back",
         LastScanCutShort(Jpeg(shades, true)), damagedJpeg + "Corrupt JPEG data: premature end of data segment"},
        {"a JPEG whose first restart marker is its second", restarts,
         damagedJpeg + "Corrupt JPEG data: found marker 0xd1 instead of RST0"},
        {"a GIF whose coded data end after their first block, its blocks closed and its trailer put back",
         gif.left(blocks.at(1)) + QByteArray("\0\x3B", 2), damagedGif},
        {"a GIF whose coded data hold a code no table holds", unknownCode, damagedGif},
    };
}

// libjpeg's macros of common words, kept from the files after this one in its folder's unit.
#undef TRUE
#undef FALSE
#undef LOCAL
#undef GLOBAL
#undef EXTERN
#undef FAR
#undef JPP
#undef JMETHOD
#undef METHODDEF
#undef MAKESTMT
