/*
 * Collects the numbered messages that a tree of C++ sources shows, each with its owner, number,
 * English text and place in the source. ScanMessageCalls goes through the files in sorted order,
 * Tokenizer turns one file into tokens, and FileScan walks those tokens for calls and braced
 * initialisers that a table or the name GetMsg marks as messages. What can be read goes to the
 * calls of one shared MessageScan and what cannot goes to its unreadable list, so an odd call or
 * file is reported while the scan goes on. Tokenizer and FileScan hold references to their input,
 * which must outlive them.
 */
#include "MessageCalls.h"

#include <optional>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

// Where messages are written besides GetMsg calls: in the files whose path
// below src/ matches, each call of the function (or braced initialiser of the
// type) name shows the owner's messages, one per pair of arguments: the number,
// and the English text (-1: the fixed text).
struct MessageArgs {
    // Both are positions in the argument list, counted from 0.
    int number;
    int english;
};

struct MessageSource {
    const char* files;
    const char* name;
    const char* owner;
    std::vector<MessageArgs> messages;
    // Used only for pairs whose english is -1, so a row with such a pair has to set it.
    const char* fixedEnglish = nullptr;
};

// The path decides what a name means: Msg stands for frmOptions in one file and for Form1 or
// Module1 in others. One path may match several rows, as mainwindow/ProjectChecks.cpp does for Msg
// and KeyReference. Within a file the first matching row with the name wins.
const MessageSource kSources[] = {
    {R"(^divxbuild/frmNewMenu\w*\.cpp$)", "GetMsg", "frmNewMenu", {{0, 1}}},
    {R"(^options/frmOptions\.cpp$)", "Msg", "frmOptions", {{0, 1}}},
    {R"(^mainwindow/(NormalizeIDs|ProjectChecks)\.cpp$)", "Msg", "Form1", {{0, 1}}},
    {R"(^mainwindow/ProjectChecks\.cpp$)", "KeyReference", "Form1", {{2, 3}, {4, 5}, {6, 7}}},
    {R"(^divxbuild/MenuVideoBuilders\.cpp$)", "Msg", "Module1", {{0, 1}}},
    {R"(^dvdsubedit/frmButtonsFromDVDSubEdit\w*\.cpp$)", "Msg", "frmButtonsFromDVDSubEdit", {{0, 1}}},
    {R"(^(media/(MovieWithChapters|Form1CreateChaps|Form1RemoveCommands)|divxbuild/CreateDivX|overlays/OverlayFromPicture)\.cpp$)",
     "FormMsg",
     "Form1",
     {{0, 1}}},
    {R"(^menus/Form2Commands\.cpp$)", "Message", "Form2", {{0, 1}}},
    {R"(^media/frmChapManual\.cpp$)", "Message", "frmChap", {{1, 2}}},
    {R"(^generators/setupmenu/SetupCreateFile\.cpp$)", "Msg", "frmSetup", {{0, 1}}},
    {R"(^generators/chaptermenu/ChapterCreateFile\.cpp$)", "Msg", "frmVisualMenuForChapters", {{0, 1}}},
    {R"(^canvas/Undo\.cpp$)", "ShowUndoMessage", "Form1", {{1, -1}}, "Error trying to undo"},
};

// Functions that pass on a message they are given, beside those above.
const std::pair<const char*, const char*> kForwarders[] = {{R"(^mainwindow/ProjectChecks\.cpp$)", "CheckKeyReference"}};

// Keywords are not told apart from names: "return" and "const" arrive as Identifier, and
// IsDeclaration depends on that.
enum class Kind { Identifier, Number, String, Punctuation };

struct Token {
    Kind kind;
    QString text;  // a string literal's value, escapes resolved
    int line;
};

using Tokens = std::vector<Token>;
using Span = std::pair<size_t, size_t>;  // [first, last) of a token list

// C++ source as tokens, without comments and preprocessor lines. Enough of the
// language for finding calls and reading their literal arguments.
class Tokenizer {
public:
    explicit Tokenizer(const QString& source) : s_(source) {}

