/*
 * Tries German and French locale names until one really yields a decimal comma, and changes
 * nothing when none does.
 */
#include "support/CommaLocale.h"

#include <clocale>

CommaLocale::CommaLocale() : previousNumeric_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
            active_ = true;
            break;
        }
    }
    if (!active_) {
        // A name tried above may have been accepted without giving a comma, so the earlier locale
        // is restored here too.
        std::setlocale(LC_NUMERIC, previousNumeric_.c_str());
        return;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_NUMERIC, previousNumeric_.c_str());
    QLocale::setDefault(previousDefault_);
}
