// The chapter window's creation of its menus: every page becomes a picture
// and a menu video (still, or with the chapters' thumbnails moving), the video
// a chapter menu of the project, and the page's buttons buttons of that menu:
// one per chapter playing it, Previous and Next leading to the neighbouring
// pages, Main and Setup handed back to the caller. The menus are made through
// the operations a user's commands use, so that they are what the same steps
// by hand would give.

#include "canvas/ButtonEvents.h"
#include "canvas/ResizeBorder.h"
#include "divxbuild/frmNewMenu.h"
#include "generators/chaptermenu/ChapterLayout.h"
#include "generators/chaptermenu/ChapterPagePicture.h"
#include "generators/chaptermenu/ChapterRun.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/chaptermenu/MovingPageFrames.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageDrawing.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/TitleList.h"
#include "mainwindow/Form1.h"
#include "menus/Form2.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/GeneratedOverlays.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/sound.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString Msg(int number, const QString& english) {
    return GetMsg(QStringLiteral("frmVisualMenuForChapters"), number, english);
}

void Tell(const QString& text, QWidget* owner) { MsgBox(text, vbOKOnly | vbInformation, AppTitle(), owner); }

QString NodeKey(const QString& objectID) { return QStringLiteral("k") + objectID; }

// What a run records of the menus and buttons it made.
struct MadeMenus {
    QStringList pages;  // the menu of each page
    QStringList previous;
    QStringList next;
    QStringList main;
    QString setup;
};

// The chapter buttons visible on the page, by index.
QList<int> ChaptersOnPage(const frmVisualMenuForChapters& window) {
    QList<int> chapters;
    for (int i = 1; i <= window.NumOfChapters && i < window.lbl.size(); ++i)
        if (!window.lbl[i]->isHidden()) chapters << i;
    return chapters;
}

}  // namespace

// ---- Menu videos -----------------------------------------------------------

namespace {

// A chapter's frames of the movie that a moving page could not show: the
// first, and how many more.
QString FramesNotGot(const QString& movie, const MovingPageFrames::Missed& missed) {
    QString text = Msg(12, "Can not get frame of file '") + movie + QStringLiteral("' (") +
                   QString::number(missed.first) + QStringLiteral(")");
    if (missed.more > 0)
        text += QStringLiteral("\r\n") + Msg(16, "Further frames of this chapter that can not be got: ") +
                QString::number(missed.more);
    return text;
}

// The chapters of the page as a moving page shows them: each from its own
// frame at its button's size, the window's thumbnail until a frame is had.
QList<MotionThumbnails::Chapter> MovingChapters(const frmVisualMenuForChapters& window) {
    QList<MotionThumbnails::Chapter> chapters;
    for (const int i : ChaptersOnPage(window)) {
        const QSize size = window.lbl[i]->size();
        chapters << MotionThumbnails::Chapter{
            i, CLng(Val(window.Chapters[i].FrameTag)), size,
            window.Chapters[i].Frame.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)};
    }
    return chapters;
}

}  // namespace

// ---- The buttons of a page -------------------------------------------------

