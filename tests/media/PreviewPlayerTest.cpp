// The preview player as the chapter dialog and the new-menu dialog carry it,
// on the real decoder and a clock the test moves: the states its buttons show,
// the slider, the steps, the timer and the end of the movie, going to a typed
// frame, and movies that do not open.

#include "divxbuild/frmNewMenu.h"
#include "media/frmChap.h"
#include "media/ModuleMultimedia.h"
#include "media/PreviewPlayer.h"
#include "platform/controls.h"
#include "platform/sound.h"
#include "project/ProjectTree.h"
#include "project/XmlToTreeView.h"
#include "services/SharedState.h"
#include "support/DialogScript.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaProbe.h"
#include "support/MoviePlayback.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <optional>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <random>
#include <utility>
#include <vector>

namespace {

// The chapter dialog: its player opens the selected title's movie when the
// manual mode is chosen. Title 6 plays movie.avi, title 8 second.avi.
struct ChapterDialog {
    ChapterDialog() {
        const QByteArray project =
            R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><Title objectID="6">)"
            R"(<MediaSource objectID="7" location="movie.avi"/></Title><Title objectID="8">)"
            R"(<MediaSource objectID="9" location="second.avi"/></Title></Media></RidUZazadOdorezi>)";
        EXPECT_TRUE(LoadXmlFileToTree(WriteProgramFile("project.xml", project), Project().Tree()));
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
        dialog = &LoadChapterDialog(nullptr);
    }
    void Open(const QString& movie, int title = 0) {
        QFile::remove(TestProgramFolder() + (title == 0 ? "/movie.avi" : "/second.avi"));
        QFile::copy(movie, TestProgramFolder() + (title == 0 ? "/movie.avi" : "/second.avi"));
        dialog->SelectTitle(title);
        if (dialog->Option1->isChecked()) return;  // selecting the title opened it again
        dialog->Option1->setChecked(true);
    }
    bool& SliderFlag() { return dialog->SliderSetByCode; }
    const QString& Alias() { return dialog->PlayerAlias; }

    frmChap* dialog;
};

// The new-menu dialog: its player opens the chosen background video with "Load menu's movie".
struct NewMenuDialog {
    void Open(const QString& movie, int = 0) {
        dialog->LoadMovieForMenu(movie);
        dialog->Command7_Click();
    }
    bool& SliderFlag() { return dialog->SliderByCode; }
    const QString& Alias() { return dialog->MovieAlias; }

    std::unique_ptr<frmNewMenu> owner = std::make_unique<frmNewMenu>();
    frmNewMenu* dialog = owner.get();
};

MediaFixture StillMovie(int frames) {
    MediaFixture fixture;
    fixture.frames = frames;
    fixture.audioNames = {};
    return fixture;
}

template <typename Window>
class PreviewPlayerTest : public ::testing::Test {
protected:
    // Opens a movie of 50 numbered frames at 25 fps: 2 seconds, the slider 0 to 2.
    void OpenNumbered() { window.Open(MakeMovie("numbers.avi")); }

    auto& Dialog() { return *window.dialog; }
    void Press(QPushButton* button) { button->click(); }
    int Position() { return GetPositionInFrames(window.Alias()); }
    void Tick() { Dialog().Timer1_Timer(); }

    void ExpectButton(const QString& caption, const QString& toolTip, bool timer) {
        EXPECT_EQ(Dialog().Command3->text(), caption);
        EXPECT_EQ(Dialog().Command3->toolTip(), toolTip);
        EXPECT_EQ(Dialog().Timer1->isActive(), timer);
    }
    void ExpectDisplay(int slider, const QString& frame, const QString& time) {
        EXPECT_EQ(Dialog().SliderMoveMultimedia->value(), slider);
        EXPECT_EQ(Dialog().lblFrame->text(), frame);
        EXPECT_EQ(Dialog().lblTime->text(), time);
    }
    void ExpectPlayControlsEnabled(bool enabled) {
        for (QWidget* control :
             {static_cast<QWidget*>(Dialog().Command3), static_cast<QWidget*>(Dialog().Command4),
              static_cast<QWidget*>(Dialog().Command5), static_cast<QWidget*>(Dialog().Command6),
              static_cast<QWidget*>(Dialog().SliderMoveMultimedia), static_cast<QWidget*>(Dialog().lblStepFrames),
              static_cast<QWidget*>(Dialog().txtStepFrames)})
            EXPECT_EQ(control->isEnabled(), enabled) << control->objectName().toStdString();
    }

