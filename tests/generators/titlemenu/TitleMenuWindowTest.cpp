/*
 * Drives the title-menu window through its commands and handlers and checks the buttons, pages and
 * movie list that result. Most tests begin with Filled, which lists test movies in the
 * several-movies dialog and loads them as buttons; others split those steps to act in between.
 * Answers to prompts and expected messages are queued before the command that needs them. The
 * dialog's movie list counts from 0 while buttons count from 1, since Label4[0] is the template,
 * so button 2 belongs to Movies()[1].
 */
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "platform/profile.h"
#include "services/LabelEx.h"
#include "support/TestFiles.h"
#include "TitleMenuFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Both ends are included, and a range whose end lies below its start is empty.
QList<int> Range(int from, int to) {
    QList<int> numbers;
    for (int i = from; i <= to; ++i) numbers << i;
    return numbers;
}

}  // namespace

TEST_F(TitleMenuTest, MoviesBecomeButtonsOnPagesOfSixOrEight) {
    // Fourteen movies separate the two layouts: 14 buttons need two pages at eight a page and
    // three at six.
    frmPreviewMenu& window = Filled(14);
    EXPECT_EQ(window.NumOfChapters, 14);
    EXPECT_EQ(window.Label4[3]->Tag(), "movie3");
    EXPECT_EQ(ControlTag(*window.Picture1[3]), TestProgramFolder() + "/movie3.avi");
    EXPECT_EQ(FrameNumberOf(window.Picture1[3]->Image()), 3);
    EXPECT_EQ(window.Label4[3]->size(), QSize(169, 97));
    EXPECT_EQ(window.Label8->Caption(), "1/2");
    EXPECT_EQ(ShownButtons(), Range(1, 8));
    EXPECT_TRUE(window.Label5->isHidden());
    EXPECT_FALSE(window.Label6->isHidden());

    window.Option1->click();  // 6 a page
    EXPECT_TRUE(window.mnu6->isChecked());
    EXPECT_FALSE(window.mnu8->isChecked());
    window.cmdNext->click();
    EXPECT_EQ(window.Label8->Caption(), "2/3");
    EXPECT_EQ(ShownButtons(), Range(7, 12));
    EXPECT_EQ(window.Label4[7]->y(), window.Label4[9]->y());  // 7 to 9 on top, 10 to 12 below
    EXPECT_GT(window.Label4[10]->y(), window.Label4[7]->y());
    EXPECT_EQ(window.Label4[10]->x(), window.Label4[7]->x());
    EXPECT_TRUE(window.cmdBef->isEnabled() && window.mnuNextPage->isEnabled());
    EXPECT_FALSE(window.Label5->isHidden());

    // The last page, then 8 a page: page 3 no longer exists.
    window.cmdNext->click();
    // The button stands on page 3, which the next command removes, so its hand-made place must not
    // hinder the new layout.
    window.Label4[13]->move(5, 5);  // moved by hand
    // Page 3 is cut back to the new last page, 2, which holds buttons 9 to 14. Going back to six
    // keeps page 2, now buttons 7 to 12, and does not return to page 3.
    window.mnu8->trigger();
    EXPECT_TRUE(window.Option2->isChecked());
    EXPECT_EQ(window.Label8->Caption(), "2/2");
    EXPECT_EQ(ShownButtons(), Range(9, 14));
    window.mnu6->trigger();
    EXPECT_EQ(window.Label8->Caption(), "2/3");
    EXPECT_EQ(ShownButtons(), Range(7, 12));

    // A second load with fewer movies hides the others and takes the file names again.
    window.Label4[1]->SetTag("edited");
    frmManyMovies& dialog = *LoadedManyMovies();
    // takeItem hands the row to the caller, hence the delete. Taking row 0 eleven times leaves
    // movies 12, 13 and 14, so button 1 becomes "movie12".
    for (int k = 0; k < 11; ++k) delete dialog.List1->takeItem(0);
    window.LoadImages();
    EXPECT_EQ(window.NumOfChapters, 3);
    EXPECT_EQ(window.Label8->Caption(), "1/1");
    EXPECT_EQ(ShownButtons(), Range(1, 3));
    EXPECT_EQ(window.Label4[1]->Tag(), "movie12");
}

