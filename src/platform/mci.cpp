#include "platform/mci.h"

#include "platform/mciaudio.h"
#include "platform/mcivideo.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kFrameTimerMs = 10;  // often enough for 60 frames a second and to keep the sound fed

// value × multiplier / divisor (divisor > 0) to the nearest whole number, a half
// going to the even one, as the players round the frame they show.
int64_t ScaledHalfEven(int64_t value, int64_t multiplier, int64_t divisor) {
    const std::lldiv_t split = std::lldiv(value * multiplier, divisor);
    int64_t quotient = split.quot;
    int64_t twice = 2 * split.rem;
    if (twice < 0) {  // the quotient went towards zero: step down to the floor
        --quotient;
        twice += 2 * divisor;
    }
    if (twice > divisor || (twice == divisor && quotient % 2 != 0)) ++quotient;
    return quotient;
}

std::function<int64_t()>& TestClock() {
    static std::function<int64_t()> clock;
    return clock;
}

// Paints the pictures it is handed, stretched over its whole area.
class VideoWindow : public QWidget {
public:
    explicit VideoWindow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("MciVideoWindow"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // At once, or at the next paint when playing, so that a busy window drops pictures rather than lagging.
    void SetPicture(const QImage& picture, bool atOnce) {
        picture_ = picture;
        if (atOnce && isVisible()) repaint();
        else
            update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (picture_.isNull()) painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(rect(), picture_);
    }

private:
    QImage picture_;
};

class Movie {
public:
    Movie(std::unique_ptr<MovieVideo> video, std::unique_ptr<MovieSound> sound, QWidget* parent)
        : video_(std::move(video)), sound_(std::move(sound)) {
        frameTimer_.setInterval(kFrameTimerMs);
        frameTimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer_, &QTimer::timeout, [this] { ShowCurrentFrame(); });
        if (parent) {
            window_ = new VideoWindow(parent);  // owned by parent until Close
            const QImage first = Picture(0);
            window_->setGeometry(QRect(QPoint(0, 0), first.isNull() ? QSize(1, 1) : first.size()));
            window_->lower();  // labels drawn over the picture stay visible
            window_->show();
            window_->SetPicture(first, true);
        }
    }
    ~Movie() {
        Halt();
        delete window_.data();
    }

    QWidget* Window() const { return window_; }
    MciError PutWindow(const QRect& rect) {
        if (!window_) return MciError::NoWindow;
        const QWidget* parent = window_->parentWidget();
        window_->setGeometry(rect.width() == 0 || rect.height() == 0 ? parent->rect() : rect);
        return MciError::None;
    }
    void SetFormat(MciTimeFormat format) { format_ = format; }
    std::optional<int64_t> FrameNotShown() { return video_->TakeFrameNotHad(); }

    int64_t Length() const { return FromFrames(video_->FrameCount()); }
    int64_t Position() {
        Follow();
        return FromFrames(CurrentFrame());
    }
    QString Mode() {
        Follow();
        return state_ == State::Playing  ? QStringLiteral("playing")
               : state_ == State::Paused ? QStringLiteral("paused")
                                         : QStringLiteral("stopped");
    }

    MciError Play(std::optional<int64_t> from, std::optional<int64_t> to) {
        Follow();
        if ((from && !InRange(*from)) || (to && !InRange(*to))) return MciError::OutOfRange;
        const int64_t first = from ? ToFrames(*from) : CurrentFrame();
        const int64_t last = to ? ToFrames(*to) : video_->FrameCount();
        if (first > last) return MciError::OutOfRange;
        StartPlaying(first, last);
        return MciError::None;
    }
    void Pause() {
        if (!Hold()) return;
        state_ = State::Paused;
    }
    void Stop() {
        Hold();
        state_ = State::Stopped;
    }
    void Resume() {
        Follow();
        if (state_ == State::Playing) return;
        StartPlaying(position_, position_ < playEnd_ ? playEnd_ : video_->FrameCount());
    }
    MciError Seek(int64_t position) {
        if (!InRange(position)) return MciError::OutOfRange;
        Halt();
        state_ = State::Stopped;
        position_ = ToFrames(position);
        ShowFrame(position_, true);
        return MciError::None;
    }