    TestMovieClock clock;
    Window window;
};

using Windows = ::testing::Types<ChapterDialog, NewMenuDialog>;
TYPED_TEST_SUITE(PreviewPlayerTest, Windows);

}  // namespace

TYPED_TEST(PreviewPlayerTest, OpeningShowsTheFirstFrameStoppedWithThePlayerEnabled) {
    this->Dialog().SliderMoveMultimedia->setValue(0);
    this->OpenNumbered();
    EXPECT_EQ(ShownFrame(this->window.Alias()), 0);
    EXPECT_EQ(MciVideoWindow(this->window.Alias())->geometry(), this->Dialog().Picture2->rect());
    EXPECT_EQ(GetStatusMultimedia(this->window.Alias()), "stopped");
    EXPECT_EQ(this->Dialog().SliderMoveMultimedia->maximum(), 2);
    this->ExpectDisplay(0, "0", "0:00:00");
    this->ExpectButton("4", "Play", false);
    this->ExpectPlayControlsEnabled(true);
    EXPECT_TRUE(this->Dialog().lblMovieInfo->isHidden());
}

// Whole seconds of the movie, and never an empty range.
TYPED_TEST(PreviewPlayerTest, TheSliderSpansTheMovieInWholeSeconds) {
    for (const auto& [frames, maximum] : std::vector<std::pair<int, int>>{{750, 30}, {10, 1}, {0, 1}}) {
        this->window.Open(MakeMovie("still.avi", StillMovie(frames)));
        EXPECT_EQ(this->Dialog().SliderMoveMultimedia->maximum(), maximum) << frames;
        EXPECT_EQ(this->Dialog().SliderMoveMultimedia->minimum(), 0);
    }
}

TYPED_TEST(PreviewPlayerTest, PlayPauseAndResumeFollowTheButtonsCaptionAndTooltip) {
    this->OpenNumbered();
    this->Press(this->Dialog().Command3);
    this->ExpectButton(";", "Pause", true);
    EXPECT_EQ(GetStatusMultimedia(this->window.Alias()), "playing");
    this->clock.AdvanceMs(600);
    this->Tick();  // 15 of 50 frames: 30 %, the slider at 3 × 0.3 = 0.9
    this->ExpectDisplay(1, "15", "0:00:01");

    this->Press(this->Dialog().Command3);
    this->ExpectButton("4", "Resume play", false);
    EXPECT_EQ(GetStatusMultimedia(this->window.Alias()), "paused");
    this->clock.AdvanceMs(1000);
    EXPECT_EQ(this->Position(), 15);

    this->Press(this->Dialog().Command3);  // resumes where it paused
    this->ExpectButton(";", "Pause", true);
    this->clock.AdvanceMs(200);
    EXPECT_EQ(this->Position(), 20);
}

TYPED_TEST(PreviewPlayerTest, StepsWhileStoppedLeaveTheNextPlayToStartFromTheBeginning) {
    this->OpenNumbered();
    this->Dialog().txtStepFrames->setText("10");
    this->Press(this->Dialog().Command6);
    this->Press(this->Dialog().Command6);
    EXPECT_EQ(ShownFrame(this->window.Alias()), 20);
    this->ExpectDisplay(1, "20", "0:00:01");  // 40 %: 1.2; 0.8 seconds
    this->ExpectButton("4", "Play", false);
    this->Press(this->Dialog().Command3);
    EXPECT_EQ(this->Position(), 0);
    EXPECT_EQ(ShownFrame(this->window.Alias()), 0);
}

