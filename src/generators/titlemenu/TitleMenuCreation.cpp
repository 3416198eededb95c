/*
 * Turns a laid-out title menu into project menus, one page after the other. For each page the
 * layout callback gives the scene, which is painted and made into a still video; then the menu
 * node is added and selected, and the buttons, their actions and the ring of links within the page
 * follow. The objectIDs gathered on the way are needed at the end, when the pages are linked with
 * each other. Each step relies on the one before it, and a failure stops the run and ends the
 * loop.
 */
#include "generators/titlemenu/TitleMenuCreation.h"

#include "canvas/CanvasState.h"
#include "divxbuild/frmNewMenu.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/TitleMenuLayout.h"
#include "mainwindow/Form1.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The buttons of one page and their objectIDs.
struct PageButtons {
    QList<TitlePictureButton> pictures;
    QString previous;
    QString next;
    QString main;
};

// Names the menu by its page, so menuName "Films" gives "Films2" for page 2. The dialog's fields
// are set before AddNewMenu is called; an empty result means that no menu was added, which the
// caller tests.
QString MenuOfPage(Form1& form, const TitleMenuRequest& request, int page) {
    frmNewMenu& dialog = form.NewMenuDialog();
    dialog.Combo1->setCurrentIndex(page == 1 ? 4 : 2);  // "title", else "other"
    dialog.Text1->setText(request.menuName + QString::number(page));
    return form.AddNewMenu(false);
}

PageButtons AddPageButtons(Form1& form, const TitleMenuPage& layout, const QList<ManyMoviesEntry>& movies, int page,
                           int count) {
    PageButtons made;
    int16_t canvasIndex = 0;
    // layout.items and layout.scene.buttons share the index n. Item numbers start at 1 and movies
    // at 0, so item 7 reads movies[6].
    for (int n = 0; n < layout.items.size(); ++n) {
        const QRect rect = layout.scene.buttons[n].rect;
        const ManyMoviesEntry& movie = movies[layout.items[n] - 1];
        // The button is made one pixel wider on the right, while the entry recorded below keeps
        // the label's own rectangle. canvasIndex counts from 1 on each page.
        const QString id = AddButtonAt(form, rect.adjusted(0, 0, 1, 0));
        made.pictures.push_back(
            {id, ++canvasIndex, rect, movie.titleID, RemoveExtension(GetFileNameOfPath(movie.path))});
    }
    // The first page gets no Previous and the last no Next; their objectIDs stay empty, and later
    // steps take that as no button.
    if (page > 1) made.previous = AddButtonAt(form, layout.previous);
    if (page < count) made.next = AddButtonAt(form, layout.next);
    if (layout.hasMain) {
        // Main reaches past its label by 5 pixels left and right and 3 above and below: a label of
        // 100 by 20 gives a button of 110 by 26.
        made.main = AddButtonAt(form, layout.main.adjusted(-5, -3, 5, 3));
        GiveMainHighlight(form);
    }
    return made;
}

// The pages made one by one; false, told, at the first that can not be made.
bool MakeTitleMenus(Form1& form, QWidget& owner, GeneratorRun& run, const TitleMenuRequest& request,
                    const TitleMenuLayout& layOut, const QList<ManyMoviesEntry>& movies, PagePictures& pictures,
                    TitleMenusMade& made) {
    // For example, 14 buttons at 6 to a page make 3 pages, the last with 2.
    const int count = TitlePageCount(request.buttons, request.perPage);
    QStringList previous;
    QStringList next;
    for (int page = 1; page <= count; ++page) {
        const TitleMenuPage layout = layOut(page, count);
        run.Progress(QStringLiteral("Creating menu movie... %1").arg(page));
        const QImage picture = DrawTitleMenuPage(layout.scene, page, count, pictures);
        const QString video = PageMenuVideo(request.video, page);
        if (QString failure; !MakeStillMenuVideo(form, picture, video, request.sound, failure)) {
            run.StopAtVideo(video, failure, owner);
            return false;
        }

        run.Progress(QStringLiteral("Adding menu..."));
        const QString menuID = MenuOfPage(form, request, page);
        TreeNode* menu = menuID.isEmpty() ? nullptr : GetNodeByKey(QStringLiteral("k") + menuID);
        if (!menu) {
            run.Stop(request.failedMenuMessage, owner);
            return false;
        }
        run.Progress(QStringLiteral("Setting menu properties..."));
        // AddButtonAt is given the form but no menu, so the new menu has to be the selected and
        // clicked node before the page's buttons are added.
        Project().Tree().SetSelectedItem(menu);
        form.TreeView1_NodeClick(menu);
        const PageButtons buttons = AddPageButtons(form, layout, movies, page, count);

        Form2& editor = run.ActionEditor();
        PreparePlayActions(form, editor);
        PageRing ring;
        ring.previous = buttons.previous;
        ring.main = buttons.main;
        ring.next = buttons.next;
        for (const TitlePictureButton& button : buttons.pictures) {
            ring.pictures << button.objectID;
            if (!GivePictureButtonItsAction(form, editor, button, request.style)) {
                run.Stop(request.failedMenuMessage, owner);
                return false;
            }
        }
        WriteNavigationLinks(PageRingLinks(ring));
        run.UnloadActionEditor();
        made.menus << menuID;
        // One entry is added per page even when the button is missing, so that index page - 1
        // means the same page in all four lists.
        made.mains << buttons.main;
        previous << buttons.previous;
        next << buttons.next;
    }
    // Links between pages wait until the loop is over: page 1's Next needs page 2's menu, which
    // does not exist while page 1 is made.
    GiveTitlePageLinks(form, run.ActionEditor(), TitlePageLinks(made.menus, previous, next));
    run.UnloadActionEditor();
    return true;
}

}  // namespace

QString MovieWithoutTitle(const QList<ManyMoviesEntry>& movies, int buttons) {
    for (int i = 0; i < buttons; ++i) {
        // A list shorter than buttons gives the same empty text as success, so the caller has to
        // compare the sizes itself.
        if (i >= movies.size()) return QString();
        const TreeNode* title =
            movies[i].titleID.isEmpty() ? nullptr : GetNodeByKey(QStringLiteral("k") + movies[i].titleID);
        // The node must exist and also be a "Title": an objectID that leads to another kind of
        // node counts as a lost title.
        if (!title || title->Text() != QLatin1String("Title")) return movies[i].path;
    }
    return QString();
}

bool CreateTitleMenus(Form1& form, QWidget& owner, GeneratorRun& run, const TitleMenuRequest& request,
                      const TitleMenuLayout& layOut, const QList<ManyMoviesEntry>& movies, PagePictures& pictures,
                      TitleMenusMade& made) {
    return run.Attempt([&] { return MakeTitleMenus(form, owner, run, request, layOut, movies, pictures, made); },
                       request.failedMenuMessage, owner);
}