    std::optional<Tokens> Run(QString& error) {
        Tokens tokens;
        // Stays true through blanks and block comments, so a # counts as a directive only when no
        // token stands before it on its line.
        bool lineStart = true;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == '\n') {
                ++line_, ++i_, lineStart = true;
            } else if (c.isSpace()) {
                ++i_;
            } else if (lineStart && c == '#') {
                SkipPreprocessorLine();
            } else if (s_.mid(i_, 2) == "//") {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (s_.mid(i_, 2) == "/*") {
                const qsizetype end = s_.indexOf("*/", i_ + 2);
                // Newlines inside the comment have to be counted here, because the jump past it
                // skips the branch that counts them. An unclosed comment runs to the end of the
                // source.
                line_ += int(s_.mid(i_, (end < 0 ? s_.size() : end) - i_).count('\n'));
                i_ = end < 0 ? s_.size() : end + 2;
            } else {
                lineStart = false;
                std::optional<Token> token = Next(error);
                if (!token) return std::nullopt;
                // Next marks a character literal with a lone ' token; it is dropped here, so a
                // literal such as '(' cannot upset the bracket counting later.
                if (token->kind != Kind::Punctuation || token->text != "'") tokens.push_back(*token);
            }
        }
        return tokens;
    }

private:
    void SkipPreprocessorLine() {
        while (i_ < s_.size() && s_[i_] != '\n') {
            // A backslash before the newline carries the directive on to the next line, so a macro
            // body of several lines is skipped whole. The final newline is left for Run, which
            // counts it and sets lineStart.
            if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') ++line_, ++i_;
            ++i_;
        }
    }

    std::optional<Token> Next(QString& error) {
        // Taken before anything is consumed, so a raw string over several lines is reported at the
        // line where it begins.
        const int line = line_;
        const QChar c = s_[i_];
        if (c.isLetter() || c == '_') {
            const qsizetype start = i_;
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == '_')) ++i_;
            const QString word = s_.mid(start, i_ - start);
            if (i_ < s_.size() && s_[i_] == '"') {
                // A word directly followed by a quote is a literal's prefix. Raw strings need
                // their own reader, since backslashes and newlines are plain text in them.
                if (word.endsWith('R')) return Token{Kind::String, RawString(), line};
                if (word == "u8" || word == "u" || word == "U" || word == "L") return Quoted('"', error, line);
            }
            return Token{Kind::Identifier, word, line};
        }
        if (c.isDigit()) {
            const qsizetype start = i_;
            // Letters, dots and digit separators stay in the token, so 0x1F or 1'000 is one
            // Number. Without the ' here, a separator would be taken for the start of a character
            // literal.
            while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == '_' || s_[i_] == '.' || s_[i_] == '\''))
                ++i_;
            return Token{Kind::Number, s_.mid(start, i_ - start), line};
        }
        if (c == '"') return Quoted('"', error, line);
        if (c == '\'') {
            if (!Quoted('\'', error, line)) return std::nullopt;
            return Token{Kind::Punctuation, "'", line};  // a character literal: of no use here
        }
        // Kept as one token because IsDeclaration and Literal look for "::" as a whole.
        for (const char* pair : {"::", "->"})
            if (s_.mid(i_, 2) == pair) {
                i_ += 2;
                return Token{Kind::Punctuation, pair, line};
            }
        ++i_;
        return Token{Kind::Punctuation, QString(c), line};
    }

    QString RawString() {
        const qsizetype open = s_.indexOf('(', i_);
        // On entry i_ is at the opening quote, and what stands between it and the bracket is the
        // delimiter. For R"x(a)x" that is x, so the text ends at )x" and the value is a.
        const QString closing = ')' + s_.mid(i_ + 1, open - i_ - 1) + '"';
        const qsizetype end = s_.indexOf(closing, open);
        const QString value = s_.mid(open + 1, end - open - 1);
        line_ += int(value.count('\n'));
        i_ = end + closing.size();
        return value;
    }

    // Expects i_ at the opening quote and leaves it just past the closing one. A newline or the
    // end of the source before that is an error, which makes Run give up the whole file.
    std::optional<Token> Quoted(QChar quote, QString& error, int line) {
        QString value;
        for (++i_; i_ < s_.size() && s_[i_] != quote; ++i_) {
            if (s_[i_] == '\n') break;
            if (s_[i_] != '\\') {
                value += s_[i_];
                continue;
            }
            // The source ends right after a backslash; the check below the loop reports it as
            // unterminated.
            if (++i_ >= s_.size()) break;
            static const QHash<QChar, QChar> simple = {{'n', '\n'}, {'r', '\r'},  {'t', '\t'}, {'\\', '\\'},
                                                       {'"', '"'},  {'\'', '\''}, {'?', '?'}};
            static const QHash<QChar, int> codes = {{'u', 4}, {'U', 8}};
            if (simple.contains(s_[i_])) {
                value += simple[s_[i_]];
            } else if (codes.contains(s_[i_])) {
                const int digits = codes[s_[i_]];
                const char32_t code = s_.mid(i_ + 1, digits).toUInt(nullptr, 16);
                value += QString::fromUcs4(&code, 1);
                i_ += digits;
            } else if (quote == '"') {
                // Refusing the file is preferred to recording a text that differs from the real
                // one. A character literal's value is thrown away, so there an unknown escape does
                // no harm.
                error = QStringLiteral("line %1: an escape this scan does not read: \\%2").arg(line_).arg(s_[i_]);
                return std::nullopt;
            }  // other escapes in character literals are passed over
        }
        if (i_ >= s_.size() || s_[i_] != quote) {
            error = QStringLiteral("line %1: an unterminated literal").arg(line_);
            return std::nullopt;
        }
        ++i_;
        return Token{Kind::String, value, line};
    }

    const QString& s_;
    qsizetype i_ = 0;
    int line_ = 1;
};

