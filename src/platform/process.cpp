#include "platform/process.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

std::function<void(const QString&)>& Recorder() {
    static std::function<void(const QString&)> recorder;
    return recorder;
}

// A scheme has at least two letters: "C:" starts a drive path.
QUrl TargetUrl(const QString& target) {
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1) return url;
    return QUrl::fromLocalFile(FileSystemPath(target));
}

}  // namespace

void OpenWithDefaultHandler(const QString& target) {
    if (Recorder()) {
        Recorder()(target);
        return;
    }
    QDesktopServices::openUrl(TargetUrl(target));
}

void SetOpenRequestRecorder(std::function<void(const QString&)> recorder) { Recorder() = std::move(recorder); }
