#include "generators/chaptermenu/ChapterFixture.h"

#include "canvas/ResizeBorder.h"
#include "canvas/Ruler.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/frmSelectColor.h"
#include "generators/pageeditor/frmSelectOverlay.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/help.h"
#include "services/LabelEx.h"
#include "services/ProgramSettings.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QTextBrowser>

// A close event handed to the window as the window system hands it.
void CloseAsTheWindowSystem(frmVisualMenuForChapters& window, QCloseEvent& event) {
    struct Closer : frmVisualMenuForChapters {
        using frmVisualMenuForChapters::closeEvent;
    };
    (window.*(&Closer::closeEvent))(&event);
}

TEST_F(ChapterTest, TheWindowListsTheTitlesWithAMovieAndLaysOutItsPage) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    EXPECT_EQ(window.windowTitle(), "Menu for chapters with preview");
    ASSERT_EQ(window.Combo1->count(), 4);
    EXPECT_EQ(window.Combo1->itemText(0), "3|movie.avi");
    EXPECT_EQ(window.Combo1->itemText(2), "30|movie.avi");
    EXPECT_EQ(window.Combo1->currentIndex(), -1);
    EXPECT_EQ(window.NumOfChapters, 0);
    EXPECT_EQ(ChapterEditor().rullerHide->geometry(), QRect(0, 54, 28, 28));
    EXPECT_EQ(ChapterPage().geometry(), QRect(27, 81, 720, 576));
    EXPECT_EQ(ChapterPage().toolTip(), "720 x 576");
    EXPECT_EQ(ChapterEditor().Page.NameForMenu, "Chapter ");
    EXPECT_EQ(ChapterEditor().txtMenuName->text(), "Chapter ");
    EXPECT_EQ(ChapterEditor().ResizeBorder2->ToControl(), window.Label1);
    // Tool labels: blanks around the captions, the third 270 pixels after the second.
    const auto& bar = window.Bar->LabelEx1;
    EXPECT_EQ(bar[0]->Caption(), " Button ");
    EXPECT_EQ(bar[2]->Caption(), " Create... ");
    EXPECT_EQ(bar[1]->x(), bar[0]->x() + bar[0]->width());
    EXPECT_EQ(bar[2]->x(), bar[1]->x() + bar[1]->width() + 270);
    EXPECT_EQ(ToolLabelCaption(" Menu "), " Menu ");
    EXPECT_EQ(ToolLabelCaption(""), " ");
}

TEST_F(ChapterTest, ChoosingATitleGivesEveryChapterAButtonWithItsThumbnail) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    window.Combo1->setCurrentIndex(0);
    // The message panel stays up while thumbnails are missing; each tick decodes one.
    EXPECT_FALSE(window.picMsg->isHidden());
    EXPECT_EQ(window.lblMsg->Caption(), "Loading frames... Please wait");
    EXPECT_TRUE(window.tmrThumbnails.isActive());
    window.tmrThumbnails_Timer();
    EXPECT_EQ(ThumbnailOf(1), 0);
    EXPECT_TRUE(window.Chapters[2].Frame.isNull());
    window.CompleteThumbnails();
    EXPECT_TRUE(window.picMsg->isHidden());
    EXPECT_FALSE(window.tmrThumbnails.isActive());

    ASSERT_EQ(window.NumOfChapters, 10);
    QStringList captions;
    for (int i = 1; i <= 10; ++i) captions << window.Chapters[i].Caption;
    EXPECT_EQ(captions, QStringList({"Intro", "Chapter 3", "007", "", "Chapter 5", "Chapter 6", "Chapter 7",
                                     "Chapter 8", "Chapter 9", "Chapter 10"}));
    // Button i is chapter i: the chapter without a video track has frame 0, the
    // one with its audio track first the frame of its video track.
    for (int i = 1; i <= 10; ++i) {
        const int start = i == 7 ? 0 : StartOf(i);
        EXPECT_EQ(window.Chapters[i].FrameTag, QString::number(start)) << i;
        EXPECT_EQ(ThumbnailOf(i), start) << i;
    }
    EXPECT_EQ(window.Chapters[1].Frame.size(), QSize(320, 240));
    EXPECT_EQ(window.Label8->Caption(), "1/2");

    // Another title hides the surplus buttons; the first again reuses them.
    ChooseTitle(1);
    EXPECT_EQ(window.NumOfChapters, 3);
    EXPECT_EQ(ThumbnailOf(2), 42);
    for (int i = 4; i <= 10; ++i) EXPECT_TRUE(window.lbl[i]->isHidden());
    ChooseTitle(0);
    EXPECT_EQ(window.lbl.size(), 11);

    // While the title stays chosen its frames are kept: the movie is not read again.
    QFile::remove(TestProgramFolder() + "/movie.avi");
    window.Combo1_Click();
    window.CompleteThumbnails();
    EXPECT_EQ(ThumbnailOf(9), StartOf(9));
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
}

