// A menu's background picture of 12 megapixels (4000 x 3000), a JPEG baseline
// and progressive, read as the canvas reads it at every show of the menu
// (LoadPicture), against Qt's own reader decoding the same file, pair by pair,
// which goes first changing from pair to pair. `ratio` is the median of the
// pairs' ratios of time for a picture shown for the first time (its bytes new),
// decoded once by libjpeg to be judged and shown (goal: at most 1.1), with the
// medians of each side's times. Under callgrind the same bench counts
// instructions: `--toggle-collect` on LoadPicture and on QImageReader::read
// gives each side's count.
//
// ManyScansRefusedAgainstTheFirstShowOfTheirPicture: a progressive JPEG of
// 5790 x 5790 pixels (just under the pixel ceiling), of one colour, in the
// encoder's ten scans, and after them scans that make its decoder pass over the
// picture again and again, refused (LoadPicture, as every window that shows
// a picture reads it) against the first show of the same picture without them,
// pair by pair: `ratio` is the median of the pairs' ratios of time, with the
// medians of each side's times and the peak memory the refusal took. The
// shapes: its second scan repeated 3000 or 30000 times, which the walk of its
// segments counts; the same 3000 behind a byte after its frame header, which
// the walk passes over as its decoder does; and behind that byte its two DC
// scans repeated in turn 50 times, each a pass over all three components.
//
// ZeroPaddedRestartsCheckedInTimeLinearInTheFile: a grey baseline JPEG with a
// restart marker after every block, each behind the block's data of zero bytes
// and padding zero bytes more (JpegOfZeroPaddedRestarts), of 3000 x 3000 and
// 5790 x 5790 pixels with 8 bytes of padding and of 5790 x 5790 with 16, read
// as every window reads a picture (LoadPicture), each read's time over the
// file's size: `growth_side` is that of 5790 x 5790 over that of 3000 x 3000,
// `growth_padding` that of 16 bytes of padding over that of 8 (goal: both
// near 1, a check linear in the file's bytes), with each read's median time
// (goal: the 5790 x 5790 one under half a second).

#include "BenchSupport.h"
#include "platform/gdi.h"
#include "support/JpegScanEdits.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <iterator>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <vector>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// A photograph's worth of detail: gradients under shapes and a grain of noise.
QImage Scene() {
    QImage scene(kWidth, kHeight, QImage::Format_RGB32);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(230, 200, 150));
    QPainter painter(&scene);
    painter.fillRect(scene.rect(), sky);
    QRandomGenerator random(12);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xFF000000));
        painter.drawEllipse(QPoint(random.bounded(kWidth), random.bounded(kHeight)), random.bounded(20, 300),
                            random.bounded(20, 300));
    }
    painter.end();
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(scene.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int grain = int(random.bounded(16)) - 8;
            const auto Grain = [grain](int value) { return std::clamp(value + grain, 0, 255); };
            row[x] = qRgb(Grain(qRed(row[x])), Grain(qGreen(row[x])), Grain(qBlue(row[x])));
        }
    }
    return scene;
}

QByteArray Jpeg(const QImage& picture, bool progressive) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return bytes;
}

QByteArray SceneJpeg(bool progressive) {
    static const QImage scene = Scene();
    return Jpeg(scene, progressive);
}

