#include "mainwindow/NormalizeIDs.h"

#include "canvas/CanvasState.h"
#include "canvas/MenuCanvas.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "menus/MenuTracks.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ExtraInfo.h"
#include "project/ProjectIDs.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <optional>
#include <string>

namespace {

bool IsObjectIdName(std::string_view name) { return name.size() == 8 && qstrnicmp(name.data(), "objectid", 8) == 0; }

// The key of the element whose objectID has the given four-digit form.
QString KeyOfForm(const QString& form) { return QStringLiteral("k") + PlainId(form); }

// Why the IDs cannot be renumbered safely: an objectID whose element is keyed
// otherwise, a "k" key that no objectID gives, or an ID held twice.
std::optional<QString> Disagreement(TreeNode* root, const IdList& ids) {
    for (qsizetype p = 2; p <= ids.Count(); ++p)
        if (ids.At(p) == ids.At(p - 1))
            return QStringLiteral("The ID ") + PlainId(ids.At(p)) +
                   QStringLiteral(" is held by more than one element.");
    std::optional<QString> why;
    qsizetype keyed = 0;
    std::string buffer;
    WalkFrom(root, [&](TreeNode* node) {
        if (why) return;
        std::string_view name, value;
        // An attribute leaf ("name = value") is no element and holds no element key.
        if (node->Children() > 0 || !SplitLeafText(node->Utf8Text(buffer), name, value)) {
            if (node->Key().startsWith(QLatin1Char('k'))) ++keyed;
            return;
        }
        if (!IsObjectIdName(name)) return;
        const TreeNode* element = node->Parent();
        if (!element || element->Key() != KeyOfForm(IdForm(value)))
            why = QStringLiteral("The objectID ") + QString::fromUtf8(value.data(), value.size()) +
                  QStringLiteral(" does not match the key of its element.");
    });
    if (!why && keyed != ids.Count()) why = QStringLiteral("An element's key matches no objectID.");
    return why;
}

// Rewrites references with the new IDs: an ID's position in the list, or for an ID
// that is not there the next fresh one above the list, after a message.
struct Renumbering {
    Form1& form;
    const IdList& ids;
    int32_t& notFound;

    QString NewId(const QString& form4, const QString& usedBy, TreeNode* shown) {
        if (const qsizetype position = ids.Position(form4)) return QString::number(position);
        ++notFound;
        const QString fresh = QString::number(ids.Count() + notFound);
        if (shown) form.TreeView1->EnsureVisible(shown);
        TellOnMainWindow(form, GetMsg(QStringLiteral("Form1"), 30, "Error while normalize at ID ") + PlainId(form4) +
                                   usedBy + GetMsg(QStringLiteral("Form1"), 31, ". New ID for this will be ") + fresh);
        return fresh;
    }

    // The rectID and menuID of an element's ExtraInfo; a tag that does not parse stays.
    void UpdateExtraInfo(TreeNode* element) {
        ExtraInfo record(element->Tag());
        if (!record.Parsed()) return;
        bool changed = false;
        for (const char* name : {"rectID", "menuID"}) {
            if (!record.Has(name)) continue;
            const QString usedBy = GetMsg(QStringLiteral("Form1"), 29, " in extra info used by ") + AppExeName();
            record.SetAttr(name, NewId(IdForm(record.Attr(name)), usedBy, nullptr));
            changed = true;
        }
        if (changed) element->SetTag(record.Text());
    }

    // A reference leaf keeps its text up to the first "=", then a blank and the new ID.
    void UpdateLeaf(TreeNode* leaf, std::string& buffer) {
        std::string_view name, value;
        if (!SplitLeafText(leaf->Utf8Text(buffer), name, value) || !IsReferenceName(name) || RefersToNothing(value))
            return;
        const QString newId = NewId(IdForm(value), QString(), leaf);
        const QString& text = leaf->Text();
        leaf->SetText(text.left(text.indexOf('=') + 1) + QLatin1Char(' ') + newId);
    }
};

// The menu on the canvas; none when CurrentMenuID names no menu.
TreeNode* CanvasMenu() {
    const int32_t menuID = Canvas().CurrentMenuID;
    TreeNode* menu = menuID != 0 ? GetNodeByKey(QStringLiteral("k") + QString::number(menuID)) : nullptr;
    return menu && TextEquals(menu->Text(), QStringLiteral("DivXMediaMenu")) ? menu : nullptr;
}

// Each element's key follows its objectID's new number, through a key no element
// holds, so that no two elements ever share one.
void Rekey(const IdList& ids) {
    TreeView& tree = Project().Tree();
    for (qsizetype p = 1; p <= ids.Count(); ++p)
        tree.Item(KeyOfForm(ids.At(p)))->SetKey(KeyOfForm(ids.At(p)) + QLatin1Char('n'));
    for (qsizetype p = 1; p <= ids.Count(); ++p)
        tree.Item(KeyOfForm(ids.At(p)) + QLatin1Char('n'))->SetKey(QStringLiteral("k") + QString::number(p));
}

}  // namespace

void ParceToUpdate(Form1& form, TreeNode* node, int32_t& NotFoundCount, const IdList& ids) {
    Renumbering renumbering{form, ids, NotFoundCount};
    std::string buffer;
    WalkFrom(node, [&](TreeNode* visited) {
        if (visited->Children() > 0) {
            if (!visited->Tag().isEmpty()) renumbering.UpdateExtraInfo(visited);
        } else {
            renumbering.UpdateLeaf(visited, buffer);
        }
    });
}

void NormalizeFile(Form1& form) {
    TreeNode* root = ProjectRoot();
    if (!root) return;
    ProjectTree& project = Project();
    IdList ids;
    LoadIDs(root, ids);
    if (const auto why = Disagreement(root, ids)) {
        TellOnMainWindow(
            form, QStringLiteral("The IDs cannot be normalized: ") + *why + QStringLiteral(" Nothing was changed."));
        return;
    }
    TreeNode* canvasMenu = CanvasMenu();
    int32_t notFound = 0;
    ParceToUpdate(form, root, notFound, ids);
    Rekey(ids);
    // The canvas menu's number follows it; a stale number goes, lest it name another element now.
    Canvas().CurrentMenuID = canvasMenu ? canvasMenu->Key().mid(1).toInt() : 0;
    LoadMediaTracsFromMenuTracs();
    project.NextObjectID = static_cast<int32_t>(ids.Count()) + notFound + 1;
    Shared().FileChanged = true;
    form.TreeView1_NodeClick(project.Tree().SelectedItem());
    if (canvasMenu) ParceMenu(form, canvasMenu);
    EmptyUndoStack(form);
    TellOnMainWindow(form, GetMsg(QStringLiteral("Form1"), 25, "Normalize complete"));
}