TEST_F(ChapterTest, TitlesWithoutChaptersAndMoviesThatCannotBeRead) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(2);
    EXPECT_EQ(window.NumOfChapters, 1);
    EXPECT_EQ(window.Chapters[1].Caption, "Chapter 1");
    EXPECT_EQ(ThumbnailOf(1), 0);

    // A movie that is gone: one message for the title, the buttons all the same.
    QFile::remove(TestProgramFolder() + "/movie.avi");
    Dialogs().ExpectMessage("There was an error working with the file:");
    ChooseTitle(0);
    EXPECT_EQ(window.NumOfChapters, 10);
    EXPECT_EQ(ThumbnailOf(1), -1);
    EXPECT_EQ(Dialogs().Shown().size(), 1);

    // A movie shorter than a chapter's start: "Frame not found" for that chapter.
    MediaFixture shorter;
    shorter.frames = 20;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/movie.avi", shorter));
    window.Combo1->setCurrentIndex(1);  // another movie path is not needed: the title changes
    for (int i = 0; i < 3; ++i) Dialogs().ExpectMessage("Frame not found");
    window.CompleteThumbnails();
    EXPECT_EQ(ThumbnailOf(1), -1);

    // An entry without "|", or a title gone from the project, changes nothing.
    window.Combo1->addItem("garbage");
    window.Combo1->setCurrentIndex(4);
    window.CompleteThumbnails();
    EXPECT_EQ(window.NumOfChapters, 3);
    EXPECT_TRUE(window.picMsg->isHidden());
}

TEST_F(ChapterTest, PagingShowsTheButtonsOfOnePageAndTheSetupItemOnPageOne) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    EXPECT_FALSE(window.Label11->isHidden());
    EXPECT_TRUE(window.Label5->isHidden());
    EXPECT_FALSE(window.Label6->isHidden());
    EXPECT_FALSE(window.cmdBef->isEnabled());
    // Buttons 120 x 90 on 720 x 576: gap 48, rows at 127 and 252.
    EXPECT_EQ(window.lbl[1]->pos(), QPoint(48, 127));
    EXPECT_EQ(window.lbl[5]->pos(), QPoint(48, 252));

    window.cmdNext_Click();
    EXPECT_EQ(window.CurrentPage, 2);
    EXPECT_EQ(window.Label8->Caption(), "2/2");
    EXPECT_EQ(ShownCaptions(), QStringList({"Chapter 9", "Chapter 10"}));
    EXPECT_EQ(window.lbl[9]->pos(), QPoint(48, 127));
    EXPECT_TRUE(window.Label11->isHidden());
    EXPECT_TRUE(window.SetupHiddenByPaging);
    EXPECT_FALSE(window.Label5->isHidden());
    EXPECT_TRUE(window.Label6->isHidden());
    EXPECT_FALSE(window.mnuNextPage->isEnabled());
    window.cmdNext_Click();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window.CurrentPage, 2);
    window.mnuPreviousPage->trigger();
    EXPECT_EQ(window.CurrentPage, 1);
    EXPECT_FALSE(window.Label11->isHidden());
    window.cmdBef_Click();
    EXPECT_EQ(beeps, 2);
    // A Setup item that shows a picture keeps it over paging.
    window.Label11->SetCaption(QString());
    window.Label11->SetTag("/pictures/setup.bmp");
    window.cmdNext_Click();
    window.cmdBef_Click();
    EXPECT_FALSE(window.Label11->isHidden());
    EXPECT_EQ(window.Label11->Tag(), "/pictures/setup.bmp");

    // 14 chapters at 6 a page, page 3 of 3; 8 a page brings it to page 2 of 2.
    ChooseTitle(3);
    window.Option1->click();
    EXPECT_TRUE(window.mnu6->isChecked());
    window.SetPage(3);
    EXPECT_EQ(window.Label8->Caption(), "3/3");
    EXPECT_EQ(ShownCaptions(), QStringList({"Chapter 13", "Chapter 14"}));
    window.mnu8->trigger();
    EXPECT_EQ(window.ChaptersPerPage, 8);
    EXPECT_TRUE(window.Option2->isChecked());
    EXPECT_FALSE(window.mnu6->isChecked());
    EXPECT_EQ(window.Label8->Caption(), "2/2");
    EXPECT_EQ(ShownCaptions().size(), 6);

    // A load of a one-page title while page 2 is shown lowers the page.
    ChooseTitle(1);
    EXPECT_EQ(window.Label8->Caption(), "1/1");
    EXPECT_FALSE(window.cmdNext->isEnabled());

    // One hidden on page 1 before any paging stays hidden.
    CloseChapters();
    Chapters().Label11->hide();
    ChooseTitle(0);
    Chapters().cmdNext_Click();
    Chapters().cmdBef_Click();
    EXPECT_TRUE(Chapters().Label11->isHidden());
}

