#pragma once
// The program's current folder for a scope, as the folder it was started from.

#include <gtest/gtest.h>
#include <QDir>
#include <QString>

class StartedFrom {
public:
    explicit StartedFrom(const QString& folder) : before_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~StartedFrom() { QDir::setCurrent(before_); }
    StartedFrom(const StartedFrom&) = delete;
    StartedFrom& operator=(const StartedFrom&) = delete;

private:
    QString before_;
};
