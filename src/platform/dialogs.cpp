#include "platform/dialogs.h"

#include "platform/app.h"
#include "platform/colors.h"

#include <cmath>
#include <exception>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace {

DialogResponder*& Responder() {
    static DialogResponder* responder = nullptr;
    return responder;
}

bool& Unseen() {
    static bool unseen = false;
    return unseen;
}

// The dialogs open now, and what waits for them to close.
struct OpenDialogs {
    int count = 0;
    std::vector<std::function<void()>> waiting;
};

OpenDialogs& Open() {
    static OpenDialogs open;
    return open;
}

// Counts a dialog as open while it lives; the last to close calls what waited.
class DialogOpen {
public:
    DialogOpen() { ++Open().count; }
    ~DialogOpen() {
        if (--Open().count > 0 || std::uncaught_exceptions() > 0) return;
        for (const std::function<void()>& then : std::exchange(Open().waiting, {})) then();
    }
    DialogOpen(const DialogOpen&) = delete;
    DialogOpen& operator=(const DialogOpen&) = delete;
};

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

QList<ButtonSpec> ButtonsOf(int style) {
    switch (style & 7) {
    case vbOKCancel: return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo: return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel: return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default: return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The answer of a dialog closed without a choice.
int CloseResult(int style) {
    switch (style & 7) {
    case vbOKOnly: return vbOK;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbCancel;
    }
}

DialogAnswer UnseenAnswer(const DialogRequest& request) {
    DialogAnswer answer;
    answer.color = request.color;
    answer.font = request.font;
    if (request.kind == DialogKind::Message) {
        answer.button = CloseResult(request.style);
        answer.accepted = answer.button != vbCancel;
    }
    return answer;
}

// A place to break a line that shows nothing.
constexpr QChar kBreak(0x200B);
// A run of text without blanks from this length on may break after its path
// separators, and a name in it from the second length on after any character.
constexpr qsizetype kLongRun = 20;
constexpr qsizetype kLongName = 40;

// A long run of text without blanks, such as a path, breakable after each
// separator and, in a name still too long, after each character: the box's
// label wraps only at blanks, and cuts the rest at its right edge.
QString BreakableRun(const QString& run) {
    static const QRegularExpression parts(QStringLiteral("[^/\\\\]*[/\\\\]?"));
    QString breakable;
    for (QRegularExpressionMatchIterator it = parts.globalMatch(run); it.hasNext();) {
        const QString part = it.next().captured();
        if (part.isEmpty()) continue;
        if (part.size() < kLongName) {
            breakable += part + kBreak;
            continue;
        }
        for (const QChar c : part) breakable.append(c).append(kBreak);
    }
    return breakable;
}

// The message with its long runs breakable, so that a path of a long name wraps within the box.
QString WrappableMessage(const QString& text) {
    static const QRegularExpression longRun(QStringLiteral("\\S{%1,}").arg(kLongRun));
    QString wrappable;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = longRun.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        wrappable += text.mid(from, match.capturedStart() - from) + BreakableRun(match.captured());
        from = match.capturedEnd();
    }
    return wrappable + text.mid(from);
}

// A message box that wraps a long path within itself. Text selected in it and
// copied (Ctrl+C, or the selection a middle click pastes) goes out as the
// message has it, without the breaks: a path pasted elsewhere must name the file.
class WrappingMessageBox : public QMessageBox {
public:
    WrappingMessageBox(const DialogRequest& request, QWidget* parent)
        : QMessageBox(IconOf(request.style), request.title, WrappableMessage(request.text), NoButton, parent) {
        const QString shown = QString(request.text).remove(QLatin1Char('\r'));
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [shown](QClipboard::Mode mode) {
            QClipboard& clipboard = *QGuiApplication::clipboard();
            const QString copied = clipboard.text(mode);
            if (!copied.contains(kBreak)) return;
            const QString plain = QString(copied).remove(kBreak);
            if (shown.contains(plain)) clipboard.setText(plain, mode);
        });
    }
};

DialogAnswer ShowMessageBox(const DialogRequest& request, QWidget* parent) {
    WrappingMessageBox box(request, parent);
    const QList<ButtonSpec> buttons = ButtonsOf(request.style);
    for (const ButtonSpec& spec : buttons) box.addButton(spec.button);
    int defaultIndex = (request.style >> 8) & 3;
    if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex].button);
    box.exec();
    DialogAnswer answer;
    answer.button = CloseResult(request.style);
    for (const ButtonSpec& spec : buttons)
        if (box.clickedButton() == box.button(spec.button)) answer.button = spec.result;
    answer.accepted = answer.button != vbCancel;
    return answer;
}

