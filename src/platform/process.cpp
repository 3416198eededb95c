#include "platform/process.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QDir>

namespace {

std::function<void(const QString&)>& Recorder() {
    static std::function<void(const QString&)> recorder;
    return recorder;
}

}  // namespace

QUrl DefaultHandlerUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(FileSystemPath(target)));
}

void OpenWithDefaultHandler(const QString& target) {
    if (Recorder()) {
        Recorder()(target);
        return;
    }
    QDesktopServices::openUrl(DefaultHandlerUrl(target));
}

void SetOpenRequestRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }
