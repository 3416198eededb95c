#pragma once
// The generated projects of about 10 MB that the project benchmarks share,
// each written once per run into a temporary folder: one of few kinds of
// element repeated, one shaped like a project the program's own commands
// leave (translations, several tracks, captions, navigation and actions), one
// of that shape's titles alone, and that shape with sparse objectIDs (one
// number in 16 taken, as after deletions) and with objectIDs spread over the
// whole range; and the same at several times their size.

#include "../tests/project/ProjectFiles.h"

#include <map>
#include <memory>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <utility>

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

// The bench's projects at scale times their size: as many titles, chapters
// and menus as at size 1, scale times over. shape 0 is the one of few kinds of
// element, 1 the one shaped like a real project, 2 the same made only of
// titles (no menus yet), 3 and 4 the real-shaped one with sparse and with
// widely spread objectIDs.
inline std::string BenchProject(int shape, int scale) {
    switch (shape) {
    case 0: return GeneratedProject({400 * scale, 22, 400 * scale, 26});
    case 1: return RealShapedProject({185 * scale, 24, 3, 2, 4});
    case 2: return RealShapedProject({360 * scale, 24, 3, 2, 4, false});
    case 3: return RealShapedProject({185 * scale, 24, 3, 2, 4, true, 16});
    default: return RealShapedProject({185 * scale, 24, 3, 2, 4, true, 24000 / scale});  // up to about 2^31
    }
}

inline const BenchFiles& Files() {
    static const BenchFiles files(BenchProject(0, 1));
    return files;
}

inline const BenchFiles& RealShapedFiles() {
    static const BenchFiles files(BenchProject(1, 1));
    return files;
}

// Written when first asked for, and kept for the run.
inline const BenchFiles& ScaledFiles(int shape, int scale) {
    if (scale == 1 && shape < 2) return shape == 0 ? Files() : RealShapedFiles();
    static std::map<std::pair<int, int>, std::unique_ptr<BenchFiles>> written;
    std::unique_ptr<BenchFiles>& files = written[{shape, scale}];
    if (!files) files = std::make_unique<BenchFiles>(BenchProject(shape, scale));
    return *files;
}