TEST_F(TitleMenuTest, PageCommandsBeepAtTheEndsAndDropTheSelection) {
    frmPreviewMenu& window = Window();
    // Nothing loaded: both directions beep and disable themselves.
    window.mnuNextPage->trigger();
    window.mnuPreviousPage->trigger();
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(window.cmdNext->isEnabled() || window.cmdBef->isEnabled() || window.mnuNextPage->isEnabled());

    ListMovies(9);
    window.LoadImages();
    EXPECT_EQ(window.Label8->Caption(), "1/2");
    window.Button_MouseDown(2, 1, 4, 4);
    EXPECT_TRUE(window.mnuFrame->isEnabled());
    // SetPage by itself leaves the selection alone; the page buttons are what drop it, as the
    // click below shows.
    window.SetPage(2);  // the wizard's page change keeps the selection
    EXPECT_TRUE(window.mnuFrame->isEnabled());
    EXPECT_EQ(ShownButtons(), QList<int>{9});
    // Button 9 has the first slot of page 2, the same place that button 1 has on page 1.
    EXPECT_EQ(window.Label4[9]->pos(), window.Label4[1]->pos());
    window.cmdBef->click();
    EXPECT_FALSE(window.mnuFrame->isEnabled());
    EXPECT_TRUE(window.ResizeBorder1->isHidden());
    window.Button_MouseDown(3, 1, 4, 4);
    // Page 1 is already shown, so there is no page to go back to: the beep count rises from 2 to 3
    // and button 3 stays selected.
    window.cmdBef_Click();  // only a beep: the selection stays
    EXPECT_EQ(beeps, 3);
    EXPECT_TRUE(window.mnuFrame->isEnabled());

    // No buttons while their controls are loaded: nothing to lay out, no endless loop.
    window.NumOfChapters = 0;
    // Page 4 is out of range on purpose. With no buttons there is no last page to cut it back to,
    // so it must come through both calls unchanged.
    window.CurrentPage = 4;
    window.PlacePictures(true, true);
    window.Option1_Click();
    EXPECT_EQ(window.CurrentPage, 4);
    EXPECT_TRUE(window.mnu6->isChecked());
}

