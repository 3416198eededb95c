#include "platform/process.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>

namespace {

std::function<void(const QString&)>& Recorder() {
    static std::function<void(const QString&)> recorder;
    return recorder;
}

std::function<bool(const QString&, const QStringList&)>& StartRecorder() {
    static std::function<bool(const QString&, const QStringList&)> recorder;
    return recorder;
}

}  // namespace

QUrl DefaultHandlerUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(InReachedFolder(ResolvePath(QDir::currentPath(), target)));
}

void OpenWithDefaultHandler(const QString& target) {
    if (Recorder()) {
        Recorder()(target);
        return;
    }
    QDesktopServices::openUrl(DefaultHandlerUrl(target));
}

void SetOpenRequestRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }

bool StartProgram(const QString& program, const QStringList& arguments) {
    if (StartRecorder()) return StartRecorder()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void SetStartProgramRecorder(std::function<bool(const QString&, const QStringList&)> recorder) {
    StartRecorder() = std::move(recorder);
}
