/*
 * Turns text into numbers and numbers into text by fixed rules that do not follow the C library's
 * locale. Val strips blanks, then either reads radix digits or builds a clean decimal string for
 * std::from_chars. The checked conversions and RoundToWhole rest on RoundHalfEven, and only the
 * checked ones raise VbError when a result does not fit. FormatDateTime builds each date field
 * through Format, and both number-text functions share GeneralText. Nothing is kept between calls.
 */
#include "platform/vbcompat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// The base class is initialised before the members, so it copies the description before
// description_ moves it away.
VbError::VbError(int number, QString source, QString description)
    : std::runtime_error(description.toStdString()),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

namespace {

bool IsBlank(QChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

QString WithoutBlanks(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!IsBlank(c)) out += c;
    return out;
}

// "&H..." or "&O...": the digits read as a signed 16-bit value when there are at
// most four (hex) or six (octal), else as a signed 32-bit value.
double RadixVal(const QString& digits, int radix) {
    int maxShortDigits = radix == 16 ? 4 : 6;
    quint64 value = 0;
    int count = 0;
    for (QChar c : digits) {
        int d = c.isDigit()                                                 ? c.digitValue()
                : (radix == 16 && c.toUpper() >= 'A' && c.toUpper() <= 'F') ? c.toUpper().unicode() - 'A' + 10
                                                                            : -1;
        if (d < 0 || d >= radix) break;
        // The mask keeps the low 32 bits, so extra leading digits drop out instead of overflowing.
        value = (value * radix + d) & 0xFFFFFFFFull;
        ++count;
    }
    // Leading zeros count as digits: "&HFFFF" gives -1 but "&H0FFFF" gives 65535. The value test
    // matters for octal, where six digits can exceed 16 bits.
    if (count <= maxShortDigits && value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

double Val(const QString& text) {
    // Blanks go from everywhere, not just the front, so "1 2" reads as 12.
    const QString s = WithoutBlanks(text);
    if (s.size() >= 2 && s[0] == '&') {
        QChar kind = s[1].toUpper();
        if (kind == 'H') return RadixVal(s.mid(2), 16);
        if (kind == 'O') return RadixVal(s.mid(2), 8);
        // A bare "&" means octal: "&17" gives 15.
        return RadixVal(s.mid(1), 8);
    }
    // Take the longest prefix of the form [+-]digits[.digits][(E|D)[+-]digits].
    int i = 0;
    std::string number;
    // Only a minus is copied, because std::from_chars rejects a leading plus.
    if (i < s.size() && s[i] == '-') number += '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const auto takeDigits = [&](std::string& into) {
        bool any = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, any = true) into += char(s[i].unicode());
        return any;
    };
    bool digits = takeDigits(number);
    if (i < s.size() && s[i] == '.') {
        number += '.';
        ++i;
        // takeDigits must stand first: after "1." the short-circuit would otherwise skip the
        // fraction's digits.
        digits = takeDigits(number) || digits;
    }
    if (!digits) return 0.0;
    if (i < s.size() && (s[i].toUpper() == 'E' || s[i].toUpper() == 'D')) {
        std::string exponent = "e";
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent += char(s[i++].unicode());
        // An exponent letter without digits is dropped, so "12E" reads as 12; "D" has already
        // become "e".
        if (takeDigits(exponent)) number += exponent;
    }
    // Read without the C library's locale, whose decimal separator may be a comma.
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // A number out of range, such as "1E400", reads as 0 rather than raising an error.
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

double RoundHalfEven(double value) {
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) return floor + 1.0;
    if (diff < 0.5) return floor;
    // An exact half: 2.5 has the even floor 2 and stays there, while -2.5 has the odd floor -3 and
    // goes up to -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int RoundToWhole(double value) { return static_cast<int>(RoundHalfEven(value)); }

namespace {
template <typename T>
T RoundChecked(double value) {
    double rounded = RoundHalfEven(value);
    // The range is tested after rounding: for int16_t, 32767.4 fits but 32767.5 becomes 32768 and
    // overflows. NaN passes through the rounding and is caught here.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<T>::min() || rounded > std::numeric_limits<T>::max())
        throw VbError(vbErrOverflow, QString(), QStringLiteral("Overflow"));
    return static_cast<T>(rounded);
}
}  // namespace

int16_t CInt(double value) { return RoundChecked<int16_t>(value); }
int32_t CLng(double value) { return RoundChecked<int32_t>(value); }

// For -1.5, Fix gives -1 and Int gives -2.
double Fix(double value) { return std::trunc(value); }
double Int(double value) { return std::floor(value); }

QString Format(qint64 value, const QString& zeroPattern) {
    QString digits = QString::number(value < 0 ? -value : value);
    // Only the pattern's length counts, and the sign is outside it: -5 with "00" gives "-05".
    // Longer numbers are not cut.
    if (digits.size() < zeroPattern.size()) digits.prepend(QString(zeroPattern.size() - digits.size(), '0'));
    return value < 0 ? "-" + digits : digits;
}

QString FormatDateTime(const QDateTime& when, const QString& pattern) {
    QString out;
    // Stays set across literal characters, so the "mm" in "hh:mm" means minutes; the next field
    // clears it.
    bool afterHours = false;
    for (int i = 0; i < pattern.size();) {
        QStringView rest = QStringView(pattern).mid(i);
        if (rest.startsWith(u"yyyy")) {
            out += Format(when.date().year(), "0000");
            i += 4;
            afterHours = false;
        } else if (rest.startsWith(u"dd")) {
            out += Format(when.date().day(), "00");
            i += 2;
            afterHours = false;
        } else if (rest.startsWith(u"hh")) {
            out += Format(when.time().hour(), "00");
            i += 2;
            afterHours = true;
        } else if (rest.startsWith(u"nn") || (afterHours && rest.startsWith(u"mm"))) {
            out += Format(when.time().minute(), "00");
            i += 2;
            afterHours = false;
        } else if (rest.startsWith(u"mm")) {
            out += Format(when.date().month(), "00");
            i += 2;
        } else if (rest.startsWith(u"ss")) {
            out += Format(when.time().second(), "00");
            i += 2;
            afterHours = false;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

namespace {
// Shortest "%G"-style text with the given significant digits, exponent as "E+20";
// written without the C library's locale.
QString GeneralText(double value, int digits) {
    // Negative zero also compares equal here, so "-0" never appears.
    if (value == 0.0) return QStringLiteral("0");
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer).toUpper();
    int e = text.indexOf('E');
    // The exponent is set aside so that trimming cannot eat the zero of "E+20".
    QString mantissa = e < 0 ? text : text.left(e);
    QString exponent = e < 0 ? QString() : text.mid(e);
    if (mantissa.contains('.')) {
        while (mantissa.endsWith('0')) mantissa.chop(1);
        if (mantissa.endsWith('.')) mantissa.chop(1);
    }
    return mantissa + exponent;
}
}  // namespace

QString NumberText(double value) { return GeneralText(value, 15); }
// Seven digits hide what widening to double exposes: 0.1f gives "0.1", not "0.100000001490116".
QString SingleText(float value) { return GeneralText(value, 7); }

bool TextEquals(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool TextStartsWith(const QString& text, const QString& prefix) { return text.startsWith(prefix, Qt::CaseInsensitive); }
