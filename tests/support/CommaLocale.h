#pragma once
// A scope in which the process runs under a locale whose decimal separator is a
// comma, in the C library (as Qt sets it from the environment at start-up) and
// as Qt's default locale; both are put back at the end of the scope.

#include <QLocale>
#include <QString>
#include <string>

class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the system could make such a locale; tests skip when it cannot.
    bool Active() const { return active_; }

private:
    std::string previousNumeric_;
    QLocale previousDefault_;
    bool active_ = false;
};

// Text whose numbers have a decimal point, as the user's locale writes them
// ("29,97 fps" where its separator is a comma).
inline QString InUsersDecimals(QString text) { return text.replace('.', QLocale().decimalPoint()); }

// Skips the running test, with a message, when no comma locale can be made.
#define SKIP_WITHOUT_COMMA_LOCALE(scope) \
    if (!(scope).Active())               \
    GTEST_SKIP() << "No locale with a decimal comma on this system (generate de_DE.UTF-8 to run this test)"
