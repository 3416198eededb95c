// The chapter window's Create on a 720 x 576 page of a 720 x 576 DIVX movie at
// 25 fps, through the encoder programs as the default settings make menu
// videos, against baselines in the same run:
// - a moving menu of 8 chapters at 6 a page (2 pages) of 2 seconds, against
//   the ffmpeg command line encoding 51 frames of a page from raw frames, twice,
//   with the same codec settings; also with the single encoding of the
//   temporary AVI (cli.exe left out). The peak use of the work folder "tmp"
//   and of the temporary AVI during the run is counted. The menu videos alone
//   (the same 51 frames a page through the temporary AVI and the encoder
//   program, no thumbnails or menus) show what the video maker itself costs.
// - a still menu of 16 chapters at 6 a page (3 pages), against the new-menu
//   dialog making 3 still videos alone.

#include "BenchSupport.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/MenuVideoBuilders.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "mainwindow/Form1.h"
#include "MenuPagePicture.h"
#include "services/ProgramSettings.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

namespace {

Form1* theForm = nullptr;  // made and destroyed by main, inside the application's life
frmVisualMenuForChapters* theWindow = nullptr;
int64_t peakBytes = 0;

int StartFrame(int chapter) { return 30 + chapter * 40; }

QByteArray Title(int titleID, int chapters, int& id) {
    QByteArray xml = "<Title objectID=\"" + QByteArray::number(titleID) + "\"><MediaSource objectID=\"" +
                     QByteArray::number(titleID + 1) + "\" mediaType=\"featureAvi\" location=\"movie.avi\"/>";
    for (int c = 0; c < chapters; ++c, id += 2)
        xml += "<Chapter objectID=\"" + QByteArray::number(id) + "\"><MediaTrack objectID=\"" +
               QByteArray::number(id + 1) + "\" type=\"video\" startFrame=\"" + QByteArray::number(StartFrame(c)) +
               "\"/></Chapter>";
    return xml + "</Title>";
}

bool OpenProject() {
    if (MakeDivxMovie(BenchFolder() + "/movie.avi", 30, 250).isEmpty()) return false;
    int id = 100;
    QByteArray titles = Title(3, 8, id);
    titles += Title(5, 16, id);
    return OpenBenchProject(titles, 1000);
}

// Bytes in the work folder and in temporary AVIs next to the menu videos.
int64_t WorkBytes() {
    int64_t bytes = 0;
    QDirIterator files(BenchFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.startsWith(BenchFolder() + "/tmp/") || path.endsWith(".avi.avi")) bytes += files.fileInfo().size();
    }
    return bytes;
}

void Create(benchmark::State& state, int title, const char* seconds) {
    theWindow->Combo1->setCurrentIndex(title);
    theWindow->CompleteThumbnails();
    theWindow->Option1->click();  // six a page
    theWindow->Text1->setText(seconds);
    // The panel's text changes at every frame of a moving menu: the work files
    // are counted then. A still menu makes none, and is timed without the count.
    QMetaObject::Connection counting;
    if (QString(seconds) != "0")
        counting =
            QObject::connect(theWindow->lblMsg, &Label::Change, [] { peakBytes = std::max(peakBytes, WorkBytes()); });
    peakBytes = 0;
    for (auto _ : state) {
        QString name = BenchFolder() + "/chapters";
        QString setupID;
        if (theWindow->CreateFile(name, nullptr, nullptr, setupID, false).isEmpty())
            state.SkipWithError("no menu was made");
    }
    if (counting) {
        QObject::disconnect(counting);
        state.counters["peak_work_MB"] = double(peakBytes) / 1e6;
    }
}

void MovingMenuOf8ChaptersOn2Pages(benchmark::State& state) {
    Settings().DonNotInvolveCliExe = false;
    Create(state, 0, "2");
}
BENCHMARK(MovingMenuOf8ChaptersOn2Pages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void MovingMenuOf8ChaptersOn2PagesEncodedOnce(benchmark::State& state) {
    const int32_t method = Settings().MethodForPicToMenu;
    Settings().MethodForPicToMenu = 1;
    Settings().DonNotInvolveCliExe = true;
    Create(state, 0, "2");
    Settings().MethodForPicToMenu = method;
    Settings().DonNotInvolveCliExe = false;
}
BENCHMARK(MovingMenuOf8ChaptersOn2PagesEncodedOnce)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// 51 raw frames of a page, written once.
const QString& RawFrames() {
    static const QString path = [] {
        const QImage page = MenuPagePicture().convertToFormat(QImage::Format_RGB32);
        const QString file = BenchFolder() + "/page.bgra";
        QFile raw(file);
        raw.open(QIODevice::WriteOnly);
        for (int k = 0; k <= 50; ++k) raw.write(reinterpret_cast<const char*>(page.constBits()), page.sizeInBytes());
        return file;
    }();
    return path;
}

void FfmpegEncodes51FramesOf2PagesBaseline(benchmark::State& state) {
    const QString program = ToolPath("ffmpeg");
    if (program.isEmpty()) return state.SkipWithError("ffmpeg is not installed");
    const QStringList arguments = {"-v",
                                   "error",
                                   "-f",
                                   "rawvideo",
                                   "-pix_fmt",
                                   "bgra",
                                   "-s",
                                   "720x576",
                                   "-r",
                                   "25",
                                   "-i",
                                   RawFrames(),
                                   "-c:v",
                                   "mpeg4",
                                   "-vtag",
                                   "DIVX",
                                   "-q:v",
                                   "3",
                                   "-g",
                                   "300",
                                   "-bf",
                                   "0",
                                   "-pix_fmt",
                                   "yuv420p",
                                   "-threads",
                                   "1",
                                   "-an",
                                   "-y",
                                   BenchFolder() + "/ffmpeg.avi"};
    for (auto _ : state)
        for (int page = 0; page < 2; ++page) {
            QProcess process;
            process.start(program, arguments);
            process.waitForFinished(-1);
            if (process.exitCode() != 0) state.SkipWithError(process.readAllStandardError().constData());
        }
}
BENCHMARK(FfmpegEncodes51FramesOf2PagesBaseline)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void MovingMenuVideosOf2PagesAlone(benchmark::State& state) {
    const QImage page = MenuPagePicture().convertToFormat(QImage::Format_RGB32);
    const MenuFrames frames{51, [&page](int) { return page; }};
    for (auto _ : state)
        for (int p = 1; p <= 2; ++p)
            if (!theForm->FreshNewMenuDialog().CreateAviFromPics(frames, BenchFolder() + "/alone" + QString::number(p),
                                                                 QString()))
                state.SkipWithError("no video was made");
}
BENCHMARK(MovingMenuVideosOf2PagesAlone)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void StillMenuOf16ChaptersOn3Pages(benchmark::State& state) { Create(state, 1, "0"); }
BENCHMARK(StillMenuOf16ChaptersOn3Pages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void CreateAviFromaPic3TimesBaseline(benchmark::State& state) {
    const QString picture = BenchFolder() + "/page.bmp";
    MenuPagePicture().save(picture, "BMP");
    MakeMenuVideosAlone(state, *theForm, {picture, picture, picture});
}
BENCHMARK(CreateAviFromaPic3TimesBaseline)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    AnswerOK answerOK;
    BenchApplication application(argc, argv, answerOK);
    MenuCreationBench bench(CLI_EXE, VIRTUALDUBMOD_EXE);
    Form1& form = bench.form;
    if (!OpenProject()) return 1;
    frmVisualMenuForChapters window(form);
    window.show();
    theForm = &form;
    theWindow = &window;
    return RunBenchmarks(argc, argv);
}