TEST_F(TitleMenuTest, DraggedButtonsClingToGuidesAndKeepTheirPlace) {
    frmPreviewMenu& window = Filled(3);
    window.Editor->rullerL_MouseDown(1, 127);
    window.Editor->rullerL_MouseUp(1, 127);
    // The place is read back from the guide, because the ruler coordinate 127 is not itself a
    // canvas position. The first guide has index 1.
    const int guide = int(window.Editor->Guides.lineH.Position(1));
    PageLabel& button = *window.Label4[2];
    button.resize(120, 60);
    // The grip is 20 pixels below the button's top, so without a guide the top would be at the
    // pointer's y minus 20.
    window.Button_MouseDown(2, 1, 10, 20);

    struct Case {
        int pointerY, top, warpedTo;  // warpedTo -1: the pointer stays
        bool freshDrag;
    };
    // Top edge within 7 pixels clings and the pointer keeps its grip; the
    // bottom edge puts the last row on the guide; out of reach the button
    // comes back under the pointer.
    const Case cases[] = {{guide + 15, guide, guide + 20, true},
                          {guide + 16, guide, -1, false},
                          {guide - 42, guide - 59, guide - 39, true},
                          {guide + 27, guide + 7, guide + 27, false}};
    for (const Case& c : cases) {
        // Zero forgets the guide held so far, as at the start of a drag. Rows two and four go on
        // from the row before: one is still held, so the pointer is not moved again, and the other
        // lets go.
        if (c.freshDrag) window.SnappedGuideH = 0;
        TitlePointerAt(200, c.pointerY);
        // Cleared so that the last move examined belongs to this row and not to an earlier one.
        Pointer().moves.clear();
        window.ResizeBorder1_OnAction(true);
        EXPECT_EQ(button.y(), c.top) << c.pointerY - guide;
        if (c.warpedTo < 0) {
            EXPECT_TRUE(Pointer().moves.isEmpty());
        } else {
            // An ASSERT, because last() must not be called on an empty list.
            ASSERT_FALSE(Pointer().moves.isEmpty()) << c.pointerY - guide;
            EXPECT_EQ(TitlePage().mapFromGlobal(Pointer().moves.last()).y(), c.warpedTo);
        }
    }
    // Ending the action stores the place in ChapterTop; later layouts take it from there, which is
    // why the page change at the end leaves the button where it is.
    window.ResizeBorder1_AfterAction(true);
    EXPECT_EQ(window.ChapterTop[2], guide + 7);
    // Same size reaches every button, the template too, also after a move.
    EXPECT_EQ(window.Label4[0]->size(), QSize(120, 60));
    EXPECT_EQ(window.Label4[3]->size(), QSize(120, 60));
    window.mnuSameSize->trigger();
    EXPECT_FALSE(window.Check1->isChecked());
    // With same size off, only this button changes; button 3 still has the 120 by 60 it received
    // before.
    button.resize(100, 50);
    window.ResizeBorder1_AfterAction(false);
    EXPECT_EQ(window.Label4[3]->size(), QSize(120, 60));
    // A page change keeps the place.
    window.SetPage(1);
    EXPECT_EQ(button.y(), guide + 7);
}

TEST_F(TitleMenuTest, ButtonCommandsCaptionFrameFontAndOverlay) {
    frmPreviewMenu& window = Filled(2);
    Answer("Type anything you want", "Feature");
    window.Button_DblClick(1);
    EXPECT_EQ(window.Label4[1]->Tag(), "Feature");
    // No value stands for Cancel, which has to leave the caption given before.
    Answer("Type anything you want", std::nullopt);
    window.Button_DblClick(1);
    EXPECT_EQ(window.Label4[1]->Tag(), "Feature");

    window.mnuFrame_Click();  // nothing selected
    EXPECT_EQ(beeps, 1);
    // Selects button 2, so the frame command below has something to act on and no longer just
    // beeps.
    window.Button_MouseDown(2, 2, 4, 4);
    CloseMenus();
    struct Case {
        QString answer;
        int frame;
    };
    // Halves go to the even number, so 12.5 gives 12 and 13.5 gives 14. Leading digits are enough,
    // as in "7 frames", and text without any, or an empty answer, gives 0.
    for (const Case& c : {Case{"12.5", 12}, Case{"13.5", 14}, Case{"7 frames", 7}, Case{"seven", 0}, Case{"", 0}}) {
        Answer("Set the frame for preview", c.answer);
        window.mnuFrame_Click();
        EXPECT_EQ(LoadedManyMovies()->Movies()[1].frame, c.frame) << c.answer.toStdString();
    }
    // The last answer was empty, so frame 0 is shown. The picture holder takes the frame's size
    // while the button keeps its own.
    EXPECT_EQ(FrameNumberOf(window.Picture1[2]->Image()), 0);
    EXPECT_EQ(window.Picture1[2]->size(), QSize(64, 48));  // the frame's own size
    EXPECT_EQ(window.Label4[2]->size(), QSize(169, 97));
    Answer("Set the frame for preview", std::nullopt);
    window.mnuFrame_Click();
    EXPECT_EQ(LoadedManyMovies()->Movies()[1].frame, 0);
    // Past the end: the grab's message, an empty thumbnail, the number kept.
    Answer("Set the frame for preview", "500");
    Dialogs().ExpectMessage("Frame not found");
    window.mnuFrame_Click();
    EXPECT_EQ(LoadedManyMovies()->Movies()[1].frame, 500);

    // Font and colour dialogs: Cancel changes nothing.
    CancelDialog(DialogKind::Font);
    window.mnuButtonFont_Click();
    EXPECT_EQ(window.Label4[0]->font().pointSizeF(), 12);
    AnswerColor(0x0000FF);
    window.mnuButtonFontColor_Click();
    EXPECT_EQ(window.Label4[0]->ForeColor(), 0x0000FF);

    Dialogs().ExpectMessage("Not ready yet");
    window.mnuSetMotionInSecs->trigger();
}