namespace {

// Chapter button k's highlight: the frames bitmap named as the border picture
// when there is one and the highlight takes the button's shape, else a text
// overlay over its caption, which the page prints centred 5 pixels below it.
void GiveChapterOverlay(frmVisualMenuForChapters& window, Form1& form, int chapter, int16_t k) {
    const QString border = ControlTag(*window.Command3);
    if (window.WhatOverlay == 0 && !FramesOverlayBitmap(border).isEmpty()) {
        SetThisOverlay(form, QStringLiteral("frames\\") + FramesOverlayName(border) + QStringLiteral(".bmp"));
        return;
    }
    const PageLabel& button = *window.lbl[chapter];
    const QString& caption = window.Chapters[chapter].Caption;
    const QFontMetricsF metrics(window.lbl[0]->font());
    const int width = RoundToWhole(metrics.horizontalAdvance(caption));
    ApplyCaptionTextOverlay(form, k, FontSetOf(*window.lbl[0]), caption,
                            {RoundToWhole((button.width() - width) / 2.0 + button.x()),
                             button.height() + button.y() + 3, width + 3, RoundToWhole(metrics.height() + 4)});
}

// The chapter's row of the editor, found by its objectID (a chapter without a
// video track has none); else row 1, the whole title.
void ChooseChapterRow(Form2& editor, const QString& chapterID) {
    const int rows = editor.lstChapters->ItemCount();
    if (rows == 0) return;
    QTreeWidgetItem* chosen = editor.lstChapters->Item(1);
    for (int row = 2; row <= rows && !chapterID.isEmpty(); ++row)
        if (editor.lstChapters->Item(row)->text(1) == chapterID) {
            chosen = editor.lstChapters->Item(row);
            break;
        }
    editor.lstChapters->setCurrentItem(chosen);
}

// The editor, loaded once for all the pages and links of the run, with the
// lists a freshly loaded one shows: the titles, and the menus as they are now.
Form2& RunEditor(Form1& form, GeneratorRun& run) {
    Form2& editor = run.ActionEditor();
    editor.lstTitles->clear();
    form.LoadTitlesInForm();
    return editor;
}

// The page's menu on the canvas gets its buttons: chapters, Previous, Next,
// Main and Setup, in that order, then each chapter button its highlight and
// the action playing its chapter, and all of them their links.
void MakePageButtons(frmVisualMenuForChapters& window, Form1& form, GeneratorRun& run, const QString& titleID, int page,
                     int pages, MadeMenus& made) {
    TreeNode* menu = GetNodeByKey(NodeKey(made.pages.last()));
    Project().Tree().SetSelectedItem(menu);
    form.TreeView1_NodeClick(menu);

    const QList<int> chapters = ChaptersOnPage(window);
    PageRing buttons;
    for (const int i : chapters) {
        const QRect place = window.lbl[i]->geometry();
        buttons.pictures << AddButtonAt(form, place.translated(1, 0));
    }
    if (page > 1) buttons.previous = AddButtonAt(form, window.Label5->geometry());
    if (page < pages) buttons.next = AddButtonAt(form, window.Label6->geometry());
    auto addOval = [&](const PageLabel& label) {
        const QString id = AddButtonAt(form, label.geometry());
        SetSpecialOverlay(form, QStringLiteral("Oval"), form.Item(QStringLiteral("mnuOverlayOval")), QString());
        return id;
    };
    if (!window.Label7->isHidden()) buttons.main = addOval(*window.Label7);
    if (page == 1 && !window.Label11->isHidden()) buttons.setup = made.setup = addOval(*window.Label11);
    made.previous << buttons.previous;
    made.next << buttons.next;
    made.main << buttons.main;

    Form2& editor = RunEditor(form, run);
    ChooseActionKind(editor, QStringLiteral("PlayAction"));
    ChooseTitleRow(editor, titleID);
    for (int k = 1; k <= chapters.size(); ++k) {
        ChooseChapterRow(editor, window.Chapters[chapters[k - 1]].ChapterID);
        editor.Command1_Click();
        Label1_Click(form, int16_t(k));
        GiveChapterOverlay(window, form, chapters[k - 1], int16_t(k));
        GiveSelectAction(form, editor, buttons.pictures[k - 1]);
    }
    WriteNavigationLinks(PageRingLinks(buttons));
}

// Every Next button leads to the following page's menu and every Previous
// button to the one before, through the editor as a user would.
void LinkPages(Form1& form, GeneratorRun& run, const MadeMenus& made) {
    Form2& editor = RunEditor(form, run);
    ChooseActionKind(editor, QStringLiteral("MenuTransitionAction"));
    auto link = [&](const QString& buttonID, const QString& menuID) {
        for (int row = 1; row <= editor.lstMenus->ItemCount(); ++row) {
            QTreeWidgetItem* item = editor.lstMenus->Item(row);
            if (item->text(3) != menuID) continue;
            editor.lstMenus->setCurrentItem(item);
            editor.lstMenus_ItemClick(item);
            break;
        }
        TreeNode* button = GetNodeByKey(NodeKey(buttonID));
        Project().Tree().SetSelectedItem(button);
        form.TreeView1_NodeClick(button);
        if (TreeNode* parent = button->Parent()) parent->SetExpanded(false);
        editor.Command1_Click();
        GiveSelectAction(form, editor, buttonID);
    };
    for (int p = 0; p + 1 < made.pages.size(); ++p) link(made.next[p], made.pages[p + 1]);
    for (int p = 1; p < made.pages.size(); ++p) link(made.previous[p], made.pages[p - 1]);
}

}  // namespace

// ---- The run ---------------------------------------------------------------

namespace {

// The seconds of motion, told when they cannot be had; nothing then.
std::optional<int32_t> MotionOf(frmVisualMenuForChapters& window) {
    const std::optional<int32_t> seconds = MotionSeconds(window.Text1->text());
    if (!seconds) {
        Tell(Msg(13, "The motion length must be a number of seconds: ") + window.Text1->text(), &window);
        return std::nullopt;
    }
    if (*seconds > kLongestChapterMotion) {
        Tell(Msg(14, "A motion menu can last 60 seconds at most"), &window);
        return std::nullopt;
    }
    if (Val(window.Text1->text()) < 0) window.Text1->setText(QStringLiteral("0"));
    return seconds;
}

}  // namespace

