#include "platform/ffmpeg.h"

#include <dlfcn.h>
#include <array>
#include <mutex>
#include <QtGlobal>

namespace {

#define ORVELLINE_SONAME(library, major) "lib" library ".so." AV_STRINGIFY(major)

// The libraries by the names the headers we were built with give them.
constexpr std::array kLibraries{
    ORVELLINE_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), ORVELLINE_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    ORVELLINE_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), ORVELLINE_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
    ORVELLINE_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR)};

std::array<void*, kLibraries.size()> handles{};

void LoadLibraries() {
    for (size_t i = 0; i < kLibraries.size(); ++i) {
        handles[i] = dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) qFatal("FFmpeg could not be loaded: %s", dlerror());
    }
}

}  // namespace

void* FfmpegFunction(const char* name) {
    static std::once_flag loaded;
    std::call_once(loaded, LoadLibraries);
    for (void* handle : handles)
        if (void* function = dlsym(handle, name)) return function;
    qFatal("FFmpeg has no function %s", name);
}
