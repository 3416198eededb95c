#pragma once
// Movie playback inside a window, keyed by alias: several movies may be open
// at once, each under its own alias ("video1" for a dialog's preview, "menu"
// for the canvas). The calls are typed, so file names and aliases with blanks,
// quotes or any other characters are taken as they are.
//
// Each open movie keeps a mode ("playing", "paused", "stopped"), a position and
// a time format, frames or milliseconds, in which positions and lengths are
// given and answered. Frame numbers count the video stream's chunks, dropped
// ones included, as the AVI reader does; a time in milliseconds stands for the
// nearest frame, and a frame's time is frame × 1000 / the exact frame rate.
//
// The picture is painted by a child window of the widget given at open, on the
// user-interface thread. Play returns at once; the movie then follows the sound
// heard, or the wall clock when it plays silent (no sound, or no output device).

#include <cstdint>
#include <functional>
#include <optional>
#include <QRect>
#include <QString>

class QWidget;

enum class MciError {
    None,
    NotOpen,     // no movie is open under the alias
    AliasInUse,  // a movie is open under the alias already
    CannotOpen,  // the file cannot be read as a movie
    NoVideo,     // the file has no video stream to show
    OutOfRange,  // a position outside 0 .. the length, or a play from after its end
    NoWindow,    // the movie was opened without a parent window
};

enum class MciTimeFormat { Frames, Milliseconds };

// The text of an error, for messages and logs.
QString MciErrorText(MciError error);

// Opens file under alias and shows its first frame in a child window of parent
// (at the movie's own size until MciPutWindow); parent may be null for a movie
// that shows nowhere. The movie starts stopped at frame 0, in frame time format.
MciError MciOpen(const QString& alias, const QString& file, QWidget* parent);
// Stops the movie and removes its window.
MciError MciClose(const QString& alias);
// Places the video window in its parent; an empty width or height fills the parent.
MciError MciPutWindow(const QString& alias, const QRect& rect);
MciError MciSetTimeFormat(const QString& alias, MciTimeFormat format);

// Plays from `from` (the current position when missing) to `to` (the length when
// missing), in the current time format. When the play ends the position reads `to`.
MciError MciPlay(const QString& alias, std::optional<int64_t> from, std::optional<int64_t> to);
// Holds a playing movie where it is.
MciError MciPause(const QString& alias);
// Plays on from the current position, from paused or stopped, up to the end of
// the last play (or the length when the position is past it).
MciError MciResume(const QString& alias);
MciError MciStop(const QString& alias);
// Stops playing and shows the frame at position (current time format) before answering.
MciError MciSeek(const QString& alias, int64_t position);

// In the current time format; nullopt when the alias is not open.
std::optional<int64_t> MciLength(const QString& alias);
std::optional<int64_t> MciPosition(const QString& alias);
// "playing", "paused" or "stopped"; nullopt when the alias is not open.
std::optional<QString> MciMode(const QString& alias);

// The first frame since the last one shown whose picture could not be had
// (damaged, or not decoded whole), told once; the window kept the last picture
// shown meanwhile, or black. Nothing when none, or the alias is not open.
std::optional<int64_t> MciFrameNotShown(const QString& alias);

// Closes every open movie (at exit, and between tests).
void MciCloseAll();

// Tests and benches: a clock in microseconds that playing movies follow in place
// of the sound and the wall clock (they then play silent); empty restores them.
void SetMciTestClock(std::function<int64_t()> nowUs);
// Tests and benches: what the playing movie's frame timer does on each tick:
// follows the clock, paints the frame it has reached, ends the play at its end.
void MciShowCurrentFrame(const QString& alias);
// Tests: the video window of an open movie, or nullptr.
QWidget* MciVideoWindow(const QString& alias);
