/*
 * Runs a script by looking up each call in a table, checking the kinds of its arguments and
 * passing it to a handler. The handlers for settings only fill in the EncodeJob in ScriptState;
 * SaveAVI then encodes with what has been set up to that point, so the order of calls in the
 * script matters. RunVirtualDubMod leads from the command line through reading and parsing to the
 * run, and turns the result into the exit code. A failure's reason travels back in a string that
 * the outer steps prefix with the place.
 */
#include "VirtualDubMod.h"

#include "MenuEncoder.h"

#include <functional>
#include <map>
#include <QFile>

namespace {

constexpr int64_t kDivXFourCC = 0x78766964;  // "divx" read as a little-endian number

// What the calls so far have set up.
struct ScriptState {
    // Kept for the whole script and not reset by SaveAVI, so a second SaveAVI starts from the
    // settings of the first.
    EncodeJob job;
    bool opened = false;
};

using CallHandler = std::function<bool(const ScriptCall&, ScriptState&, Progress&, QString&)>;

struct CallForm {
    // Several entries stand for optional arguments, and an empty string for a call without any.
    QStringList signatures;  // the argument kinds it takes: "s" a text, "i" a number
    CallHandler handler;
};

// One letter for each argument in order: ("a.wav",1) gives "si".
QString Signature(const ScriptCall& call) {
    QString signature;
    for (const ScriptValue& value : call.arguments) signature += std::holds_alternative<QString>(value) ? 's' : 'i';
    return signature;
}

// Relies on RunScript having matched the signature: std::get throws for the other kind, and the
// index is not checked here.
const QString& TextArgument(const ScriptCall& call, int index) { return std::get<QString>(call.arguments[index]); }
int64_t NumberArgument(const ScriptCall& call, int index) { return std::get<int64_t>(call.arguments[index]); }

bool Accepted(const ScriptCall&, ScriptState&, Progress&, QString&) { return true; }

// Starts the sound choice afresh, so RemoveInputStreams and SetSource count only after Open. Frame
// rate, mode and compression set earlier stay. The two optional numbers are not used.
bool Open(const ScriptCall& call, ScriptState& state, Progress&, QString&) {
    state.job.source = TextArgument(call, 0);
    state.job.keepSourceAudio = true;
    state.job.sound.clear();
    state.opened = true;
    return true;
}

bool RemoveInputStreams(const ScriptCall&, ScriptState& state, Progress&, QString&) {
    state.job.keepSourceAudio = false;
    return true;
}

bool SetSource(const ScriptCall& call, ScriptState& state, Progress&, QString&) {
    state.job.sound = TextArgument(call, 0);
    return true;
}

// Mode 0 is direct stream copy: the source's compressed frames go to the
// output as they are; every other mode decodes and compresses them again.
bool SetMode(const ScriptCall& call, ScriptState& state, Progress&, QString&) {
    state.job.directCopy = NumberArgument(call, 0) == 0;
    return true;
}

// The first number is the duration of one frame: 40000 microseconds make 25 frames per second, and
// 0 passes the check as well. The second has to be 1.
bool SetFrameRate(const ScriptCall& call, ScriptState& state, Progress&, QString& reason) {
    const int64_t microseconds = NumberArgument(call, 0);
    if (microseconds < 0 || microseconds > INT32_MAX || NumberArgument(call, 1) != 1) {
        reason = "only SetFrameRate(0,1) and SetFrameRate(microseconds,1) are taken";
        return false;
    }
    state.job.frameDurationUs = microseconds;
    return true;
}

bool SetCompression(const ScriptCall& call, ScriptState& state, Progress&, QString& reason) {
    if (call.arguments.isEmpty()) {
        state.job.compression = VideoCompression::KeepSource;
        return true;
    }
    // Only the first of the four numbers is looked at. A refused one is shown as eight hexadecimal
    // digits, so 1 appears as 0x00000001.
    if (NumberArgument(call, 0) != kDivXFourCC) {
        reason = QStringLiteral("no compressor 0x%1: only DivX (0x78766964)")
                     .arg(NumberArgument(call, 0), 8, 16, QChar('0'));
        return false;
    }
    state.job.compression = VideoCompression::DivX;
    return true;
}

bool SaveAVI(const ScriptCall& call, ScriptState& state, Progress& progress, QString& reason) {
    if (!state.opened) {
        reason = "SaveAVI before Open";
        return false;
    }
    state.job.output = TextArgument(call, 0);
    // An empty reason is what counts as success here, so the encoder's text is both the result and
    // the message.
    reason = EncodeVideo(state.job, progress).reason;
    return reason.isEmpty();
}

// Built once, at the first lookup. Names must match exactly, including case, and a handler may
// read only arguments that all its signatures allow, or test for them as SetCompression does.
const std::map<QString, CallForm>& Calls() {
    static const std::map<QString, CallForm> calls{
        {"VirtualDub.Open", {{"s", "sii"}, Open}},
        {"VirtualDub.RemoveInputStreams", {{""}, RemoveInputStreams}},
        {"VirtualDub.stream[0].SetSource", {{"si"}, SetSource}},
        {"VirtualDub.video.SetDepth", {{"ii"}, Accepted}},
        {"VirtualDub.video.SetMode", {{"i"}, SetMode}},
        {"VirtualDub.video.SetFrameRate", {{"ii"}, SetFrameRate}},
        {"VirtualDub.video.SetIVTC", {{"iiii"}, Accepted}},
        {"VirtualDub.video.SetCompression", {{"", "iiii"}, SetCompression}},
        {"VirtualDub.video.filters.Clear", {{""}, Accepted}},
        {"VirtualDub.subset.Delete", {{""}, Accepted}},
        {"VirtualDub.SaveAVI", {{"s"}, SaveAVI}},
    };
    return calls;
}

// The script named by "-s<script>"; "/x" (end when done) is how we always end.
bool ParseArguments(const QStringList& arguments, QString& script, QString& problem) {
    for (const QString& argument : arguments) {
        // A bare "-s" or a second script fails this test and ends up as an unknown argument.
        if (argument.startsWith("-s") && argument.size() > 2 && script.isEmpty()) script = argument.mid(2);
        else if (argument.compare("/x", Qt::CaseInsensitive) != 0) {
            problem = "unknown argument " + argument;
            return false;
        }
    }
    if (script.isEmpty()) problem = "no script: -s<script> is needed";
    return !script.isEmpty();
}

}  // namespace