TEST_F(ChapterTest, ButtonsSnapToGuidesKeepTheirPlaceAndResizeTogether) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    ChapterEditor().rullerL_MouseDown(1, 227);  // a guide at page row 200
    ChapterEditor().rullerL_MouseUp(1, 227);
    PageLabel& button = *window.lbl[2];
    window.Button_MouseDown(2, 1, 10, 10);
    EXPECT_TRUE(window.mnuFrame->isEnabled());
    EXPECT_FALSE(window.ResizeBorder1->isHidden());

    struct Case {
        int pointerY, top;
    };
    // Top edge 6 pixels off snaps, 7 does not; the bottom edge snaps onto the guide's row.
    for (const Case& c : {Case{216, 200}, Case{217, 207}, Case{204, 200}, Case{123, 111}}) {
        window.SnappedGuideH = 0;
        button.move(184, c.pointerY - 10);
        ChapterPointerAt(194, c.pointerY);
        window.ResizeBorder1_OnAction(true);
        EXPECT_EQ(button.y(), c.top) << c.pointerY;
    }
    window.ResizeBorder1_AfterAction(true);
    EXPECT_EQ(window.ChapterTop[2], 111);
    // The place stays over paging; a change of buttons per page lays it out again.
    window.cmdNext_Click();
    window.cmdBef_Click();
    EXPECT_EQ(button.y(), 111);
    EXPECT_FALSE(window.mnuFrame->isEnabled());
    window.Option2_Click();
    EXPECT_EQ(button.y(), 127);

    // Same size: one resize reaches the buttons of every page.
    window.mnuSameSize->trigger();
    EXPECT_TRUE(window.Check1->isChecked());
    window.Button_MouseDown(3, 1, 5, 5);
    window.lbl[3]->resize(160, 120);
    window.ResizeBorder1_AfterAction(false);
    EXPECT_EQ(window.lbl[10]->size(), QSize(160, 120));
    window.Check1->setChecked(false);
    EXPECT_FALSE(window.mnuSameSize->isChecked());
    window.lbl[3]->resize(100, 80);
    window.ResizeBorder1_AfterAction(false);
    EXPECT_EQ(window.lbl[4]->size(), QSize(160, 120));

    // A click on the bare canvas drops both frames and "Select frame".
    window.PicCon_Click();
    EXPECT_TRUE(window.ResizeBorder1->isHidden());
    EXPECT_EQ(ChapterEditor().ResizeBorder2->ToControl(), nullptr);
    EXPECT_FALSE(window.mnuFrame->isEnabled());
}

