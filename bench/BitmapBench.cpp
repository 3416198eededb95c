// Bitmaps of a 720 x 576 overlay at 4 bits against Qt in the same run: saving
// and loading the BMP file (Qt writes and reads the same picture as BMP), and
// mapping a 32-bit drawing to the 16 table entries (against QImage's conversion
// to an indexed image with the same table).

#include "BenchSupport.h"
#include "overlays/cDIB.h"
#include "platform/gdi.h"

#include <benchmark/benchmark.h>
#include <QImage>
#include <QPainter>

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 576;

// A highlight bitmap as the build draws one: outlines, an ellipse and text on see-through blue.
void DrawOverlay(cDIB& dib) {
    dib.Create(kWidth, kHeight, 4);
    dib.SetColorTable(OverlayBaseTable());
    dib.Cls(0xFF0000);
    for (int i = 0; i < 12; ++i) {
        const int x = 20 + (i % 4) * 170;
        const int y = 40 + (i / 4) * 170;
        dib.DrawRect(x, y, x + 150, y + 120, 3, 0x0000FF);
        dib.DrawEllipse(x + 10, y + 10, x + 140, y + 110, 2, 0x00FFFF);
    }
    QFont font("Arial");
    font.setPointSize(20);
    dib.SetFont(font);
    dib.SetTextColor(0xFFFFFF);
    dib.DrawOutlinedText("Chapter menu", TextRect{0, 520, kWidth, kHeight}, 1, 1, false, 1, 0x0000FF);
}

void SaveOurs(benchmark::State& state) {
    cDIB dib;
    DrawOverlay(dib);
    const QString path = BenchFolder() + "/ours.bmp";
    for (auto _ : state) benchmark::DoNotOptimize(dib.Save(path));
}
BENCHMARK(SaveOurs)->Unit(benchmark::kMicrosecond);

void SaveQImage(benchmark::State& state) {
    cDIB dib;
    DrawOverlay(dib);
    const QImage picture = DibToImage(*dib.hDib());
    const QString path = BenchFolder() + "/qt.bmp";
    for (auto _ : state) benchmark::DoNotOptimize(picture.save(path, "BMP"));
}
BENCHMARK(SaveQImage)->Unit(benchmark::kMicrosecond);

void LoadOurs(benchmark::State& state) {
    cDIB dib;
    DrawOverlay(dib);
    const QString path = BenchFolder() + "/load.bmp";
    dib.Save(path);
    cDIB loaded;
    for (auto _ : state) benchmark::DoNotOptimize(loaded.CreateFromBitmapFile(path));
}
BENCHMARK(LoadOurs)->Unit(benchmark::kMicrosecond);

void LoadQImage(benchmark::State& state) {
    cDIB dib;
    DrawOverlay(dib);
    const QString path = BenchFolder() + "/load.bmp";
    dib.Save(path);
    for (auto _ : state) benchmark::DoNotOptimize(QImage(path, "BMP").width());
}
BENCHMARK(LoadQImage)->Unit(benchmark::kMicrosecond);

// The drawing as 32-bit colour, as the drawing targets hand it over.
QImage Drawing() {
    cDIB dib;
    DrawOverlay(dib);
    return dib.image();
}

void MapOurs(benchmark::State& state) {
    const QImage drawing = Drawing();
    QImage untouched(drawing.size(), QImage::Format_RGB32);
    untouched.fill(qRgb(1, 2, 3));  // no pixel is left as it was: every one is mapped
    DibImage dib = *NewDib(kWidth, kHeight, 4);
    dib.colors = OverlayBaseTable();
    DibContext dc(dib);
    for (auto _ : state) {
        dc.StorePixels(drawing.rect(), drawing, untouched);
        benchmark::DoNotOptimize(dib.bits.data());
    }
}
BENCHMARK(MapOurs)->Unit(benchmark::kMicrosecond);

void MapQImage(benchmark::State& state) {
    const QImage drawing = Drawing();
    QList<QRgb> table;
    for (const uint32_t entry : OverlayBaseTable()) table.append(0xFF000000u | entry);
    for (auto _ : state) benchmark::DoNotOptimize(drawing.convertToFormat(QImage::Format_Indexed8, table).bits());
}
BENCHMARK(MapQImage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
