#include "media/PreviewPlayer.h"

#include "media/ModuleMultimedia.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/mci.h"
#include "platform/vbcompat.h"
#include "services/LangDoc.h"

#include <algorithm>
#include <limits>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kPlay = QStringLiteral("4");
const QString kPause = QStringLiteral(";");

// A time in whole milliseconds, within what the movie commands take.
int32_t Milliseconds(double value) {
    return int32_t(std::clamp(RoundHalfEven(value), double(std::numeric_limits<int32_t>::min()),
                              double(std::numeric_limits<int32_t>::max())));
}

void SetCaption(QLabel& label, const QString& text) {
    label.setText(text);
    label.repaint();
}

}  // namespace

QString SecondsToClockText(int32_t seconds) {
    seconds = std::max(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

PreviewPlayer::PreviewPlayer(QDialog& dialog, const PreviewPlayerControls& controls, PreviewPlayerWindow window)
    : dialog_(dialog), controls_(controls), window_(std::move(window)) {}

bool PreviewPlayer::Open(const QString& file) {
    const QString& alias = window_.alias;
    const bool opened =
        OpenMultimedia(controls_.Picture2, alias, file, QStringLiteral("MPEGVideo")) == QLatin1String("Success");
    file_ = file;
    if (opened) {
        int32_t left = 0, top = 0, width = 0, height = 0;
        PutMultimediaWindow(controls_.Picture2, alias, left, top, width, height);
        SetSliderRange(GetTotalFrames(alias), GetFramesPerSecond(alias));
        controls_.lblFrame->setText(QStringLiteral("0"));
        controls_.lblTime->setText(QStringLiteral("0:00:00"));
        controls_.SliderMoveMultimedia->setValue(0);
        window_.enablePlayCommands(true);
        TellFrameNotShown();
    } else {
        window_.reportOpenFailure();
        window_.enablePlayCommands(false);
    }
    controls_.lblMovieInfo->hide();
    if (QWidget* active = dialog_.focusWidget(); active && active->isVisible()) active->setFocus();
    return opened;
}

// Whole seconds, and never an empty range: a movie without a frame rate, or
// shorter than half a second, gets the range 0 to 1.
void PreviewPlayer::SetSliderRange(int32_t frames, int32_t framesPerSecond) {
    Slider& slider = *controls_.SliderMoveMultimedia;
    const double seconds = framesPerSecond > 0 ? RoundHalfEven(double(frames) / framesPerSecond + 0.01) : 0;
    slider.setMaximum(seconds <= slider.minimum() ? slider.minimum() + 1 : int(seconds));
}

void PreviewPlayer::PlayPause() {
    WebdingsButton& button = *controls_.Command3;
    if (button.text() != kPlay) {
        PauseMultimedia(window_.alias);
        controls_.Timer1->stop();
        button.setText(kPlay);
        button.setToolTip(QStringLiteral("Resume play"));
        return;
    }
    if (button.toolTip() == QLatin1String("Play")) {
        QString from, to;
        PlayMultimedia(window_.alias, from, to);
    } else {
        ResumeMultimedia(window_.alias);
    }
    button.setText(kPause);
    button.setToolTip(QStringLiteral("Pause"));
    controls_.Timer1->start();
    TellFrameNotShown();
}

void PreviewPlayer::Stop() {
    controls_.Timer1->stop();
    StopMultimedia(window_.alias);
    ShowStoppedAtStart();
}

// Moving the slider back to 0 runs its change, which sends the movie to its
// start and starts the timer again when the slider was elsewhere.
void PreviewPlayer::ShowStoppedAtStart() {
    controls_.SliderMoveMultimedia->setValue(0);
    SetCaption(*controls_.lblTime, QStringLiteral("0:00:00"));
    SetCaption(*controls_.lblFrame, QStringLiteral("0"));
    controls_.Command3->setText(kPlay);
    controls_.Command3->setToolTip(QStringLiteral("Play"));
}

void PreviewPlayer::Step(int direction) {
    const float fps = window_.movieFPS;
    if (fps == 0) return;
    const QString& alias = window_.alias;
    int32_t position = GetPositionInMs(alias);
    if (position == -1) return;
    const double frames = Val(controls_.txtStepFrames->text());
    const int32_t target = Milliseconds(position + direction * (1000.0 / fps) * frames);
    const bool playing = GetStatusMultimedia(alias) == QLatin1String("playing");
    SeekMultimedia(alias, target);  // a target outside the movie leaves it where it was
    position = GetPositionInMs(alias);
    if (playing) ResumeMultimedia(alias);  // the seek stopped it
    SetSliderFromPosition();
    if (position != -1) ShowFrameAndTime(position);
    TellFrameNotShown();
}

void PreviewPlayer::SliderChanged() {
    const QString& alias = window_.alias;
    const int seconds = controls_.SliderMoveMultimedia->value();
    const int32_t target = seconds * 1000;
    const bool playing = GetStatusMultimedia(alias) == QLatin1String("playing");
    GetPositionInMs(alias);  // the seek counts in milliseconds
    SeekMultimedia(alias, target);
    if (playing) ResumeMultimedia(alias);
    ShowFrame(target);
    ShowTime(seconds);
    if (controls_.Command3->toolTip() == QLatin1String("Play"))
        controls_.Command3->setToolTip(QStringLiteral("Resume play"));  // the next press goes on from here
    controls_.Timer1->start();
    TellFrameNotShown();
}

void PreviewPlayer::Tick() {
    const QString& alias = window_.alias;
    if (SetSliderFromPosition()) {
        const int32_t position = GetPositionInMs(alias);
        if (position != -1) ShowFrameAndTime(position);
    }
    TellFrameNotShown();
    int32_t length = 0;  // read afresh on every tick
    if (IsMultimediaAtEnd(alias, length)) Stop();
}

void PreviewPlayer::GoToFrame(double frame) {
    const float fps = window_.movieFPS;
    if (fps == 0) return;
    const QString& alias = window_.alias;
    const int32_t target = Milliseconds(1000.0 / fps * RoundHalfEven(frame));
    GetPositionInMs(alias);
    SeekMultimedia(alias, target);
    const int32_t position = GetPositionInMs(alias);
    SetSliderFromPosition();
    ShowTime(controls_.SliderMoveMultimedia->value());
    if (position != -1) ShowFrame(position);
    TellFrameNotShown();
}

// A frame the movie could not show, which kept the picture before, is told
// once, as the frame grabber tells it. A playing movie waits while the box
// stands, so that the frame box, shown anew from where it waits, still names
// the picture when the box closes.
void PreviewPlayer::TellFrameNotShown() {
    const QString& alias = window_.alias;
    const std::optional<int64_t> frame = MciFrameNotShown(alias);
    if (!frame) return;
    const bool playing = GetStatusMultimedia(alias) == QLatin1String("playing");
    if (playing) {
        PauseMultimedia(alias);
        if (const int32_t position = GetPositionInMs(alias); position != -1) ShowFrameAndTime(position);
    }
    MsgBox(GetMsg("Module1", 5, "Can not get frame of file '") + file_ + QStringLiteral("' (") +
           QString::number(*frame) + QStringLiteral(")"));
    if (playing && GetStatusMultimedia(alias) == QLatin1String("paused")) ResumeMultimedia(alias);
}

void PreviewPlayer::StepFramesChanged() {
    const QString frames = NumberText(Val(controls_.txtStepFrames->text()));
    controls_.Command5->setToolTip(QStringLiteral("Move backward ") + frames + QStringLiteral(" frames"));
    controls_.Command6->setToolTip(QStringLiteral("Move forward ") + frames + QStringLiteral(" frames"));
}

// The slider's share of the movie played; at the very end the share would
// give one more than the maximum, so it is kept in the slider's range.
bool PreviewPlayer::SetSliderFromPosition() {
    const int32_t percent = GetPercentPlayed(window_.alias);
    if (percent == -1) return false;
    Slider& slider = *controls_.SliderMoveMultimedia;
    const double value = RoundHalfEven((slider.maximum() + 1) * double(percent) / 100);
    window_.sliderByCode = true;
    slider.setValue(int(std::clamp(value, double(slider.minimum()), double(slider.maximum()))));
    window_.sliderByCode = false;
    return true;
}

void PreviewPlayer::ShowFrameAndTime(int32_t milliseconds) {
    ShowFrame(milliseconds);
    ShowTime(int32_t(RoundHalfEven(milliseconds / 1000.0)));
}

void PreviewPlayer::ShowFrame(int32_t milliseconds) {
    SetCaption(*controls_.lblFrame, NumberText(RoundHalfEven(milliseconds / 1000.0 * window_.movieFPS)));
}

void PreviewPlayer::ShowTime(int32_t seconds) { SetCaption(*controls_.lblTime, window_.secondsToClock(seconds)); }