TEST_F(ChapterTest, ButtonCommandsFrameCaptionsMotionAndOverlay) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    window.mnuFrame_Click();
    EXPECT_EQ(beeps, 1);  // no button selected

    window.Button_MouseDown(3, 1, 5, 5);
    Answer("Set the frame for preview", "33 frames");
    window.mnuFrame_Click();
    EXPECT_EQ(window.Chapters[3].FrameTag, "33");
    EXPECT_EQ(ThumbnailOf(3), 33);
    Answer("Set the frame for preview", "none");
    window.mnuFrame_Click();
    EXPECT_EQ(ThumbnailOf(3), 0);

    Answer("Type anything you want", "");
    window.Button_DblClick(4);
    EXPECT_EQ(window.Chapters[4].Caption, "");
    Answer("Type anything you want", std::nullopt);
    window.Button_DblClick(1);
    EXPECT_EQ(window.Chapters[1].Caption, "Intro");

    // Numbered captions on page 2 start at 1 and leave page 1 alone.
    window.cmdNext_Click();
    Answer("Type anything you want as a caption", "Part");
    window.mnuSetCaption123_Click();
    EXPECT_EQ(ShownCaptions(), QStringList({"Part 1", "Part 2"}));
    EXPECT_EQ(window.Chapters[8].Caption, "Chapter 8");

    struct Motion {
        const char* answer;
        const char* text;
    };
    for (const Motion& m : {Motion{"12 secs", "12"}, Motion{"", "0"}, Motion{"abc", "0"}, Motion{"-5", "0"},
                            Motion{"1e30", "0"}, Motion{"2.5", "2.5"}}) {
        Answer("Type the seconds", m.answer);
        window.mnuSetMotionInSecs_Click();
        EXPECT_EQ(window.Text1->text(), m.text) << m.answer;
    }

    Dialogs().ExpectWindow("frmSelectOverlay", [](QDialog& dialog) {
        auto& overlay = static_cast<frmSelectOverlay&>(dialog);
        EXPECT_TRUE(overlay.Option1->isChecked());
        overlay.Option2->setChecked(true);
        overlay.OKButton->click();
    });
    window.mnuOverlay_Click();
    EXPECT_EQ(window.WhatOverlay, 1);
}

TEST_F(ChapterTest, TitleShadowsHelpCloseRulesAndTheStatusRelay) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    // The title's shadows follow its caption and its place.
    window.Label1->SetCaption("Chapters");
    EXPECT_EQ(window.Label2->Caption(), "Chapters");
    EXPECT_EQ(window.Label3->Caption(), "Chapters");
    ChapterEditor().ElementMouseDown(*window.Label1, 1, 3, 3, nullptr);
    window.Label1->setGeometry(100, 60, 210, 40);
    emit ChapterEditor().ResizeBorder2->OnAction(false, 0, 0);
    EXPECT_EQ(window.Label2->geometry(), QRect(98, 58, 210, 40));
    EXPECT_EQ(window.Label3->geometry(), QRect(102, 62, 210, 40));
    EXPECT_TRUE(window.Label2->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The title set's colour reaches the navigation items, not the shadows.
    const int32_t shadowColor = window.Label2->ForeColor();
    AnswerColor(0x0000AA);
    ChapterEditor().mnuColorOther_Click();
    EXPECT_EQ(window.Label11->ForeColor(), 0x0000AA);
    EXPECT_EQ(window.Label2->ForeColor(), shadowColor);

    CopyProgramData("Orvelline.help");
    Settings().HelpOnTop = false;
    window.Form_KeyDown(113);
    EXPECT_EQ(HelpWindow(), nullptr);
    window.Form_KeyDown(112);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->source().toString().endsWith("6.html"));

    window.lblMsg->setText("Adding menu...");
    EXPECT_EQ(form->lblWizard->Caption(), "Adding menu...");

    // Interactive: no Ok. Driven by the wizard: Ok, and the user's close only hides.
    window.Form_Activate();
    EXPECT_TRUE(window.Command4->isHidden());
    window.Combo1->setEnabled(false);
    window.Form_Activate();
    EXPECT_FALSE(window.Command4->isHidden());
    QCloseEvent userClose;
    QSpontaneKeyEvent::setSpontaneous(&userClose);  // the window system's, as a close box's close is
    CloseAsTheWindowSystem(window, userClose);
    EXPECT_FALSE(userClose.isAccepted());
    EXPECT_TRUE(window.isHidden());
    // The program's own quit goes ahead.
    window.show();
    QCloseEvent quit;
    CloseAsTheWindowSystem(window, quit);
    EXPECT_TRUE(quit.isAccepted());
}