// The JPEG with a comment of its own after its start marker: the same picture in bytes never read before.
QByteArray WithComment(const QByteArray& jpeg, int number) {
    const QByteArray comment = "shown " + QByteArray::number(number);
    return jpeg.left(2) + QByteArray("\xFF\xFE", 2) + char(0) + char(comment.size() + 2) + comment + jpeg.mid(2);
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Milliseconds that read takes; -1 where it reads no picture of the size.
template <typename Read>
double TimedMs(Read read, QSize size = QSize(kWidth, kHeight)) {
    QElapsedTimer timer;
    timer.start();
    const QImage picture = read();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return picture.size() == size ? ms : -1;
}

double ShownMs(const QString& path, QSize size = QSize(kWidth, kHeight)) {
    return TimedMs([&] { return LoadPicture(path); }, size);
}

double QtDecodeMs(const QString& path) {
    return TimedMs([&] {
        QImageReader reader(path);
        reader.setAutoTransform(false);
        return reader.read();
    });
}

void PictureShownFirstAgainstQtsDecode(benchmark::State& state) {
    const bool progressive = state.range(0) != 0;
    const QByteArray jpeg = SceneJpeg(progressive);
    const QString first = BenchFolder() + "/first.jpg";
    std::vector<double> ratios, firstMs, qtMs;
    bool qtFirst = false;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool written = Write(first, WithComment(jpeg, ++shown));
        state.ResumeTiming();
        if (!written) return state.SkipWithError("the picture could not be written");
        double qt = 0, shownFirst = 0;
        if (qtFirst) qt = QtDecodeMs(first);
        shownFirst = ShownMs(first);
        if (!qtFirst) qt = QtDecodeMs(first);
        qtFirst = !qtFirst;
        if (qt <= 0 || shownFirst <= 0) return state.SkipWithError("a picture was not read");
        ratios.push_back(shownFirst / qt);
        firstMs.push_back(shownFirst);
        qtMs.push_back(qt);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["first_ms"] = Median(firstMs);
    state.counters["qt_ms"] = Median(qtMs);
}
BENCHMARK(PictureShownFirstAgainstQtsDecode)
    ->ArgName("progressive")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

constexpr int kLargeSide = 5790;

// A plain picture, as the files made to keep a decoder busy are: its scans hold
// a few bytes each, where every block is the one before it.
QByteArray LargePlainProgressiveJpeg() {
    QImage plain(kLargeSide, kLargeSide, QImage::Format_RGB32);
    plain.fill(QColor(40, 90, 200));
    return Jpeg(plain, true);
}

enum ManyScans { kRepeated3000, kRepeated30000, kRepeatedBehindAByte, kDcScansBehindAByte };

QByteArray ManyScansOf(const QByteArray& jpeg, int shape) {
    switch (shape) {
    case kRepeated3000: return JpegWithScansRepeated(jpeg, {2}, 3000);
    case kRepeated30000: return JpegWithScansRepeated(jpeg, {2}, 30000);
    case kRepeatedBehindAByte: return JpegWithAByteAfterItsFrameHeader(JpegWithScansRepeated(jpeg, {2}, 3000));
    default: return JpegWithAByteAfterItsFrameHeader(JpegWithScansRepeated(jpeg, {1, 7}, 50));
    }
}

void ManyScansRefusedAgainstTheFirstShowOfTheirPicture(benchmark::State& state) {
    static const QByteArray picture = LargePlainProgressiveJpeg();
    const QByteArray manyScans = ManyScansOf(picture, int(state.range(0)));
    const QString refused = BenchFolder() + "/many-scans.jpg", whole = BenchFolder() + "/whole.jpg";
    std::vector<double> ratios, refusedMs, wholeMs, peaks;
    bool wholeFirst = false;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++shown;
        const bool written = Write(refused, WithComment(manyScans, shown)) && Write(whole, WithComment(picture, shown));
        state.ResumeTiming();
        if (!written) return state.SkipWithError("the pictures could not be written");
        double wholeShown = 0;
        if (wholeFirst) wholeShown = ShownMs(whole, QSize(kLargeSide, kLargeSide));
        const double held = MemoryMegabytes("VmRSS:");
        ResetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        QString why;
        const bool refusedNow = LoadPicture(refused, &why).isNull();
        const double refusal = double(timer.nsecsElapsed()) / 1e6;
        peaks.push_back(MemoryMegabytes() - held);
        if (!wholeFirst) wholeShown = ShownMs(whole, QSize(kLargeSide, kLargeSide));
        wholeFirst = !wholeFirst;
        if (!refusedNow) return state.SkipWithError("a picture of many scans was shown");
        if (wholeShown <= 0) return state.SkipWithError("the picture was not shown");
        ratios.push_back(refusal / wholeShown);
        refusedMs.push_back(refusal);
        wholeMs.push_back(wholeShown);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["refused_ms"] = Median(refusedMs);
    state.counters["whole_ms"] = Median(wholeMs);
    state.counters["refused_peak_mb"] = *std::max_element(peaks.begin(), peaks.end());
    state.counters["file_kb"] = double(manyScans.size()) / 1024;
}
BENCHMARK(ManyScansRefusedAgainstTheFirstShowOfTheirPicture)
    ->ArgName("shape")
    ->Arg(kRepeated3000)
    ->Arg(kRepeated30000)
    ->Arg(kRepeatedBehindAByte)
    ->Arg(kDcScansBehindAByte)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

struct PaddedRestarts {
    int side;
    int padding;
};

void ZeroPaddedRestartsCheckedInTimeLinearInTheFile(benchmark::State& state) {
    constexpr PaddedRestarts kShapes[] = {{3000, 8}, {5790, 8}, {5790, 16}};
    std::vector<QString> paths;
    std::vector<double> megabytes;
    for (const PaddedRestarts& shape : kShapes) {
        const QByteArray jpeg = JpegOfZeroPaddedRestarts(shape.side, shape.side, shape.padding);
        paths.push_back(BenchFolder() + QStringLiteral("/padded-%1-%2.jpg").arg(shape.side).arg(shape.padding));
        megabytes.push_back(double(jpeg.size()) / 1e6);
        if (!Write(paths.back(), jpeg)) return state.SkipWithError("a picture could not be written");
    }
    std::vector<std::vector<double>> ms(std::size(kShapes));
    std::vector<double> growthSide, growthPadding;
    for (auto _ : state) {
        double msPerMegabyte[std::size(kShapes)];
        for (size_t i = 0; i < std::size(kShapes); ++i) {
            QElapsedTimer timer;
            timer.start();
            LoadPicture(paths[i]);
            ms[i].push_back(double(timer.nsecsElapsed()) / 1e6);
            msPerMegabyte[i] = ms[i].back() / megabytes[i];
        }
        growthSide.push_back(msPerMegabyte[1] / msPerMegabyte[0]);
        growthPadding.push_back(msPerMegabyte[2] / msPerMegabyte[1]);
    }
    state.counters["growth_side"] = Median(growthSide);
    state.counters["growth_padding"] = Median(growthPadding);
    state.counters["ms_3000"] = Median(ms[0]);
    state.counters["ms_5790"] = Median(ms[1]);
    state.counters["ms_5790_padded_16"] = Median(ms[2]);
    state.counters["mb_5790"] = megabytes[1];
}
BENCHMARK(ZeroPaddedRestartsCheckedInTimeLinearInTheFile)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