TYPED_TEST(PreviewPlayerTest, StepsMoveByTheStepBoxsFramesAndPlayOnWhenPlaying) {
    this->OpenNumbered();
    this->Dialog().txtStepFrames->setText("30");
    this->Press(this->Dialog().Command6);  // 1200 ms
    EXPECT_EQ(ShownFrame(this->window.Alias()), 30);
    this->ExpectDisplay(2, "30", "0:00:01");
    this->Press(this->Dialog().Command6);  // past the end: the movie stays
    EXPECT_EQ(this->Position(), 30);
    this->Press(this->Dialog().Command5);
    EXPECT_EQ(ShownFrame(this->window.Alias()), 0);

    this->Dialog().txtStepFrames->setText("12.5");
    EXPECT_EQ(this->Dialog().Command5->toolTip(), "Move backward 12.5 frames");
    EXPECT_EQ(this->Dialog().Command6->toolTip(), "Move forward 12.5 frames");
    this->Press(this->Dialog().Command6);  // 500 ms: frame 12.5, a half going to the even 12
    EXPECT_EQ(ShownFrame(this->window.Alias()), 12);
    EXPECT_EQ(this->Dialog().lblFrame->text(), "12");
    this->Dialog().txtStepFrames->setText("letters");
    EXPECT_EQ(this->Dialog().Command6->toolTip(), "Move forward 0 frames");

    this->Dialog().txtStepFrames->setText("10");
    this->Press(this->Dialog().Command3);
    this->Press(this->Dialog().Command6);  // the seek stops the movie, the step plays it on
    EXPECT_EQ(GetStatusMultimedia(this->window.Alias()), "playing");
    EXPECT_EQ(this->Position(), 10);
    this->ExpectButton(";", "Pause", true);
}

TYPED_TEST(PreviewPlayerTest, StepsDoNothingWithoutAFrameRate) {
    this->OpenNumbered();
    this->Press(this->Dialog().Command6);
    this->Dialog().MovieFPS = 0;
    for (QPushButton* step : {this->Dialog().Command5, this->Dialog().Command6}) this->Press(step);
    EXPECT_EQ(this->Position(), 30);
    this->ExpectDisplay(2, "30", "0:00:01");
}

TYPED_TEST(PreviewPlayerTest, MovingTheSliderWhileStoppedMakesTheNextPressResume) {
    this->OpenNumbered();
    this->Dialog().SliderMoveMultimedia->setValue(1);
    EXPECT_EQ(ShownFrame(this->window.Alias()), 25);
    this->ExpectDisplay(1, "25", "0:00:01");
    this->ExpectButton("4", "Resume play", true);
    this->Press(this->Dialog().Command3);
    this->clock.AdvanceMs(200);
    EXPECT_EQ(this->Position(), 30);

    // While the player sets the slider itself, the slider's change does nothing.
    this->window.SliderFlag() = true;
    this->Dialog().SliderMoveMultimedia->setValue(0);
    this->window.SliderFlag() = false;
    EXPECT_EQ(this->Position(), 30);
}

TYPED_TEST(PreviewPlayerTest, TheEndOfTheMovieStopsThePlayerAndRewindsIt) {
    this->OpenNumbered();
    this->Press(this->Dialog().Command3);
    this->clock.AdvanceMs(1960);
    this->Tick();  // frame 49: 98 % gives 2.94, the slider at its maximum
    this->ExpectDisplay(2, "49", "0:00:02");
    this->clock.AdvanceMs(40);
    this->Tick();  // at 100 % the share is 3, kept at the maximum; then the end
    this->ExpectDisplay(0, "0", "0:00:00");
    // The slider's return to 0 sent the movie to its start and started the timer again.
    this->ExpectButton("4", "Play", true);
    EXPECT_EQ(this->Position(), 0);
    EXPECT_EQ(GetStatusMultimedia(this->window.Alias()), "stopped");
    this->Tick();  // ticking on at the start changes nothing
    this->ExpectDisplay(0, "0", "0:00:00");
    this->ExpectButton("4", "Play", true);
}

TYPED_TEST(PreviewPlayerTest, StopRewindsAndTheNextPlayStartsFromTheBeginning) {
    this->OpenNumbered();
    this->Press(this->Dialog().Command3);
    this->clock.AdvanceMs(1000);
    this->Tick();
    this->Press(this->Dialog().Command4);
    this->ExpectDisplay(0, "0", "0:00:00");
    this->ExpectButton("4", "Play", true);  // as at the end: the slider's change ran
    EXPECT_EQ(this->Position(), 0);
    this->Press(this->Dialog().Command3);
    this->clock.AdvanceMs(400);
    EXPECT_EQ(this->Position(), 10);
}