// The wizard names the movie in the page title: the title widens about its
// centre to show it whole (where the menu picture centres it), and its shadows follow.
TEST_F(ChapterTest, APageTitleTooWideForItsLabelShowsWhole) {
    CopyProgramData("Templates");  // the default background
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    window.Combo1->setEnabled(false);  // as the wizard leaves it
    window.Bar->LabelEx1[2]->hide();
    const QRect before = window.Label1->geometry();
    const QString caption = "Select chapter for m1.avi";
    window.Label1->SetCaption(caption);
    window.hide();  // the wizard shows it from hidden
    window.show();
    ProcessPendingEvents();
    SaveWindowPicture(window, "chapter-designer-from-the-wizard");

    const QRect title = window.Label1->geometry();
    EXPECT_LE(QFontMetrics(window.Label1->font()).horizontalAdvance(caption), window.Label1->contentsRect().width());
    EXPECT_LE(std::abs(title.center().x() - before.center().x()), 1);
    EXPECT_EQ(title.y(), before.y());
    EXPECT_EQ(window.Label2->geometry(), title.translated(-2, -2));
    EXPECT_EQ(window.Label3->geometry(), title.translated(2, 2));
    EXPECT_EQ(window.Label2->Caption(), caption);

    // A shorter caption keeps the size the title has.
    window.Label1->SetCaption("Chapters");
    EXPECT_EQ(window.Label1->geometry(), title);
}

TEST_F(ChapterTest, TheBorderChoiceKeepsOnlyPicturesThatLoad) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    const QString border = TestProgramFolder() + "/frames/DVD_Button_2.gif";
    EXPECT_EQ(ControlTag(*window.Command3), border);
    WriteProgramFile("broken.gif", "not a picture");
    AnswerFile(TestProgramFolder() + "/broken.gif");
    Dialogs().ExpectMessage("The picture can not be loaded: ");
    window.Command3_Click();
    EXPECT_EQ(ControlTag(*window.Command3), border);
    CancelDialog(DialogKind::OpenFile);
    window.Command3_Click();
    EXPECT_EQ(ControlTag(*window.Command3), border);
    QImage square(40, 30, QImage::Format_RGB32);
    square.fill(Qt::green);
    WriteTestPicture(TestProgramFolder() + "/square.bmp", square);
    AnswerFile(TestProgramFolder() + "/square.bmp");
    window.Command3_Click();
    EXPECT_EQ(ControlTag(*window.Command3), TestProgramFolder() + "/square.bmp");
    EXPECT_EQ(window.picTemp.size(), QSize(40, 30));
}

TEST_F(ChapterTest, TheMainWindowsChapterCommandShowsTheWindow) {
    OpenChapterProject();
    Dialogs().ExpectWindow("frmVisualMenuForChapters", [](QDialog& window) {
        auto& chapters = static_cast<frmVisualMenuForChapters&>(window);
        EXPECT_EQ(chapters.Combo1->count(), 4);
        chapters.Command4_Click();
    });
    form->mnuCreateVisualMenuForChapters_Click();
}

TEST_F(ChapterTest, AsAUserSeesIt) {
    CopyProgramData("Templates");  // the default background
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    SaveWindowPicture(window, "chapters-page1");
    window.cmdNext_Click();
    ChapterEditor().rullerL_MouseDown(1, 227);  // guides at row 200 and column 400
    ChapterEditor().rullerL_MouseUp(1, 227);
    ChapterEditor().rullerT_MouseDown(1, 427);
    ChapterEditor().rullerT_MouseUp(1, 427);
    // Chapter 10 dragged near both guides snaps to them.
    window.Button_MouseDown(10, 1, 10, 10);
    window.lbl[10]->move(395, 196);
    ChapterPointerAt(405, 206);
    window.ResizeBorder1_OnAction(true);
    window.ResizeBorder1_AfterAction(true);
    EXPECT_EQ(window.lbl[10]->pos(), QPoint(400, 200));
    ChapterEditor().mnuAddText_Click();
    ChapterEditor().lNew[1]->move(40, 440);
    ChapterEditor().Page.FreeItemShadow = {0x000000, 3};
    ChapterEditor().Page.HeadingShadow = {0x202020, 2};
    window.Form_Resize();
    SaveWindowPicture(window, "chapters-page2");

    // Another border: a rounded frame whose inside is green and whose corners are red.
    QImage border(120, 90, QImage::Format_RGB32);
    border.fill(QColor(255, 0, 0));
    QPainter painter(&border);
    painter.setBrush(QColor(230, 200, 40));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(0, 0, 120, 90, 18, 18);
    painter.setBrush(QColor(0, 255, 0));
    painter.drawRoundedRect(8, 8, 104, 74, 12, 12);
    painter.end();
    WriteTestPicture(TestProgramFolder() + "/rounded.bmp", border);
    AnswerFile(TestProgramFolder() + "/rounded.bmp");
    window.Command3_Click();
    window.cmdBef_Click();
    SaveWindowPicture(window, "chapters-border");

    Dialogs().ExpectWindow("frmSelectColor", [](QDialog& dialog) {
        dialog.show();
        ProcessPendingEvents();
        SaveWindowPicture(dialog, "chapters-background-dialog");
        static_cast<frmSelectColor&>(dialog).CancelButton->click();
    });
    window.Command2_Click();
}