    // The frame timer: the picture the clock has reached, the sound fed, the end of the play.
    void ShowCurrentFrame() {
        Follow();
        if (state_ != State::Playing) return;
        ShowFrame(CurrentFrame(), false);
        if (video_->DataEnded()) Finish();  // a truncated file ends where its data does
        else if (sound_ && !TestClock())
            sound_->Feed();
    }

private:
    enum class State { Stopped, Playing, Paused };

    // Times in frames of the exact rate; a time in milliseconds goes to the nearest frame.
    int64_t ToFrames(int64_t position) const {
        if (format_ == MciTimeFormat::Frames) return position;
        const AVRational rate = video_->FrameRate();
        return ScaledHalfEven(position, rate.num, int64_t(rate.den) * 1000);
    }
    int64_t FromFrames(int64_t frames) const {
        if (format_ == MciTimeFormat::Frames) return frames;
        const AVRational rate = video_->FrameRate();
        return ScaledHalfEven(frames, int64_t(rate.den) * 1000, rate.num);
    }
    bool InRange(int64_t position) const { return position >= 0 && position <= Length(); }

    int64_t ElapsedUs() const {
        if (TestClock()) return TestClock()() - startUs_;
        if (sound_) return sound_->PlayedUs();
        return wall_.nsecsElapsed() / 1000;
    }
    // The frame the movie is at: while playing, where the clock has taken it.
    int64_t CurrentFrame() const {
        if (state_ != State::Playing) return position_;
        const AVRational rate = video_->FrameRate();
        const int64_t played =
            av_rescale_rnd(ElapsedUs(), rate.num, int64_t(rate.den) * kMicrosecondsPerSecond, AV_ROUND_DOWN);
        return std::min(playEnd_, position_ + std::max<int64_t>(0, played));
    }
    // Ends a play whose clock has reached its end.
    void Follow() {
        if (state_ == State::Playing && CurrentFrame() >= playEnd_) Finish();
    }
    void Finish() {
        Halt();
        state_ = State::Stopped;
        position_ = playEnd_;
        ShowFrame(position_, false);
    }

    void StartPlaying(int64_t first, int64_t last) {
        Halt();
        position_ = first;
        playEnd_ = last;
        ShowFrame(first, true);
        state_ = State::Playing;
        if (TestClock()) {
            startUs_ = TestClock()();
            return;  // tests drive the frame timer themselves
        }
        wall_.start();
        if (sound_) {
            const AVRational rate = video_->FrameRate();
            sound_->Start(av_rescale(first, int64_t(rate.den) * kMicrosecondsPerSecond, rate.num));
        }
        frameTimer_.start();
    }
    // Stops the clock where it is; false when the movie was not playing.
    bool Hold() {
        Follow();
        if (state_ != State::Playing) return false;
        position_ = CurrentFrame();
        Halt();
        ShowFrame(position_, true);
        return true;
    }
    void Halt() {
        frameTimer_.stop();
        if (sound_) sound_->Stop();
    }

    QImage Picture(int64_t frame) {
        video_->GoTo(std::clamp<int64_t>(frame, 0, std::max<int64_t>(0, video_->FrameCount() - 1)));
        return video_->Picture();
    }
    void ShowFrame(int64_t frame, bool atOnce) {
        const QImage picture = Picture(frame);
        if (window_) window_->SetPicture(picture, atOnce);
    }

    std::unique_ptr<MovieVideo> video_;
    std::unique_ptr<MovieSound> sound_;  // none: the movie plays silent
    QPointer<VideoWindow> window_;
    QTimer frameTimer_;
    MciTimeFormat format_ = MciTimeFormat::Frames;
    State state_ = State::Stopped;
    int64_t position_ = 0;  // in frames; while playing, where the clock started
    int64_t playEnd_ = 0;
    int64_t startUs_ = 0;  // the test clock when the play started
    QElapsedTimer wall_;
};

// The open movies by alias, compared without regard to case.
std::map<QString, std::unique_ptr<Movie>>& Movies() {
    static std::map<QString, std::unique_ptr<Movie>> movies;
    return movies;
}

Movie* Find(const QString& alias) {
    const auto found = Movies().find(alias.toLower());
    return found == Movies().end() ? nullptr : found->second.get();
}