// The display keeps its values when the movie cannot tell its position.
TYPED_TEST(PreviewPlayerTest, TheTimerKeepsTheDisplayWhenThereIsNoPosition) {
    this->OpenNumbered();
    this->Dialog().txtStepFrames->setText("30");
    this->Press(this->Dialog().Command6);
    CloseMultimedia(this->window.Alias());
    this->Dialog().Timer1->start();
    this->Tick();
    this->ExpectDisplay(2, "30", "0:00:01");
    EXPECT_TRUE(this->Dialog().Timer1->isActive());
    this->Press(this->Dialog().Command6);
    this->ExpectDisplay(2, "30", "0:00:01");
}

TYPED_TEST(PreviewPlayerTest, AMovieThatDoesNotOpenIsReportedWithThePlayerDisabled) {
    MediaFixture sound = NumberedMovie();
    sound.video = false;
    sound.audioNames = {"Audio"};
    const QString noVideo = MakeMovie("sound.avi", sound);
    Dialogs().ExpectMessage("Error loading file for playing");
    this->window.Open(noVideo);
    this->ExpectPlayControlsEnabled(false);
    EXPECT_TRUE(this->Dialog().lblMovieInfo->isHidden());
    EXPECT_EQ(GetStatusMultimedia(this->window.Alias()), "ERROR");
}

// ---- Movies that are odd -----------------------------------------------------

// ffmpeg's movie of B-frames with 22,050 Hz sound, whose video starts a frame
// time late: the player opens on its first picture, without a box.
TYPED_TEST(PreviewPlayerTest, AMovieStartingAFrameLateOpensOnItsFirstPictureWithoutABox) {
    FfmpegMovie late;
    late.soundRate = 22050;
    const QString movie = TestProgramFolder() + "/late.avi";
    ASSERT_TRUE(MakeFfmpegMovie(movie, late));
    this->window.Open(movie);
    ASSERT_NE(MciVideoWindow(this->window.Alias()), nullptr);
    const QImage shown = MciVideoWindow(this->window.Alias())->grab().toImage();
    EXPECT_EQ(FrameNumberOf(shown), 0);
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() * 7 / 8)), QColor(Qt::red))
        << "the first picture, not black";
    this->ExpectDisplay(0, "0", "0:00:00");
}

// Movies whose chunks are odd as users meet them (OddChunkMovies), opened,
// stepped through frame by frame, jumped about in and played through: each
// frame shows FFmpeg's picture there, or, where none can be had, the picture
// shown last, which a box tells once for each stretch of such frames gone
// into, naming the frame gone to; no box where every picture is had.
TYPED_TEST(PreviewPlayerTest, MoviesWithOddChunksShowFfmpegsPictureAtEveryFrame) {
    const QString& alias = this->window.Alias();
    const QString movie = TestProgramFolder() + "/odd.avi";
    for (const OddChunkMovie& odd : OddChunkMovies()) {
        SCOPED_TRACE(odd.what);
        const std::vector<QImage> expected = MakeOddChunkMovie(movie, odd);
        ASSERT_FALSE(expected.empty());
        const int length = int(expected.size());
        std::optional<int> at;  // the frame gone to last
        int lastShown = 0;      // a black window reads as 0
        const auto goTo = [&](int frame, const char* how, const std::function<void()>& go) {
            if (TellsOf(expected, at, frame)) Dialogs().ExpectMessage(QString("' (%1)").arg(frame));
            go();
            Dialogs().VerifyAllShown();
            const int shown = ShownFrame(alias);
            const QImage& picture = expected[size_t(frame)];
            EXPECT_EQ(shown, picture.isNull() ? lastShown : FrameNumberOf(picture)) << how << " " << frame;
            lastShown = shown;
            at = frame;
        };
        const auto step = [&](int frame) {
            const int by = frame - *at;
            this->Dialog().txtStepFrames->setText(QString::number(std::abs(by)));
            this->Press(by > 0 ? this->Dialog().Command6 : this->Dialog().Command5);
        };
        goTo(0, "opened at", [&] { this->window.Open(movie); });
        for (int frame = 1; frame < length; ++frame) goTo(frame, "stepped to", [&] { step(frame); });
        std::mt19937 random(5);
        for (int jump = 0; jump < length; ++jump) {
            const int frame = int(random() % unsigned(length));
            if (frame != *at) goTo(frame, "jumped to", [&] { step(frame); });
        }
        if (*at != 0) goTo(0, "jumped to", [&] { step(0); });
        // Played to its last frame, also where chunks without a picture end it;
        // a file cut short ends where its data do.
        this->Press(this->Dialog().Command3);
        ASSERT_EQ(GetStatusMultimedia(alias), "playing");
        for (int frame = 1; frame < std::min(length, odd.dataEndsBefore); ++frame)
            goTo(frame, "played to", [&] {
                this->clock.AdvanceMs(40);
                MciShowCurrentFrame(alias);
                this->Tick();
            });
        // Stop sends the movie to its start where the slider was away from it. A movie whose data end early
        // may play on: stopped, so that the next movie's play starts anew.
        if (this->Dialog().SliderMoveMultimedia->value() != 0)
            goTo(0, "stopped at", [&] { this->Press(this->Dialog().Command4); });
        else
            this->Press(this->Dialog().Command4);
    }
}