// An index past the end is simply no match, so callers may look ahead without checking. String
// literals never match, so the text "(" is not mistaken for a bracket.
bool Is(const Tokens& tokens, size_t i, const char* text) {
    return i < tokens.size() && tokens[i].kind != Kind::String && tokens[i].text == QLatin1String(text);
}

// The index of the bracket that closes the one at open.
std::optional<size_t> Closing(const Tokens& tokens, size_t open) {
    // The three kinds of bracket share one depth. As the token at open raises it to 1, the first
    // return to 0 is its partner.
    int depth = 0;
    for (size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::Punctuation) continue;
        const QString& t = tokens[i].text;
        if (t == "(" || t == "{" || t == "[") ++depth;
        if ((t == ")" || t == "}" || t == "]") && --depth == 0) return i;
    }
    return std::nullopt;
}

// The arguments of the call whose "(" is at open.
std::optional<std::vector<Span>> Arguments(const Tokens& tokens, size_t open) {
    const std::optional<size_t> close = Closing(tokens, open);
    if (!close) return std::nullopt;
    std::vector<Span> arguments;
    size_t start = open + 1;
    int depth = 0;
    for (size_t i = open + 1; i < *close; ++i) {
        const QString& t = tokens[i].kind == Kind::Punctuation ? tokens[i].text : QString();
        if (t == "(" || t == "{" || t == "[") ++depth;
        if (t == ")" || t == "}" || t == "]") --depth;
        // Only commas outside inner brackets separate: in GetMsg("a", f(1, 2), "b") the comma
        // after 1 is at depth 1, which leaves three arguments.
        if (depth == 0 && t == ",") {
            arguments.push_back({start, i});
            start = i + 1;
        }
    }
    // An empty list gives no arguments, and a trailing comma, as a braced initialiser may have,
    // adds no empty one.
    if (start < *close) arguments.push_back({start, *close});
    return arguments;
}

// A text written out: adjacent literals, also inside QStringLiteral(),
// QLatin1String(), QString(), QString::fromLatin1() or QString::fromUtf8().
std::optional<QString> Literal(const Tokens& tokens, Span span) {
    auto [first, last] = span;
    if (first >= last) return std::nullopt;
    if (Is(tokens, first, "QString") && Is(tokens, first + 1, "::") &&
        (Is(tokens, first + 2, "fromLatin1") || Is(tokens, first + 2, "fromUtf8")))
        first += 3;
    else if (Is(tokens, first, "QStringLiteral") || Is(tokens, first, "QLatin1String") || Is(tokens, first, "QString"))
        first += 1;
    if (first < last && Is(tokens, first, "(")) {
        // The bracket must close at the very end of the span, so QString("a").arg(x) is refused:
        // its text is not fully written out. QString() is refused too, as the span inside it is
        // empty.
        if (Closing(tokens, first) != last - 1) return std::nullopt;
        return Literal(tokens, {first + 1, last - 1});
    }
    QString text;
    for (size_t i = first; i < last; ++i) {
        // One token that is not a string, such as a variable or a +, makes the whole text
        // unreadable.
        if (tokens[i].kind != Kind::String) return std::nullopt;
        text += tokens[i].text;
    }
    return text;
}

