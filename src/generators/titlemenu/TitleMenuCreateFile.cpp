// The title window's Create: its pages laid out one by one and made into menus
// of the open project, each picture button playing the title kept with its
// movie-list entry.

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "generators/titlemenu/TitleMenuCreation.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "platform/sound.h"
#include "services/LangDoc.h"

#include <QFrame>

namespace {

// Fills TitlePageItem in its field order: the label's Tag becomes the picture path and ForeColor
// the colour. isHidden asks for the label's own hidden state, so a label counts as visible even
// while the window around it is not on screen.
TitlePageItem ItemOf(const PageLabel& label) {
    return {label.geometry(), label.Caption(), label.Tag(), label.ForeColor(), !label.isHidden()};
}

// The page laid out, as the painting and the buttons read it.
TitleMenuPage PageAsLaidOut(const frmPreviewMenu& window) {
    // Everything is copied out of the live labels, so the result describes the page the window
    // holds at the moment of the call and stays valid when another page is laid out.
    TitleMenuPage layout;
    TitlePageScene& scene = layout.scene;
    scene.canvas = window.Editor->PicCon->size();
    scene.background = window.Editor->Page.Background;
    // Index 0 of Label4 is no button; it only lends its font and colour below. The bounds on both
    // lists keep i valid when fewer labels or pictures than NumOfChapters exist.
    for (int i = 1; i <= window.NumOfChapters && i < window.Label4.size() && i < window.Picture1.size(); ++i) {
        if (window.Label4[i]->isHidden()) continue;
        // The item number is kept because hidden labels are skipped. With only labels 7 to 12
        // shown, items holds 7 to 12 while scene.buttons runs from 0 to 5; the two lists must grow
        // together, as AddPageButtons reads them by one index.
        layout.items << i;
        scene.buttons << TitlePageButton{window.Label4[i]->geometry(), window.Label4[i]->Tag(),
                                         window.Picture1[i]->Image()};
    }
    scene.captionFont = window.Label4[0]->font();
    scene.captionColor = window.Label4[0]->ForeColor();
    scene.frame = window.picTemp;
    scene.titleFont = window.Label1->font();
    scene.title = ItemOf(*window.Label1);
    scene.titleShadowUp = ItemOf(*window.Label2);
    scene.titleShadowDown = ItemOf(*window.Label3);
    scene.main = ItemOf(*window.Label7);
    scene.previous = ItemOf(*window.Label5);
    scene.next = ItemOf(*window.Label6);
    scene.navigationShadow = window.Editor->Page.HeadingShadow;
    scene.freeFont = window.Editor->lNew[0]->font();
    for (const PageLabel* item : window.Editor->lNew.mid(1)) scene.freeItems << ItemOf(*item);
    scene.freeShadow = window.Editor->Page.FreeItemShadow;
    layout.previous = window.Label5->geometry();
    layout.next = window.Label6->geometry();
    layout.main = window.Label7->geometry();
    layout.hasMain = !window.Label7->isHidden();
    return layout;
}

TitleMenuPage LayOutPageForMenu(frmPreviewMenu& window, int page) {
    // The reading is passed as a callback, so that MadeFromPage decides when the labels are read.
    return window.MadeFromPage(page, [&window] { return PageAsLaidOut(window); });
}

}  // namespace

// The lists given get page p's menu and Main button at index p, index 0 left empty.
void frmPreviewMenu::CreateFile(QString& UseThisName, QStringList* MainMenusID, QStringList* MenuPagesID,
                                bool ShowMsgAtEnd) {
    // With no picture buttons there is nothing to make; the caller's lists stay as they were.
    if (NumOfChapters == 0) return Beep();
    frmManyMovies* list = LoadedManyMovies();
    const QList<ManyMoviesEntry> movies = list ? list->Movies() : QList<ManyMoviesEntry>();
    // The length is tested apart because MovieWithoutTitle also returns an empty text when the
    // list is too short. A window that is not loaded gives no movies and so fails here for a
    // positive NumOfChapters, which is why list is used without a test at the end.
    if (const QString movie = MovieWithoutTitle(movies, NumOfChapters);
        !movie.isEmpty() || movies.size() < NumOfChapters) {
        MsgBox(GetMsg(QStringLiteral("frmPreviewMenu"), 103,
                      QStringLiteral("This movie's title is no longer in the project: ")) +
                   movie,
               vbOKOnly | vbExclamation, AppTitle(), this);
        return;
    }
    GeneratorRun run(*this, mainWindow_);
    // A working copy, so that UseThisName keeps the caller's value.
    QString video = UseThisName;
    if (!run.PrepareMenuVideoName(*this, video,
                                  GetMsg(QStringLiteral("frmPreviewMenu"), 100,
                                         QStringLiteral("The menu video can not be made under this name: ")),
                                  Pages(), QStringLiteral("*.avi;*.divx|*.avi;*.divx")))
        return;

    ResizeBorder1->hide();
    ResizeBorder1->SetToControl(nullptr);
    // shown takes the value of CurrentPage now, before the pages are laid out in turn; reading
    // CurrentPage inside the callback would give whatever page was current by then.
    run.KeepShownPage([this, shown = CurrentPage] {
        CurrentPage = shown;
        PlacePictures(false, true);
    });
    run.Progress(QStringLiteral("Creating picture..."));
    TitleMenuRequest request;
    request.video = video;
    request.menuName = MenuBaseName();
    request.sound = Editor->Page.SoundForMenu;
    request.buttons = NumOfChapters;
    request.perPage = ChaptersPerPage;
    request.style = {OverlayKind, FramePicturePath(), FontSetOf(*Label4[0])};
    request.failedMenuMessage = GetMsg(QStringLiteral("frmPreviewMenu"), 102,
                                       QStringLiteral("The title menu could not be added to the project"));
    TitleMenusMade made;
    // CreateTitleMenus calls the layout callback once per page, just before that page is painted.
    // On failure the lists given by the caller are not touched.
    if (!CreateTitleMenus(
            mainWindow_, *this, run, request, [this](int page, int) { return LayOutPageForMenu(*this, page); }, movies,
            Editor->Pictures, made))
        return;
    if (!run.EndWithMenusMade(
            ShowMsgAtEnd ? GetMsg(QStringLiteral("frmPreviewMenu"), 1, QStringLiteral("Creating menu for titles done."))
                         : QString(),
            *this))
        return;
    // Either pointer may be null. The lists are written only after the run has ended well.
    if (MenuPagesID) *MenuPagesID = QStringList{QString()} + made.menus;
    if (MainMenusID) *MainMenusID = QStringList{QString()} + made.mains;
    // frmManyMovies::Form_Unload reads this flag and creates chapters only when it is set and its
    // check box asks for them.
    list->HasCreateMenu = true;
}
