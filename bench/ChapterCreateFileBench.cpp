// The chapter window's Create on a 720 x 576 page of a 720 x 576 DIVX movie at
// 25 fps, through the encoder programs as the default settings make menu
// videos, against baselines in the same run:
// - a moving menu of 8 chapters at 6 a page (2 pages) of 2 seconds, against the
//   ffmpeg command line encoding 51 frames of a page from raw frames, twice,
//   with the same codec settings; also with the single encoding of the
//   temporary AVI (cli.exe left out). The peak use of the work folder "tmp" and
//   of the temporary AVI during the run is counted, and the message boxes the
//   Creates showed (none, where they work as a user's do). The menu videos
//   alone (the same 51 frames a page through the temporary AVI and the encoder
//   program, no thumbnails or menus) show what the video maker itself costs.
// - a still menu of 16 chapters at 6 a page (3 pages), against the new-menu
//   dialog making 3 still videos alone.
// - one moving page of 8 chapters, 40 frames or two minutes apart in a two-hour
//   movie with B-frames and sound in which each chapter shows pictures of its
//   own, of 2 and of 60 seconds, with buttons of the default 120 x 90 and of
//   240 x 180 (laid 3 x 3 so that they stay inside the page): each Create in a
//   child process of its own, so that none inherits another's memory, between
//   two runs of ffmpeg with the same codec settings. The Create is timed whole,
//   up to its menu in the project; the baselines make the video alone. The
//   floor encodes the frames of the video the Create made from 32-bit frames
//   read from memory (the encoding alone); the peer is an ffmpeg command that
//   makes the Create's page, checked frame by frame and button by button: the
//   page picture and the chapters' frames from their starts, read from one
//   input split and trimmed (scaled after the split or once before it) or from
//   an input for each, decoded at full, half or quarter size, on ffmpeg's
//   threads or on one, scaled to the buttons and laid over it in place, encoded
//   alike; the first that makes the page of the forms likeliest to be the
//   fastest, or with --peer-search, of all forms each run once, the one of the
//   least median of three runs of the two fastest. The ratios of the Create's
//   time to each (ratio_to_floor, the goal's, and ratio_to_peer), as least,
//   median and most of 5 pairs (3 for a page of 60 seconds); beside them the
//   same of the processor time to the floor's (cpu_ratio), each side's share of
//   the cores (its processor time over its time on the clock), the peak memory
//   of the whole process during the Create (the most of the pairs) and its peak
//   before, the most message boxes a Create showed, the time a frame of the
//   page's video takes, the cores the bench ran on and the load of the machine.
//   The span of the Create timed, the peers tried and the command of the one
//   chosen are printed for each case, the chosen one named in the row.
// - the same moving page of 2 seconds, 40 frames apart, on a movie of 30
//   seconds and of 10 minutes that cannot be decoded after its first key
//   frame, against the page of the intact movie, each in a child process, in
//   turn: the ratio of the times (ratio_to_intact), the times, the shares and
//   the boxes each Create showed.

#include "BenchSupport.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/MenuVideoBuilders.h"
#include "generators/chaptermenu/ChapterPagePicture.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "MenuPagePicture.h"
#include "platform/avifile.h"
#include "platform/aviframes.h"
#include "platform/picturebox.h"
#include "services/ProgramSettings.h"

#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRect>
#include <QRegularExpression>
#include <QtEndian>
#include <string>
#include <utility>
#include <vector>