DialogAnswer ShowInputBox(const DialogRequest& request, QWidget* parent) {
    DialogAnswer answer;
    answer.text = QInputDialog::getText(parent, request.title, request.text, QLineEdit::Normal, request.defaultText,
                                        &answer.accepted);
    if (!answer.accepted) answer.text.clear();
    return answer;
}

// "Movies|*.avi;*.divx|All|*.*" as Qt name filters "Movies (*.avi *.divx)", "All (*.*)".
QStringList NameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ')';
    return filters;
}

DialogAnswer ShowFileDialog(const DialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent, request.title, request.initDir);
    const bool save = request.kind == DialogKind::SaveFile;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect            ? QFileDialog::ExistingFiles
                       : (request.mustExist && !save) ? QFileDialog::ExistingFile
                                                      : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(request.defaultExt);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(qMax(0, request.filterIndex - 1), filters.first()));
    }
    if (!request.defaultText.isEmpty()) dialog.selectFile(request.defaultText);
    DialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    if (!answer.accepted) return answer;
    answer.files = dialog.selectedFiles();
    answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return answer;
}

DialogAnswer ShowColorDialog(const DialogRequest& request, QWidget* parent) {
    QColor chosen = QColorDialog::getColor(ControlColor(int32_t(request.color)), parent, request.title);
    DialogAnswer answer;
    answer.accepted = chosen.isValid();
    answer.color = answer.accepted ? uint32_t(ColorValue(chosen)) : request.color;
    return answer;
}

DialogAnswer ShowFontDialog(const DialogRequest& request, QWidget* parent) {
    QFont initial(request.font.name, request.font.size > 0 ? request.font.size : -1,
                  request.font.bold ? QFont::Bold : QFont::Normal, request.font.italic);
    initial.setUnderline(request.font.underline);
    initial.setStrikeOut(request.font.strikethru);
    DialogAnswer answer;
    QFont chosen = QFontDialog::getFont(&answer.accepted, initial, parent, request.title);
    answer.font = request.font;
    answer.color = request.color;
    if (!answer.accepted) return answer;
    answer.font.name = chosen.family();
    answer.font.size = static_cast<int>(std::trunc(chosen.pointSizeF()));  // whole points, fraction dropped
    answer.font.bold = chosen.bold();
    answer.font.italic = chosen.italic();
    answer.font.underline = chosen.underline();
    answer.font.strikethru = chosen.strikeOut();
    return answer;
}

DialogAnswer ShowFolderDialog(const DialogRequest& request, QWidget* parent) {
    QString folder = QFileDialog::getExistingDirectory(parent, request.text.isEmpty() ? request.title : request.text,
                                                       request.initDir);
    DialogAnswer answer;
    answer.accepted = !folder.isEmpty();
    if (answer.accepted) answer.files << folder;
    return answer;
}

}  // namespace

void SetDialogResponder(DialogResponder* responder) { Responder() = responder; }

bool CanShowDialogs() {
    if (Responder()) return true;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void AfterOpenDialogs(std::function<void()> then) {
    if (Open().count == 0) then();
    else
        Open().waiting.push_back(std::move(then));
}

void AnswerDialogsUnseen(bool unseen) { Unseen() = unseen; }

DialogAnswer ShowDialog(const DialogRequest& request, QWidget* parent) {
    if (Unseen()) return UnseenAnswer(request);
    const DialogOpen open;
    if (Responder()) return Responder()->Answer(request);
    switch (request.kind) {
    case DialogKind::Message: return ShowMessageBox(request, parent);
    case DialogKind::Input: return ShowInputBox(request, parent);
    case DialogKind::OpenFile:
    case DialogKind::SaveFile: return ShowFileDialog(request, parent);
    case DialogKind::Color: return ShowColorDialog(request, parent);
    case DialogKind::Font: return ShowFontDialog(request, parent);
    case DialogKind::Folder: return ShowFolderDialog(request, parent);
    case DialogKind::Window:
        if (request.window) request.window->exec();
        return {};
    }
    return {};
}

void ShowModal(QDialog& window, QWidget* parent) {
    if (parent && window.parentWidget() != parent) window.setParent(parent, window.windowFlags());
    DialogRequest request;
    request.kind = DialogKind::Window;
    request.text = window.objectName();
    request.title = window.windowTitle();
    request.window = &window;
    ShowDialog(request, parent);
}

int MsgBox(const QString& prompt, int style, const QString& title, QWidget* parent) {
    DialogRequest request;
    request.kind = DialogKind::Message;
    request.text = prompt;
    request.style = style;
    request.title = title.isEmpty() ? AppTitle() : title;
    return ShowDialog(request, parent).button;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent) {
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.text = prompt;
    request.title = title.isEmpty() ? AppTitle() : title;
    request.defaultText = defaultText;
    DialogAnswer answer = ShowDialog(request, parent);
    return answer.accepted ? answer.text : QString();
}