// ffmpeg's movie damaged inside two groups of pictures: a step into either
// stretch without a picture, also straight from the other, tells once, naming
// the frame stepped to, and keeps the last picture shown; steps within a
// stretch tell no more, also across a key frame lost in it.
TYPED_TEST(PreviewPlayerTest, AStepFromOneStretchWithoutAPictureIntoAnotherTellsOfIt) {
    using Movie = DamagedInsideTwoGroups;
    const QString movie = TestProgramFolder() + "/two.avi";
    ASSERT_TRUE(MakeMovieDamagedInsideTwoGroups(movie));
    this->window.Open(movie);
    const QString& alias = this->window.Alias();
    int lastShown = 0;
    const std::vector<std::pair<int, bool>> steps = {
        {120, true},  {210, true}, {246, false}, {230, false}, {130, true},
        {100, false}, {240, true}, {90, false},  {110, true},
    };
    for (const auto& [frame, told] : steps) {
        const int step = frame - this->Position();
        this->Dialog().txtStepFrames->setText(QString::number(std::abs(step)));
        if (told) Dialogs().ExpectMessage(QString("' (%1)").arg(frame));
        this->Press(step > 0 ? this->Dialog().Command6 : this->Dialog().Command5);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(this->Position(), frame);
        const int shown = ShownFrame(alias, Movie::kBars);
        EXPECT_EQ(shown, Movie::Had(frame) ? frame : lastShown) << frame;
        lastShown = shown;
    }
}

// Played across ffmpeg's movie damaged from inside a group of pictures: one
// box names the first frame lost; while it stands the movie waits, though its
// frame timer ticks on, so that when it closes the frame box names the frame
// the movie stands at, which shows the last whole picture; played on, the
// next intact group shows its own frames.
TYPED_TEST(PreviewPlayerTest, PlayAcrossDamageWaitsWhileTheBoxStandsAndKeepsFrameAndPictureInStep) {
    using Movie = DamagedInsideAGroup;
    const QString movie = TestProgramFolder() + "/inside.avi";
    ASSERT_TRUE(MakeMovieDamagedInsideAGroup(movie));
    this->window.Open(movie);
    const QString& alias = this->window.Alias();
    this->Dialog().SliderMoveMultimedia->setValue(3);  // frame 75
    this->Press(this->Dialog().Command3);
    Dialogs().ExpectMessage(QString("' (%1)").arg(Movie::kLastWhole + 1), [&] {
        this->clock.AdvanceMs(3000);
        MciShowCurrentFrame(alias);  // the frame timer runs while the box stands
    });
    std::vector<int> ticked;
    for (int frame = 76; frame <= 170; ++frame) {
        this->clock.AdvanceMs(40);
        MciShowCurrentFrame(alias);
        if (frame % 12 != 3) continue;
        this->Tick();
        const int at = this->Position();
        ticked.push_back(at);
        EXPECT_EQ(this->Dialog().lblFrame->text(), QString::number(at));
        EXPECT_EQ(ShownFrame(alias, Movie::kBars), Movie::Had(at) ? at : Movie::kLastWhole) << at;
        EXPECT_EQ(GetStatusMultimedia(alias), "playing");
    }
    EXPECT_EQ(ticked, (std::vector<int>{87, 99, 111, 123, 135, 147, 159}));
}