namespace {

Form1* theForm = nullptr;  // made and destroyed by main, inside the application's life
frmVisualMenuForChapters* theWindow = nullptr;
const AnswerOK* theAnswers = nullptr;  // every box the Creates show, answered
int64_t peakBytes = 0;

// A title of chapters spacing frames apart.
QByteArray Title(int titleID, int chapters, int& id, const QByteArray& movie = "movie.avi", int spacing = 40) {
    QByteArray xml = "<Title objectID=\"" + QByteArray::number(titleID) + "\"><MediaSource objectID=\"" +
                     QByteArray::number(titleID + 1) + "\" mediaType=\"featureAvi\" location=\"" + movie + "\"/>";
    for (int c = 0; c < chapters; ++c, id += 2)
        xml += "<Chapter objectID=\"" + QByteArray::number(id) + "\"><MediaTrack objectID=\"" +
               QByteArray::number(id + 1) + "\" type=\"video\" startFrame=\"" + QByteArray::number(30 + c * spacing) +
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
    const int boxesBefore = theAnswers->answered;
    for (auto _ : state) {
        QString name = NewMenuVideoName("chapters");
        QString setupID;
        if (theWindow->CreateFile(name, nullptr, nullptr, setupID, false).isEmpty())
            state.SkipWithError("no menu was made");
    }
    if (counting) {
        QObject::disconnect(counting);
        state.counters["peak_work_MB"] = double(peakBytes) / 1e6;
    }
    state.counters["boxes"] = theAnswers->answered - boxesBefore;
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

// The ffmpeg options that encode frames to output with the menu videos' codec settings.
QStringList FfmpegEncodingOptions(const QString& output) {
    return {"-c:v", "mpeg4",    "-vtag",   "DIVX",     "-q:v", "3",   "-g", "300", "-bf",
            "0",    "-pix_fmt", "yuv420p", "-threads", "1",    "-an", "-y", output};
}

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
    const QStringList arguments = QStringList{"-v", "error",   "-f", "rawvideo", "-pix_fmt", "bgra",
                                              "-s", "720x576", "-r", "25",       "-i",       RawFrames()} +
                                  FfmpegEncodingOptions(BenchFolder() + "/ffmpeg.avi");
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

// ---- A moving page in a process of its own ---------------------------------

constexpr int kFramesASecond = 25;  // the bench project's
constexpr int kTwoMinutes = 2 * 60 * kFramesASecond;

// A two-hour movie with sound, as a user's title is, for chapters two minutes
// apart and their 60 seconds, in which every chapter shows pictures of its own,
// so that chapters shown in each other's places would show: every two minutes
// of its first 16 begin with 62 seconds of the test pattern from a moment and in
// a hue of their own, and end with the same 58 seconds in one more hue (made
// once and copied), which fills the rest of the two hours; made once a run.
// Two B-frames lie between the other frames, in open groups of pictures, as
// encoders make a user's movies.
constexpr int kLongMovieBFrames = 2;
const QString& LongMovie() {
    static const QString movie = [] {
        constexpr int kFillerSeconds = 58, kTwoHours = 2 * 60 * 60;
        const QString filler =
            MakeDivxMovie(BenchFolder() + "/filler.avi", kFillerSeconds, 250, "hue=h=200", true, kLongMovieBFrames);
        if (filler.isEmpty()) return QString();
        const QString list = BenchFolder() + "/parts.txt";
        QFile parts(list);
        if (!parts.open(QIODevice::WriteOnly)) return QString();
        int seconds = 0;
        for (int c = 0; c < 8; ++c, seconds += 2 * 60) {
            const QString part = MakeDivxMovie(
                BenchFolder() + QString("/part%1.avi").arg(c), 62 + 7 * c, 250,
                QString("trim=start=%1,setpts=PTS-STARTPTS,hue=h=%2").arg(7 * c).arg(45 * c), true, kLongMovieBFrames);
            if (part.isEmpty()) return QString();
            parts.write("file '" + part.toUtf8() + "'\nfile '" + filler.toUtf8() + "'\n");
        }
        for (; seconds < kTwoHours; seconds += kFillerSeconds) parts.write("file '" + filler.toUtf8() + "'\n");
        parts.close();
        const QString whole = BenchFolder() + "/long.avi";
        QProcess copy;
        copy.start(ToolPath("ffmpeg"), {"-v", "error", "-f", "concat", "-safe", "0", "-i", list, "-c", "copy", whole});
        copy.waitForFinished(-1);
        for (const QString& part : QDir(BenchFolder()).entryList({"part*.avi", "filler.avi"}))
            QFile::remove(BenchFolder() + "/" + part);
        return copy.exitCode() == 0 ? whole : QString();
    }();
    return movie;
}

// The processor time of this process and of the children it waited for, in milliseconds.
double ProcessCpuMs() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return CpuMs(self) + CpuMs(ChildrenUsage());
}

// Buttons of size in a grid of 3 x 3 over the page, as evenly spaced as they
// fit, row by row: 8 buttons of 240 x 180 fill a 720 x 576 page without
// crossing its edges, which the automatic places of 2 rows of 4 would.
void LayButtonsInAGrid(frmVisualMenuForChapters& window, const QSize& page, const QSize& size) {
    const int gapX = (page.width() - 3 * size.width()) / 4, gapY = (page.height() - 3 * size.height()) / 4;
    for (int i = 1; i <= 8; ++i) {
        window.ChapterLeft[i] = float(gapX + (i - 1) % 3 * (size.width() + gapX));
        window.ChapterTop[i] = float(gapY + (i - 1) / 3 * (size.height() + gapY));
    }
    window.PlacePictures(false, true);
}

// The chapter buttons of the moving page laid out as the Create will lay them:
// eight a page, each width wide and 3 : 4 high.
void LayOutMovingPage(frmVisualMenuForChapters& window, int width) {
    window.Combo1->setCurrentIndex(0);
    window.CompleteThumbnails();
    window.Option2->click();  // eight a page
    const QSize button(width, width * 3 / 4);
    for (int i = 1; i <= 8; ++i) window.lbl[i]->resize(button);
    window.PlacePictures(true, true);
    const QSize page = MenuPictureSize(window.Editor->PicCon->size());
    const QRect buttons =
        std::accumulate(window.lbl.begin() + 1, window.lbl.begin() + 9, QRect(),
                        [](const QRect& all, const PageLabel* label) { return all | label->geometry(); });
    if (!QRect(QPoint(0, 0), page).contains(buttons)) LayButtonsInAGrid(window, page, button);
}

// In the child: one Create of a moving page of 8 chapters of the movie, spacing
// frames apart, of the seconds given, with buttons width wide, its video
// written to video; before it, the page's picture without its buttons is saved
// to page for the peer. Prints on its first line the peak memory before and
// after the Create in kilobytes, its milliseconds, the frames of its video, its
// processor time in milliseconds, the encoder programs it ran included, and
// the message boxes it showed; then a line for each button: its chapter's start
// frame and its left, top, width and height on the page.
int RunMovingPage(Form1& form, const QStringList& arguments, const AnswerOK& boxes) {
    const QString movie = arguments[0], video = arguments[4], page = arguments[5];
    const int seconds = arguments[1].toInt(), width = arguments[2].toInt(), spacing = arguments[3].toInt();
    int id = 100;
    if (!OpenBenchProject(Title(3, 8, id, movie.toUtf8(), spacing), 1000)) return 1;
    frmVisualMenuForChapters window(form);
    window.show();
    LayOutMovingPage(window, width);
    PageGradient gradient;
    if (!ChapterPagePicture(window, 1, 1, gradient).save(page, "BMP")) return 1;
    window.Text1->setText(QString::number(seconds));
    const qint64 before = PeakKilobytes();
    const double cpuBefore = ProcessCpuMs();
    const int boxesBefore = boxes.answered;
    QElapsedTimer timer;
    timer.start();
    QString name = video;
    QString setupID;
    if (window.CreateFile(name, nullptr, nullptr, setupID, false).isEmpty()) return 1;
    const qint64 elapsed = timer.elapsed();
    std::printf("%lld %lld %lld %d %.0f %d\n", static_cast<long long>(before), static_cast<long long>(PeakKilobytes()),
                static_cast<long long>(elapsed), seconds * kFramesASecond + 1, ProcessCpuMs() - cpuBefore,
                boxes.answered - boxesBefore);
    // The bench's program folder has no border picture, so that a button shows
    // its thumbnail alone, as the peer lays it.
    for (const ChapterButtonPlace& button : ChapterButtonPlaces(window)) {
        const QRect& place = button.place;
        std::printf("%d %d %d %d %d\n", window.Chapters[button.chapter].FrameTag.toInt(), place.x(), place.y(),
                    place.width(), place.height());
    }
    return 0;
}

// The time of one run of a program, on the clock and of the processor (user
// and system, its children included), in milliseconds.
struct Timed {
    double wallMs = 0;
    double cpuMs = 0;
    // How much of a core it had while it ran: above 1 on several at once.
    double Share() const { return cpuMs / wallMs; }
};

// One run of ffmpeg with arguments; nothing when it failed.
std::optional<Timed> TimedFfmpeg(const QStringList& arguments) {
    const double cpuBefore = CpuMs(ChildrenUsage());
    QElapsedTimer timer;
    timer.start();
    QProcess ffmpeg;
    ffmpeg.start(ToolPath("ffmpeg"), arguments);
    ffmpeg.waitForFinished(-1);
    const Timed timed{static_cast<double>(timer.nsecsElapsed()) / 1e6, CpuMs(ChildrenUsage()) - cpuBefore};
    return ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0 ? std::optional(timed) : std::nullopt;
}

// Where the raw frames of a page video go: memory, where there is a shared
// memory folder, so that neither writing them nor reading them back waits on a disk.
QString RawFramesFile() {
    return QDir("/dev/shm").exists()
               ? QStringLiteral("/dev/shm/chapter-bench-%1.bgra").arg(QCoreApplication::applicationPid())
               : BenchFolder() + "/frames.bgra";
}

// The floor: ffmpeg encoding the frames of video as the menu videos are
// encoded, from the frames as 32-bit pixels, the form the Create hands them to
// its encoder in, written to a file beforehand, so that only the encoding is
// timed. Nothing when a process failed.
std::optional<Timed> FfmpegEncodesTheFramesAlone(const QString& video) {
    const std::unique_ptr<AviFile> file = AviFile::Open(video);
    if (!file || file->Info().streams == 0) return std::nullopt;
    const AviRect frame = file->StreamInfo(0).frame;
    const QString size = QStringLiteral("%1x%2").arg(frame.right - frame.left).arg(frame.bottom - frame.top);
    const QString raw = RawFramesFile();
    const bool written =
        TimedFfmpeg({"-v", "error", "-threads", "1", "-i", video, "-vf", "format=bgra", "-f", "rawvideo", "-y", raw})
            .has_value();
    const std::optional<Timed> alone =
        written ? TimedFfmpeg(QStringList{"-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", size, "-r",
                                          QString::number(kFramesASecond), "-i", raw} +
                              FfmpegEncodingOptions(BenchFolder() + "/ffmpeg.avi"))
                : std::nullopt;
    QFile::remove(raw);
    return alone;
}

// A chapter of the moving page as the peer lays it.
struct PeerChapter {
    int start = 0;  // its first frame in the movie
    QRect button;
};

// How a peer command reads the chapters from the movie and sizes them.
struct PeerForm {
    enum class Reading {
        // One input of the movie seeked to the first chapter, split, each
        // chapter trimmed from it and scaled: the frames between the chapters
        // are decoded once.
        OneInput,
        // The same, each frame scaled once before the split: the frames of
        // chapters that overlap are scaled once, those between them too. Only
        // where every button has one size.
        OneInputScaledOnce,
        // An input for each chapter seeked to its start: nothing between them
        // is decoded, but each reads from the key frame before its start.
        InputForEachChapter,
    };
    Reading reading = Reading::OneInput;
    // The movie decoded at its size divided by 2 to this power (the MPEG-4
    // decoder's reduced sizes: 0, 1 or 2), scaled from there to the buttons.
    int lowres = 0;
    // Each input decoded on one thread, not on ffmpeg's thread for each core.
    bool oneThread = false;
    // The nearest pixel, as the Create sizes its thumbnails; else ffmpeg's
    // default scaler, which smooths.
    bool nearest = false;

