#pragma once
// The generated projects of about 10 MB that the project benchmarks share,
// each written once per run into a temporary folder: one of few kinds of
// element repeated, and one shaped like a project the program's own commands
// leave (translations, several tracks, captions, navigation and actions).

#include "../tests/project/ProjectFiles.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

struct BenchFiles {
    QTemporaryDir folder;
    QString project = folder.filePath("project.xml");
    QString saved = folder.filePath("saved.xml");  // where a benchmark may save it
    qint64 bytes = 0;

    explicit BenchFiles(const std::string& text) {
        QFile file(project);
        if (file.open(QIODevice::WriteOnly)) bytes = file.write(text.data(), static_cast<qint64>(text.size()));
    }
};

inline const BenchFiles& Files() {
    static const BenchFiles files(GeneratedProject({400, 22, 400, 26}));
    return files;
}

inline const BenchFiles& RealShapedFiles() {
    static const BenchFiles files(RealShapedProject({185, 24, 3, 2, 4}));
    return files;
}
