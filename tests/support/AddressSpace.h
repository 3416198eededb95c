#pragma once
// The address space the test process has mapped, and a cap on it for the span
// of a scope: a mapping past the cap fails, as it would under "ulimit -v".

#include <sys/resource.h>
#include <algorithm>
#include <QByteArray>
#include <QFile>

// The bytes the process has mapped now (its VmSize); -1 when it cannot be read.
inline qint64 MappedBytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// While it lives, the process may map only `more` bytes beyond what it has mapped.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(qint64 more) {
        getrlimit(RLIMIT_AS, &kept_);
        rlimit capped = kept_;
        capped.rlim_cur = std::min(kept_.rlim_max, rlim_t(MappedBytes() + more));
        setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &kept_); }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    rlimit kept_{};
};
