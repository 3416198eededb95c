// libFuzzer target for the picture reader: any bytes must give a picture or a
// refusal with its reason, never a crash, a hang or undefined behaviour, in the
// structure walks, libjpeg's judgement and decode of a JPEG or Qt's readers
// behind them. And no input may take longer than a bound linear in its bytes
// and in the pixels its header declares: a few decodes of that many pixels at
// the cost of the dearest picture the reader shows (a JPEG of the most scans,
// each refining a bit, timed in this run), and a few milliseconds a kilobyte;
// so that a part a file repeats (markers, tables, chunks, blocks) whose cost
// grows with anything else is found here rather than by a user.

#include "platform/picturefile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace {

// Decodes of the dearest picture's cost a pixel an input may take (a JPEG of
// ten components, each of its hundred scans of four of them, passes over
// seven times the blocks the dearest picture's scans do), and the
// milliseconds for each kilobyte and for any input at all.
constexpr double kDecodes = 8, kMsAKilobyte = 3, kMsAtLeast = 50;

double ProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The picture bytes hold as Qt's reader gives it, with the milliseconds of processor time its reading took.
QImage TimedRead(QByteArray& bytes, QString& why, double& ms) {
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const double start = ProcessorMs();
    const QImage picture = ReadWholePicture(file, &why);
    ms = ProcessorMs() - start;
    return picture;
}

// The pixels the header of bytes declares, as Qt's reader reads it; 0 where it tells no size.
double DeclaredPixels(QByteArray& bytes) {
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&file).size();
    return size.isValid() ? double(size.width()) * size.height() : 0;
}

// The most scans the reader takes: the DC coefficients refined a bit a scan,
// then each component's others in three bands, each refined a bit a scan.
std::vector<jpeg_scan_info> DearestScans() {
    std::vector<jpeg_scan_info> scans;
    const auto Add = [&scans](std::initializer_list<int> components, int first, int last, int bit) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = int(components.size());
        std::copy(components.begin(), components.end(), scan.component_index);
        scan.Ss = first;
        scan.Se = last;
        scan.Ah = bit == 9 ? 0 : bit + 1;
        scan.Al = bit;
        scans.push_back(scan);
    };
    for (int bit = 9; bit >= 0; --bit) Add({0, 1, 2}, 0, 0, bit);
    constexpr int kBands[][2] = {{1, 2}, {3, 9}, {10, 63}};
    for (int component = 0; component < 3; ++component)
        for (const auto& band : kBands)
            for (int bit = 9; bit >= 0; --bit) Add({component}, band[0], band[1], bit);
    return scans;
}

// A JPEG of side x side pixels of noise in the scans of DearestScans, by libjpeg's encoder.
QByteArray DearestJpeg(int side) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(side);
    info.image_height = JDIMENSION(side);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    const std::vector<jpeg_scan_info> scans = DearestScans();
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    jpeg_start_compress(&info, TRUE);
    QRandomGenerator noise(155);
    std::vector<JSAMPLE> row(size_t(side) * 3);
    while (info.next_scanline < info.image_height) {
        for (JSAMPLE& sample : row) sample = JSAMPLE(noise.bounded(256));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// Milliseconds of processor time a pixel of the dearest picture takes to be
// read in this run, the least of a few reads.
double MsAPixel() {
    static const double ms = [] {
        constexpr int kSide = 512;
        QByteArray jpeg = DearestJpeg(kSide);
        double least = -1;
        for (int i = 0; i < 3; ++i) {
            QString why;
            double spent = 0;
            if (TimedRead(jpeg, why, spent).isNull()) {
                std::fprintf(stderr, "the dearest picture is not read: %s\n", qPrintable(why));
                std::abort();
            }
            least = least < 0 ? spent : std::min(least, spent);
        }
        return least / (double(kSide) * kSide);
    }();
    return ms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const double bound =
        kDecodes * MsAPixel() * DeclaredPixels(bytes) + kMsAKilobyte * double(size) / 1024 + kMsAtLeast;
    QString why;
    double spent = 0;
    const QImage picture = TimedRead(bytes, why, spent);
    if (picture.isNull() == why.isEmpty()) std::abort();  // a refusal says why; a picture has none
    if (spent > bound) {
        std::fprintf(stderr, "read in %.1f ms, more than the %.1f ms its %zu bytes and %.0f pixels allow\n", spent,
                     bound, size, DeclaredPixels(bytes));
        std::abort();
    }
    return 0;
}
