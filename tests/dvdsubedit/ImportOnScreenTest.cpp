// The import window in both modes, its preview and settings picture, and the
// canvas after a paste with overlays: pictures to look at.

#include "dvdsubedit/frmDVDSubEditPreview.h"
#include "DVDSubEditFixture.h"

#include <QFileInfo>

namespace {

constexpr int32_t kBlue = 0xFF0000, kRed = 0x0000FF;  // blue*65536 + green*256 + red

// Four frames in two rows of a 720 x 576 capture, each inside a blue picture with a red ring.
void StoreDrawnSet(int s) {
    ButtonSetStore& store = ButtonSets();
    store.ButtonSetRects[s][0] = {720, 576, 4, 0};
    for (int j = 1; j <= 4; ++j) {
        const ButtonRect frame{80 + ((j - 1) % 2) * 320, 200 + ((j - 1) / 2) * 160, 300 + ((j - 1) % 2) * 320,
                               280 + ((j - 1) / 2) * 160};
        store.ButtonSetRects[s][j] = frame;
        auto& picture = store.ButtonSetPictures[s][j];
        picture = std::make_unique<cDIB>();
        picture->Create(frame.Right - frame.Left - 1, frame.Bottom - frame.Top - 1, 4);
        picture->SetColorTable({0x0000FF, 0xFF0000, 0x00FF00});
        picture->Cls(kBlue);
        picture->DrawRect(3, 3, picture->Width() - 4, picture->Height() - 4, 3, kRed);
    }
    store.ButtonSetCount = std::max(store.ButtonSetCount, s);
}

}  // namespace

using ImportOnScreenTest = DVDSubEditTest;

TEST_F(ImportOnScreenTest, PicturesOfTheModesThePreviewTheSettingsAndAPaste) {
    for (int s = 1; s <= 3; ++s) StoreDrawnSet(s);
    CopyProgramData("DVDSubEditSettings.jpg");
    frmButtonsFromDVDSubEdit& window = OpenWindow();
    window.Label2_MouseDown(2, 1, 0, 0, 0);
    EXPECT_TRUE(QFileInfo::exists(SaveWindowPicture(window, "dvdsubedit-hidden-mode")));

    Dialogs().ExpectWindow("frmDVDSubEditPreview", [](QDialog& preview) {
        preview.show();
        SaveWindowPicture(preview, "dvdsubedit-preview");
    });
    window.Command4->click();
    Dialogs().ExpectWindow("frmDVDSubEditSettings", [](QDialog& settings) {
        settings.show();
        SaveWindowPicture(settings, "dvdsubedit-settings");
    });
    window.Command1->click();

    window.Command5->click();
    SaveWindowPicture(window, "dvdsubedit-shown-mode");
    Label1_MouseDown(*form, 1, 1, 2, 0, 0);
    window.Command3->click();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Canvas().SelectedCount, 4);
    SaveWindowPicture(*form, "dvdsubedit-canvas-after-paste");
}
