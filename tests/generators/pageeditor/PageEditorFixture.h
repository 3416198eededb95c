#pragma once
// A started main window and a setup-menu window, whose page editor the tests
// drive as the user would.

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "mainwindow/OpenProjectFixture.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/sound.h"
#include "support/MenuFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>

class PageEditorTest : public OpenProjectTest {
protected:
    void SetUp() override {
        OpenProjectTest::SetUp();
        SetBeepRecorder([this] { ++beeps; });
    }

    // The setup window, loaded now (after the project and settings of the test are in place).
    frmSetup& Window() {
        if (!window_) {
            window_ = std::make_unique<frmSetup>(*form);
            window_->show();
            ProcessPendingEvents();
        }
        return *window_;
    }
    PageEditor& Editor() { return *Window().Editor; }
    PictureBox& Page() { return *Editor().PicCon; }

    // Answers the next input box (prompt containing textPart) with text, or cancels it.
    static void Answer(const QString& textPart, const std::optional<QString>& text) {
        DialogAnswer answer;
        answer.accepted = text.has_value();
        answer.button = text ? vbOK : vbCancel;
        answer.text = text.value_or(QString());
        Dialogs().Expect(DialogKind::Input, textPart, answer);
    }
    static void AnswerColor(uint32_t color) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.color = color;
        Dialogs().Expect(DialogKind::Color, QString(), answer);
    }
    static void AnswerFile(const QString& path) {
        DialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        Dialogs().Expect(DialogKind::OpenFile, QString(), answer);
    }
    static void CancelDialog(DialogKind kind) { Dialogs().Expect(kind, QString(), DialogAnswer()); }

    // A press on an element with a button at (x, y) inside it.
    void Press(PageLabel& element, int Button, float x = 3, float y = 3) {
        Editor().ElementMouseDown(element, Button, x, y, nullptr);
    }
    // The pointer at a point of the page.
    void PointerAt(int x, int y) { Pointer().position = Page().mapToGlobal(QPoint(x, y)); }

    static void CloseMenus() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget)) menu->hide();
    }

    int beeps = 0;

private:
    std::unique_ptr<frmSetup> window_;
};
