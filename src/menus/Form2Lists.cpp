// The action-list editor's target lists: a title's tracks and chapters, a menu's
// buttons, an action row loaded back into the type and target lists, and the
// small events that mark a picked target or start editing a row.

#include "menus/Form2.h"

#include "canvas/CanvasState.h"
#include "media/mAVIDecs.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <QLabel>
#include <QListWidget>

namespace {

// Text for column 1 of the placeholder row only. Command1_Click recognises that row by its empty
// column 0, not by this wording.
const QString kNoButtons = QStringLiteral("No buttons in menu");

// Selects, from the top, the first row one of whose sub-items is exactly reference;
// nullptr, with the selection left as it was, when none is.
QTreeWidgetItem* FindByID(ListView& list, const QString& reference) {
    for (int i = 1; i <= list.ItemCount(); ++i) {
        QTreeWidgetItem* row = list.Item(i);
        // Column 0 is skipped because it holds a caption, such as a chapter's number or a track's
        // type, which must not be taken for an ID.
        for (int column = 1; column < list.columnCount(); ++column) {
            if (row->text(column) != reference) continue;
            list.setCurrentItem(row);
            list.scrollToItem(row);
            return row;
        }
    }
    return nullptr;
}

// The name of the first action inside the button's select action; the
// reference itself when the Action holds none, or names no element.
QString FirstActionName(const TreeNode* button) {
    const QString selectAction = Project().GetPropertyInNode(button, QStringLiteral("selectAction"));
    if (selectAction.isEmpty()) return QString();
    // A child that has children of its own is taken as a nested action and its text as the
    // action's name; childless nodes are passed over.
    if (const TreeNode* action = ElementOfID(selectAction))
        for (const TreeNode* child = action->Child(); child; child = child->Next())
            if (child->Children() > 0) return child->Text();
    return selectAction;
}

// The value of the last Translation of the chapter's TranslationLookup; empty when there is none.
QString ChapterName(const TreeNode* chapter) {
    // The name is reached in steps, from the chapter to its lookup, then to a translation, then to
    // that translation's value; a step that leads nowhere gives an empty name instead of an error.
    const ProjectTree& project = Project();
    const TreeNode* lookup = ElementOfID(project.GetPropertyInNode(chapter, QStringLiteral("translationLookupID")));
    if (!lookup) return QString();
    const QString translation = project.Get1NodeInNode(lookup, QStringLiteral("Translation"));
    const TreeNode* node = translation.isEmpty() ? nullptr : ElementOfID(translation);
    return node ? project.GetPropertyInNode(node, QStringLiteral("value")) : QString();
}

// Adds one row for each video track of a chapter, so a chapter may get several rows or none. With
// three chapters, the first having two video tracks and the second none, the rows are numbered 1,
// 1 and 3.
void AddChapterRows(ListView& chapters, const TreeNode* title) {
    const ProjectTree& project = Project();
    int number = 0;
    for (const QString& chapterID : project.GetAllNodesInNode(title, QStringLiteral("Chapter"))) {
        // Counted before the element is looked up, so a chapter whose ID leads to no element still
        // uses up its number and the later ones keep their position.
        ++number;
        const TreeNode* chapter = ElementOfID(chapterID);
        if (!chapter) continue;
        QTreeWidgetItem* last = nullptr;
        for (const QString& trackID : project.GetAllNodesInNode(chapter, QStringLiteral("MediaTrack"))) {
            const TreeNode* track = ElementOfID(trackID);
            if (!track ||
                !TextEquals(project.GetPropertyInNode(track, QStringLiteral("type")), QStringLiteral("video")))
                continue;
            last = chapters.AddItem(QString::number(number));
            last->setText(1, chapterID);
            last->setText(2, project.GetPropertyInNode(track, QStringLiteral("startFrame")));
            last->setText(3, project.GetPropertyInNode(track, QStringLiteral("endFrame")));
        }
        // The name goes on the last row of the chapter only; last is still null when no video
        // track was found.
        if (last) last->setText(4, ChapterName(chapter));
    }
}

}  // namespace

// Column 0 of the title row is a file path, resolved against the program's folder, and column 1 is
// the title's ID. Both target lists are emptied before they are filled, so rows of the title shown
// before cannot be picked for this one.
void Form2::lstTitles_ItemClick(QTreeWidgetItem* Item) {
    if (!Item) return;
    lstTracks->clear();
    double frameRate = 0;
    ListStreamsInListView(ResolvePath(AppPath(), Item->text(0)), *lstTracks, false, frameRate);

    lstChapters->clear();
    // Row "0" stands for the whole title and carries the title's ID, so a play action can aim at
    // it. It is added before the title is looked up and is there even when the project has no such
    // element.
    QTreeWidgetItem* itself = lstChapters->AddItem(QStringLiteral("0"));
    itself->setText(1, Item->text(1));
    itself->setText(2, QStringLiteral("The Title it self"));
    if (const TreeNode* title = ElementOfID(Item->text(1))) AddChapterRows(*lstChapters, title);
}