TEST_F(TitleMenuTest, AFramePictureThatDoesNotLoadChangesNothing) {
    frmPreviewMenu& window = Filled(1);
    const QString before = window.FramePicturePath();
    const QImage shown = window.picTemp;
    // A movie file exists and can be opened but holds no picture, so the failure comes from
    // loading it and not from a missing file.
    const QString bad = TestProgramFolder() + "/movie1.avi";
    AnswerFile(bad);
    Dialogs().ExpectMessage("The picture can not be loaded: ");
    window.mnuShape_Click();
    EXPECT_EQ(window.FramePicturePath(), before);
    EXPECT_EQ(window.picTemp, shown);
    // Saving shows that the refused path did not slip into the settings either. A bad path already
    // stored there is treated differently at the start: it is kept.
    window.SaveDefValues();
    EXPECT_EQ(ReadProfileEntry(TestProgramFolder() + "/Orvelline.ini", "TitleMenu", "ButtonPicture").value_or(""),
              before);

    QImage frame(30, 20, QImage::Format_RGB32);
    frame.fill(Qt::green);
    const QString good = TestProgramFolder() + "/frame.bmp";
    WriteTestPicture(good, frame);
    AnswerFile(good);
    window.mnuShape_Click();
    EXPECT_EQ(window.FramePicturePath(), good);
    EXPECT_EQ(window.picTemp.size(), QSize(30, 20));
}

TEST_F(TitleMenuTest, TheSeveralMoviesDialogFillsAndShowsTheWindow) {
    ListMovies(3);
    frmManyMovies& dialog = *LoadedManyMovies();
    // Set up before the click, since the click is what shows the window. The cast relies on the
    // name given here matching the window's class.
    Dialogs().ExpectWindow("frmPreviewMenu", [](QDialog& shown) {
        auto& window = static_cast<frmPreviewMenu&>(shown);
        EXPECT_EQ(window.NumOfChapters, 3);
        EXPECT_EQ(window.Label8->Caption(), "1/1");
    });
    dialog.Command6->click();
    EXPECT_TRUE(dialog.HasHitPreview);
    // Without a loaded window here, the final check would pass without proving anything. Unloading
    // the movie list must take the preview with it.
    ASSERT_NE(LoadedPreviewMenu(), nullptr);
    UnloadManyMovies();
    EXPECT_EQ(LoadedPreviewMenu(), nullptr);
}

TEST_F(TitleMenuTest, AMovieThatCannotBeReadLeavesOnlyItsButtonEmpty) {
    ListMovies(3);
    // The file goes after the listing and before the loading, so the list still names it; Filled
    // would do both at once and leave no room for this.
    QFile::remove(TestProgramFolder() + "/movie2.avi");
    Dialogs().ExpectMessage("There was an error working with the file");
    frmPreviewMenu& window = Window();
    window.LoadImages();
    EXPECT_EQ(window.NumOfChapters, 3);
    // Movie 3 comes after the unreadable one, so its picture proves that loading went on past the
    // error.
    EXPECT_EQ(FrameNumberOf(window.Picture1[3]->Image()), 3);
    EXPECT_EQ(ShownButtons(), Range(1, 3));
}
