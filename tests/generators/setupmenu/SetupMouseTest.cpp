// The setup window under the user's mouse and keys: what a click keeps
// selected, what a click on the bare page drops, and track buttons and texts
// dragged (clinging to a guide), resized and moved with the arrow keys landing
// in the made menu where the page showed them.

#include "generators/setupmenu/SetupFixture.h"

#include "canvas/Ruler.h"
#include "generators/pageeditor/GeneratedMenuFacts.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageMouse.h"

namespace {

class SetupMouseTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        OpenSetupProject();
        ChooseTitle(0);  // two audio tracks and one subtitle track
    }

    PageMouse mouse;
};

QString RectangleText(const QRect& r) {
    return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// How far apart two pictures of one size are: the mean difference of their channels.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace

// A click frames what it lands on and leaves it framed for the arrow keys; a
// press on the bare page drops the frame when it is released over the page,
// the right button at once.
TEST_F(SetupMouseTest, AClickKeepsItsSelectionAndTheBarePageDropsItOnTheClick) {
    frmSetup& window = Window();
    ResizeBorder& frame = *Editor().ResizeBorder2;
    PageLabel& track = *window.lA[1];
    mouse.Click(track, mouse.kGrab);
    ExpectFramed(frame, track);
    const QPoint before = track.pos();
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(track.pos(), before + QPoint(0, 1));

    PictureBox& page = Page();
    const QPoint bare = BarePoint(page);
    mouse.Press(page, bare);
    EXPECT_FALSE(frame.isHidden()) << "kept while the button is down";
    mouse.Release();
    EXPECT_TRUE(frame.isHidden());
    EXPECT_EQ(Editor().SelectedLabel, &track);
    mouse.Click(track, mouse.kGrab);
    mouse.Press(page, bare, Qt::RightButton);
    EXPECT_TRUE(frame.isHidden());
    EXPECT_TRUE(window.mnuMenu->isVisible());
    CloseMenus();
    mouse.Release();
}

// The page menu takes the release of the right click that opened it: the
// first click after it, however the menu was left, keeps its selection.
TEST_F(SetupMouseTest, TheFirstClickAfterThePageMenuKeepsItsSelection) {
    frmSetup& window = Window();
    ResizeBorder& frame = *Editor().ResizeBorder2;
    const struct {
        MenuExit exit;
        PageLabel* element;
    } cases[] = {{MenuExit::Escape, window.Label7},
                 {MenuExit::ItemChosenWithTheMouse, window.Label7},
                 {MenuExit::Escape, window.lA[1]},
                 {MenuExit::ItemChosenWithTheMouse, window.lA[1]}};
    for (const auto& c : cases) ClickAroundThePageMenu(mouse, Editor(), *window.mnuMenu, c.exit, *c.element, frame);
    SaveWindowPicture(window, "setup-track-framed-after-the-page-menu");
}

// Each element changed by the user's hands, then Create: the saved project has
// every button where the page showed it, and the page video shows there what
// the page shows. The setup window's elements cling to the guides.
TEST_F(SetupMouseTest, ElementsDraggedResizedAndKeyedLandInTheMenuWhereThePageShowsThem) {
    MakeMenuVideosFromTheStills();
    frmSetup& window = Window();
    PageMouse& m = mouse;
    const int guide = window.lS[1]->y() - 40;
    const std::vector<ElementChange> changes = {
        {"dragged", window.lA[1], [&](QWidget& e) { m.Drag(e, m.kGrab, 31, 9); },
         [](QRect r) { return r.translated(31, 9); }},
        {"resized from the top-left grip", window.lA[2],
         [&](QWidget& e) { m.Resize(e, *Editor().ResizeBorder2, 0, -12, -6); },
         [](QRect r) { return r.adjusted(-12, -6, 0, 0); }},
        {"moved with the arrow keys", window.Label7,
         [&](QWidget& e) {
             m.Keys(e, {Qt::Key_Right, Qt::Key_Right});
         },
         [](QRect r) { return r.translated(2, 0); }},
        // A guide 40 rows above the subtitle button, which the pointer brings 5 rows below it.
        {"dragged onto a guide", window.lS[1],
         [&](QWidget& e) {
             m.Click(*Editor().rullerL, {10, 27 + guide});
             m.Drag(e, m.kGrab, 0, -35);
         },
         [guide](QRect r) { return QRect(QPoint(r.x(), guide), r.size()); }},
    };
    const QList<QRect> placed = MakeChanges(changes);

    QString name = TestProgramFolder() + "/setup.avi";
    QString mainID;
    const QString menu = window.CreateFile(name, mainID, false);
    ASSERT_FALSE(menu.isEmpty());
    const QStringList buttons = Project().GetAllNodesInNode(Project().Tree().Find("k" + menu), "ButtonMenu");
    ASSERT_EQ(buttons.size(), 5);  // a1 a2 s1 s-none M
    const QImage video = FirstPictureOf(name);
    ASSERT_FALSE(video.isNull());
    // The page as the user sees it, its texts included, without the guide.
    mouse.Click(*Editor().rullerHide, {5, 5}, Qt::RightButton);
    ASSERT_TRUE(Editor().ResizeBorder2->isHidden());
    const QImage shown = Page().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString ids[] = {buttons[0], buttons[1], buttons[4], buttons[2]};
    for (int k = 0; k < placed.size(); ++k) {
        EXPECT_EQ(FactsOf(ids[k], {}).rectangle, RectangleText(placed[k])) << changes[k].what;
        // Compression leaves them about 8 apart; a caption 6 pixels off puts them above 18.
        EXPECT_LT(MeanDifference(video.copy(placed[k]), shown.copy(placed[k])), 12) << changes[k].what;
    }
}