QString frmVisualMenuForChapters::CreateFile(QString& UseThisName, QStringList* MainMenusID, QStringList* MenuPagesID,
                                             QString& SetupID, bool ShowMsgAtEnd) {
    if (NumOfChapters == 0) {
        Beep();
        return QString();
    }
    Form1& form = mainWindow_;
    GeneratorRun run(*this, form);
    const std::optional<int32_t> seconds = MotionOf(*this);
    if (!seconds) return QString();
    const int32_t last = MotionFrameCount(*seconds, Shared().ProjectFPS);
    const QString entry = Combo1->currentText();
    const QString titleID = entry.section('|', 0, 0);
    const QString movie = MovieOfTitleEntry(entry);
    if (!entry.contains('|') || !GetNodeByKey(NodeKey(titleID))) {
        Tell(Msg(6, "There was an error working with the file:") + QStringLiteral("\r\n") + movie, this);
        return QString();
    }
    CompleteThumbnails();
    QString video = UseThisName;
    if (!run.PrepareMenuVideoName(*this, video, Msg(7, "The menu video can not be made under this name: "), Pages()))
        return QString();

    run.KeepShownPage([this, shown = CurrentPage] {
        CurrentPage = shown;
        PlacePictures(false, true);
        ResizeBorder1->SetToControl(nullptr);
    });
    DropButtonSelection();
    run.Progress(QStringLiteral("Creating picture..."));
    // Only a moving page needs frames of the movie.
    if (last > 0) {
        frames_.UseTitle(entry, movie);
        frames_.Reopen();
        const ChapterFrames::Movie opened = frames_.OpenMovie();
        if (opened != ChapterFrames::Movie::Open) {
            Tell(opened == ChapterFrames::Movie::NoDecoder
                     ? Msg(11, "No suitable decompressor found for this video stream!")
                     : Msg(6, "There was an error working with the file:") + QStringLiteral("\r\n") + movie,
                 this);
            return QString();
        }
    }

    // An error the main window's operations raise stops the run as well.
    const QString notAdded = Msg(15, "The chapter menu could not be added to the project");
    MadeMenus made;
    const int32_t pages = ChapterPageCount(NumOfChapters, ChaptersPerPage);
    for (int32_t p = 1; p <= pages; ++p) {
        QImage picture = MadeFromPage(p, [&] { return ChapterPagePicture(*this, p, pages, surface_.gradient); });
        run.Progress(QStringLiteral("Creating menu/movie for chapters... ") + QString::number(p));
        const QString pageVideo = PageMenuVideo(video, p);
        bool madeVideo = false;
        QString failure;
        if (last == 0) {
            // Laid over the page itself: a still page is needed only once.
            LayChapterButtons(picture, ChapterButtonPlaces(*this), [this](int i) { return Chapters[i].Frame; });
            madeVideo = MakeStillMenuVideo(form, picture, pageVideo, Editor->Page.SoundForMenu, failure);
        } else {
            // The frames are made while the video maker encodes the ones before.
            MovingPageFrames moving(picture, ChapterButtonPlaces(*this), frames_, MovingChapters(*this), last);
            const MenuFrames frames{last + 1, [&](int k) {
                                        run.Progress(QStringLiteral("Getting frames for motion chapter menu ") +
                                                     QString::number(p) + QStringLiteral("... ") + QString::number(k) +
                                                     QStringLiteral("/") + QString::number(last));
                                        return moving.Frame(k);
                                    }};
            madeVideo = MakeMenuVideo(form, pageVideo, failure, [&](frmNewMenu& dialog, QString* why) {
                return dialog.CreateAviFromPics(frames, pageVideo, Editor->Page.SoundForMenu, why);
            });
            // Once all its frames were tried, a chapter tells those it missed in one box.
            for (const MovingPageFrames::Missed& missed : moving.FramesMissed())
                MsgBox(FramesNotGot(movie, missed), vbOKOnly, AppTitle(), this);
        }
        if (!madeVideo) {
            run.StopAtVideo(pageVideo, failure, *this);
            return QString();
        }
        run.Progress(QStringLiteral("Adding menu..."));
        frmNewMenu& dialog = form.NewMenuDialog();
        dialog.Combo1->setCurrentIndex(1);  // "chapter"
        dialog.Text1->setText(Editor->Page.NameForMenu + QString::number(p));
        QString menuID;
        const auto addMenu = [&] {
            menuID = form.AddNewMenu(false);
            if (!menuID.isEmpty() && GetNodeByKey(NodeKey(menuID))) return true;
            run.Stop(notAdded, *this);
            return false;
        };
        if (!run.Attempt(addMenu, notAdded, *this)) return QString();
        made.pages << menuID;
        run.Progress(QStringLiteral("Setting menu properties..."));
        const auto makeButtons = [&] {
            MakePageButtons(*this, form, run, titleID, p, pages, made);
            return true;
        };
        if (!run.Attempt(makeButtons, notAdded, *this)) return QString();
    }
    const auto linkPages = [&] {
        LinkPages(form, run, made);
        return true;
    };
    if (pages > 1 && !run.Attempt(linkPages, notAdded, *this)) return QString();

    if (!run.EndWithMenusMade(ShowMsgAtEnd ? Msg(2, "Creating menu for chapters done") : QString(), *this))
        return QString();
    if (!made.setup.isEmpty()) SetupID = made.setup;
    if (MainMenusID) *MainMenusID = made.main;
    if (MenuPagesID) *MenuPagesID = made.pages;
    return made.pages.first();
}
