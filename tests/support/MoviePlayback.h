#pragma once
// Playing movies in tests: a clock the test moves by hand, numbered movies
// made at test time, and the frame a movie's window shows.

#include "platform/mci.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "support/TestWindows.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <QImage>
#include <QWidget>
#include <vector>

// While it lives, playing movies follow this clock (and play silent).
class TestMovieClock {
public:
    TestMovieClock() {
        SetMciTestClock([this] { return nowUs_; });
    }
    ~TestMovieClock() { SetMciTestClock({}); }
    TestMovieClock(const TestMovieClock&) = delete;
    TestMovieClock& operator=(const TestMovieClock&) = delete;

    void AdvanceMs(int64_t ms) { nowUs_ += ms * 1000; }

private:
    int64_t nowUs_ = 1000000;
};

// A movie of numbered frames in the test's program folder: 50 frames at 25 fps,
// 128 × 96, a key frame every 10, no sound, unless the fixture says otherwise.
inline MediaFixture NumberedMovie() {
    MediaFixture fixture;
    fixture.width = 128;
    fixture.height = 96;
    fixture.frames = 50;
    fixture.keyInterval = 10;
    fixture.audioNames = {};
    fixture.numberedFrames = true;
    return fixture;
}

// A movie in the test's program folder; the test ends where it is not made.
inline QString MakeMovie(const QString& name, const MediaFixture& fixture = NumberedMovie()) {
    const QString path = TestProgramFolder() + "/" + name;
    EndTestUnless(MakeAviFixture(path, fixture), name.toStdString() + " was not made");
    return path;
}

// The number of the frame the movie's window shows (drawn with bars bars); -1 without a window.
inline int ShownFrame(const QString& alias, int bars = 8) {
    QWidget* window = MciVideoWindow(alias);
    return window ? FrameNumberOf(window->grab().toImage(), bars) : -1;
}

// Whether a player that goes to frame `to` of a movie, whose frames show
// pictures (none where one cannot be had), from frame `from` (none: it was
// just opened) tells of it: where it has no picture, and `from` does not lie
// in one stretch of such frames with it.
inline bool TellsOf(const std::vector<QImage>& pictures, std::optional<int> from, int to) {
    if (!pictures[size_t(to)].isNull()) return false;
    if (!from) return true;
    for (int frame = std::min(*from, to); frame <= std::max(*from, to); ++frame)
        if (!pictures[size_t(frame)].isNull()) return true;
    return false;
}
