#pragma once
// The generated project of about 10 MB that the project benchmarks share,
// written once per run into a temporary folder.

#include "../tests/project/ProjectFiles.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

struct BenchFiles {
    QTemporaryDir folder;
    QString project = folder.filePath("project.xml");
    QString saved = folder.filePath("saved.xml");  // where a benchmark may save it
    qint64 bytes = 0;

    BenchFiles() {
        const std::string text = GeneratedProject({400, 22, 400, 26});
        QFile file(project);
        if (file.open(QIODevice::WriteOnly)) bytes = file.write(text.data(), static_cast<qint64>(text.size()));
    }
};

inline const BenchFiles& Files() {
    static const BenchFiles files;
    return files;
}
