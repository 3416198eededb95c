/*
 * Gives the buttons of a created title menu their highlights and actions by operating the main
 * window and the action editor. For a page of picture buttons, PreparePlayActions comes first,
 * then GivePictureButtonItsAction for the single buttons; the page links follow their own path
 * from TitlePageLinks to GiveTitlePageLinks. The steps pass data through selections: the rows
 * chosen in the editor's lists and the button selected on the canvas decide what the next call
 * works on, so their order must be kept.
 */
#include "generators/titlemenu/TitleHighlights.h"

#include "canvas/ButtonEvents.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "mainwindow/Form1.h"
#include "menus/Form2.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/GeneratedOverlays.h"
#include "platform/listview.h"
#include "platform/treeview.h"
#include "project/ProjectTree.h"

#include <cmath>
#include <QFontMetrics>

namespace {

// The row of the title itself, first of the title's chapter rows.
void ChooseTitleItself(Form2& editor) {
    if (QTreeWidgetItem* itself = editor.lstChapters->Item(1)) editor.lstChapters->setCurrentItem(itself);
}

// Column 3 of the list holds the menu's objectID. When no row matches, the earlier selection
// stays.
void ChooseMenu(Form2& editor, const QString& menuID) {
    for (int row = 1; row <= editor.lstMenus->ItemCount(); ++row)
        if (QTreeWidgetItem* item = editor.lstMenus->Item(row); item->text(3) == menuID) {
            editor.lstMenus->setCurrentItem(item);
            return;
        }
}

// Halves go to the even neighbour under the default rounding mode: 10.5 gives 10, 11.5 gives 12.
int HalfEven(double value) { return int(std::nearbyint(value)); }

}  // namespace

QString FrameHighlightOf(const TitleHighlightStyle& style) {
    if (style.whatOverlay != 0 || FramesOverlayBitmap(style.buttonPicture).isEmpty()) return QString();
    return QStringLiteral("frames\\") + FramesOverlayName(style.buttonPicture) + QStringLiteral(".bmp");
}

// For a button at (100, 50) of 120 x 90 and a text of 61 x 15, the left edge is 100 + 59 / 2.0 =
// 129.5, rounded to 130, the top 50 + 90 + 3 = 143, and the size 64 x 19.
QRect TitleNameHighlightRect(const QRect& button, const QSize& textSize) {
    return {HalfEven(button.x() + (button.width() - textSize.width()) / 2.0), button.y() + button.height() + 3,
            textSize.width() + 3, textSize.height() + 4};
}

void GiveMainHighlight(Form1& form) {
    SetSpecialOverlay(form, QStringLiteral("Oval"), form.Item(QStringLiteral("mnuOverlayOval")), QString());
}

void PreparePlayActions(Form1& form, Form2& editor) {
    form.LoadTitlesInForm();
    ChooseActionKind(editor, QStringLiteral("PlayAction"));
}

bool GivePictureButtonItsAction(Form1& form, Form2& editor, const TitlePictureButton& button,
                                const TitleHighlightStyle& style) {
    ChooseTitleRow(editor, button.titleID);
    // The selection is read back because the title may not be in the list; going on would give the
    // button whichever title was selected before.
    if (const QTreeWidgetItem* title = editor.lstTitles->SelectedItem(); !title || title->text(1) != button.titleID)
        return false;
    ChooseTitleItself(editor);
    editor.Command1_Click();
    // SetThisOverlay takes no button, so the canvas button has to be selected before it.
    Label1_Click(form, button.canvasIndex);
    if (const QString frame = FrameHighlightOf(style); !frame.isEmpty()) {
        SetThisOverlay(form, frame);
    } else {
        const QFontMetrics metrics(style.buttonFont.font);
        ApplyCaptionTextOverlay(
            form, button.canvasIndex, style.buttonFont, button.titleName,
            TitleNameHighlightRect(button.rect, {metrics.horizontalAdvance(button.titleName), metrics.height()}));
    }
    GiveSelectAction(form, editor, button.objectID);
    return true;
}

// Next links come first, then Previous. Menus A, B, C give next[0] to B, next[1] to C, previous[1]
// to A and previous[2] to B. A single page gives no links, and value() yields an empty ID where a
// button list is too short.
QList<TitlePageLink> TitlePageLinks(const QStringList& menus, const QStringList& previous, const QStringList& next) {
    QList<TitlePageLink> links;
    for (int page = 0; page + 1 < menus.size(); ++page) links.push_back({next.value(page), menus[page + 1]});
    for (int page = 1; page < menus.size(); ++page) links.push_back({previous.value(page), menus[page - 1]});
    return links;
}

void GiveTitlePageLinks(Form1& form, Form2& editor, const QList<TitlePageLink>& links) {
    // A menu of one page leaves the editor untouched.
    if (links.isEmpty()) return;
    form.LoadTitlesInForm();
    ChooseActionKind(editor, QStringLiteral("MenuTransitionAction"));
    ProjectTree& project = Project();
    for (const TitlePageLink& link : links) {
        ChooseMenu(editor, link.menuID);
        // Tree nodes are keyed by "k" and the objectID. The node is selected and its click handler
        // called directly, so the main window follows as it would for a user's click.
        TreeNode* button = GetNodeByKey(QStringLiteral("k") + link.buttonID);
        project.Tree().SetSelectedItem(button);
        form.TreeView1_NodeClick(button);
        if (TreeNode* menu = button->Parent()) menu->SetExpanded(false);
        editor.Command1_Click();
        GiveSelectAction(form, editor, link.buttonID);
    }
}
