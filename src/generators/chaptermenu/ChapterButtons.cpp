// The chapter buttons: loading a title's chapters with their thumbnails, the
// pages of buttons, and pressing, dragging, resizing and the button commands.

#include "canvas/ResizeBorder.h"
#include "generators/chaptermenu/ChapterLayout.h"
#include "generators/chaptermenu/ChapterList.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/frmSelectOverlay.h"
#include "generators/pageeditor/PageAnswers.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageTurns.h"
#include "generators/pageeditor/TitleList.h"
#include "platform/controls.h"
#include "platform/picturebox.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "services/LabelEx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The longest motion menu the creation is asked for, in seconds.
constexpr double kLongestMotion = 3600;

}  // namespace

// ---- Loading a title -------------------------------------------------------

PageLabel& frmVisualMenuForChapters::ChapterLabel(int n) {
    while (lbl.size() <= n) {
        lbl << NewPictureButton(int(lbl.size()));
        Chapters << ChapterButton{};
    }
    return *lbl[n];
}

void frmVisualMenuForChapters::ShowMessagePanel(bool on) {
    if (on) {
        lblMsg->SetCaption(QStringLiteral("Loading frames... Please wait"));
        picMsg->raise();
        picMsg->show();
        lblMsg->repaint();
    } else {
        picMsg->hide();
    }
}

void frmVisualMenuForChapters::Combo1_Click() {
    ShowMessagePanel(true);
    ResizeBorder1->SetToControl(nullptr);
    const QString entry = Combo1->currentText();
    const std::optional<QList<ChapterEntry>> chapters = ChaptersOfTitleEntry(entry);
    if (!chapters) {
        ShowMessagePanel(false);
        return;
    }
    tmrThumbnails.stop();
    frames_.UseTitle(entry, MovieOfTitleEntry(entry));
    NumOfChapters = int32_t(chapters->size());
    ChapterLeft = QList<float>(NumOfChapters + 1, 0);
    ChapterTop = QList<float>(NumOfChapters + 1, 0);
    for (int i = 1; i <= NumOfChapters; ++i) {
        ChapterLabel(i);
        ChapterButton& button = Chapters[i];
        button.Frame = QImage();
        button.FrameTag = QString::number((*chapters)[i - 1].StartFrame);
        button.Caption = (*chapters)[i - 1].Name;
        button.ChapterID = (*chapters)[i - 1].ObjectID;
    }
    for (int i = NumOfChapters + 1; i < lbl.size(); ++i) lbl[i]->hide();
    PlacePictures(true, true);
    // The page shown first, then the others.
    pendingThumbnails_.clear();
    const int32_t first = (CurrentPage - 1) * ChaptersPerPage + 1;
    for (int i = first; i <= NumOfChapters; ++i) pendingThumbnails_ << i;
    for (int i = 1; i < first && i <= NumOfChapters; ++i) pendingThumbnails_ << i;
    tmrThumbnails.start();
}

void frmVisualMenuForChapters::tmrThumbnails_Timer() {
    // Kept frames cost nothing; one decode at most per tick. The page is
    // drawn again when it shows a new thumbnail or the last one is in.
    bool shown = false;
    while (!pendingThumbnails_.isEmpty()) {
        const int i = pendingThumbnails_.takeFirst();
        const int32_t number = CLng(Val(Chapters[i].FrameTag));
        const bool kept = frames_.IsKept(number);
        Chapters[i].Frame = frames_.Frame(number);
        shown = shown || !lbl[i]->isHidden();
        if (!kept) break;
    }
    if (pendingThumbnails_.isEmpty()) {
        tmrThumbnails.stop();
        ShowMessagePanel(false);
        shown = true;
    }
    if (shown) Form_Resize();
}

void frmVisualMenuForChapters::CompleteThumbnails() {
    while (!pendingThumbnails_.isEmpty()) tmrThumbnails_Timer();
}

