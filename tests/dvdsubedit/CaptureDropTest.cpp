// Capturing a button set by dragging the import window's icon onto a window.

#include "DVDSubEditFixture.h"
#include "FramedPictures.h"
#include "platform/capture.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "support/DialogScript.h"
#include "support/OverlayPixels.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString Found = " buttons found";
const QString NoButtons = "No buttons found";

// A picture of width x height with one-pixel green frames; each inside is red.
QImage FramedPicture(int width, int height, const std::vector<ButtonRect>& frames) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xFF404040);
    for (const ButtonRect& f : frames) {
        DrawFrame(image, f);
        for (int y = f.Top + 1; y < f.Bottom; ++y)
            for (int x = f.Left + 1; x < f.Right; ++x) image.setPixel(x, y, 0xFFE00000);
    }
    return image;
}

std::vector<ButtonRect> SevenFrames() {
    std::vector<ButtonRect> frames;
    for (int i = 0; i < 7; ++i) frames.push_back({20 + 90 * i, 40 + 10 * i, 90 + 90 * i, 80 + 10 * i});
    return frames;
}

// The editor's window 11 lies far from our own windows, inside its frame window 10.
class CaptureDropTest : public DVDSubEditTest {
protected:
    void SetUp() override {
        DVDSubEditTest::SetUp();
        session.windows = {{.id = 10, .title = "frame", .geometry = {3000, 0, 730, 600}},
                           {.id = 11, .parent = 10, .title = "DVDSubEdit - menu", .geometry = {3005, 20, 720, 576}}};
        SetEditorPicture(FramedPicture(720, 576, SevenFrames()));
        SetCaptureBackendForTests(&session);
    }
    void SetEditorPicture(const QImage& picture) { session.windows[1].image = picture; }

    // Drags the icon to the global point and lets the button go there.
    void DropAt(frmButtonsFromDVDSubEdit& window, QPoint at) {
        window.Picture1_MouseMove(1, 0, 5, 5);
        Pointer().position = at;
        window.Picture1_MouseMove(1, 0, 900, 300);
        window.Picture1_MouseUp(1, 0, 900, 300);
    }
    void DropOnEditor(frmButtonsFromDVDSubEdit& window) { DropAt(window, {3100, 100}); }

