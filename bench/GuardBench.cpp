// The guard every program of a run starts through (tools/RunGuard) around
// /bin/true, against /bin/true alone, pair by pair, which goes first changing
// from pair to pair; near-quiet, and beside a number of idle processes (the
// argument), since what a guard costs may not grow with the machine's process
// count. `ratio` is the median of the pairs' ratios of the guarded run's time
// over the bare one's (goal: 1.5 at most), `fault_ratio` the same of their page
// faults, `cpu_ratio` the processor time (user and system) of all guarded runs
// over that of all bare ones, with each side's median time beside them. Where
// other work shares the cores, the times measure the waits for them more than
// the runs, and the processor time tells the runs' cost.

#include "BenchSupport.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kPairs = 400;

// Processes that only wait, sharing the bench's memory and descriptors, so
// that thousands of them cost little more than the kernel's record of each.
// Each waits to read what the pipe it holds brings: its end, when they go.
class IdleProcesses {
public:
    explicit IdleProcesses(int count) : stacks_(size_t(count)) {
        if (::pipe2(hold_, O_CLOEXEC) != 0) return;
        for (auto& stack : stacks_) {
            stack = std::make_unique<char[]>(kStackSize);
            const pid_t idle = ::clone(Wait, stack.get() + kStackSize, CLONE_VM | CLONE_FILES | SIGCHLD, &hold_[0]);
            if (idle > 0) ids_.push_back(idle);
        }
    }
    ~IdleProcesses() {
        if (hold_[1] >= 0) ::close(hold_[1]);  // the end of the wait of each
        for (const pid_t idle : ids_) ::waitpid(idle, nullptr, 0);
        if (hold_[0] >= 0) ::close(hold_[0]);
    }
    IdleProcesses(const IdleProcesses&) = delete;
    IdleProcesses& operator=(const IdleProcesses&) = delete;
    size_t Count() const { return ids_.size(); }

private:
    static constexpr size_t kStackSize = 16 * 1024;
    // Raw system calls alone: the process shares the bench's memory, errno and all.
    static int Wait(void* pipe) {
        char byte;
        ::syscall(SYS_read, *static_cast<int*>(pipe), &byte, 1);
        ::syscall(SYS_exit, 0);
        return 0;
    }

    int hold_[2] = {-1, -1};
    std::vector<std::unique_ptr<char[]>> stacks_;
    std::vector<pid_t> ids_;
};

struct Run {
    double ms = 0;
    double faults = 0;
    double cpuMs = 0;
};

double NowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Starts the program and waits for its end: its time, and the page faults of
// its processes.
Run RunOnce(const std::vector<const char*>& command) {
    const rusage before = ChildrenUsage();
    const double start = NowMs();
    pid_t child = -1;
    if (::posix_spawn(&child, command[0], nullptr, nullptr, const_cast<char**>(command.data()), environ) != 0)
        return {-1, 0};
    int status = 0;
    ::waitpid(child, &status, 0);
    const double ms = NowMs() - start;
    const rusage after = ChildrenUsage();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, 0};
    return {ms, double(after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt),
            CpuMs(after) - CpuMs(before)};
}

// The pipes the program hands a guard: the life pipe, whose write end only
// the bench holds, and the report pipe, whose notes are read after each run.
class GuardPipes {
public:
    GuardPipes() {
        if (::pipe2(life_, O_CLOEXEC) != 0 || ::pipe2(report_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        ::fcntl(life_[0], F_SETFD, 0);
        ::fcntl(report_[1], F_SETFD, 0);
        life = std::to_string(life_[0]);
        report = std::to_string(report_[1]);
    }
    ~GuardPipes() {
        for (const int end : {life_[0], life_[1], report_[0], report_[1]})
            if (end >= 0) ::close(end);
    }
    GuardPipes(const GuardPipes&) = delete;
    GuardPipes& operator=(const GuardPipes&) = delete;
    void ReadNotes() const {
        char notes[4096];
        while (::read(report_[0], notes, sizeof notes) > 0) {}
    }

    std::string life;
    std::string report;

private:
    int life_[2] = {-1, -1};
    int report_[2] = {-1, -1};
};

void GuardAroundTrue(benchmark::State& state) {
    const IdleProcesses idle(int(state.range(0)));
    if (idle.Count() != size_t(state.range(0))) return state.SkipWithError("the idle processes could not be made");
    const GuardPipes pipes;
    const std::vector<const char*> bare{"/bin/true", nullptr};
    const std::vector<const char*> guarded{GUARD, pipes.life.c_str(), pipes.report.c_str(), "/bin/true", nullptr};
    std::vector<double> ratios, faultRatios, bareMs, guardedMs;
    double bareCpuMs = 0, guardedCpuMs = 0;
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            Run alone, around;
            if (pair % 2) {
                around = RunOnce(guarded);
                alone = RunOnce(bare);
            } else {
                alone = RunOnce(bare);
                around = RunOnce(guarded);
            }
            pipes.ReadNotes();
            if (alone.ms < 0 || around.ms < 0) return state.SkipWithError("a run failed");
            ratios.push_back(around.ms / alone.ms);
            faultRatios.push_back(around.faults / alone.faults);
            bareMs.push_back(alone.ms);
            guardedMs.push_back(around.ms);
            bareCpuMs += alone.cpuMs;
            guardedCpuMs += around.cpuMs;
        }
        state.SetIterationTime(Median(guardedMs) / 1e3);
    }
    state.counters["ratio"] = Median(ratios);
    state.counters["fault_ratio"] = Median(faultRatios);
    state.counters["cpu_ratio"] = guardedCpuMs / bareCpuMs;
    state.counters["true_ms"] = Median(bareMs);
    state.counters["guarded_ms"] = Median(guardedMs);
    state.counters["idle_processes"] = double(idle.Count());
}
BENCHMARK(GuardAroundTrue)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