// ---- Pages -----------------------------------------------------------------

void frmVisualMenuForChapters::SetPageControls(int32_t pages) {
    const PageTurnControls controls{cmdBef, mnuPreviousPage, cmdNext, mnuNextPage};
    Label9->setText(ShowPageTurns(controls, CurrentPage, pages, *Label8, *Label5, *Label6));
    // The Setup item belongs to page 1. The mark that paging hid it is kept
    // apart from its tag, which holds its picture.
    if (!Label11->isHidden() && CurrentPage > 1) {
        SetupHiddenByPaging = true;
        Label11->hide();
    } else if (Label11->isHidden() && SetupHiddenByPaging && CurrentPage == 1) {
        Label11->show();
    }
}

void frmVisualMenuForChapters::ShowSetupItem(bool shown) {
    SetupHiddenByPaging = shown && CurrentPage > 1;
    Label11->setVisible(shown && CurrentPage <= 1);
}

QList<QPointF> frmVisualMenuForChapters::AutoPlaces() {
    return AutoChapterPlaces(NumOfChapters, ChaptersPerPage, Editor->PicCon->size(), lbl[1]->size());
}

// ---- The buttons -----------------------------------------------------------

void frmVisualMenuForChapters::ResizeBorder1_AfterAction(bool IsMove) {
    const int i = FramedButton(*ResizeBorder1);
    if (i == 0) return;
    // A resize from a left or top grip moves the button too: the page and the
    // menu made from it keep the place shown.
    ChapterLeft[i] = float(lbl[i]->x());
    ChapterTop[i] = float(lbl[i]->y());
    if (!IsMove && Check1->isChecked())
        for (int k = 1; k <= NumOfChapters; ++k) lbl[k]->resize(lbl[i]->size());
    Form_Resize();
}

void frmVisualMenuForChapters::mnuFrame_Click() {
    const int i = FramedButton(*ResizeBorder1);
    if (i == 0 || ResizeBorder1->isHidden()) return Beep();
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Set the frame for preview"), Chapters[i].FrameTag, this);
    if (!answer) return;
    Chapters[i].FrameTag = NumberText(Val(*answer));
    const QString movie = MovieOfTitleEntry(Combo1->currentText());
    if (movie.isEmpty()) return;
    frames_.UseTitle(Combo1->currentText(), movie);
    pendingThumbnails_.removeAll(i);
    Chapters[i].Frame = frames_.Frame(CLng(Val(Chapters[i].FrameTag)));
    Form_Resize();
}

void frmVisualMenuForChapters::mnuSetCaption123_Click() {
    std::optional<QString> answer =
        AskPageValue(QStringLiteral("Type anything you want as a caption"), QString(), this);
    if (!answer) return;
    if (!answer->endsWith(' ')) answer->append(' ');
    int n = 0;
    for (int i = 1; i <= NumOfChapters; ++i)
        if (!lbl[i]->isHidden()) Chapters[i].Caption = *answer + QString::number(++n);
    Form_Resize();
}

void frmVisualMenuForChapters::mnuSetMotionInSecs_Click() {
    const std::optional<QString> answer = AskPageValue(
        QStringLiteral("Type the seconds that the menu (and the animation of chapters) will be."), Text1->text(), this);
    if (!answer) return;
    // A length no menu can have is a still menu.
    const double seconds = Val(*answer);
    Text1->setText(seconds < 0 || seconds > kLongestMotion ? QStringLiteral("0") : NumberText(seconds));
}

void frmVisualMenuForChapters::mnuOverlay_Click() { WhatOverlay = ChooseOverlayKind(WhatOverlay, this); }

void frmVisualMenuForChapters::mnuButtonFont_Click() { Editor->ChooseFont(*lbl[0], {}); }

void frmVisualMenuForChapters::mnuButtonFontColor_Click() { Editor->ChooseColor(*lbl[0], {}); }
