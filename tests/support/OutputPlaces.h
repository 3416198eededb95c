#pragma once
// Outputs a writer must put where the file system puts them: one named through
// a linked folder and "..", which lead into another file system than the one
// the link stands on, and one whose name is 250 bytes long, which the file
// system takes while the name of its part, longer by the part's ending, would not fit.

#include "platform/outputfile.h"
#include "support/FileFaults.h"

#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// For each such output below root, whose folder "discs" is a file system of
// this thread's own meanwhile: write(output) runs a writer making it and says
// whether it succeeded; writeKilled(output) runs it killed as it gives the
// complete output its name. Expects the output made in the folder the system
// reaches with nothing left beside it, and a killed run's part in that folder
// under a name that fits, which the sweep of that output takes away.
inline void ExpectOutputsWhereTheSystemPutsThem(const QString& root, const std::function<bool(const QString&)>& write,
                                                const std::function<void(const QString&)>& writeKilled) {
    const QString discs = root + "/discs";
    const QString desk = root + "/desk";
    ASSERT_TRUE(QDir().mkpath(discs) && QDir().mkpath(desk));
    const auto Parts = [](const QString& folder) { return QDir(folder).entryList({"*.part"}, QDir::Files); };
    const std::optional<bool> ran = InSmallFileSystemOfThisThread(
        discs,
        [&] {
            if (!QDir().mkpath(discs + "/deep") || !QFile::link(discs + "/deep", desk + "/lnk")) return false;
            const QString longName = QString(123, QChar(0x0119)) + ".avi";  // two bytes a character
            const struct {
                const char* what;
                QString output;
                QString made;
            } outputs[] = {
                {"through a linked folder into another file system", desk + "/lnk/../out.avi", discs + "/out.avi"},
                {"a name of 250 bytes", discs + "/" + longName, discs + "/" + longName},
            };
            for (const auto& o : outputs) {
                SCOPED_TRACE(o.what);
                EXPECT_TRUE(write(o.output));
                EXPECT_GT(QFileInfo(o.made).size(), 0);
                EXPECT_EQ(Parts(discs) + Parts(desk), QStringList());

                writeKilled(o.output);
                const QStringList parts = Parts(discs);
                EXPECT_EQ(parts.size(), 1) << parts.join(' ').toStdString();
                for (const QString& part : parts) EXPECT_LE(QFile::encodeName(part).size(), 255);
                EXPECT_EQ(Parts(desk), QStringList());
                DeleteStaleParts(o.output);
                EXPECT_EQ(Parts(discs), QStringList());
            }
            return QFile::remove(desk + "/lnk");
        },
        "16m");
    EXPECT_NE(ran, std::optional(false));
    if (!ran) std::cout << "[  SKIPPED ] another file system: no file system of a test's own can be made here\n";
}
