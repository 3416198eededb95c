#pragma once
// Other accounts of an installation several accounts share: user ids of their
// own, which only the superuser can take, each with a home folder of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// Gives path to account, with mode.
inline ::testing::AssertionResult GiveTo(const QString& path, uid_t account, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    if (::lchown(name.constData(), account, account) != 0 || ::chmod(name.constData(), mode) != 0)
        return ::testing::AssertionFailure() << "could not give " << path.toStdString() << " to " << account;
    return ::testing::AssertionSuccess();
}

// Makes home, the account's alone.
inline ::testing::AssertionResult MakeHome(const QString& home, uid_t account) {
    if (!QDir().mkpath(home)) return ::testing::AssertionFailure() << "no folder " << home.toStdString();
    return GiveTo(home, account, 0700);
}

// The launcher (of StartSecondCopy, LaunchBuiltProgram) that starts a program
// as account, without the superuser's groups, with home as its home and its
// temporary folders there; environment changes what else it is given, each
// item "NAME=value" (also over those) or an option of env ("--unset=NAME").
inline QStringList AsAccount(uid_t account, const QString& home, const QStringList& environment = {}) {
    const QString id = QString::number(account);
    QStringList options, assignments;
    for (const QString& item : environment) (item.startsWith('-') ? options : assignments) << item;
    return QStringList{"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "env"} + options +
           QStringList{"HOME=" + home, "TMPDIR=" + home, "XDG_RUNTIME_DIR=" + home} + assignments;
}
