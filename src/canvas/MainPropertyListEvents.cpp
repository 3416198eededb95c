#include "canvas/MainPropertyListEvents.h"

#include "mainwindow/Form1.h"
#include "platform/sound.h"
#include "platform/treeview.h"
#include "project/ProjectTree.h"
#include "properties/Properties.h"
#include "services/SharedState.h"

#include <QLabel>

namespace {

bool CaptionStarts(const QLabel& label, QLatin1String kind) { return label.text().left(kind.size()).toLower() == kind; }

}  // namespace

void Properties1_MouseAtText(Properties& list, int32_t Index, int32_t Button) {
    if (Button != 2) return;
    list.SetItemEnabled(Index, false);
    list.SetItemEnabled(Index, true);
}

// Accepted edits are written as they stand, into an attribute the element
// has, at every keystroke; the element kind is told by the caption above the list.
void Form1::Properties1_ValueChanged(int32_t AtLine, QString&, bool& RestoreOldForText) {
    ProjectTree& project = Project();
    TreeNode* target = project.GetParentNode();
    const QString name = Properties1->Caption(AtLine, 1);
    QString attribute;
    if (CaptionStarts(*lblPropFor, QLatin1String("languagemenus"))) {
        // The caption and the selection disagree: the edit is left alone.
        if (!target || target->Text().toLower() != QLatin1String("languagemenus")) return;
        if (AtLine == 3) attribute = QStringLiteral("startingMenuID");
        else if (AtLine == 4)
            attribute = QStringLiteral("rootMenuID");
    } else if (CaptionStarts(*lblPropFor, QLatin1String("translation"))) {
        if (name == QLatin1String("value")) attribute = name;
    } else if (CaptionStarts(*lblPropFor, QLatin1String("mediatrack"))) {
        const QString lower = name.toLower();
        if (lower == QLatin1String("startframe") || lower == QLatin1String("endframe")) attribute = name;
    }
    if (attribute.isEmpty() || !target) {
        RestoreOldForText = true;
        Beep();
        return;
    }
    project.UpdatePropertyInNode(target, attribute, Properties1->Caption(AtLine, 2), false);
    Shared().FileChanged = true;
}
