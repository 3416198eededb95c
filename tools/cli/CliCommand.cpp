/*
 * Turns a command line into a single encoding job and its outcome into messages and an exit code.
 * The whole command line is checked before the encoder is started, so a wrong argument leaves the
 * output file alone. Settings the command line doesn't offer stay at the defaults of EncodeJob,
 * except that the source's sound is turned off.
 */
#include "CliCommand.h"

#include "MenuEncoder.h"

#include <optional>

namespace {

struct CliOptions {
    QString input;
    QString output;
    bool quiet = false;
};

std::optional<CliOptions> ParseArguments(const QStringList& arguments, QString& problem) {
    CliOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == "-q") {
            options.quiet = true;
        } else if (argument == "-i" || argument == "-o") {
            // The next argument is taken as the file whatever it looks like: "-i -q" names an
            // input "-q". When an option is repeated, the last one wins.
            if (i + 1 == arguments.size()) {
                problem = argument + " needs a file";
                return std::nullopt;
            }
            (argument == "-i" ? options.input : options.output) = arguments[++i];
        } else {
            problem = "unknown argument " + argument;
            return std::nullopt;
        }
    }
    if (options.input.isEmpty() || options.output.isEmpty()) {
        problem = "both -i and -o are needed";
        return std::nullopt;
    }
    return options;
}

}  // namespace

int RunCli(const QStringList& arguments, std::ostream& out, std::ostream& err) {
    QString problem;
    const std::optional<CliOptions> options = ParseArguments(arguments, problem);
    if (!options) {
        err << "cli.exe: " << problem.toStdString() << "\nusage: cli.exe -i IN -o OUT [-q]\n";
        return 2;
    }
    EncodeJob job;
    job.source = options->input;
    job.output = options->output;
    job.keepSourceAudio = false;
    Progress progress(out);
    const EncodeOutcome outcome = EncodeVideo(job, progress);
    if (!outcome.Succeeded()) {
        err << "cli.exe: " << outcome.reason.toStdString() << '\n';
        return 1;
    }
    // Only this summary depends on -q; the Progress object is given out either way.
    if (!options->quiet)
        out << "cli.exe: " << outcome.frames << " frames of " << outcome.width << 'x' << outcome.height
            << " written to " << options->output.toStdString() << '\n';
    return 0;
}