    std::string Name() const {
        static constexpr const char* kReadings[] = {
            "one input split and trimmed", "one input scaled once, split and trimmed", "an input for each chapter"};
        static constexpr const char* kSizes[] = {"", ", decoded at half size", ", decoded at a quarter size"};
        return std::string(kReadings[int(reading)]) + kSizes[lowres] + (oneThread ? ", one thread a decoder" : "") +
               (nearest ? ", nearest pixel" : ", default scaler");
    }
};

// A peer: an ffmpeg command that makes the Create's moving page, as a user
// would write it. The page picture is read and converted to the overlays'
// format once, then repeated by 'loop' (an input looped with '-loop 1' is
// decoded and converted again for every frame, some two fifths of the time);
// each chapter's frames from its start are scaled to its button and laid over
// the page in place; the frames are encoded as the menu videos are. The
// Create's video shows its first frame twice (the program's AVI writer begins
// with the first picture, then adds every frame), so the peer's holds it for
// held frames before the motion. For two chapters, of one input, it reads:
//
//   ffmpeg -v error -i page.bmp -itsoffset -0.04 -ss 1.2 -i movie.avi
//     -filter_complex '[0:v]format=yuv420p,loop=loop=-1:size=1,setpts=N/25/TB[page];[1:v]split=2[m1][m2];
//       [m1]trim=start_frame=0:end_frame=51,setpts=PTS-STARTPTS,scale=120:90:flags=neighbor[c1];
//       [page][c1]overlay=60:40[p1];
//       [m2]trim=start_frame=40:end_frame=91,setpts=PTS-STARTPTS,scale=120:90:flags=neighbor[c2];
//       [p1][c2]overlay=240:40,tpad=start=1:start_mode=clone'
//     -frames:v 52 -c:v mpeg4 -vtag DIVX -q:v 3 -g 300 -bf 0 -pix_fmt yuv420p -threads 1 -an -y peer.avi
//
// scaled once, '[1:v]scale=120:90:flags=neighbor,split=2[m1][m2]' and no scale
// after each trim; and of an input for each chapter, '-ss 1.2 -i movie.avi -ss
// 2.8 -i movie.avi' with each input scaled as it comes ('[1:v]scale=120:90[c1]').
// Each movie input may be decoded at a reduced size ('-lowres 1' before its
// '-i') and on one thread ('-threads 1' before its '-i'). Overlays in the
// encoder's 4:2:0 put a button at the even place at or before its own: where
// one lies at an odd place, the page is converted to 4:4:4 and each overlay
// reads 'overlay=61:40:format=yuv444'.
QStringList PeerArguments(const QString& page, const QString& movie, const QList<PeerChapter>& chapters, int frames,
                          int held, const PeerForm& form, const QString& output) {
    using Reading = PeerForm::Reading;
    const auto seconds = [](int frame) { return QString::number(double(frame) / kFramesASecond); };
    QStringList arguments{"-v", "error", "-i", page};
    const auto addMovie = [&](int from) {
        if (form.oneThread) arguments += QStringList{"-threads", "1"};
        if (form.lowres > 0) arguments += QStringList{"-lowres", QString::number(form.lowres)};
        // ffmpeg times an AVI's pictures by the chunks that bring them out of
        // the decoder, which holds one back where B-frames come: a frame late.
        if (kLongMovieBFrames > 0) arguments += QStringList{"-itsoffset", seconds(-1)};
        arguments += QStringList{"-ss", seconds(from), "-i", movie};
    };
    const bool odd = std::any_of(chapters.begin(), chapters.end(), [](const PeerChapter& chapter) {
        return chapter.button.x() % 2 != 0 || chapter.button.y() % 2 != 0;
    });
    QStringList filters{QStringLiteral("[0:v]format=%1,loop=loop=-1:size=1,setpts=N/%2/TB[page]")
                            .arg(odd ? "yuv444p" : "yuv420p")
                            .arg(kFramesASecond)};
    const int first = std::min_element(chapters.begin(), chapters.end(), [](const auto& a, const auto& b) {
                          return a.start < b.start;
                      })->start;
    const QString scaler = form.nearest ? QStringLiteral(":flags=neighbor") : QString();
    const auto scale = [&](const QSize& size) {
        return QStringLiteral("scale=%1:%2%3").arg(size.width()).arg(size.height()).arg(scaler);
    };
    if (form.reading != Reading::InputForEachChapter) {
        addMovie(first);
        QString split = QStringLiteral("[1:v]");
        if (form.reading == Reading::OneInputScaledOnce) split += scale(chapters.first().button.size()) + ",";
        split += QStringLiteral("split=%1").arg(chapters.size());
        for (int c = 1; c <= chapters.size(); ++c) split += QStringLiteral("[m%1]").arg(c);
        filters << split;
    }
    const QString overlay = odd ? QStringLiteral("overlay=%1:%2:format=yuv444") : QStringLiteral("overlay=%1:%2");
    QString laid = "[page]";
    for (int c = 1; c <= chapters.size(); ++c) {
        const PeerChapter& chapter = chapters[c - 1];
        const QString chapterScale = scale(chapter.button.size()) + QStringLiteral("[c%1]").arg(c);
        if (form.reading == Reading::InputForEachChapter) {
            addMovie(chapter.start);
            filters << QStringLiteral("[%1:v]").arg(c) + chapterScale;
        } else {
            const int from = chapter.start - first;
            const QString trim = QStringLiteral("[m%1]trim=start_frame=%2:end_frame=%3,setpts=PTS-STARTPTS")
                                     .arg(c)
                                     .arg(from)
                                     .arg(from + frames);
            filters << trim + (form.reading == Reading::OneInput ? "," + chapterScale : QStringLiteral("[c%1]").arg(c));
        }
        const QString next = QStringLiteral("[p%1]").arg(c);
        filters << QStringLiteral("%1[c%2]").arg(laid).arg(c) +
                       overlay.arg(chapter.button.x()).arg(chapter.button.y()) +
                       (c < chapters.size() ? next : QString());
        laid = next;
    }
    if (held > 0) filters.last() += QStringLiteral(",tpad=start=%1:start_mode=clone").arg(held);
    return arguments + QStringList{"-filter_complex", filters.join(';'), "-frames:v", QString::number(held + frames)} +
           FfmpegEncodingOptions(output);
}

// A video's first stream opened to be read frame by frame as 32-bit pixels, with its size and length.
struct VideoFrames {
    std::unique_ptr<AviFrameDecoder> decoder;
    QSize size;
    int64_t length = 0;

