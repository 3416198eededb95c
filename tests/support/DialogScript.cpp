/*
 * Plays the user's part in the program's dialogs. Tests queue expectations, and Answer takes the
 * front one for each request, reports a mismatch as a test failure and still returns the queued
 * answer, so the test runs on. Messages that are merely allowed are answered without touching the
 * queue or the record. VerifyAllShown reports what is left in the queue.
 */
#include "DialogScript.h"

#include <gtest/gtest.h>

namespace {
const char* KindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message: return "message box";
    case DialogKind::Input: return "input box";
    case DialogKind::OpenFile: return "open dialog";
    case DialogKind::SaveFile: return "save dialog";
    case DialogKind::Color: return "colour dialog";
    case DialogKind::Font: return "font dialog";
    case DialogKind::Folder: return "folder dialog";
    case DialogKind::Window: return "window";
    }
    return "dialog";
}
}  // namespace

DialogScript::DialogScript() { SetDialogResponder(this); }
// Null is set, not the responder that was there before, so the lifetimes of two scripts should not
// overlap.
DialogScript::~DialogScript() { SetDialogResponder(nullptr); }

DialogScript& DialogScript::ExpectMessage(const QString& textPart, int button) {
    DialogAnswer answer;
    answer.button = button;
    // Every button but Cancel counts as accepted, No included.
    answer.accepted = button != vbCancel;
    return Expect(DialogKind::Message, textPart, answer);
}

DialogScript& DialogScript::ExpectMessage(const QString& textPart, std::function<void()> look) {
    return ExpectMessage(textPart, vbOK, std::move(look));
}

DialogScript& DialogScript::ExpectMessage(const QString& textPart, int button, std::function<void()> look) {
    ExpectMessage(textPart, button);
    expected_.back().look = std::move(look);
    return *this;
}

DialogScript& DialogScript::Expect(DialogKind kind, const QString& textPart, const DialogAnswer& answer) {
    expected_.push_back({kind, textPart, answer, nullptr, nullptr});
    return *this;
}

DialogScript& DialogScript::ExpectWindow(const QString& objectName, std::function<void(QDialog&)> act) {
    expected_.push_back({DialogKind::Window, objectName, DialogAnswer(), std::move(act), nullptr});
    return *this;
}

DialogScript& DialogScript::AllowMessage(const QString& textPart) {
    allowed_ << textPart;
    return *this;
}

DialogAnswer DialogScript::Answer(const DialogRequest& request) {
    // The front expectation goes before the allowed texts, so a message that fits both uses up the
    // expectation.
    const bool nextAsks = !expected_.empty() && expected_.front().kind == request.kind &&
                          request.text.contains(expected_.front().textPart);
    if (!nextAsks && request.kind == DialogKind::Message)
        for (const QString& part : allowed_)
            if (request.text.contains(part)) {
                DialogAnswer ok;
                ok.accepted = true;
                ok.button = vbOK;
                return ok;
            }
    shown_ << request;
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected " << KindName(request.kind) << ": \"" << request.text.toStdString()
                      << "\" (title \"" << request.title.toStdString() << "\")";
        DialogAnswer cancel;
        // The style's low three bits name the set of buttons; a box with OK alone has no Cancel to
        // press.
        cancel.button = (request.style & 7) == vbOKOnly ? vbOK : vbCancel;
        return cancel;
    }
    // Copied and removed before act or look runs, since either may open another dialog, which
    // comes back into Answer and must find the next expectation in front.
    Expectation next = expected_.front();
    expected_.pop_front();
    EXPECT_EQ(KindName(next.kind), std::string(KindName(request.kind)))
        << "for \"" << request.text.toStdString() << "\"";
    EXPECT_TRUE(request.text.contains(next.textPart))
        << "expected a dialog containing \"" << next.textPart.toStdString() << "\", got \""
        << request.text.toStdString() << "\"";
    if (request.kind == DialogKind::Window && request.window && next.act) next.act(*request.window);
    if (next.look) next.look();
    return next.answer;
}

void DialogScript::VerifyAllShown() {
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "Expected " << KindName(e.kind) << " containing \"" << e.textPart.toStdString()
                      << "\" was not shown";
    // Cleared so that a second call does not report the same dialogs again.
    expected_.clear();
}
