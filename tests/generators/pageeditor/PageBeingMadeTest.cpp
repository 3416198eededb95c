// What a window whose menus run over pages shows while its Create makes a page.

#include "generators/pageeditor/PageBeingMade.h"

#include "generators/pageeditor/PagedButtonsWindow.h"
#include "generators/pageeditor/PageEditor.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"

namespace {

template <class Pages>
class PageBeingMadeTest : public Pages {};
TYPED_TEST_SUITE(PageBeingMadeTest, PagedWindows, PagedWindowName);

}  // namespace

// While page 2 is made, the canvas is drawn as paging there draws it: page
// 2's buttons and captions under page 2's controls, not those of page 1.
TYPED_TEST(PageBeingMadeTest, WhileAPageIsMadeTheCanvasShowsThatPage) {
    PagedButtonsWindow& window = this->TwoPages();
    const PictureBox& canvas = *window.Editor->PicCon;
    QImage duringPage2;
    QString counter;
    bool laidOut = false;
    QObject::connect(window.lblMsg, &Label::Change, &window, [&](const QString& text) {
        if (laidOut && duringPage2.isNull()) {
            duringPage2 = canvas.Image().copy();
            counter = window.Label8->Caption();
        }
        laidOut = laidOut || text == TypeParam::kPage2LaidOut;
    });
    ASSERT_TRUE(this->Create(TestProgramFolder() + "/made"));
    ASSERT_FALSE(duringPage2.isNull()) << "no page 2 made";
    EXPECT_EQ(counter, "2/2");
    window.SetPage(2);
    EXPECT_TRUE(duringPage2 == canvas.Image()) << "page 2 not drawn as paging there draws it";
    window.SetPage(1);
    EXPECT_FALSE(duringPage2 == canvas.Image()) << "the two pages look alike";
}
