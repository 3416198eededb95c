// The title-menu window on 12 copies of a 720 x 576 DIVX movie of 10 seconds
// at 25 fps with a key frame every 50 frames. Filling the window from the
// several-movies dialog's list (frame 120 of each), to all thumbnails shown,
// against 12 bare FFmpeg opens, seeks and decodes of the same frames in the
// same run (the grab alone, one `FrameGrabSession`'s grabs into a box of a button's size,
// shows the window's own share apart); a repaint of a full page of 8 buttons (under 30 ms); and one step
// of a button dragged near a guide (under 4 ms).

#include "BareDecode.h"
#include "BenchSupport.h"
#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "platform/ffmpeg.h"
#include "platform/picturebox.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "services/SharedState.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QProcess>

namespace {

constexpr int kMovies = 12;
constexpr int kFrame = 120;
frmPreviewMenu* theWindow = nullptr;  // made and destroyed by main, inside the application's life
TestPointer* thePointer = nullptr;

QString MovieCopy(int k) { return BenchFolder() + QString("/movie%1.avi").arg(k); }

// The movies, made once with the ffmpeg program; false when they could not be made.
bool MakeMovies() {
    QProcess process;
    process.start(ToolPath("ffmpeg"), {"-v",         "error", "-f",
                                       "lavfi",      "-i",    "testsrc2=size=720x576:rate=25:duration=10",
                                       "-c:v",       "mpeg4", "-vtag",
                                       "DIVX",       "-g",    "50",
                                       "-bf",        "0",     "-sc_threshold",
                                       "1000000000", "-q:v",  "4",
                                       "-an",        "-y",    MovieCopy(1)});
    process.waitForFinished(-1);
    if (process.exitCode() != 0) return false;
    for (int k = 2; k <= kMovies; ++k) {
        QFile::remove(MovieCopy(k));
        QFile::copy(MovieCopy(1), MovieCopy(k));
    }
    return true;
}

QByteArray ProjectXml() {
    QByteArray xml = R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)";
    for (int k = 1; k <= kMovies; ++k)
        xml += QByteArray(R"(<Title objectID=")") + QByteArray::number(10 * k) + R"("><MediaSource objectID=")" +
               QByteArray::number(10 * k + 1) + R"(" mediaType="featureAvi" location=")" + MovieCopy(k).toUtf8() +
               R"("/></Title>)";
    return xml + "</Media></RidUZazadOdorezi>";
}

void LoadImagesOf12Movies(benchmark::State& state) {
    if (!theWindow) return state.SkipWithError("the movies could not be made (is ffmpeg installed?)");
    for (auto _ : state) theWindow->LoadImages();
}
BENCHMARK(LoadImagesOf12Movies)->Unit(benchmark::kMillisecond);

void GrabOf12Frames(benchmark::State& state) {
    if (!theWindow) return state.SkipWithError("the movies could not be made (is ffmpeg installed?)");
    PictureBox box;
    box.SetSize(64, 48);
    for (auto _ : state) {
        FrameGrabSession grabs;
        for (int k = 1; k <= kMovies; ++k) {
            int32_t frame = kFrame;
            grabs.GetFrame(MovieCopy(k), box, frame, false);
        }
    }
}
BENCHMARK(GrabOf12Frames)->Unit(benchmark::kMillisecond);

// Opens each movie and seeks to and decodes its frame.
void BareFFmpegSeeksAndDecodesBaseline(benchmark::State& state) {
    if (!theWindow) return state.SkipWithError("the movies could not be made (is ffmpeg installed?)");
    for (auto _ : state)
        for (int k = 1; k <= kMovies; ++k) benchmark::DoNotOptimize(BareDecoder(MovieCopy(k)).Frame(kFrame)->data[0]);
}
BENCHMARK(BareFFmpegSeeksAndDecodesBaseline)->Unit(benchmark::kMillisecond);

void RepaintAPageOf8Buttons(benchmark::State& state) {
    if (!theWindow) return state.SkipWithError("the movies could not be made (is ffmpeg installed?)");
    theWindow->LoadImages();
    for (auto _ : state) theWindow->Form_Resize();
}
BENCHMARK(RepaintAPageOf8Buttons)->Unit(benchmark::kMillisecond);

void DragStepNearAGuide(benchmark::State& state) {
    if (!theWindow) return state.SkipWithError("the movies could not be made (is ffmpeg installed?)");
    theWindow->LoadImages();
    theWindow->Editor->rullerL_MouseDown(1, 229);
    theWindow->Editor->rullerL_MouseUp(1, 229);
    theWindow->Button_MouseDown(2, 1, 10, 10);
    const QPoint origin = theWindow->Editor->PicCon->mapToGlobal(QPoint(0, 0));
    int step = 0;
    for (auto _ : state) {
        thePointer->position = origin + QPoint(200, 180 + step % 40);
        theWindow->ResizeBorder1_OnAction(true);
        ++step;
    }
}
BENCHMARK(DragStepNearAGuide)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    AnswerOK answerOK;
    BenchApplication application(argc, argv, answerOK);
    thePointer = &application.pointer;
    Form1 form;
    const bool made = MakeMovies();
    if (made) {
        QFile file(BenchFolder() + "/project.xml");
        file.open(QIODevice::WriteOnly);
        file.write(ProjectXml());
        file.close();
        LoadXmlFileToTree(file.fileName(), ::Project().Tree());
        Shared().ProjectPath = file.fileName();
        frmManyMovies& movies = LoadManyMovies(form);
        for (int k = 0; k < kMovies; ++k) movies.SetMovieFrame(k, kFrame);
    }
    frmPreviewMenu& window = LoadPreviewMenu(form);
    window.show();
    if (made) theWindow = &window;
    const int result = RunBenchmarks(argc, argv);
    UnloadPreviewMenu();
    ResetManyMovies();
    return result;
}