TEST_F(ChapterTest, ToolLabelsAndRightPressesOpenTheirMenus) {
    OpenChapterProject();
    frmVisualMenuForChapters& window = Chapters();
    DesignerBar& bar = *window.Bar;
    bar.LabelEx1_MouseDown(0, 0, 5);  // on the edge: outside
    EXPECT_FALSE(window.mnuButton->isVisible());
    EXPECT_EQ(bar.LabelEx1[0]->BackColor(), SystemColorValue(15));
    bar.LabelEx1_MouseDown(0, 5, 5);
    EXPECT_TRUE(window.mnuButton->isVisible());
    EXPECT_EQ(bar.LabelEx1[0]->BackColor(), SystemColorValue(13));
    window.mnuButton->hide();
    EXPECT_EQ(bar.LabelEx1[0]->BackColor(), SystemColorValue(15));
    bar.LabelEx1_MouseDown(1, 5, 5);
    EXPECT_TRUE(window.mnuMenu->isVisible());
    CloseMenus();
    bar.LabelEx1_MouseMove(2, 3, 5);
    EXPECT_EQ(bar.LabelEx1[2]->BackColor(), SystemColorValue(13));
    bar.LabelEx1_MouseMove(2, -1, 5);
    EXPECT_EQ(bar.LabelEx1[2]->BackColor(), SystemColorValue(15));

    ChooseTitle(0);
    window.Button_MouseDown(2, 2, 5, 5);
    EXPECT_TRUE(window.mnuButton->isVisible());
    CloseMenus();
    ChapterEditor().ElementMouseDown(*window.Label11, 2, 3, 3, nullptr);
    EXPECT_TRUE(ChapterEditor().mnuOtherButtons->isVisible());
    CloseMenus();
    // Pressing a text keeps the button's frame; a click on the window's surface drops it.
    EXPECT_FALSE(window.ResizeBorder1->isHidden());
    window.Form_Click();
    EXPECT_TRUE(window.ResizeBorder1->isHidden());
    EXPECT_FALSE(window.mnuFrame->isEnabled());
}

TEST_F(ChapterTest, TwoHundredChaptersMakeTwentyFivePages) {
    MediaFixture movie;
    movie.frames = 2;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/tiny.avi", movie));
    QByteArray chapters;
    for (int i = 1; i <= 200; ++i)
        chapters +=
            QString(R"(<Chapter objectID="%1"><MediaTrack objectID="%2" type="video" startFrame="1"/></Chapter>)")
                .arg(1000 + 2 * i)
                .arg(1001 + 2 * i)
                .toUtf8();
    Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"><Title objectID="3">)"
         R"(<MediaSource objectID="4" mediaType="featureAvi" location="tiny.avi"/>)" +
         chapters + "</Title></Media></RidUZazadOdorezi>");
    Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    frmVisualMenuForChapters& window = Chapters();
    ChooseTitle(0);
    EXPECT_EQ(window.NumOfChapters, 200);
    EXPECT_EQ(window.Label8->Caption(), "1/25");
    window.SetPage(25);
    EXPECT_EQ(ShownCaptions().size(), 8);
    EXPECT_EQ(ShownCaptions().last(), "Chapter 200");
    EXPECT_FALSE(window.Chapters[200].Frame.isNull());
}