    explicit VideoFrames(const QString& video) {
        const std::unique_ptr<AviFile> file = AviFile::Open(video);
        if (!file || file->Info().streams == 0) return;
        const AviStreamInfo& info = file->StreamInfo(0);
        size = QSize(info.frame.right - info.frame.left, info.frame.bottom - info.frame.top);
        length = info.length;
        decoder = AviFrameDecoder::Open(video, 0, size.width(), size.height());
    }
    bool Read(int64_t frame, QImage& into) {
        if (into.size() != size) into = QImage(size, QImage::Format_RGB32);
        return decoder && decoder->FramePixels(frame, into.bits(), into.bytesPerLine());
    }
};

// The mean difference of brightness (0 to 255) of a's pixels over area and
// b's at the same places moved by shift, where both lie inside their pictures.
double MeanDifference(const QImage& a, const QImage& b, const QRect& area, const QPoint& shift = {}) {
    const QRect inside = area & a.rect() & b.rect().translated(-shift);
    if (inside.isEmpty()) return 0;
    double sum = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y)) + inside.left();
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y + shift.y())) + inside.left() + shift.x();
        for (int x = 0; x < inside.width(); ++x) sum += std::abs(qGray(rowA[x]) - qGray(rowB[x]));
    }
    return sum / (double(inside.width()) * inside.height());
}

// The mean of values added one at a time.
struct Mean {
    double sum = 0;
    int count = 0;
    void Add(double value) {
        sum += value;
        ++count;
    }
    double Value() const { return count ? sum / count : 0; }
};

// How a button of a peer's video lies against the Create's over all frames:
// in place, and against the Create's a frame before, a frame after, and a
// pixel to each side.
struct ButtonMatch {
    Mean inPlace;
    std::array<Mean, 6> displaced;

    double Displaced() const {
        return std::min_element(displaced.begin(), displaced.end(),
                                [](const Mean& a, const Mean& b) { return a.Value() < b.Value(); })
            ->Value();
    }
};

// The most a peer's button, or the page around them, may lie from the Create's
// in place, in the mean difference of brightness over the frames. A peer that
// lays the same pictures lies 1.3 to 3.6 from it (4.1 with ffmpeg's default
// scaler, which smooths): the movie's colours are sampled at other places, and
// where they are deep the Create's page, which holds them as 8-bit red, green
// and blue, clips them. Another chapter shown in a button's place lies 6 (the
// chapter 40 frames on) to 24.
constexpr double kSamePage = 5;

// How a peer's video lies against the Create's, frame by frame, in brightness.
// Brightness, not colour: both sample the movie's colours at half its size, at
// places of their own, so colours differ at every sharp edge where the
// pictures do not. The same page lies within kSamePage in each button and in
// the page around them, and each button nearer in place than a frame early or
// late or a pixel out of place (the bench's movie moves in every frame): its
// frame and its place, not only its chapter, are the Create's.
struct PageMatch {
    std::vector<ButtonMatch> buttons;  // in the chapters' order
    Mean page;                         // the page around them

