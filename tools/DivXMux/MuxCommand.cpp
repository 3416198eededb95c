/*
 * Turns the command line into a MuxCommand and reads the input files it names. The arguments are
 * first read from left to right into a Parsed record, with every fault noted on the way, and only
 * when there is none is the set of options matched against the allowed command forms. Files are
 * not touched while parsing.
 */
#include "MuxCommand.h"

#include "platform/regularfile.h"

#include <QFileInfo>

namespace {

// options holds just the words met where an option was expected, not their values, so its size is
// the number of options given.
struct Parsed {
    QStringList options;  // in the order given
    MuxCommand command;
    bool menu = false;
};

// A lone "-" counts as a value. Anything longer that starts with "-" is an option, so such a path
// cannot be given as a value.
bool IsOption(const QString& argument) { return argument.startsWith('-') && argument.size() > 1; }

// "#2" gives 2; "#0", "#" and "2" give nothing.
std::optional<int> StreamNumber(const QString& text) {
    if (!text.startsWith('#')) return std::nullopt;
    bool ok = false;
    const int number = text.mid(1).toInt(&ok);
    // toInt also takes a sign or leading blanks, so "#+2" is refused by the digit test. That test
    // has to come last: for "#" alone ok is already false, and front() is not called on an empty
    // string.
    if (!ok || number < 1 || !text.mid(1).front().isDigit()) return std::nullopt;
    return number;
}

class ArgumentReader {
public:
    ArgumentReader(const QStringList& arguments, QStringList& reasons) : arguments_(arguments), reasons_(reasons) {}

    bool AtEnd() const { return at_ >= arguments_.size(); }
    // Must not be called at the end of the list; callers test AtEnd first.
    QString Next() { return arguments_[at_++]; }

    // The value after an option; a missing one is a reason.
    std::optional<QString> Value(const QString& option) {
        // An option found in place of the value is left unread, so "-v -o out" reports -v and
        // still reads -o with its value.
        if (AtEnd() || IsOption(arguments_[at_])) {
            reasons_ << QStringLiteral("option %1 needs a value").arg(option);
            return std::nullopt;
        }
        return Next();
    }

    // "#k V" after -a or -s, or a single path.
    void StreamOrFile(const QString& option, std::vector<NumberedStream>& numbered, QString& single) {
        const std::optional<QString> first = Value(option);
        if (!first) return;
        // The leading "#" alone decides between the two forms, so a single path cannot start with
        // it.
        if (!first->startsWith('#')) {
            if (!single.isEmpty()) reasons_ << QStringLiteral("option %1 given twice").arg(option);
            single = *first;
            return;
        }
        const std::optional<int> number = StreamNumber(*first);
        if (!number) reasons_ << QStringLiteral("bad stream number %1 after %2").arg(*first, option);
        // The path is read even after a bad number; otherwise it would be reported a second time
        // as an unexpected argument.
        const std::optional<QString> file = Value(option);
        if (number && file) numbered.push_back({*number, *file});
    }

private:
    const QStringList& arguments_;
    QStringList& reasons_;
    qsizetype at_ = 0;
};

// A missing value was already reported by Value, so it is passed over here.
void SetOnce(const QString& option, const std::optional<QString>& value, QString& target, QStringList& reasons) {
    if (!value) return;
    if (!target.isEmpty()) reasons << QStringLiteral("option %1 given twice").arg(option);
    target = *value;
}

// Reads on after a fault to report them all in one run. The result depends on the whole list, so
// reasons must be empty on entry.
bool ReadAll(const QStringList& arguments, Parsed& parsed, QStringList& reasons) {
    ArgumentReader reader(arguments, reasons);
    MuxCommand& command = parsed.command;
    while (!reader.AtEnd()) {
        const QString option = reader.Next();
        parsed.options << option;
        if (option == "-v") SetOnce(option, reader.Value(option), command.video, reasons);
        else if (option == "-o")
            SetOnce(option, reader.Value(option), command.output, reasons);
        else if (option == "-x")
            SetOnce(option, reader.Value(option), command.projectCopy, reasons);
        else if (option == "-t")
            SetOnce(option, reader.Value(option), command.workFolder, reasons);
        else if (option == "--info")
            SetOnce(option, reader.Value(option), command.output, reasons);
        else if (option == "-a")
            reader.StreamOrFile(option, command.audio, command.audioFile);
        else if (option == "-s")
            reader.StreamOrFile(option, command.subtitles, command.linker);
        else if (option == "-m")
            parsed.menu = true;
        else
            reasons << (IsOption(option) ? QStringLiteral("unknown option %1").arg(option)
                                         : QStringLiteral("unexpected argument %1").arg(option));
    }
    return reasons.isEmpty();
}

// Which form the options make; nothing when they make none.
std::optional<MuxForm> FormOf(const Parsed& parsed) {
    const MuxCommand& c = parsed.command;
    const bool streams = !c.audio.empty() || !c.subtitles.empty();
    if (parsed.options.contains("--info"))
        return parsed.options.size() == 1 ? std::optional(MuxForm::Info) : std::nullopt;
    // Either -x or -t commits the command to the Final form, which needs both of them and -o, and
    // takes no other option.
    if (!c.projectCopy.isEmpty() || !c.workFolder.isEmpty()) {
        const bool only = c.video.isEmpty() && !streams && c.linker.isEmpty() && c.audioFile.isEmpty() && !parsed.menu;
        return only && !c.projectCopy.isEmpty() && !c.workFolder.isEmpty() && !c.output.isEmpty()
                   ? std::optional(MuxForm::Final)
                   : std::nullopt;
    }
    if (c.video.isEmpty() || c.output.isEmpty()) return std::nullopt;
    // Highlights needs -m and a single -s file together, without numbered streams; a single -a
    // file may go with them.
    if (!c.linker.isEmpty() || parsed.menu)
        return !c.linker.isEmpty() && parsed.menu && !streams ? std::optional(MuxForm::Highlights) : std::nullopt;
    // Numbered streams are optional here, so -v and -o alone already make this form.
    return c.audioFile.isEmpty() ? std::optional(MuxForm::Streams) : std::nullopt;
}

}  // namespace

std::optional<MuxCommand> ParseMuxCommand(const QStringList& arguments, QStringList& reasons, QString* partialOutput) {
    Parsed parsed;
    const bool read = ReadAll(arguments, parsed, reasons);
    // Set before the failure return, so the caller learns the output path even from a faulty
    // command. With --info the same field holds the file to inspect, which must not pass for an
    // output.
    if (partialOutput && !parsed.options.contains("--info")) *partialOutput = parsed.command.output;
    if (!read) return std::nullopt;
    const std::optional<MuxForm> form = FormOf(parsed);
    if (!form) {
        reasons << QStringLiteral("the options make none of the command forms: %1").arg(arguments.join(' '));
        return std::nullopt;
    }
    parsed.command.form = *form;
    return parsed.command;
}

std::optional<QByteArray> ReadInputFile(const QString& path, QString& reason) {
    // Tested first so that a missing file gets its own message, apart from one that exists but
    // cannot be read.
    if (!QFileInfo::exists(path)) {
        reason = QStringLiteral("missing input: %1").arg(path);
        return std::nullopt;
    }
    QString why;
    std::optional<QByteArray> bytes = ReadRegularFile(path, kProjectFileCeiling, &why);
    if (!bytes) reason = QStringLiteral("unreadable input: %1: %2").arg(path, why);
    return bytes;
}
