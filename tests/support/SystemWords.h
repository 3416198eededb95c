#pragma once
// The system's own words in the language the test runs in, as the program and
// its tools show them to their user: under LANG=de_DE.UTF-8 a file that is
// missing is "Datei oder Verzeichnis nicht gefunden". The reason for an error
// number is SystemErrorText (platform/files.h).

#include <dlfcn.h>
#include <cstring>
#include <QString>

// A signal's description ("Terminated" for SIGTERM).
inline QString SignalWords(int signal) { return QString::fromLocal8Bit(strsignal(signal)); }

// Why the dynamic loader cannot load library ("x.so: cannot open shared object
// file: No such file or directory").
inline QString WhyNotLoaded(const char* library) {
    if (void* loaded = ::dlopen(library, RTLD_NOW | RTLD_LOCAL)) {
        ::dlclose(loaded);
        return QString();
    }
    return QString::fromLocal8Bit(::dlerror());
}
