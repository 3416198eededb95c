#pragma once
// The script language of "VirtualDubMod.exe", as far as menu videos use it:
// calls such as VirtualDub.video.SetFrameRate(40000,1); ended by ";", with
// whole numbers (decimal, or hexadecimal after "0x") and text literals in
// double quotes, in which "\\" stands for one "\". Line ends (CR LF or LF)
// and blanks between the parts of a call do not matter.

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <variant>

using ScriptValue = std::variant<int64_t, QString>;

struct ScriptCall {
    int line = 0;  // where the call begins, from 1
    QString name;  // "VirtualDub.video.SetFrameRate"
    QList<ScriptValue> arguments;
};

// The calls of a script in UTF-8, in order; nothing, with "line N: ..." in
// problem, when the text is not a list of calls.
std::optional<QList<ScriptCall>> ParseScript(const QByteArray& text, QString& problem);
