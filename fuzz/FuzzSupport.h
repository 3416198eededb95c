#pragma once
// What the fuzz targets share: a program folder of their own, files written into
// it, and dialogs answered with OK at once, as no one is there to answer them.

#include "platform/app.h"
#include "platform/dialogs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <QFile>
#include <QTemporaryDir>

class FuzzProgram {
public:
    FuzzProgram() {
        SetAppPathForTests(folder_.path());
        SetDialogResponder(&answers_);
    }

    QString Path(const QString& name) const { return folder_.path() + '/' + name; }

    // Writes the input as a file of the program folder and gives its path.
    QString Write(const QString& name, const uint8_t* data, size_t size) const {
        QFile file(Path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
        return file.fileName();
    }

    static QByteArray Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        return file.readAll();
    }

private:
    struct OkAnswers : DialogResponder {
        DialogAnswer Answer(const DialogRequest&) override {
            DialogAnswer answer;
            answer.accepted = true;
            answer.button = vbOK;
            return answer;
        }
    };
    QTemporaryDir folder_;
    OkAnswers answers_;
};

// A broken promise of the code under test: stops the run so that the input is kept.
#define FUZZ_CHECK(condition)                                            \
    do {                                                                 \
        if (!(condition)) {                                              \
            std::fprintf(stderr, "fuzz check failed: %s\n", #condition); \
            std::abort();                                                \
        }                                                                \
    } while (false)