    bool SamePage() const {
        return page.Value() <= kSamePage && std::all_of(buttons.begin(), buttons.end(), [](const ButtonMatch& b) {
                   return b.inPlace.Value() <= kSamePage && b.inPlace.Value() < b.Displaced();
               });
    }
    // The most a button lies in place from the Create's, and the least it lies displaced.
    double InPlace() const {
        double most = 0;
        for (const ButtonMatch& button : buttons) most = std::max(most, button.inPlace.Value());
        return most;
    }
    double Displaced() const {
        double least = std::numeric_limits<double>::max();
        for (const ButtonMatch& button : buttons) least = std::min(least, button.Displaced());
        return least;
    }
};

// created frame k (with the frames before and after, where there are) against
// the peer's frame k, added to match.
void MatchFrame(const QImage& before, const QImage& created, const QImage& after, const QImage& peer,
                const QList<PeerChapter>& chapters, PageMatch& match) {
    static const std::array<QPoint, 4> kPixelAway = {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)};
    const auto pixels = [](const QRect& area) { return double(area.width()) * area.height(); };
    double inButtons = 0, buttonPixels = 0;  // their differences in place, summed, and their pixels
    for (int c = 0; c < chapters.size(); ++c) {
        const QRect button = chapters[c].button & peer.rect();
        ButtonMatch& matched = match.buttons[size_t(c)];
        const double inPlace = MeanDifference(peer, created, button);
        matched.inPlace.Add(inPlace);
        inButtons += inPlace * pixels(button);
        buttonPixels += pixels(button);
        if (!before.isNull()) matched.displaced[0].Add(MeanDifference(peer, before, button));
        if (!after.isNull()) matched.displaced[1].Add(MeanDifference(peer, after, button));
        for (size_t d = 0; d < kPixelAway.size(); ++d)
            matched.displaced[d + 2].Add(MeanDifference(peer, created, button, kPixelAway[d]));
    }
    const double whole = MeanDifference(peer, created, peer.rect()) * pixels(peer.rect());
    match.page.Add((whole - inButtons) / std::max(pixels(peer.rect()) - buttonPixels, 1.0));
}

// How the peer's video lies against the Create's; nothing when a video cannot
// be read or the two differ in size or length.
std::optional<PageMatch> MatchPages(const QString& created, const QString& peer, const QList<PeerChapter>& chapters) {
    VideoFrames ours(created), theirs(peer);
    if (!ours.decoder || !theirs.decoder || ours.size != theirs.size || ours.length != theirs.length)
        return std::nullopt;
    PageMatch match{std::vector<ButtonMatch>(size_t(chapters.size())), {}};
    QImage before, current, after, theirFrame;
    if (!ours.Read(0, current)) return std::nullopt;
    for (int64_t k = 0; k < ours.length; ++k) {
        after = QImage();
        if (k + 1 < ours.length && !ours.Read(k + 1, after)) return std::nullopt;
        if (!theirs.Read(k, theirFrame)) return std::nullopt;
        MatchFrame(before, current, after, theirFrame, chapters, match);
        before = std::exchange(current, after);
    }
    return match;
}

// program and its arguments as a shell takes them, to be copied and run by hand.
QString CommandLine(const QString& program, const QStringList& arguments) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=,+-]+$"));
    QStringList words{program};
    for (const QString& argument : arguments)
        words << (plain.match(argument).hasMatch() ? argument : "'" + QString(argument).replace("'", R"('\'')") + "'");
    return words.join(' ');
}

// What a Create in a child process of its own told.
struct ChildCreate {
    Timed time;
    double beforeMb = 0;  // the child's peak memory before the Create
    double peakMb = 0;    // and after it
    int frames = 0;       // of its video
    int boxes = 0;        // message boxes it showed
    QList<PeerChapter> chapters;
};

// Runs the child with arguments; nothing when it failed.
std::optional<ChildCreate> CreateInAChild(const QStringList& arguments) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> figures = lines.first().split(' ');
    if (child.exitCode() != 0 || figures.size() != 6) return std::nullopt;
    ChildCreate created{{figures[2].toDouble(), figures[4].toDouble()},
                        figures[0].toDouble() / 1024,
                        figures[1].toDouble() / 1024,
                        figures[3].toInt(),
                        figures[5].toInt(),
                        {}};
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> place = line.split(' ');
        if (place.size() != 5) return std::nullopt;
        created.chapters << PeerChapter{place[0].toInt(),
                                        QRect(place[1].toInt(), place[2].toInt(), place[3].toInt(), place[4].toInt())};
    }
    return created;
}

// The least, the median and the most of values as counters name_min, name_median, name_max.
void Spread(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    state.counters[name + "_min"] = *std::min_element(values.begin(), values.end());
    state.counters[name + "_median"] = Median(values);
    state.counters[name + "_max"] = *std::max_element(values.begin(), values.end());
}

// The span of the Create that is timed, told with each case.
constexpr const char* kCreateSpan =
    "The Create is timed whole, as its user waits for it: from Create pressed on the page laid out, its thumbnails "
    "shown, to the page's chapter menu in the project with its buttons, their highlights and actions; within it "
    "the movie opened, the page picture drawn, the chapters' frames read and laid over it frame by frame, the "
    "temporary AVI written and encoded by VirtualDubMod.exe, as the default settings make menu videos. The peer "
    "makes the page's video alone.";

// With --peer-search, the runs of each of the fastest peers timed, picked on their median.
constexpr int kPeerRuns = 3;
constexpr int kPeersTimedAgain = 2;

// Whether to search every form of peer for the fastest (--peer-search); else
// the form likeliest to be the fastest is taken.
bool& PeerSearch() {
    static bool search = false;
    return search;
}

// What a peer tried did: its times and how far its page lay from the Create's.
void TellThePeerTried(const PeerForm& form, const std::vector<double>& times, const std::optional<PageMatch>& match) {
    if (times.empty()) {
        std::fprintf(stderr, "  %s: failed\n", form.Name().c_str());
        return;
    }
    QStringList runs;
    for (const double ms : times) runs << QString::number(ms, 'f', 0);
    const std::string timed = QStringLiteral("%1 ms").arg(runs.join(", ")).toStdString();
    if (!match) {
        std::fprintf(stderr, "  %s: %s, its video unlike the Create's in size or length\n", form.Name().c_str(),
                     timed.c_str());
    } else {
        std::fprintf(stderr,
                     "  %s: %s (median %.0f); its buttons lie %.1f from the Create's in place at most and %.1f a "
                     "frame or a pixel away at least, the page around them %.1f: %s\n",
                     form.Name().c_str(), timed.c_str(), Median(times), match->InPlace(), match->Displaced(),
                     match->page.Value(), match->SamePage() ? "the same page" : "not the same page");
    }
}

