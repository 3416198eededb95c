/*
 * Turns ID texts into the four-digit forms by which IDs are compared, and gathers a project's
 * objectIDs in that form. LoadIDs walks the tree, splits each leaf at its "=" and hands the forms
 * to an IdList in one go, which sorts them so that Position can search by halves.
 */
#include "project/ProjectIDs.h"

#include "platform/vbcompat.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

// The whole number of a text that is only an optional "-" and up to 18 digits,
// which is most IDs; nothing for any other text.
std::optional<qint64> PlainWholeNumber(std::string_view text) {
    // Nineteen characters hold a minus sign and 18 digits. A 19-digit number too large for 64 bits
    // makes from_chars report an error, and IdForm then reads it with Val.
    if (text.empty() || text.size() > 19 || text.front() == '+') return std::nullopt;
    qint64 value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

QString FormOfNumber(double number) {
    const double rounded = RoundHalfEven(number);
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // The upper test includes 2^63, which qint64 cannot hold, while -2^63 still fits. Casting a
    // double outside this range would be undefined.
    if (rounded >= limit || rounded < -limit) return NumberText(rounded);
    return Format(static_cast<qint64>(rounded), QStringLiteral("0000"));
}

}  // namespace

QString IdForm(std::string_view utf8Text) {
    if (const std::optional<qint64> whole = PlainWholeNumber(TrimBlanks(utf8Text)))
        return Format(*whole, QStringLiteral("0000"));
    // Texts such as "12abc" or "7.5" come here: 7.5 is rounded to 8 and gives "0008".
    return FormOfNumber(Val(QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()))));
}

QString IdForm(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return IdForm(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString PlainId(const QString& form) {
    bool whole = false;
    const qint64 value = form.toLongLong(&whole);
    // A form such as "1E+30" does not parse as a whole number and is returned unchanged.
    return whole ? QString::number(value) : form;
}

void IdList::Add(const QString& form) { forms_.insert(std::upper_bound(forms_.begin(), forms_.end(), form), form); }

void IdList::AddAll(std::vector<QString> forms) {
    // Appending first and sorting once spares the shifting of entries that an Add for each form
    // would cost.
    forms_.insert(forms_.end(), std::make_move_iterator(forms.begin()), std::make_move_iterator(forms.end()));
    std::sort(forms_.begin(), forms_.end());
}

qsizetype IdList::Position(const QString& form) const {
    // Relies on the ascending order that Add and AddAll keep. Among "0003", "0007", "0007" the
    // form "0007" gives 2 and "0005" gives 0.
    const auto found = std::lower_bound(forms_.begin(), forms_.end(), form);
    if (found == forms_.end() || *found != form) return 0;
    return static_cast<qsizetype>(found - forms_.begin()) + 1;
}

bool SplitLeafText(std::string_view text, std::string_view& name, std::string_view& value) {
    const size_t at = text.find('=');
    if (at == std::string_view::npos) return false;
    // Both results are views into text and last no longer than it does. "a = b=c" gives "a" and
    // "b=c"; without "=" they are left untouched.
    name = TrimBlanks(text.substr(0, at));
    value = TrimBlanks(text.substr(at + 1));
    return true;
}

void LoadIDs(TreeNode* node, IdList& ids) {
    std::vector<QString> forms;
    std::string buffer;
    WalkFrom(node, [&](TreeNode* leaf) {
        if (leaf->Children() > 0) return;
        std::string_view name, value;
        if (SplitLeafText(leaf->Utf8Text(buffer), name, value) && EqualsLower(name, "objectid"))
            forms.push_back(IdForm(value));
    });
    ids.AddAll(std::move(forms));
}
