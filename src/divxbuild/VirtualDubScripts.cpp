/*
 * Builds the text of VirtualDubMod scripts and the command line that runs one, without starting
 * anything. Both public script functions go through ScriptText, which fixes the order of the
 * calls; they differ only in video mode, frame rate call and compression call. The disk is touched
 * only to see whether the sound file exists.
 */
#include "divxbuild/VirtualDubScripts.h"

#include "divxbuild/BuildFiles.h"
#include "platform/files.h"
#include "platform/vbcompat.h"

#include <QStringList>

namespace {

QByteArray ScriptText(const QString& source, const QString& output, const QString& soundPath, int mode,
                      const QString& frameRateCall, const QString& compressionCall) {
    QStringList lines{"VirtualDub.Open(" + Quoted(DoubleBackslashes(source)) + ",0,0);",
                      "VirtualDub.RemoveInputStreams();"};
    // A missing sound file drops the whole line, so the video is made silent rather than failing.
    const QString audio = AudioLine(soundPath);
    if (!audio.isEmpty()) lines << audio;
    lines << "VirtualDub.video.SetDepth(24,24);" << QStringLiteral("VirtualDub.video.SetMode(%1);").arg(mode)
          << frameRateCall << "VirtualDub.video.SetIVTC(0,0,-1,0);" << compressionCall
          << "VirtualDub.video.filters.Clear();"
          << "VirtualDub.subset.Delete();"
          << "VirtualDub.SaveAVI(" + Quoted(DoubleBackslashes(output)) + ");";
    // The last line gets its CR LF too, and paths outside ASCII are written as UTF-8.
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

}  // namespace

QString DoubleBackslashes(const QString& path) {
    QString doubled = path;
    return doubled.replace('\\', QStringLiteral("\\\\"));
}

QString AudioTypeCode(const QString& soundPath) {
    const QString ending = soundPath.right(4).toUpper();
    if (ending == ".WAV") return "0x00000201";
    if (ending == ".AC3") return "0x00000203";
    // Reached only when the four characters begin with the dot, as in ".mp3" or ".mp2".
    if (ending.startsWith(".MP")) return "0x00000202";
    return "0x00000201";
}

QString AudioLine(const QString& soundPath) {
    if (soundPath.isEmpty() || !FileExists(soundPath)) return QString();
    return "VirtualDub.stream[0].SetSource(" + Quoted(DoubleBackslashes(soundPath)) + "," + AudioTypeCode(soundPath) +
           ");";
}

// 25 frames per second give 40000, and 29.97 give 33367. The rate must be above zero.
int64_t FrameDurationMicroseconds(double frameRate) { return int64_t(RoundHalfEven(1000000.0 / frameRate)); }

QByteArray ReencodeScript(const QString& temporaryAvi, const QString& output, const QString& soundPath) {
    return ScriptText(temporaryAvi, output, soundPath, 0, "VirtualDub.video.SetFrameRate(0,1);",
                      "VirtualDub.video.SetCompression();");
}

QByteArray PictureSeriesScript(const QString& firstPicture, const QString& output, double frameRate,
                               const QString& soundPath) {
    return ScriptText(firstPicture, output, soundPath, 3,
                      QStringLiteral("VirtualDub.video.SetFrameRate(%1,1);").arg(FrameDurationMicroseconds(frameRate)),
                      "VirtualDub.video.SetCompression(0x78766964,0,10000,0);");
}

QString VirtualDubCommandLine(const QString& virtualDubPath, const QString& scriptPath) {
    return Quoted(virtualDubPath) + " -s" + Quoted(scriptPath) + " /x";
}
