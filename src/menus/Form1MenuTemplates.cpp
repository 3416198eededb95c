// The main window's two template commands of the Tools menu.

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "menus/MenuTemplates.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/CdlgEx.h"
#include "services/Module1.h"

#include <optional>

namespace {

// The file chosen in the templates folder; nothing on cancel.
std::optional<QString> ChooseTemplate(Form1& form, bool save) {
    CdlgEx dialog;
    dialog.hOwner = &form;
    dialog.InitDir = TemplatesFolder();
    dialog.Filter = QStringLiteral("*.xml|*.xml");
    dialog.DefaultExt = QStringLiteral("xml");
    dialog.Flags = cdlOFNExplorer | (save ? cdlOFNOverwritePrompt : cdlOFNFileMustExist);
    dialog.CancelError = true;
    try {
        if (save) dialog.ShowSave();
        else
            dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    return dialog.Filename;
}

// The LanguageMenus the template's comments go under: the canvas menu's parent,
// else the selected LanguageMenus or the one the selected node lies in.
TreeNode* TemplateTarget() {
    if (const TreeNode* menu = GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID))) return menu->Parent();
    TreeNode* selected = Project().Tree().SelectedItem();
    if (!selected) return nullptr;
    if (TextEquals(selected->Text(), QStringLiteral("languagemenus"))) return selected;
    TreeNode* parent = selected->Parent();
    return parent && TextEquals(parent->Text(), QStringLiteral("languagemenus")) ? parent : nullptr;
}

}  // namespace

void Form1::mnuExportToTemplate_Click() {
    if (Canvas().CurrentMenuID <= 0) return;
    TreeNode* menu = GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID));
    if (!menu) return;
    if (const std::optional<QString> path = ChooseTemplate(*this, true)) ExportTemplateToXml(*path, menu);
}

void Form1::mnuInsertTemplate_Click() {
    const std::optional<QString> path = ChooseTemplate(*this, false);
    if (!path) return;
    if (TreeNode* target = TemplateTarget()) InsertTemplateFromXml(*this, *path, Project().Tree(), target);
}
