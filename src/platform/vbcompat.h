#pragma once
// The run-time rules the program's arithmetic and text handling rely on:
// leading-number parsing, halves rounded to even, fixed number formats,
// locale-free number text and case-insensitive comparison.

#include <cstdint>
#include <cstring>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <string_view>

// An error raised to the caller with a number, a source and a description.
class VbError : public std::runtime_error {
public:
    VbError(int number, QString source, QString description);
    int Number() const { return number_; }
    const QString& Source() const { return source_; }
    const QString& Description() const { return description_; }

private:
    int number_;
    QString source_;
    QString description_;
};

constexpr int vbErrOverflow = 6;
constexpr int vbErrPathFileAccess = 75;

// The number at the start of a text: blanks, tabs and line breaks are skipped,
// "." is the only decimal separator, "&H" and "&O" prefixes read hexadecimal and
// octal (four digits or fewer as a signed 16-bit value, more as signed 32-bit).
// A text that does not start with a number reads as 0.
double Val(const QString& text);

// Rounds to the nearest whole number, a half going to the even neighbour.
double RoundHalfEven(double value);
// The same as an int, unchecked: for coordinates, which always fit.
int RoundToWhole(double value);

// Whole-number conversions with halves to even; they raise overflow (6) when the
// result does not fit.
int16_t CInt(double value);
int32_t CLng(double value);

// Truncation towards zero, and towards minus infinity.
double Fix(double value);
double Int(double value);

// A whole number padded with leading zeros to the width of a "0" pattern
// such as "00" or "000"; a negative number keeps its sign in front.
QString Format(qint64 value, const QString& zeroPattern);

// A date and time in a pattern made of "dd", "mm", "yyyy", "hh", "nn" and "ss"
// with any other characters kept; "mm" right after "hh" means minutes.
QString FormatDateTime(const QDateTime& when, const QString& pattern);

// Number text with "." whatever the locale: up to 15 significant digits for a
// double and 7 for a single, no trailing zeros, exponent form for very large or
// very small numbers ("1E+20").
QString NumberText(double value);
QString SingleText(float value);

// Comparison without regard to case.
bool TextEquals(const QString& a, const QString& b);
bool TextStartsWith(const QString& text, const QString& prefix);

// Whether UTF-8 text is lowerLetters, lower-case ASCII letters, without regard
// to case. A letter's two cases differ in one bit: the bytes are compared
// eight at a time, as a load asks it of every element and attribute.
inline bool EqualsLowerLetters(std::string_view utf8, std::string_view lowerLetters) {
    const size_t size = utf8.size();
    if (size != lowerLetters.size()) return false;
    const auto folded = [&](size_t at, auto word) {  // the bytes at `at` as wide as word
        decltype(word) text, letters;
        std::memcpy(&text, utf8.data() + at, sizeof word);
        std::memcpy(&letters, lowerLetters.data() + at, sizeof word);
        std::memset(&word, 0x20, sizeof word);
        return (text | word) == letters;
    };
    if (size >= 8) {
        for (size_t at = 0; at + 8 < size; at += 8)
            if (!folded(at, uint64_t())) return false;
        return folded(size - 8, uint64_t());  // the last eight, overlapping the words before
    }
    if (size >= 4) return folded(0, uint32_t()) && folded(size - 4, uint32_t());
    for (size_t at = 0; at < size; ++at)
        if ((utf8[at] | 0x20) != lowerLetters[at]) return false;
    return true;
}

// Switches are stored as "-1" (true) and "0" (false).
inline QString SwitchText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