std::optional<int> Number(const Tokens& tokens, Span span) {
    bool ok = false;
    const int number = tokens[span.first].text.toInt(&ok);
    // Exactly one Number token in plain decimal passes. -1 is two tokens and 0x10 fails toInt, so
    // both are refused.
    if (span.second != span.first + 1 || tokens[span.first].kind != Kind::Number || !ok) return std::nullopt;
    return number;
}

// The texts the file names, "name = literal" ("const QString kWindow = ...").
QHash<QString, QString> NamedTexts(const Tokens& tokens) {
    QHash<QString, QString> named;
    for (size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != Kind::Identifier || !Is(tokens, i + 1, "=")) continue;
        size_t end = i + 2;
        while (end < tokens.size() && !Is(tokens, end, ";") && !Is(tokens, end, ",")) ++end;
        // A comparison does not slip in: == comes as two = tokens, so the span starts with the
        // second one and Literal refuses it. Where a name is assigned several literals in the
        // file, the last one stays.
        if (auto text = Literal(tokens, {i + 2, end})) named.insert(tokens[i].text, *text);
    }
    return named;
}

// Whether the name at i is declared or defined there rather than called: a type
// stands before it ("QString Msg(", "QString frmX::Msg(", "KeyReference Exit{").
bool IsDeclaration(const Tokens& tokens, size_t i) {
    // These words come as Identifier but are no types, so "return Msg(" still counts as a call.
    static const QStringList statements = {"return", "else", "case", "throw", "new", "delete", "do", "co_return"};
    // Steps back over a qualifier to see what stands before it: "QString frmX::Msg(" is a
    // declaration because of QString, while "= frmX::Msg(" is a call.
    if (i >= 2 && Is(tokens, i - 1, "::") && tokens[i - 2].kind == Kind::Identifier) i -= 2;
    return i >= 1 && tokens[i - 1].kind == Kind::Identifier && !statements.contains(tokens[i - 1].text);
}

// Scans the tokens of one file. The constructor picks the rows and forwarders that apply to its
// path, so Run looks for no names other than those and GetMsg.
class FileScan {
public:
    FileScan(const QString& path, const Tokens& tokens, MessageScan& scan)
        : path_(path), tokens_(tokens), scan_(scan), named_(NamedTexts(tokens)) {
        for (const MessageSource& source : kSources)
            if (QRegularExpression(source.files).match(path).hasMatch()) {
                sources_.push_back(&source);
                // Each function in the table also counts as a forwarder, since its own body may
                // hand its number parameter on to GetMsg. For mainwindow/ProjectChecks.cpp the
                // list becomes Msg, KeyReference and CheckKeyReference.
                forwarders_ << source.name;
            }
        for (const auto& [files, name] : kForwarders)
            if (QRegularExpression(files).match(path).hasMatch()) forwarders_ << name;
    }

    void Run() {
        for (size_t i = 0; i + 1 < tokens_.size(); ++i) {
            if (tokens_[i].kind != Kind::Identifier) continue;
            const QString& name = tokens_[i].text;
            if (Is(tokens_, i + 1, "(") && !IsDeclaration(tokens_, i)) {
                // Comes before the table lookup because GetMsg has two forms, which GetMsgCall
                // tells apart by their argument count.
                if (name == "GetMsg") GetMsgCall(i);
                else if (const MessageSource* source = SourceNamed(name))
                    SourceCall(i, i + 1, *source);
            } else if (tokens_[i + 1].kind == Kind::Identifier && Is(tokens_, i + 2, "{")) {
                // A variable of a listed type, "KeyReference name{...}": the type is at i, so the
                // arguments open two tokens on.
                if (const MessageSource* source = SourceNamed(name)) SourceCall(i, i + 2, *source);
            }
        }
    }

private:
    const MessageSource* SourceNamed(const QString& name) const {
        for (const MessageSource* source : sources_)
            if (name == QLatin1String(source->name)) return source;
        return nullptr;
    }