// A command on an open movie.
template <typename Command>
MciError OnMovie(const QString& alias, Command command) {
    Movie* movie = Find(alias);
    if (!movie) return MciError::NotOpen;
    if constexpr (std::is_same_v<decltype(command(*movie)), MciError>) return command(*movie);
    else {
        command(*movie);
        return MciError::None;
    }
}

}  // namespace

QString MciErrorText(MciError error) {
    switch (error) {
    case MciError::None: return QStringLiteral("The command succeeded.");
    case MciError::NotOpen: return QStringLiteral("No movie is open under this alias.");
    case MciError::AliasInUse: return QStringLiteral("A movie is open under this alias already.");
    case MciError::CannotOpen: return QStringLiteral("The file cannot be read as a movie.");
    case MciError::NoVideo: return QStringLiteral("The file has no video stream to show.");
    case MciError::OutOfRange: return QStringLiteral("The position is outside the movie.");
    case MciError::NoWindow: return QStringLiteral("The movie has no window.");
    }
    return QString();
}

MciError MciOpen(const QString& alias, const QString& file, QWidget* parent) {
    if (Find(alias)) return MciError::AliasInUse;
    MovieVideo::OpenError why = MovieVideo::OpenError::None;
    std::unique_ptr<MovieVideo> video = MovieVideo::Open(file, &why);
    if (!video) return why == MovieVideo::OpenError::NoVideo ? MciError::NoVideo : MciError::CannotOpen;
    static const bool closedAtExit = (qAddPostRoutine(MciCloseAll), true);  // while the application still stands
    Q_UNUSED(closedAtExit);
    Movies()[alias.toLower()] = std::make_unique<Movie>(std::move(video), MovieSound::Open(file), parent);
    return MciError::None;
}

// The movie leaves the list before it is destroyed: stopping its sound may let
// other calls in, which must find it closed.
MciError MciClose(const QString& alias) {
    auto found = Movies().find(alias.toLower());
    if (found == Movies().end()) return MciError::NotOpen;
    const std::unique_ptr<Movie> closing = std::move(found->second);
    Movies().erase(found);
    return MciError::None;
}

MciError MciPutWindow(const QString& alias, const QRect& rect) {
    return OnMovie(alias, [&](Movie& movie) { return movie.PutWindow(rect); });
}

MciError MciSetTimeFormat(const QString& alias, MciTimeFormat format) {
    return OnMovie(alias, [&](Movie& movie) { movie.SetFormat(format); });
}

MciError MciPlay(const QString& alias, std::optional<int64_t> from, std::optional<int64_t> to) {
    return OnMovie(alias, [&](Movie& movie) { return movie.Play(from, to); });
}

MciError MciPause(const QString& alias) {
    return OnMovie(alias, [](Movie& movie) { movie.Pause(); });
}

MciError MciResume(const QString& alias) {
    return OnMovie(alias, [](Movie& movie) { movie.Resume(); });
}

MciError MciStop(const QString& alias) {
    return OnMovie(alias, [](Movie& movie) { movie.Stop(); });
}

MciError MciSeek(const QString& alias, int64_t position) {
    return OnMovie(alias, [&](Movie& movie) { return movie.Seek(position); });
}

std::optional<int64_t> MciLength(const QString& alias) {
    Movie* movie = Find(alias);
    return movie ? std::optional(movie->Length()) : std::nullopt;
}

std::optional<int64_t> MciPosition(const QString& alias) {
    Movie* movie = Find(alias);
    return movie ? std::optional(movie->Position()) : std::nullopt;
}

std::optional<QString> MciMode(const QString& alias) {
    Movie* movie = Find(alias);
    return movie ? std::optional(movie->Mode()) : std::nullopt;
}

std::optional<int64_t> MciFrameNotShown(const QString& alias) {
    Movie* movie = Find(alias);
    return movie ? movie->FrameNotShown() : std::nullopt;
}

void MciCloseAll() {
    std::map<QString, std::unique_ptr<Movie>> closing;
    closing.swap(Movies());
}

void SetMciTestClock(std::function<int64_t()> nowUs) { TestClock() = std::move(nowUs); }

void MciShowCurrentFrame(const QString& alias) {
    if (Movie* movie = Find(alias)) movie->ShowCurrentFrame();
}

QWidget* MciVideoWindow(const QString& alias) {
    Movie* movie = Find(alias);
    return movie ? movie->Window() : nullptr;
}
