#pragma once
// The signals by which the system asks a program to end: SIGTERM (a logout, a
// stopped service, "kill"), SIGHUP (the terminal or session it ran in is gone)
// and SIGINT (Ctrl+C in the terminal that started it). They reach the program
// as a call from its event loop, where anything may be done; the handler itself
// only writes the signal's number into a pipe that the loop watches. A signal
// the program was started with ignored (nohup, or SIGINT for a shell's job in
// the background) stays ignored.
//
// Signals that come together are one end: a session's end sends SIGTERM and
// SIGHUP at once, and the second must not cut short the end the first began.
// So the first alone reaches the loop, and those that follow within the grace
// change nothing. One that comes later, the process still there, ends it at
// once by the signal's default action: the loop did not take the first (the
// window stuck in a call that does not return), or the end it began does not
// finish.

#include <chrono>
#include <functional>
#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject {
public:
    // How long after the first signal the others are taken as part of it.
    static constexpr std::chrono::seconds kGrace{3};

    // Installs the handlers; received gets the first signal's number.
    // One object at a time: the handlers are the process's.
    explicit EndSignals(std::function<void(int)> received, QObject* parent = nullptr);
    // The signals' earlier handling back; where a signal began the end, only
    // once its grace has passed (the end goes on past the object, and those
    // that come with the first still change nothing).
    ~EndSignals() override;
    // From now on (the run has begun its end and secured the work) a first
    // signal that ends the program ends the process at once, by the signal's
    // default action, wherever the end is: an end that does not finish is not
    // waited for.
    static void EndAtOnceFromNow();
    // Whether the program's end has begun: a signal that ends it has come (taken
    // by the loop or not yet), or the run has begun its end (EndAtOnceFromNow).
    static bool EndHasBegun();
    // Whether signal is one of those that end the program.
    static bool IsEndSignal(int signal);
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    void ReadSignals();

    std::function<void(int)> received_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