void Form2::lstMenus_ItemClick(QTreeWidgetItem* Item) {
    if (!Item) return;
    lstButtons->clear();
    const ProjectTree& project = Project();
    const TreeNode* menu = ElementOfID(Item->text(3));
    const QStringList buttons = menu ? project.GetAllNodesInNode(menu, QStringLiteral("ButtonMenu")) : QStringList();
    for (const QString& buttonID : buttons) {
        const TreeNode* button = ElementOfID(buttonID);
        // Column 0 holds the button's ID, which Command1_Click stores in the action. The row is
        // added even when the ID leads to no element, with an empty action name.
        lstButtons->AddItem(buttonID)->setText(1, button ? FirstActionName(button) : QString());
    }
    if (buttons.isEmpty()) lstButtons->AddItem(QString())->setText(1, kNoButtons);
    TargetPending_ = true;
}

// Works in two stages: the type is selected first through SelectType, which also runs List1_Click,
// and then the row's IDs are searched in the lists that belong to that kind. A type that matches
// no kind leaves the target lists without a search.
void Form2::lstActions_ItemClick(QTreeWidgetItem* Item) {
    if (!Item) return;
    const QString type = Item->text(0), id1 = Item->text(1), id2 = Item->text(2);
    for (int i = 0; i < List1->count(); ++i)
        if (TextEquals(List1->item(i)->text(), type)) {
            SelectType(i);
            break;
        }

    // The title has to be loaded before ID2 is searched, because lstTitles_ItemClick is what fills
    // lstTracks and lstChapters; searching first would look through the rows of another title.
    auto findTitle = [&] {
        if (QTreeWidgetItem* title = FindByID(*lstTitles, id1)) lstTitles_ItemClick(title);
    };
    // Lower case here lets the comparisons below accept the type in any case, so their literals
    // must stay in lower case.
    const QString kind = type.toLower();
    if (kind == QLatin1String("subtitleselectaction") || kind == QLatin1String("audioselectaction")) {
        findTitle();
        FindByID(*lstTracks, id2);
    } else if (kind == QLatin1String("playaction") || kind == QLatin1String("playfromcurrentoffsetaction")) {
        findTitle();
        FindByID(*lstChapters, id2);
    } else if (kind == QLatin1String("menutransitionaction")) {
        FindByID(*lstMenus, id1);
    } else if (kind == QLatin1String("buttontransitionaction")) {
        // Rows count from 1, so the item's index from 0 is the number of the row above it.
        ListButtonsAfter(lstActions->Item(lstActions->indexOfTopLevelItem(Item)));
        // FindByID cannot serve here, since it skips column 0 and that is where lstButtons keeps
        // the IDs.
        for (int i = 1; i <= lstButtons->ItemCount(); ++i)
            if (lstButtons->Item(i)->text(0) == id1) {
                lstButtons->setCurrentItem(lstButtons->Item(i));
                break;
            }
    }
}

// Only the row directly above counts, not an earlier menu transition further up. For the third
// action the caller passes Item(2), the second row; if that is a menu transition to 12, the
// buttons come from the lstMenus row with key "k12".
void Form2::ListButtonsAfter(const QTreeWidgetItem* previous) {
    QString menuID = QString::number(Canvas().CurrentMenuID);
    Label2->setText(QStringLiteral("Select Button"));
    if (previous && previous->text(0) == QLatin1String("MenuTransitionAction")) {  // with case
        menuID = previous->text(1);
        Label2->setText(QStringLiteral("Select Button from menu in latest MenuTransitionAction"));
    }
    // Runs the menu's click procedure to fill lstButtons without selecting the menu in lstMenus.
    // When the menu has no row, the list is emptied so that buttons of another menu cannot be
    // picked.
    if (QTreeWidgetItem* menu = lstMenus->ItemByKey(QStringLiteral("k") + menuID)) lstMenus_ItemClick(menu);
    else
        lstButtons->clear();
}

// The flag makes Ok ask whether to add the picked target first; Command1_Click clears it once the
// row is written.
void Form2::lstTracks_ItemClick(QTreeWidgetItem*) { TargetPending_ = true; }
void Form2::lstChapters_ItemClick(QTreeWidgetItem*) { TargetPending_ = true; }
void Form2::lstButtons_ItemClick(QTreeWidgetItem*) { TargetPending_ = true; }

void Form2::lstActions_DblClick() { EnterEditMode(); }

void Form2::lstActions_KeyDown(int16_t KeyCode, int16_t) {
    // Goes through the Delete button's procedure, so edit mode is ended before the row is removed
    // here too.
    if (KeyCode == vbKeyDelete) Command2_Click();
}
