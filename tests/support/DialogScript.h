#pragma once
// Answers the program's dialogs in tests. Each expected dialog is stated in
// order with the answer it gets; a dialog that was not expected, or one whose
// text does not match, fails the test. Every dialog shown is recorded.

#include "platform/dialogs.h"
#include "support/QtPrinters.h"

#include <deque>
#include <functional>
#include <QList>

class DialogScript : public DialogResponder {
public:
    DialogScript();
    ~DialogScript() override;

    // Expects a message box whose text contains textPart; answers with button.
    DialogScript& ExpectMessage(const QString& textPart, int button = vbOK);
    // The same, with look run while the message is shown, to see the windows behind it.
    DialogScript& ExpectMessage(const QString& textPart, std::function<void()> look);
    DialogScript& ExpectMessage(const QString& textPart, int button, std::function<void()> look);
    // Expects a dialog of any kind whose text contains textPart; answers with answer.
    DialogScript& Expect(DialogKind kind, const QString& textPart, const DialogAnswer& answer);
    // Answers OK, any number of times, to a message box containing textPart that
    // no expectation in turn asks for: a message a fixture's data gives rise to
    // in every test that uses it. Such messages are not counted as shown.
    DialogScript& AllowMessage(const QString& textPart);
    // Expects one of the program's own modal windows by objectName; act works in it
    // as the user would (sets controls, presses OK or Cancel).
    DialogScript& ExpectWindow(const QString& objectName, std::function<void(QDialog&)> act);

    // The requests shown so far, in order.
    const QList<DialogRequest>& Shown() const { return shown_; }
    // Fails the test when expected dialogs were not shown; clears them.
    void VerifyAllShown();

    DialogAnswer Answer(const DialogRequest& request) override;

private:
    struct Expectation {
        DialogKind kind;
        QString textPart;
        DialogAnswer answer;
        std::function<void(QDialog&)> act;
        std::function<void()> look;
    };
    std::deque<Expectation> expected_;
    QStringList allowed_;
    QList<DialogRequest> shown_;
};

// The script of the running test; installed fresh before every test and checked after it.
DialogScript& Dialogs();
