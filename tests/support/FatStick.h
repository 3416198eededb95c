#pragma once
// A FAT stick of the test's own: a small image made by mkfs.vfat, plugged in
// through FUSE by fusefat at a folder, unplugged and plugged in again as a user
// does, and unplugged at its end. fusefat runs in the foreground as the stick's
// own process, so that an unplug waits for it to end with everything written
// to the image, as a user waits before pulling a stick out, and the next plug
// reads the stick whole; a plug that mounted nothing says so in fusefat's own
// words (it ends well also where it could not open /dev/fuse).

#include "support/TestFiles.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <memory>
#include <optional>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

class FatStick {
public:
    // The stick at folder, its image beside it; subtype names its mount
    // ("fuse.SUBTYPE") where given, else fusefat's own name does.
    explicit FatStick(const QString& folder, const QString& subtype = QString())
        : folder_(folder), image_(folder + ".img"), subtype_(subtype) {
        failure_ = Made();
        if (!failure_) failure_ = Plug();
    }
    ~FatStick() { Unplug(); }
    FatStick(const FatStick&) = delete;
    FatStick& operator=(const FatStick&) = delete;

    // Why there is no stick, in the words of the tool that failed; nothing where it is plugged in.
    const std::optional<QString>& Failure() const { return failure_; }
    const QString& Folder() const { return folder_; }

    // Plugs it in; what failed, if anything.
    std::optional<QString> Plug() {
        // A poll of the mount table wakes at each change of it: opened before
        // fusefat starts, it misses none.
        const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        auto fusefat = std::make_unique<QProcess>();
        fusefat->setProcessChannelMode(QProcess::MergedChannels);
        fusefat->start(QStringLiteral("fusefat"),
                       {QStringLiteral("-f"), QStringLiteral("-o"), Options(), image_, folder_});
        const int ended = fusefat->waitForStarted() ? int(::syscall(SYS_pidfd_open, fusefat->processId(), 0)) : -1;
        std::optional<QString> failure;
        const QDeadlineTimer deadline(kWaitMs);
        while (!failure && !Mounted()) {
            pollfd events[] = {{table, POLLPRI, 0}, {ended, POLLIN, 0}};
            if (ended < 0 || ::poll(events, 2, int(deadline.remainingTime())) <= 0)
                failure = NothingMounted(*fusefat, false);
            else if (events[1].revents & POLLIN)
                failure = NothingMounted(*fusefat, true);
        }
        if (table >= 0) ::close(table);
        if (ended >= 0) ::close(ended);
        if (!failure) fusefat_ = std::move(fusefat);
        return failure;
    }

    // Unplugs it, once fusefat has ended; what failed, if anything.
    std::optional<QString> Unplug() {
        if (!fusefat_) return std::nullopt;
        if (std::optional<QString> failure = Run(QStringLiteral("fusermount"), {QStringLiteral("-u"), folder_}))
            return failure;
        if (!fusefat_->waitForFinished(kWaitMs))
            return QStringLiteral("fusefat did not end once unmounted: ") + QString::fromLocal8Bit(fusefat_->readAll());
        fusefat_.reset();
        return std::nullopt;
    }

    // Unplugs it and plugs it in again; what failed, if anything.
    std::optional<QString> Replug() {
        std::optional<QString> failure = Unplug();
        return failure ? failure : Plug();
    }

private:
    static constexpr int kWaitMs = 60000;

    QString Options() const {
        return subtype_.isEmpty() ? QStringLiteral("rw+") : QStringLiteral("rw+,subtype=") + subtype_;
    }

    // The image and its file system; what failed, if anything.
    std::optional<QString> Made() const {
        // An ordinary account's PATH holds no sbin folder, where mkfs.vfat lies.
        QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"));
        if (mkfs.isEmpty()) mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
        if (mkfs.isEmpty()) return QStringLiteral("mkfs.vfat is not installed (Debian package dosfstools)");
        if (QStandardPaths::findExecutable(QStringLiteral("fusefat")).isEmpty())
            return QStringLiteral("fusefat is not installed (Debian package fusefat)");
        QFile image(image_);
        if (!MakeTestFolder(folder_) || !image.open(QIODevice::WriteOnly) || !image.resize(16 << 20))
            return QStringLiteral("no image made at ") + image_ + QStringLiteral(": ") + image.errorString();
        return Run(mkfs, {image_});
    }

    // Whether a file system in user space is mounted at the folder.
    bool Mounted() const {
        struct statfs system {};
        struct stat folder {
        }, parent{};
        return ::statfs(QFile::encodeName(folder_).constData(), &system) == 0 && system.f_type == FUSE_SUPER_MAGIC &&
               ::stat(QFile::encodeName(folder_).constData(), &folder) == 0 &&
               ::stat(QFile::encodeName(QFileInfo(folder_).path()).constData(), &parent) == 0 &&
               folder.st_dev != parent.st_dev;
    }

    // Why fusefat mounted nothing, in the last words it said where it ended;
    // where it did not mount in time, it is ended.
    static QString NothingMounted(QProcess& fusefat, bool ended) {
        if (!ended) fusefat.kill();
        fusefat.waitForFinished(kWaitMs);
        const QString said = QString::fromLocal8Bit(fusefat.readAll()).trimmed();
        return QStringLiteral("fusefat mounted nothing") +
               (ended ? QStringLiteral(": ") : QStringLiteral(" in time: ")) +
               (said.isEmpty() ? fusefat.errorString() : said.split('\n').last().trimmed());
    }

    // Runs program; what it said where it failed, nothing where it ran well.
    static std::optional<QString> Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return std::nullopt;
        return program + QStringLiteral(": ") + process.errorString() + QLatin1Char(' ') +
               QString::fromLocal8Bit(process.readAll());
    }

    QString folder_, image_, subtype_;
    std::unique_ptr<QProcess> fusefat_;
    std::optional<QString> failure_;
};