bool RunScript(const QList<ScriptCall>& calls, Progress& progress, QString& reason) {
    ScriptState state;
    for (const ScriptCall& call : calls) {
        const auto form = Calls().find(call.name);
        if (form == Calls().end()) {
            reason = QStringLiteral("line %1: unknown call %2").arg(call.line).arg(call.name);
            return false;
        }
        if (!form->second.signatures.contains(Signature(call))) {
            reason = QStringLiteral("line %1: %2 does not take these arguments").arg(call.line).arg(call.name);
            return false;
        }
        if (!form->second.handler(call, state, progress, reason)) {
            // Handlers give the bare reason and the line is added here. The calls before this one
            // have already taken effect.
            reason = QStringLiteral("line %1: %2").arg(call.line).arg(reason);
            return false;
        }
    }
    return true;
}

int RunVirtualDubMod(const QStringList& arguments, std::ostream& out, std::ostream& err) {
    QString script;
    QString problem;
    if (!ParseArguments(arguments, script, problem)) {
        err << "VirtualDubMod.exe: " << problem.toStdString() << "\nusage: VirtualDubMod.exe -s<script> /x\n";
        return 2;
    }
    QFile file(script);
    std::optional<QList<ScriptCall>> calls;
    if (!file.open(QIODevice::ReadOnly)) problem = QStringLiteral("cannot read %1: %2").arg(script, file.errorString());
    else if ((calls = ParseScript(file.readAll(), problem)))
        problem.clear();
    else
        problem = script + ", " + problem;
    Progress progress(out);
    // An empty problem means that the file was read and parsed, so calls holds a list. RunScript
    // then uses the same string for its own failure.
    if (problem.isEmpty() && RunScript(*calls, progress, problem)) return 0;
    err << "VirtualDubMod.exe: " << problem.toStdString() << '\n';
    return 1;
}
