/*
 * Works out PCM sizes and times, and opens the sound device through a library looked up at run
 * time. OpenSoundOutput gets the module's entry function from LoadEntry and calls it with the
 * wanted buffer length. LoadEntry searches once, and its outcome, failure included, serves every
 * later call.
 */
#include "platform/soundoutput.h"

// Written by the build: the module's file name and the folder the build puts it in.
#include "platform/soundmoduleplace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

int PcmFormat::BytesPerFrame() const {
    switch (sample) {
    case Sample::UInt8: return channels;
    case Sample::Int16: return 2 * channels;
    case Sample::Int32:
    case Sample::Float: return 4 * channels;
    }
    return 0;
}

int64_t PcmFormat::UsForBytes(int64_t bytes) const {
    if (BytesPerFrame() <= 0 || sampleRate <= 0) return 0;
    // Whole frames only: 19202 bytes of stereo Int16 at 48000 Hz are 4800 frames, so 100000 us.
    return bytes / BytesPerFrame() * 1000000 / sampleRate;
}

namespace {

// Beside the program; the tests run from their own folders and find it where the build put it.
OpenSoundOutputFunction LoadEntry(QString* error) {
    static QString loadError;
    static const OpenSoundOutputFunction entry = [] {
        QStringList tried;
        for (const QString& folder :
             {QCoreApplication::applicationDirPath(), QStringLiteral(ORVELLINE_SOUND_MODULE_FOLDER)}) {
            const QString path = folder + QStringLiteral("/" ORVELLINE_SOUND_MODULE);
            if (!QFileInfo::exists(path)) {
                tried << path;
                continue;
            }
            QLibrary module(path);
            const auto found = reinterpret_cast<OpenSoundOutputFunction>(module.resolve(ORVELLINE_SOUND_ENTRY));
            if (!found) loadError = QStringLiteral("%1 could not be loaded: %2").arg(path, module.errorString());
            // The first file that exists decides, even when it fails to load. The module stays
            // loaded after the QLibrary goes, so the pointer remains valid.
            return found;
        }
        loadError = QStringLiteral("the sound module is missing (%1)").arg(tried.join(QStringLiteral(", ")));
        return OpenSoundOutputFunction(nullptr);
    }();
    if (!entry) *error = loadError;
    return entry;
}

}  // namespace

std::unique_ptr<SoundOutput> OpenSoundOutput(int bufferMs, QString* error) {
    const OpenSoundOutputFunction entry = LoadEntry(error);
    return std::unique_ptr<SoundOutput>(entry ? entry(bufferMs) : nullptr);
}
