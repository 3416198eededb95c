#include "platform/dialogs.h"

#include "platform/app.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

DialogResponder*& Responder() {
    static DialogResponder* responder = nullptr;
    return responder;
}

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

DialogAnswer ShowMessageBox(const DialogRequest& request, QWidget* parent) {
    QMessageBox box(IconOf(request.style), request.title, request.text, QMessageBox::NoButton, parent);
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
    answer.text = QInputDialog::getText(parent, request.title, request.text, QLineEdit::Normal,
                                        request.defaultText, &answer.accepted);
    if (!answer.accepted) answer.text.clear();
    return answer;
}

}  // namespace

void SetDialogResponder(DialogResponder* responder) { Responder() = responder; }

DialogAnswer ShowDialog(const DialogRequest& request, QWidget* parent) {
    if (Responder()) return Responder()->Answer(request);
    switch (request.kind) {
    case DialogKind::Message: return ShowMessageBox(request, parent);
    case DialogKind::Input: return ShowInputBox(request, parent);
    default: return {};  // the file, colour, font and folder dialogs come with the common-dialog class
    }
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