// ---- Going to a typed frame --------------------------------------------------

using ChapterDialogPlayer = PreviewPlayerTest<ChapterDialog>;

TEST_F(ChapterDialogPlayer, GoToFrameSendsTheMovieToTheEndFrameBoxsFrameWithinTheTitle) {
    int beeps = 0;
    SetBeepRecorder([&] { ++beeps; });
    OpenNumbered();
    Dialog().txtEndFrame->setText("25");
    Dialog().GoToFrame();
    EXPECT_EQ(ShownFrame(window.Alias()), 25);
    ExpectDisplay(2, "25", "0:00:02");  // 50 %: 1.5 goes to the even 2; the clock shows the slider's second
    ExpectButton("4", "Play", false);
    Dialog().txtEndFrame->setText("50");  // past the title's last frame, 49
    Dialog().GoToFrame();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Position(), 25);
    Dialog().MovieFPS = 0;
    Dialog().GoToFrame();
    EXPECT_EQ(beeps, 1);
}

// Reopening the title resets the slider; its change then makes the next press resume from the start.
TEST_F(ChapterDialogPlayer, ChoosingAnotherTitleInManualModeReopensItsMovie) {
    OpenNumbered();
    Dialog().txtStepFrames->setText("30");
    Press(Dialog().Command6);
    ExpectButton("4", "Play", false);
    window.Open(MakeMovie("numbers.avi"), 1);
    EXPECT_EQ(ShownFrame(window.Alias()), 0);
    ExpectDisplay(0, "0", "0:00:00");
    ExpectButton("4", "Resume play", true);
    Press(Dialog().Command3);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(GetStatusMultimedia(window.Alias()), "playing");
}

TEST_F(ChapterDialogPlayer, AllAndTheOtherModesStopThePlayerAndAllClosesTheMovie) {
    OpenNumbered();
    Press(Dialog().Command3);
    Dialog().optPerMin->setChecked(true);
    ExpectButton("4", "Play", false);
    ExpectPlayControlsEnabled(false);
    EXPECT_EQ(GetStatusMultimedia(window.Alias()), "stopped");
    Dialog().chkAll->setChecked(true);
    EXPECT_EQ(MciVideoWindow(window.Alias()), nullptr);
}

TEST_F(ChapterDialogPlayer, AFullSizeDivXTitleShowsTheFrameItsLabelsName) {
    MediaFixture fixture = NumberedMovie();
    fixture.width = 720;
    fixture.height = 576;
    fixture.frames = 100;
    fixture.keyInterval = 25;
    window.Open(MakeMovie("full size.avi", fixture));
    Dialog().show();
    Press(Dialog().Command3);
    clock.AdvanceMs(1000);
    MciShowCurrentFrame(window.Alias());
    Tick();
    Press(Dialog().Command3);
    Dialog().txtStepFrames->setText("7");
    Press(Dialog().Command6);
    Press(Dialog().Command6);
    ProcessPendingEvents();
    EXPECT_EQ(ShownFrame(window.Alias()), 39);
    ExpectDisplay(2, "39", "0:00:02");  // 39 of 100 frames: the slider at 5 × 0.39; 1.56 seconds
    ExpectButton("4", "Resume play", false);
    SaveWindowPicture(Dialog(), "frmChap_player");
}

