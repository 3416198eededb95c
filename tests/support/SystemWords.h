#pragma once
// The system's own words in the language the test runs in, as the program and
// its tools show them to their user: under LANG=de_DE.UTF-8 a file that is
// missing is "Datei oder Verzeichnis nicht gefunden". The reason for an error
// number is SystemErrorText (platform/files.h).

#include <dlfcn.h>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <optional>
#include <QByteArray>
#include <QString>
#include <string>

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

// A scope in which the system's words are those of a locale, as LANG would give
// them at the start (LC_MESSAGES, with LANGUAGE set aside); both put back at its
// end.
class SystemWordsIn {
public:
    explicit SystemWordsIn(const char* locale)
        : locale_(locale), previous_(std::setlocale(LC_MESSAGES, nullptr)), language_(qgetenv("LANGUAGE")) {
        qunsetenv("LANGUAGE");
        std::setlocale(LC_MESSAGES, "C");
        const QByteArray untranslated = std::strerror(ENOENT);
        if (!std::setlocale(LC_MESSAGES, locale))
            missing_ = "the system has no locale " + locale_ + " (scripts/setup.sh makes it)";
        else if (std::strerror(ENOENT) == untranslated)
            missing_ = "the C library has no texts for " + locale_ + " (Debian package libc-l10n)";
    }
    ~SystemWordsIn() {
        std::setlocale(LC_MESSAGES, previous_.c_str());
        if (!language_.isNull()) qputenv("LANGUAGE", language_);
    }
    SystemWordsIn(const SystemWordsIn&) = delete;
    SystemWordsIn& operator=(const SystemWordsIn&) = delete;

    // Why the system cannot speak in that locale, where it cannot.
    const std::optional<std::string>& Missing() const { return missing_; }

private:
    std::string locale_, previous_;
    QByteArray language_;
    std::optional<std::string> missing_;
};