// Whether every button of the chapters has one size.
bool OneButtonSize(const QList<PeerChapter>& chapters) {
    return std::all_of(chapters.begin(), chapters.end(), [&](const PeerChapter& chapter) {
        return chapter.button.size() == chapters.first().button.size();
    });
}

// The forms --peer-search tries a peer in for chapters: each way of reading
// them (scaled once before the split only where every button has one size), at
// each decoded size, on ffmpeg's threads and on one, each with the nearest
// pixel first, then the default scaler.
std::vector<PeerForm> PeerForms(const QList<PeerChapter>& chapters) {
    using Reading = PeerForm::Reading;
    std::vector<PeerForm> forms;
    for (const Reading reading : {Reading::OneInput, Reading::OneInputScaledOnce, Reading::InputForEachChapter}) {
        if (reading == Reading::OneInputScaledOnce && !OneButtonSize(chapters)) continue;
        for (const int lowres : {0, 1, 2})
            for (const bool oneThread : {false, true})
                for (const bool nearest : {true, false}) forms.push_back({reading, lowres, oneThread, nearest});
    }
    return forms;
}

// The forms a peer is tried in without --peer-search, in turn until one makes
// the Create's page: the way of reading that decodes least (an input for each
// chapter where no two chapters of frames frames share one, else one input,
// scaled once where every button has one size), one thread a decoder, the
// nearest pixel, decoded at a quarter, half and full size (half first for an
// input for each chapter, which at a quarter size did not make the page). The
// fastest of every search so far was one of these.
std::vector<PeerForm> LikeliestPeerForms(const QList<PeerChapter>& chapters, int frames) {
    using Reading = PeerForm::Reading;
    std::vector<int> starts;
    for (const PeerChapter& chapter : chapters) starts.push_back(chapter.start);
    std::sort(starts.begin(), starts.end());
    bool apart = true;
    for (size_t c = 1; c < starts.size(); ++c) apart = apart && starts[c] - starts[c - 1] >= frames;
    const Reading reading = apart                     ? Reading::InputForEachChapter
                            : OneButtonSize(chapters) ? Reading::OneInputScaledOnce
                                                      : Reading::OneInput;
    std::vector<PeerForm> forms;
    for (const int lowres : apart ? std::array{1, 2, 0} : std::array{2, 1, 0})
        forms.push_back({reading, lowres, true, true});
    return forms;
}

// A peer tried: its form, its command and the times of its runs.
struct TriedPeer {
    PeerForm form;
    QStringList arguments;
    std::vector<double> times;
};

// The fastest peer that makes the Create's page, video the Create's; nothing
// when none does. Each form is run once, timed, and its video checked button
// by button and frame by frame against the Create's. Without --peer-search the
// likeliest forms are tried in turn and the first that makes the page is the
// peer. With it every form is tried (the default scaler only where the same
// form with the nearest pixel does not make the page: it does the same work,
// sized more dearly), the two fastest that make the page are run twice more,
// and the one of the least median of its three times is the peer. What each
// did is printed.
std::optional<TriedPeer> FastestPeer(const QString& page, const QString& video, const ChildCreate& created) {
    const QString output = BenchFolder() + "/peer.avi";
    const int held = int(VideoFrames(video).length) - created.frames;
    std::vector<TriedPeer> same;  // the forms that make the page
    bool nearestPassed = false;
    const std::vector<PeerForm> forms =
        PeerSearch() ? PeerForms(created.chapters) : LikeliestPeerForms(created.chapters, created.frames);
    for (const PeerForm& form : forms) {
        if (!form.nearest && nearestPassed) continue;
        TriedPeer tried{
            form, PeerArguments(page, LongMovie(), created.chapters, created.frames, held, form, output), {}};
        const std::optional<Timed> timed = TimedFfmpeg(tried.arguments);
        const std::optional<PageMatch> match = timed ? MatchPages(video, output, created.chapters) : std::nullopt;
        if (timed) tried.times.push_back(timed->wallMs);
        TellThePeerTried(form, tried.times, match);
        nearestPassed = form.nearest && match && match->SamePage();
        if (!match || !match->SamePage()) continue;
        same.push_back(tried);
        if (!PeerSearch()) return tried;
    }
    if (same.empty()) return std::nullopt;
    std::sort(same.begin(), same.end(), [](const auto& a, const auto& b) { return a.times[0] < b.times[0]; });
    same.resize(std::min<size_t>(same.size(), kPeersTimedAgain));
    std::fprintf(stderr, "The fastest, run again:\n");
    for (TriedPeer& tried : same) {
        for (int run = 1; run < kPeerRuns; ++run)
            if (const std::optional<Timed> again = TimedFfmpeg(tried.arguments)) tried.times.push_back(again->wallMs);
        std::fprintf(stderr, "  %s: median %.0f ms of %zu runs\n", tried.form.Name().c_str(), Median(tried.times),
                     tried.times.size());
    }
    return *std::min_element(same.begin(), same.end(),
                             [](const auto& a, const auto& b) { return Median(a.times) < Median(b.times); });
}

// The case state runs, the span of the Create timed, and the peers tried.
void TellTheCase(const benchmark::State& state) {
    std::fprintf(stderr,
                 "Moving page of %lld s, buttons %lld wide, chapters %lld frames apart. %s\nThe peers tried, %s:\n",
                 static_cast<long long>(state.range(0)), static_cast<long long>(state.range(1)),
                 static_cast<long long>(state.range(2)), kCreateSpan,
                 PeerSearch() ? "every form, the fastest that makes the Create's page compared with"
                              : "the likeliest to be the fastest in turn, the first that makes the Create's page "
                                "compared with (--peer-search tries every form)");
}

// The peer's command, printed for anyone to run by hand.
void PrintThePeer(const TriedPeer& peer) {
    std::fprintf(stderr, "The peer (%s; its files live in the bench's folder while it runs):\n%s\n",
                 peer.form.Name().c_str(), qPrintable(CommandLine(ToolPath("ffmpeg"), peer.arguments)));
}

// The figures of a moving page's pairs, one of each a pair.
struct MovingPagePairs {
    std::vector<double> toFloor, toPeer, cpuToFloor, createMs, floorMs, peerMs, createShare, floorShare, peerShare,
        peakMb, beforeMb;
    double frames = 0;
    int boxes = 0;