// A movie whose last chunk is its last frame's key frame, with a B-frame
// between references: the slider's End shows the last frame, Home the first,
// and a step back from the end the frame it names.
TEST_F(ChapterDialogPlayer, EndThenHomeAndAStepBackShowTheFramesTheLabelsName) {
    MediaFixture fixture = NumberedMovie();
    fixture.keyInterval = 12;
    fixture.bFrames = 1;
    fixture.lastChunkKey = true;
    window.Open(MakeMovie("key last.avi", fixture));
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(Dialog().SliderMoveMultimedia, &event);
    };
    press(Qt::Key_End);
    EXPECT_EQ(ShownFrame(window.Alias()), 49);
    ExpectDisplay(2, "50", "0:00:02");
    press(Qt::Key_Home);
    EXPECT_EQ(ShownFrame(window.Alias()), 0);
    ExpectDisplay(0, "0", "0:00:00");
    press(Qt::Key_End);
    Dialog().txtStepFrames->setText("1");
    Press(Dialog().Command5);
    EXPECT_EQ(ShownFrame(window.Alias()), 49);
    Dialog().txtStepFrames->setText("30");
    Press(Dialog().Command5);
    EXPECT_EQ(ShownFrame(window.Alias()), 19);
    EXPECT_EQ(Dialog().lblFrame->text(), "19");
}

// Frames that cannot be decoded keep the last picture shown, and the first of
// them is told once, as the chapter window tells a frame it cannot get.
TEST_F(ChapterDialogPlayer, FramesThatCannotBeShownKeepThePictureAndAreToldOnce) {
    const QString movie = MakeMovie("damaged.avi");
    ASSERT_TRUE(ZeroVideoChunkData(movie, 20, 24));  // from the key frame of 20: nothing decodes up to 30
    window.Open(movie);
    Dialog().txtStepFrames->setText("5");
    for (const int shown : {5, 10, 15}) {
        Press(Dialog().Command6);
        EXPECT_EQ(ShownFrame(window.Alias()), shown);
    }
    Dialogs().ExpectMessage("Can not get frame of file '" + TestProgramFolder() + "/movie.avi' (20)");
    Press(Dialog().Command6);
    EXPECT_EQ(ShownFrame(window.Alias()), 15);
    EXPECT_EQ(Dialog().lblFrame->text(), "20");
    Press(Dialog().Command6);
    EXPECT_EQ(ShownFrame(window.Alias()), 15);
    Press(Dialog().Command6);
    EXPECT_EQ(ShownFrame(window.Alias()), 30);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1);
}

using NewMenuDialogPlayer = PreviewPlayerTest<NewMenuDialog>;

TEST_F(NewMenuDialogPlayer, CtrlEnterInAFrameFieldSendsTheMovieThereAndEveryEnterIsSwallowed) {
    Dialog().show();
    OpenNumbered();
    const auto press = [](QWidget* field, Qt::KeyboardModifiers modifiers) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, modifiers);
        QApplication::sendEvent(field, &key);
    };
    Dialog().txtEndFrame->setText("25");
    press(Dialog().txtEndFrame, Qt::ControlModifier);
    EXPECT_EQ(ShownFrame(window.Alias()), 25);
    ExpectDisplay(2, "25", "0:00:02");
    Dialog().txtStartFrame->setText("10");
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::ControlModifier | Qt::ShiftModifier,
          Qt::KeyboardModifiers(Qt::AltModifier)})
        press(Dialog().txtStartFrame, modifiers);
    EXPECT_EQ(Position(), 25);
    press(Dialog().txtStartFrame, Qt::ControlModifier);
    EXPECT_EQ(ShownFrame(window.Alias()), 10);
    EXPECT_EQ(Dialog().txtStartFrame->text(), "10");
    EXPECT_FALSE(Shared().DialogOK);  // Enter pressed no button
    ProcessPendingEvents();
    SaveWindowPicture(Dialog(), "frmNewMenu_player");
}

TEST_F(NewMenuDialogPlayer, LoadingTheMovieDisablesTheButtonAndChoosingAgainClosesIt) {
    OpenNumbered();
    EXPECT_FALSE(Dialog().Command7->isEnabled());
    Dialog().LoadMovieForMenu(MakeMovie("other.avi"));
    EXPECT_EQ(MciVideoWindow(window.Alias()), nullptr);
    ExpectPlayControlsEnabled(false);
    EXPECT_TRUE(Dialog().Command7->isEnabled());
}

TEST(SecondsToClockTextTest, HoursThenTwoDigitMinutesAndSeconds) {
    for (const auto& [seconds, text] : std::vector<std::pair<int32_t, QString>>{
             {0, "0:00:00"}, {59, "0:00:59"}, {60, "0:01:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}, {-5, "0:00:00"}})
        EXPECT_EQ(SecondsToClockText(seconds), text) << seconds;
}
