#pragma once
// The signals by which the system asks a program to end: SIGTERM (a logout, a
// stopped service, "kill"), SIGHUP (the terminal or session it ran in is gone)
// and SIGINT (Ctrl+C in the terminal that started it). They reach the program
// as a call from its event loop, where anything may be done; the handler itself
// only writes the signal's number into a pipe that the loop watches. A signal
// the program was started with ignored (nohup, or SIGINT for a shell's job in
// the background) stays ignored. A second signal that comes while the first
// still waits for the loop (the window stuck in a call that does not return)
// ends the process at once, by the signal's default action.

#include <functional>
#include <QObject>

class QSocketNotifier;

class EndSignals : public QObject {
public:
    // Installs the handlers; received gets each signal's number, once per signal.
    // One object at a time: the handlers are the process's.
    explicit EndSignals(std::function<void(int)> received, QObject* parent = nullptr);
    // The signals' earlier handling back.
    ~EndSignals() override;
    // From now on (the run has begun its end and secured the work) a signal
    // that ends the program ends the process at once, by the signal's default
    // action, wherever the end is: an end that does not finish is not waited for.
    static void EndAtOnceFromNow();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    void ReadSignals();

    std::function<void(int)> received_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
