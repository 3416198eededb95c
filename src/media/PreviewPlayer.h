#pragma once
// The small movie player that the chapter dialog and the new-menu dialog carry:
// play, pause and resume, stop, steps of a number of frames, a slider in whole
// seconds, a frame counter and a clock, and going to a typed frame. Both
// dialogs hold the same controls under the same names; the player drives them
// and the movie under the dialog's alias. What differs between the dialogs
// (the flag that guards the slider, the frame rate, which controls the
// enabling covers, the message when the movie does not open) comes from the
// dialog.
//
// The play button's caption and tooltip are the player's state, as the
// handlers read them back: caption "4" with tooltip "Play" (the next press
// plays from the start), "4" with "Resume play" (paused or moved: the next
// press resumes), ";" with "Pause" (playing).

#include <cstdint>
#include <functional>
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class Slider;
class WebdingsButton;

struct PreviewPlayerControls {
    QLabel* Picture2;  // the video shows in a child window filling it
    QLabel* lblMovieInfo;
    WebdingsButton* Command3;
    WebdingsButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QLineEdit* txtStepFrames;
    Slider* SliderMoveMultimedia;  // the position in whole seconds
    QLabel* lblFrame;
    QLabel* lblTime;
    QTimer* Timer1;  // follows the position while the movie plays
};

struct PreviewPlayerWindow {
    const QString& alias;
    const float& movieFPS;                           // the frame rate of the video file; 0 when unknown
    bool& sliderByCode;                              // true while the player itself sets the slider
    std::function<QString(int32_t)> secondsToClock;  // the clock text of whole seconds
    std::function<void(bool)> enablePlayCommands;
    std::function<void()> reportOpenFailure;
};

class PreviewPlayer {
public:
    PreviewPlayer(QDialog& dialog, const PreviewPlayerControls& controls, PreviewPlayerWindow window);

    // Opens file in Picture2, stopped at frame 0 with the controls enabled; a
    // file that does not open is reported and leaves them disabled. Either way
    // the progress text goes and the focus returns to the dialog's control.
    bool Open(const QString& file);

    void PlayPause();
    void Stop();
    // Steps of the step box's number of frames; nothing while the frame rate is unknown.
    void StepBackward() { Step(-1); }
    void StepForward() { Step(1); }
    // The slider's change, by the user or by code, when not set by the player.
    void SliderChanged();
    // Timer1: follows the position, and stops the player at the end of the movie.
    void Tick();
    // Sends the movie to a frame, without playing on.
    void GoToFrame(double frame);
    // The step buttons' tooltips name the step box's number.
    void StepFramesChanged();

private:
    void Step(int direction);
    // False, leaving the slider, when the movie cannot tell its position.
    bool SetSliderFromPosition();
    void SetSliderRange(int32_t frames, int32_t framesPerSecond);
    void ShowFrameAndTime(int32_t milliseconds);
    void ShowFrame(int32_t milliseconds);
    void ShowTime(int32_t seconds);
    void ShowStoppedAtStart();
    void TellFrameNotShown();

    QDialog& dialog_;
    PreviewPlayerControls controls_;
    PreviewPlayerWindow window_;
    QString file_;  // the movie opened last
};

// The clock text of a number of seconds: hours, then minutes and seconds of two
// digits ("0:00:59", "1:02:05"). A negative number reads as 0.
QString SecondsToClockText(int32_t seconds);