    void GetMsgCall(size_t i) {
        const std::optional<std::vector<Span>> args = Arguments(tokens_, i + 1);
        if (!args) return Unreadable(i, "no closing bracket");
        // With three arguments the call names its owner, then the number and the English text. Any
        // other count is accepted only in files whose table row for GetMsg supplies the owner.
        if (args->size() != 3) {
            if (const MessageSource* source = SourceNamed("GetMsg")) return SourceCall(i, i + 1, *source);
            return Unreadable(i, "GetMsg without its owner");
        }
        // Checked before the owner, so a forwarding function whose owner is a parameter is not
        // reported as unreadable.
        if (IsForwarded(i, (*args)[1])) return;
        std::optional<QString> owner = Literal(tokens_, (*args)[0]);
        // The owner may also be a single name that this file sets to a literal, as collected by
        // NamedTexts.
        if (!owner && (*args)[0].second == (*args)[0].first + 1 && named_.contains(tokens_[(*args)[0].first].text))
            owner = named_.value(tokens_[(*args)[0].first].text);
        if (!owner) return Unreadable(i, "an owner that is not written out");
        Record(i, *owner, (*args)[1], Literal(tokens_, (*args)[2]));
    }

    void SourceCall(size_t i, size_t open, const MessageSource& source) {
        const std::optional<std::vector<Span>> args = Arguments(tokens_, open);
        if (!args) return Unreadable(i, "no closing bracket");
        for (const MessageArgs& message : source.messages) {
            // Pairs are taken in order and the first that does not fit ends the call; earlier ones
            // stay recorded. For KeyReference with six arguments, pairs 2,3 and 4,5 are recorded,
            // then 7 is out of reach and the call is reported.
            if (int(args->size()) <= std::max(message.number, message.english))
                return Unreadable(i, "too few arguments");
            if (IsForwarded(i, (*args)[message.number])) continue;
            Record(i, source.owner, (*args)[message.number],
                   message.english < 0 ? QString::fromLatin1(source.fixedEnglish)
                                       : Literal(tokens_, (*args)[message.english]));
        }
    }

    // A number that is not written out, inside a function that passes its
    // caller's message on.
    bool IsForwarded(size_t i, Span number) const {
        // A written number is a message of its own, even inside a forwarder.
        if (tokens_[number.first].kind == Kind::Number) return false;
        // Walks back from the call to the nearest declared name followed by a bracket, taken as
        // the function around it. In "QString Msg(int number, ...) { return GetMsg("Form1",
        // number, ...)" that is Msg, a forwarder in its files, so the inner call is passed over
        // and Msg's callers are recorded instead.
        for (size_t head = i; head-- > 0;)
            if (tokens_[head].kind == Kind::Identifier && Is(tokens_, head + 1, "(") && IsDeclaration(tokens_, head))
                return forwarders_.contains(tokens_[head].text);
        return false;
    }

    void Record(size_t i, const QString& owner, Span numberArg, const std::optional<QString>& english) {
        const std::optional<int> number = Number(tokens_, numberArg);
        if (!number) return Unreadable(i, "a number that is not written out");
        // A number is required, an English text is not: without one the call is kept with an empty
        // text, and !english tells that from a text that really is empty.
        scan_.calls.push_back({owner, *number, english.value_or(QString()), !english, Where(i)});
    }

    // Entries read like "options/frmOptions.cpp:12: Msg: too few arguments".
    void Unreadable(size_t i, const char* why) { scan_.unreadable << Where(i) + ": " + tokens_[i].text + ": " + why; }

    QString Where(size_t i) const { return path_ + ':' + QString::number(tokens_[i].line); }

    QString path_;
    const Tokens& tokens_;
    MessageScan& scan_;
    QHash<QString, QString> named_;
    std::vector<const MessageSource*> sources_;
    QStringList forwarders_;
};

}  // namespace

MessageScan ScanMessageCalls(const QString& sourceDir) {
    MessageScan scan;
    QStringList paths;
    // sourceDir must come without a trailing slash: its length plus one is cut from each path to
    // leave the part below it, which the anchored patterns of the tables match.
    QDirIterator files(sourceDir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) paths << files.next().mid(sourceDir.size() + 1);
    // The order in which a directory is listed is not fixed; sorting keeps the results the same
    // from run to run.
    paths.sort();
    for (const QString& path : paths) {
        QFile file(sourceDir + '/' + path);
        if (!file.open(QIODevice::ReadOnly)) {
            scan.unreadable << path + ": cannot be read";
            continue;
        }
        const QString source = QString::fromUtf8(file.readAll());
        QString error;
        // Tokenizer keeps only a reference, so the source stays in a named variable while it runs.
        const std::optional<Tokens> tokens = Tokenizer(source).Run(error);
        // A file that fails here adds one entry to unreadable and none of its calls, not even
        // those before the bad literal.
        if (!tokens) {
            scan.unreadable << path + ": " + error;
            continue;
        }
        FileScan(path, *tokens, scan).Run();
    }
    return scan;
}
