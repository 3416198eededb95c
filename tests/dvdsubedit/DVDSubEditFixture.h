#pragma once
// The menu of three buttons on the canvas (canvas/CanvasFixture.h) and the
// import window opened from it, with button sets stored without a capture.

#include "canvas/CanvasFixture.h"
#include "dvdsubedit/ButtonSetStore.h"
#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"
#include "dvdsubedit/SetNumberLabel.h"
#include "platform/sound.h"

#include <QPushButton>
#include <vector>

class DVDSubEditTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        SetBeepRecorder([this] { ++beeps; });
    }

    // The main window's command, with menu 10 on the canvas.
    frmButtonsFromDVDSubEdit& OpenWindow() {
        if (Canvas().CurrentMenuID == 0) OpenMenu();
        form->mnuButtonsFromDVDSubEdit_Click();
        frmButtonsFromDVDSubEdit* window = ButtonsFromDVDSubEditWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // Set s of a picture width x height with these frames, each inside filled with
    // a picture whose width tells it apart; ButtonSetCount becomes s when below.
    static void StoreSet(int s, int width, int height, const std::vector<ButtonRect>& frames) {
        ButtonSetStore& store = ButtonSets();
        store.ButtonSetRects[s][0] = {width, height, static_cast<int32_t>(frames.size()), 0};
        for (size_t j = 1; j <= frames.size(); ++j) {
            const ButtonRect& frame = frames[j - 1];
            store.ButtonSetRects[s][j] = frame;
            auto& picture = store.ButtonSetPictures[s][j];
            if (!picture) picture = std::make_unique<cDIB>();
            picture->Create(frame.Right - frame.Left - 1, frame.Bottom - frame.Top - 1, 4);
        }
        store.ButtonSetCount = std::max(store.ButtonSetCount, s);
    }
    // Sets 1 to count of one frame each, (s, s, s + 10, s + 10) in a 100 x 100 picture.
    static void StoreSets(int count) {
        for (int s = 1; s <= count; ++s) StoreSet(s, 100, 100, {{s, s, s + 10, s + 10}});
    }
    static int PictureWidthOf(int s) { return ButtonSets().ButtonSetRects[s][0].Left; }

    int beeps = 0;
};
