// The property pane of the element shown: its attribute lines and its help
// section; and the way back from the canvas, a moved or resized button written
// into its MenuRectangle.

#include "canvas/MoveResize.h"
#include "mainwindow/Form1.h"

#include "helpviewer/TextFormat.h"
#include "mainwindow/NodeHelpDocument.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/ButtonProperties.h"
#include "properties/Properties.h"
#include "services/Module1.h"

#include <QLabel>

namespace {

// The attribute lines of a LanguageMenus element: its starting and root menu.
constexpr int kStartingMenuLine = 3;
constexpr int kRootMenuLine = 4;

// The starting and root menu lines become choices of "none" and the element's menus,
// keeping the values they show.
void OfferMenusOfLanguage(Properties& list, const TreeNode* languageMenus) {
    if (list.LinesCount() < kRootMenuLine) return;
    const QStringList menus = Project().GetAllNodesInNode(languageMenus, QStringLiteral("divxmediamenu"));
    for (int line : {kStartingMenuLine, kRootMenuLine}) {
        list.ClearItemsInCombo(line);
        list.AddItemsInCombo(line, QStringLiteral("none"));
        if (!menus.isEmpty()) list.AddItemsInCombo(line, menus);
    }
    // The captions are read before the item types change and put back afterwards, so the shown
    // values do not depend on what the change does to them.
    const QString starting = list.Caption(kStartingMenuLine, 2);
    const QString root = list.Caption(kRootMenuLine, 2);
    list.SetItemType(kStartingMenuLine, -1);
    list.SetItemType(kRootMenuLine, -1);
    list.SetCaption(kStartingMenuLine, 2, starting);
    list.SetCaption(kRootMenuLine, 2, root);
}

}  // namespace

void Form1::LoadPropInPic2(TreeNode* Node) {
    Properties1->hide();
    const QString kind = Node->Text().toLower();
    Item("mnuRefreshTitle")->setEnabled(kind == QLatin1String("title"));
    Item("mnuRemoveTitle")->setEnabled(kind == QLatin1String("title"));
    Item("mnuRemoveLang")->setEnabled(kind == QLatin1String("languagemenus"));
    lblPropFor->setText(Node->Text() + " properties");

    for (const TreeNode* child = Node->Child(); child; child = child->Next()) {
        // A child with children of its own is an element, and a text without "=" is no attribute.
        // Skipping both keeps the line numbers a count of attributes alone.
        if (child->Children() > 0 || !child->Text().contains('=')) continue;
        const QString name = LeafName(child->Text());
        Properties1->AddLine(name, LeafValue(child->Text()));
        // The line just added is the last, so LinesCount() is its number. Elements are looked up
        // by a key made from this ID, so it is shown but locked.
        if (TextEquals(name, QStringLiteral("objectid"))) Properties1->SetItemEnabled(Properties1->LinesCount(), false);
    }

    const QString section = NodeHelpSection(Node->Text());
    // An element without a help section leaves the viewer's text as it was. The choice lines come
    // after the loop because they need the finished lines.
    if (!section.isNull()) TextFormat1->SetText(kHelpBoxPrefix + section);
    if (kind == QLatin1String("languagemenus")) OfferMenusOfLanguage(*Properties1, Node);
    Properties1->show();
    Status1->Panel("menu")->SetText(Node->Text());
}

void Form1::UpDateTree(QWidget* Ctl, bool IsMove, bool RefreshProps) {
    // The control's tag holds the number in the button's key. When no button or no MenuRectangle
    // is found, the tree stays unchanged, but the steps after this block still run.
    const TreeNode* button = GetNodeByKey("k" + ControlTag(*Ctl));
    const TreeNode* rectangle = button ? button->Child() : nullptr;
    while (rectangle && rectangle->Text().toUpper() != QLatin1String("MENURECTANGLE")) rectangle = rectangle->Next();
    if (rectangle) {
        const std::pair<const char*, int> sides[] = {
            {"left", Ctl->x()}, {"top", Ctl->y()}, {"width", Ctl->width()}, {"height", Ctl->height()}};
        for (TreeNode* leaf = rectangle->Child(); leaf; leaf = leaf->Next()) {
            const QString text = leaf->Text().toLower();
            for (const auto& [side, value] : sides) {
                // Leaves are matched by how their text begins, whatever the case, and rewritten
                // whole: "Left = 10" with the control at x 25 becomes "left = 25". Other leaves
                // keep their text.
                if (!text.startsWith(QLatin1String(side))) continue;
                leaf->SetText(QLatin1String(side) + " = " + QString::number(value));
                break;
            }
        }
    }
    const int index = Ctl->property("Index").toInt();
    if (RefreshProps) AddPropertiesButton(*this, index, true);
    PlaceShapeFromTag(*this, index, IsMove);
}