    void Add(const ChildCreate& created, const Timed& floor, const Timed& peer) {
        const Timed& create = created.time;
        toFloor.push_back(create.wallMs / floor.wallMs);
        toPeer.push_back(create.wallMs / peer.wallMs);
        cpuToFloor.push_back(create.cpuMs / floor.cpuMs);
        createMs.push_back(create.wallMs);
        floorMs.push_back(floor.wallMs);
        peerMs.push_back(peer.wallMs);
        createShare.push_back(create.Share());
        floorShare.push_back(floor.Share());
        peerShare.push_back(peer.Share());
        peakMb.push_back(created.peakMb);
        beforeMb.push_back(created.beforeMb);
        frames += created.frames;
        boxes = std::max(boxes, created.boxes);
    }

    void Report(benchmark::State& state) const {
        Spread(state, "ratio_to_floor", toFloor);
        Spread(state, "ratio_to_peer", toPeer);
        Spread(state, "cpu_ratio", cpuToFloor);
        state.counters["create_share"] = Median(createShare);
        state.counters["floor_share"] = Median(floorShare);
        state.counters["peer_share"] = Median(peerShare);
        state.counters["create_ms"] = Median(createMs);
        state.counters["floor_ms"] = Median(floorMs);
        state.counters["peer_ms"] = Median(peerMs);
        state.counters["ms_per_frame"] = std::accumulate(createMs.begin(), createMs.end(), 0.0) / frames;
        state.counters["peak_mb"] = *std::max_element(peakMb.begin(), peakMb.end());
        state.counters["before_create_mb"] = Median(beforeMb);
        state.counters["boxes"] = boxes;
    }
};

// Each iteration the Create in a child process of its own, so that none
// inherits another's memory, between its two baselines, each run right after
// the other on the same cores: the floor, ffmpeg encoding alone the frames of
// the video the Create made, and the peer, the fastest command a user could
// run that makes the same page, chosen once from the first Create's video.
// Which baseline goes first changes from pair to pair, so that the load of the
// machine falls on all three alike. The goal's ratio is ratio_to_floor, the
// Create's time over the floor's, pair by pair;
// ratio_to_peer is over the peer's; cpu_ratio is the processor time of the
// Create's process (its encoder programs included) over the floor's. Each
// side's share is its processor time over its time on the clock: the cores it
// had while it ran. The Create reads its movie on several threads and the
// encoders run on one, so that where other work takes the cores the shares
// fall unevenly and the times measure the scheduler as much as the work. The
// cores the bench may run on and the load of the machine before and after are
// reported beside them.
void MovingPageOf8Chapters(benchmark::State& state) {
    if (ToolPath("ffmpeg").isEmpty())
        return state.SkipWithError("ffmpeg is not installed (scripts/setup.sh installs it): no movie, floor or peer");
    if (LongMovie().isEmpty()) return state.SkipWithError("the movie was not made");
    const double loadBefore = LoadAverage();
    const QString video = BenchFolder() + "/moving.avi", page = BenchFolder() + "/moving-page.bmp";
    const QStringList child = {"--child=moving",
                               LongMovie(),
                               QString::number(state.range(0)),
                               QString::number(state.range(1)),
                               QString::number(state.range(2)),
                               video,
                               page};
    // A first Create, not counted, makes the video the floor encodes, the page
    // the peers lay and the video they are checked against.
    const std::optional<ChildCreate> first = CreateInAChild(child);
    if (!first) return state.SkipWithError("the child process failed");
    TellTheCase(state);
    const std::optional<TriedPeer> chosen = FastestPeer(page, video, *first);
    if (!chosen) return state.SkipWithError("no peer command made the Create's page");
    PrintThePeer(*chosen);
    const QStringList& peer = chosen->arguments;
    MovingPagePairs pairs;
    for (auto _ : state) {
        std::optional<Timed> floor, peered;
        const auto runBaseline = [&](bool theFloor) {
            if (theFloor) {
                floor = FfmpegEncodesTheFramesAlone(video);
            } else {
                peered = TimedFfmpeg(peer);
            }
        };
        const bool floorFirst = pairs.createMs.size() % 2 == 0;
        runBaseline(floorFirst);
        const std::optional<ChildCreate> created = CreateInAChild(child);
        runBaseline(!floorFirst);
        if (!created) return state.SkipWithError("the child process failed");
        if (!floor) return state.SkipWithError("ffmpeg could not encode the frames");
        if (!peered) return state.SkipWithError("the peer's ffmpeg command failed");
        pairs.Add(*created, *floor, *peered);
        state.SetIterationTime(created->time.wallMs / 1000);
    }
    pairs.Report(state);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    state.SetLabel("cores " + CoresWeRunOn().toStdString() + "; peer " + chosen->form.Name());
}
// Chapters 40 frames apart share most of their frames; two minutes apart, none.
// A page of 60 seconds takes 3 pairs, so that a case ends within minutes on two
// cores: the peer of chapters two minutes apart alone takes some 20 to 35 s.
void MovingPageCases(benchmark::internal::Benchmark* cases) {
    cases->ArgNames({"seconds", "button_width", "spacing"})->Unit(benchmark::kMillisecond)->UseManualTime();
}
BENCHMARK(MovingPageOf8Chapters)
    ->Apply(MovingPageCases)
    ->ArgsProduct({{2}, {120, 240}, {40, kTwoMinutes}})
    ->Iterations(5);
BENCHMARK(MovingPageOf8Chapters)
    ->Apply(MovingPageCases)
    ->ArgsProduct({{60}, {120, 240}, {40, kTwoMinutes}})
    ->Iterations(3);

// ---- A moving page of a movie that cannot be decoded ------------------------

// seconds of the bench's movie, a key frame every 10 seconds: 30 made, longer
// ones that 30 copied one after the other; made once a run.
QString MovieOf(int seconds) {
    const QString movie = BenchFolder() + QStringLiteral("/movie-%1s.avi").arg(seconds);
    if (QFile::exists(movie)) return movie;
    const QString part = BenchFolder() + "/movie-30s.avi";
    if (!QFile::exists(part) && MakeDivxMovie(part, 30, 250).isEmpty()) return QString();
    if (seconds == 30) return part;
    const QString list = BenchFolder() + "/copies.txt";
    QFile copies(list);
    if (!copies.open(QIODevice::WriteOnly)) return QString();
    for (int s = 0; s < seconds; s += 30) copies.write("file '" + part.toUtf8() + "'\n");
    copies.close();
    QProcess concat;
    concat.start(ToolPath("ffmpeg"), {"-v", "error", "-f", "concat", "-safe", "0", "-i", list, "-c", "copy", movie});
    concat.waitForFinished(-1);
    return concat.exitCode() == 0 ? movie : QString();
}

