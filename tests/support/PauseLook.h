#pragma once
// Answers the batch runner's pause box in place of the user, after looking at
// the program as the user sees it then; every other box it is shown gets Yes
// for a Yes/No question and OK otherwise. Installed for its lifetime in place of
// the test's dialog script.

#include "DialogScript.h"

#include <functional>
#include <QStringList>

class PauseLook : public DialogResponder {
public:
    explicit PauseLook(std::function<void(const DialogRequest&)> look) : look_(std::move(look)) {
        SetDialogResponder(this);
    }
    ~PauseLook() override { SetDialogResponder(&Dialogs()); }
    PauseLook(const PauseLook&) = delete;
    PauseLook& operator=(const PauseLook&) = delete;

    DialogAnswer Answer(const DialogRequest& request) override {
        texts << request.text;
        if (request.text == QLatin1String("Press any key to continue . . .")) {
            ++pauses;
            look_(request);
        }
        DialogAnswer answer;
        answer.accepted = true;
        answer.button = (request.style & 7) == vbYesNo ? vbYes : vbOK;
        return answer;
    }

    int pauses = 0;
    QStringList texts;  // every box shown, in order

private:
    std::function<void(const DialogRequest&)> look_;
};
