// The chapter-menu window on a 720 x 576 DIVX movie of 60 seconds at 25 fps
// with a key frame every 250 frames. Choosing a title of 24 chapters, to all
// thumbnails shown (two titles on the same movie take turns, so every choice
// decodes its frames afresh), against 24 bare FFmpeg seeks-and-decodes of the
// same frames in the same run; and a repaint of a full page of 8 buttons,
// which runs at every drag step and should stay well under 30 ms.

#include "BareDecode.h"
#include "BenchSupport.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "platform/ffmpeg.h"
#include "platform/picturebox.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"

#include <benchmark/benchmark.h>
#include <QComboBox>
#include <QFile>

namespace {

constexpr int kChapters = 24;
constexpr int kKeyInterval = 250;
frmVisualMenuForChapters* theWindow = nullptr;  // made and destroyed by main, inside the application's life

int StartFrame(int chapter) { return 30 + chapter * 60; }  // spread over the movie, most of them inside a group

// The movie, made once with the ffmpeg program; empty when it could not be made.
const QString& MoviePath() {
    static const QString path = MakeDivxMovie(BenchFolder() + "/movie.avi", 60, kKeyInterval);
    return path;
}

QByteArray ProjectXml() {
    QByteArray xml = R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)";
    int id = 100;
    for (int title : {3, 5}) {
        xml += QByteArray(R"(<Title objectID=")") + QByteArray::number(title) + R"("><MediaSource objectID=")" +
               QByteArray::number(title + 1) + R"(" mediaType="featureAvi" location=")" + MoviePath().toUtf8() +
               R"("/>)";
        for (int k = 0; k < kChapters; ++k, id += 2)
            xml += R"(<Chapter objectID=")" + QByteArray::number(id) + R"("><MediaTrack objectID=")" +
                   QByteArray::number(id + 1) + R"(" type="video" startFrame=")" + QByteArray::number(StartFrame(k)) +
                   R"("/></Chapter>)";
        xml += "</Title>";
    }
    return xml + "</Media></RidUZazadOdorezi>";
}

void ChooseTitleOf24Chapters(benchmark::State& state) {
    if (MoviePath().isEmpty()) return state.SkipWithError("the movie could not be made (is ffmpeg installed?)");
    int entry = 0;
    for (auto _ : state) {
        theWindow->Combo1->setCurrentIndex(entry);
        theWindow->CompleteThumbnails();
        entry ^= 1;
    }
}
BENCHMARK(ChooseTitleOf24Chapters)->Unit(benchmark::kMillisecond);

// Opens the movie once and seeks to and decodes each chapter's frame.
void BareFFmpegSeeksAndDecodesBaseline(benchmark::State& state) {
    if (MoviePath().isEmpty()) return state.SkipWithError("the movie could not be made (is ffmpeg installed?)");
    for (auto _ : state) {
        BareDecoder movie(MoviePath());
        for (int k = 0; k < kChapters; ++k) benchmark::DoNotOptimize(movie.Frame(StartFrame(k))->data[0]);
    }
}
BENCHMARK(BareFFmpegSeeksAndDecodesBaseline)->Unit(benchmark::kMillisecond);

void RepaintAPageOf8Buttons(benchmark::State& state) {
    if (MoviePath().isEmpty()) return state.SkipWithError("the movie could not be made (is ffmpeg installed?)");
    theWindow->Combo1->setCurrentIndex(0);
    theWindow->CompleteThumbnails();
    for (auto _ : state) theWindow->DrawChapterCanvas(*theWindow->Editor->PicCon);
}
BENCHMARK(RepaintAPageOf8Buttons)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    AnswerOK answerOK;
    BenchApplication application(argc, argv, answerOK);
    Form1 form;
    if (!MoviePath().isEmpty()) {
        QFile file(BenchFolder() + "/project.xml");
        file.open(QIODevice::WriteOnly);
        file.write(ProjectXml());
        file.close();
        LoadXmlFileToTree(file.fileName(), ::Project().Tree());
    }
    frmVisualMenuForChapters window(form);
    window.show();
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