// The chunks of the RIFF or list whose data lies from begin to end in file,
// each by where its header starts, its id and its size.
template <typename Visit>
bool ForEachChunk(QFile& file, qint64 begin, qint64 end, Visit visit) {
    for (qint64 at = begin; at + 8 <= end;) {
        char header[8];
        if (!file.seek(at) || file.read(header, 8) != 8) return false;
        const quint32 size = qFromLittleEndian<quint32>(header + 4);
        if (!visit(at, QByteArray(header, 4), size)) return false;
        at += 8 + qint64(size) + (size & 1);
    }
    return true;
}

// A copy of movie whose video chunks after the first are zeroed: its headers
// and indexes stay sound, its first frame decodes and no other; empty when it
// could not be made.
QString UndecodableAfterItsFirstFrame(const QString& movie) {
    const QString copy = QString(movie).replace(".avi", "-undecodable.avi");
    QFile::remove(copy);
    QFile file(copy);
    if (!QFile::copy(movie, copy) || !file.open(QIODevice::ReadWrite)) return QString();
    bool first = true;
    const QByteArray zeros(1 << 20, '\0');
    const auto zeroVideo = [&](qint64 at, const QByteArray& id, quint32 size) {
        if (!id.endsWith("dc") || std::exchange(first, false)) return true;
        for (qint64 done = 0; done < size; done += zeros.size())
            if (!file.seek(at + 8 + done) ||
                file.write(zeros.constData(), std::min<qint64>(zeros.size(), size - done)) < 0)
                return false;
        return true;
    };
    const auto inRiff = [&](qint64 at, const QByteArray& id, quint32 size) {
        char type[4];
        if (id != "LIST" || !file.seek(at + 8) || file.read(type, 4) != 4) return true;
        return QByteArray(type, 4) != "movi" || ForEachChunk(file, at + 12, at + 8 + size, zeroVideo);
    };
    const bool zeroed = ForEachChunk(file, 0, file.size(), [&](qint64 at, const QByteArray& id, quint32 size) {
        return id != "RIFF" || ForEachChunk(file, at + 12, std::min(at + 8 + qint64(size), file.size()), inRiff);
    });
    return zeroed && !first ? copy : QString();
}

// A moving page of 2 seconds, 8 chapters 40 frames apart from frame 30 with
// buttons of the default 120 x 90, on a movie of the seconds given that cannot
// be decoded after its first key frame, against the same page of the intact
// movie: each Create in a child process of its own, the two in turn, which
// goes first changing from pair to pair. No frame of the chapters can be got,
// none after the first being whole, and the Create tells so in a box for each
// chapter: a frame not got should cost what a frame got does, whatever the
// movie's length. ratio_to_intact is the undecodable page's time over the
// intact one's, pair by pair (least, median and most); beside it each side's
// median time and share of the cores, and the boxes each showed.
void MovingPageOfAnUndecodableMovie(benchmark::State& state) {
    if (ToolPath("ffmpeg").isEmpty()) return state.SkipWithError("ffmpeg is not installed: no movie");
    const QString intact = MovieOf(int(state.range(0)));
    const QString undecodable = intact.isEmpty() ? QString() : UndecodableAfterItsFirstFrame(intact);
    if (undecodable.isEmpty()) return state.SkipWithError("the movies were not made");
    const double loadBefore = LoadAverage();
    const auto child = [](const QString& movie, const QString& name) {
        return QStringList{"--child=moving",
                           movie,
                           "2",
                           "120",
                           "40",
                           BenchFolder() + "/" + name + ".avi",
                           BenchFolder() + "/" + name + ".bmp"};
    };
    std::vector<double> ratios, undecodableMs, intactMs, undecodableShare, intactShare;
    int boxes = 0, intactBoxes = 0;
    for (auto _ : state) {
        std::optional<ChildCreate> spoilt, sound;
        const bool spoiltFirst = ratios.size() % 2 == 0;
        for (const bool spoiltNow : {spoiltFirst, !spoiltFirst})
            (spoiltNow ? spoilt : sound) =
                CreateInAChild(spoiltNow ? child(undecodable, "undecodable") : child(intact, "intact"));
        if (!spoilt || !sound) return state.SkipWithError("the child process failed");
        ratios.push_back(spoilt->time.wallMs / sound->time.wallMs);
        undecodableMs.push_back(spoilt->time.wallMs);
        intactMs.push_back(sound->time.wallMs);
        undecodableShare.push_back(spoilt->time.Share());
        intactShare.push_back(sound->time.Share());
        boxes = spoilt->boxes;
        intactBoxes = sound->boxes;
        state.SetIterationTime(spoilt->time.wallMs / 1000);
    }
    Spread(state, "ratio_to_intact", ratios);
    state.counters["undecodable_ms"] = Median(undecodableMs);
    state.counters["intact_ms"] = Median(intactMs);
    state.counters["undecodable_share"] = Median(undecodableShare);
    state.counters["intact_share"] = Median(intactShare);
    state.counters["boxes"] = boxes;
    state.counters["intact_boxes"] = intactBoxes;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
    state.SetLabel("cores " + CoresWeRunOn().toStdString());
}
BENCHMARK(MovingPageOfAnUndecodableMovie)
    ->ArgName("movie_seconds")
    ->Arg(30)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Taken out of the arguments before anything else reads them.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--peer-search") == 0) PeerSearch() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    AnswerOK answerOK;
    const bool child = argc == 8 && std::strcmp(argv[1], "--child=moving") == 0;
    int applicationArgc = child ? 1 : argc;
    BenchApplication application(applicationArgc, argv, answerOK);
    MenuCreationBench bench(CLI_EXE, VIRTUALDUBMOD_EXE);
    Form1& form = bench.form;
    if (child) {
        QStringList arguments;
        for (int i = 2; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
        return RunMovingPage(form, arguments, answerOK);
    }
    if (!OpenProject()) return 1;
    frmVisualMenuForChapters window(form);
    window.show();
    theForm = &form;
    theWindow = &window;
    theAnswers = &answerOK;
    return RunBenchmarks(argc, argv);
}
