/*
 * Reads a script in one pass from left to right and turns it into a list of calls. Parse takes one
 * call after another; each reads its name and parentheses and gets its arguments through Value,
 * which chooses between text and number by the first character. All steps share one cursor, one
 * line counter and one problem text. The first failure leaves its message there and ends the
 * parse, and the calls read before it are not returned.
 */
#include "Script.h"

namespace {

// Dots and brackets count as part of a name, so "VirtualDub.stream[0].SetSource" is one name and
// the index in it is never evaluated.
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '.' || c == '[' || c == ']'; }

class ScriptParser {
public:
    explicit ScriptParser(const QByteArray& text) : text_(QString::fromUtf8(text)) {}

    std::optional<QList<ScriptCall>> Parse(QString& problem) {
        QList<ScriptCall> calls;
        for (SkipBlanks(); at_ < text_.size(); SkipBlanks()) {
            std::optional<ScriptCall> call = Call();
            if (!call) {
                // This is the line the cursor has reached, not where the call began: a missing ";"
                // is reported at the next character that is not blank.
                problem = QStringLiteral("line %1: %2").arg(line_).arg(problem_);
                return std::nullopt;
            }
            calls << *call;
        }
        return calls;
    }

private:
    std::optional<ScriptCall> Call() {
        ScriptCall call;
        call.line = line_;
        while (at_ < text_.size() && IsNameChar(text_[at_])) call.name += text_[at_++];
        if (call.name.isEmpty()) return Fail("a call was expected");
        if (!Expect('(')) return std::nullopt;
        SkipBlanks();
        if (!Peek(')')) {
            do {
                std::optional<ScriptValue> value = Value();
                if (!value) return std::nullopt;
                call.arguments << *value;
            } while (Accept(','));
        }
        if (!Expect(')') || !Expect(';')) return std::nullopt;
        return call;
    }

    std::optional<ScriptValue> Value() {
        SkipBlanks();
        if (Accept('"')) return Text();
        return Number();
    }

    std::optional<ScriptValue> Text() {
        QString text;
        for (;;) {
            // Stopping at a line end also keeps line_ right, since only SkipBlanks counts lines.
            if (at_ >= text_.size() || text_[at_] == '\n') return Fail("a text has no closing quote");
            const QChar c = text_[at_++];
            if (c == '"') return text;
            if (c == '\\') {
                // The only escape is a doubled backslash, so \" cannot put a quote into a text.
                if (at_ >= text_.size() || text_[at_] != '\\') return Fail("a \\ in a text must be doubled");
                ++at_;
            }
            text += c;
        }
    }

    std::optional<ScriptValue> Number() {
        const qsizetype start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        while (at_ < text_.size() && text_[at_].isLetterOrNumber()) ++at_;
        const QString digits = text_.mid(start, at_ - start);
        bool ok = false;
        const bool hex = digits.startsWith("0x", Qt::CaseInsensitive);
        // Letters were gathered too, so "12ab" fails as a whole. "-0x10" fails as well: with the
        // sign in front it is read as decimal.
        const int64_t value = hex ? digits.mid(2).toLongLong(&ok, 16) : digits.toLongLong(&ok, 10);
        if (!ok) return Fail(digits.isEmpty() ? QStringLiteral("a value was expected") : "not a number: " + digits);
        return value;
    }

    void SkipBlanks() {
        for (; at_ < text_.size() && text_[at_].isSpace(); ++at_)
            if (text_[at_] == '\n') ++line_;
    }
    bool Peek(QChar c) const { return at_ < text_.size() && text_[at_] == c; }
    bool Accept(QChar c) {
        SkipBlanks();
        if (!Peek(c)) return false;
        ++at_;
        return true;
    }
    bool Expect(QChar c) {
        if (Accept(c)) return true;
        Fail(QStringLiteral("\"%1\" was expected").arg(c));
        return false;
    }
    std::nullopt_t Fail(const QString& problem) {
        problem_ = problem;
        return std::nullopt;
    }

    QString text_;
    qsizetype at_ = 0;
    int line_ = 1;
    QString problem_;
};

}  // namespace

std::optional<QList<ScriptCall>> ParseScript(const QByteArray& text, QString& problem) {
    return ScriptParser(text).Parse(problem);
}
