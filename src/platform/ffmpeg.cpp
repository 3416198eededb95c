#include "platform/ffmpeg.h"

#include "platform/files.h"

#include <dlfcn.h>
#include <array>
#include <atomic>
#include <mutex>
#include <QFile>
#include <QtGlobal>
#include <vector>

namespace {

#define ORVELLINE_SONAME(library, major) "lib" library ".so." AV_STRINGIFY(major)

// The libraries by the names the headers we were built with give them.
const QStringList kLibraries{
    ORVELLINE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), ORVELLINE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    ORVELLINE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), ORVELLINE_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    ORVELLINE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR)};

constexpr std::array<const char*, kFfmpegFunctionCount> kFunctionNames{
#define ORVELLINE_FFMPEG_NAME(name) #name,
    ORVELLINE_FFMPEG_FUNCTIONS(ORVELLINE_FFMPEG_NAME)
#undef ORVELLINE_FFMPEG_NAME
};

struct Loader {
    std::mutex mutex;
    QStringList libraries = kLibraries;
    bool tried = false;
    QString missing;  // empty once loaded
    std::function<void(const QString&)> notice;
    std::array<void*, kFfmpegFunctionCount> functions{};
};

Loader& TheLoader() {
    static Loader loader;
    return loader;
}

// Set once every function is found; read without the lock on every call.
std::atomic<bool> loaded{false};

// Opens the libraries and finds every function in them; what is missing, or
// nothing. A library opened stays open: its functions may be held anywhere.
QString Load(Loader& loader) {
    std::vector<void*> handles;
    for (const QString& library : loader.libraries) {
        void* handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return QString::fromLocal8Bit(dlerror());
        handles.push_back(handle);
    }
    for (size_t i = 0; i < kFunctionNames.size(); ++i) {
        void* function = nullptr;
        for (size_t h = 0; h < handles.size() && !function; ++h) function = dlsym(handles[h], kFunctionNames[i]);
        if (!function)
            return QStringLiteral("no function %1 in %2").arg(kFunctionNames[i], loader.libraries.join(", "));
        loader.functions[i] = function;
    }
    return QString();
}

}  // namespace

bool FfmpegLoaded(QString* missing) {
    Loader& loader = TheLoader();
    std::function<void(const QString&)> notice;
    QString found;
    {
        const std::lock_guard lock(loader.mutex);
        if (!loader.tried) {
            loader.tried = true;
            loader.missing = Load(loader);
            loaded = loader.missing.isEmpty();
            if (!loaded) notice = loader.notice;
        }
        found = loader.missing;
    }
    // Told outside the lock: the notice may show a window, whose events may decode a movie.
    if (notice) notice(found);
    if (missing) *missing = found;
    return found.isEmpty();
}

void SetFfmpegMissingNotice(std::function<void(const QString& missing)> notice) {
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.mutex);
    loader.notice = std::move(notice);
}

void SetFfmpegLibrariesForTests(const QStringList& libraries) {
    Loader& loader = TheLoader();
    const std::lock_guard lock(loader.mutex);
    const QStringList wanted = libraries.isEmpty() ? kLibraries : libraries;
    if (wanted == loader.libraries) return;
    loader.libraries = wanted;
    loader.tried = false;
    loaded = false;
}

void* FfmpegFunction(FfmpegFunctionIndex index) {
    QString missing;
    if (!loaded.load(std::memory_order_acquire) && !FfmpegLoaded(&missing))
        qFatal("FFmpeg is called though it could not be loaded: %s", qUtf8Printable(missing));
    return TheLoader().functions[size_t(index)];
}

QString FfmpegError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) == 0) return QString::fromLocal8Bit(text);
    // Not one of FFmpeg's own codes but an error number whose text, in some
    // languages, is longer than FFmpeg's buffer: the C library's whole text.
    return SystemErrorText(AVUNERROR(code));
}