    // The drag is over: no grab, the usual cursor, the ready text.
    static void ExpectDragEnded(frmButtonsFromDVDSubEdit& window) {
        EXPECT_FALSE(window.Dragging);
        EXPECT_EQ(MouseCaptureHolder(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(window.status->text(), "Ready");
    }

    TestXSession session;
};

TEST_F(CaptureDropTest, SevenFramesBecomeTheNewActiveSet) {
    StoreSets(2);
    auto& window = OpenWindow();
    window.Label2_MouseDown(1, 1, 0, 0, 0);
    window.Picture1_MouseMove(1, 0, 5, 5);
    EXPECT_TRUE(window.Dragging);
    EXPECT_EQ(MouseCaptureHolder(), window.Picture1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    Pointer().position = {3100, 100};
    window.Picture1_MouseMove(1, 0, 900, 300);
    EXPECT_EQ(window.status->text(), "11 - DVDSubEdit - menu");
    Dialogs().ExpectMessage("7" + Found);
    window.Picture1_MouseUp(1, 0, 900, 300);

    ExpectDragEnded(window);
    EXPECT_EQ(session.raised, std::vector<uint32_t>{10}) << "its outermost window came to the front";
    const ButtonSetStore& store = ButtonSets();
    ASSERT_EQ(store.ButtonSetCount, 3);
    EXPECT_EQ(store.ButtonSetRects[3][0], (ButtonRect{720, 576, 7, 0}));
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(store.ButtonSetRects[3][j], SevenFrames()[j - 1]);
    EXPECT_TRUE(window.Label2[3]->isEnabled());
    EXPECT_EQ(window.Label2[3]->BorderStyle(), 1);
    EXPECT_EQ(window.ActiveSet(), 3);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(CaptureDropTest, AButtonPictureIsTheFramesInsideInFourColours) {
    QImage picture = FramedPicture(100, 60, {{30, 20, 50, 30}});
    picture.setPixel(35, 25, kFrameGreen);
    picture.setPixel(36, 25, 0xFF0000FF);
    picture.setPixel(49, 29, 0xFF101010);
    SetEditorPicture(picture);
    auto& window = OpenWindow();
    Dialogs().ExpectMessage("1" + Found);
    DropOnEditor(window);

    ASSERT_TRUE(ButtonSets().ButtonSetPictures[1][1]);
    cDIB& dib = *ButtonSets().ButtonSetPictures[1][1];
    EXPECT_EQ(dib.Width(), 19);
    EXPECT_EQ(dib.Height(), 9);
    EXPECT_EQ(dib.BPP(), 4);
    EXPECT_EQ(IndexAt(dib, 4, 4), 2) << "green";
    EXPECT_EQ(IndexAt(dib, 5, 4), 0) << "blue";
    EXPECT_EQ(IndexAt(dib, 5, 5), 1) << "red";
    EXPECT_EQ(IndexAt(dib, 18, 8), 3) << "dark grey is black";
}

TEST_F(CaptureDropTest, ForcedRatioLimitsTheScannedHeight) {
    SetEditorPicture(FramedPicture(720, 576, {{10, 300, 60, 399}, {100, 300, 160, 400}}));
    auto& window = OpenWindow();
    window.chkForce->setChecked(true);
    EXPECT_TRUE(window.Text1->isEnabled());
    Dialogs().ExpectMessage("1" + Found);
    DropOnEditor(window);
    EXPECT_EQ(ButtonSets().ButtonSetRects[1][0], (ButtonRect{720, 400, 1, 0}));
    window.chkForce->setChecked(false);
    EXPECT_FALSE(window.Text1->isEnabled());
    EXPECT_EQ(window.Text1->text(), "1.8");
}

struct NothingCaptured {
    const char* name;
    std::function<void(TestXSession&, frmButtonsFromDVDSubEdit&)> arrange;
    QString message;
    int beeps = 0;
};

void ForceRatio(frmButtonsFromDVDSubEdit& window, const QString& ratio) {
    window.chkForce->setChecked(true);
    window.Text1->setText(ratio);
}

const NothingCaptured NothingCapturedCases[] = {
    {"no frames", [](auto& x, auto&) { x.windows[1].image = FramedPicture(720, 576, {}); }, NoButtons},
    {"window gone before the copy", [](auto& x, auto&) { x.windows[1].image = QImage(); }, NoButtons},
    {"bare desktop", [](auto& x, auto&) { x.windows.clear(); }, "Can not find the window", 1},
    {"no X11 session", [](auto& x, auto&) { x.available = false; }, "only in an X11 session"},
    {"force ratio 0", [](auto&, auto& w) { ForceRatio(w, "0"); }, "needs a number above 0"},
    {"force ratio empty", [](auto&, auto& w) { ForceRatio(w, ""); }, "needs a number above 0"},
    {"force ratio not a number", [](auto&, auto& w) { ForceRatio(w, "x"); }, "needs a number above 0"},
    {"forced height past 32 bits", [](auto&, auto& w) { ForceRatio(w, "0.0000001"); }, "needs a number above 0"},
};

class NothingCapturedTest : public CaptureDropTest, public ::testing::WithParamInterface<NothingCaptured> {};

TEST_P(NothingCapturedTest, LeavesTheSetsAsTheyWere) {
    StoreSets(1);
    auto& window = OpenWindow();
    GetParam().arrange(session, window);
    Dialogs().ExpectMessage(GetParam().message);
    DropOnEditor(window);
    ExpectDragEnded(window);
    EXPECT_EQ(ButtonSets().ButtonSetCount, 1);
    EXPECT_FALSE(window.Label2[2]->isEnabled());
    EXPECT_EQ(beeps, GetParam().beeps);
}

INSTANTIATE_TEST_SUITE_P(Drops, NothingCapturedTest, ::testing::ValuesIn(NothingCapturedCases), [](const auto& info) {
    QString name = info.param.name;
    return name.replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
});

TEST_F(CaptureDropTest, TenSetsEndTheDragBeforeTheMessageAndTheNextDragWorks) {
    StoreSets(10);
    auto& window = OpenWindow();
    Dialogs().ExpectMessage("Maximum buttons loaded");
    DropOnEditor(window);
    ExpectDragEnded(window);
    EXPECT_TRUE(session.raised.empty()) << "nothing captured";

    window.Label2_MouseDown(10, 2, 0, 0, 0);
    Dialogs().ExpectMessage("7" + Found);
    window.Picture1_MouseMove(1, 0, 5, 5);
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the icon shows again";
    DropOnEditor(window);
    EXPECT_EQ(ButtonSets().ButtonSetCount, 10);
    ExpectDragEnded(window);
}

TEST_F(CaptureDropTest, OnItsOwnSurfaceItAsksFirstAndOnAControlItCopiesThatControl) {
    auto& window = OpenWindow();
    window.move(0, 0);
    ProcessPendingEvents();
    const QPoint bare = window.mapToGlobal(QPoint(window.width() - 3, 30));
    ASSERT_EQ(QApplication::widgetAt(bare), &window);

    Dialogs().ExpectMessage("Are you sure you want to apply the command to this window?", vbNo);
    DropAt(window, bare);
    EXPECT_EQ(Dialogs().Shown().back().style & vbDefaultButton2, vbDefaultButton2);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ButtonSets().ButtonSetCount, 0);

    Dialogs().ExpectMessage(NoButtons);
    DropAt(window, window.Command2->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(window.Picture2->Image().size(), window.Command2->size()) << "the control itself was copied";
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
