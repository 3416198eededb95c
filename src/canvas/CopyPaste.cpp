/*
 * Copies buttons as pairs of record text and rectangle, kept in two parallel lists, and pastes
 * them by handing each rectangle to AddButtonToMenu and then replacing the new node's record. The
 * canvas is laid out from the tree afterwards, and the pasted buttons are recognised by their
 * index. A copied size is kept apart from these lists, and pasting it goes through the property
 * window's change handler.
 */
#include "canvas/CopyPaste.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MenuCanvas.h"
#include "canvas/Undo.h"
#include "mainwindow/Form1.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/Properties.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <QAction>

namespace {

void Copy(const LabelExBorder& button, CanvasCopies& copies) {
    const TreeNode* node = GetNodeByKey("k" + ControlTag(button));
    const QRect place = button.geometry();
    // A button without a node still adds an entry, because paste reads both lists with the same
    // index.
    copies.CopiedButtonTags << (node ? node->Tag() : QString());
    // The right edge is x plus width, not QRect::right(), which is one less: x 10 and width 100
    // give 110, and paste gets 100 back from 110 - 10.
    copies.CopiedButtonRects << CopiedRect{place.x(), place.y(), place.x() + place.width(), place.y() + place.height()};
}

// The buttons from index first on make the multi-selection, those before it leave it.
void SelectPasted(Form1& form, int32_t first) {
    CanvasState& state = Canvas();
    state.SelectedCount = 0;
    for (LabelExBorder* button : CanvasButtons(form)) {
        const bool pasted = button->property("Index").toInt() >= first;
        button->SetAppearance(pasted ? 1 : 0);
        button->SetForeColor(Settings().defButtonColor);
        if (pasted) ++state.SelectedCount;
    }
}

}  // namespace

void mnuCopyButtons_Click(Form1& form) {
    const CanvasState& state = Canvas();
    QList<const LabelExBorder*> copied;
    for (const LabelExBorder* button : CanvasButtons(form))
        if (state.SelectedCount >= 1 && button->Appearance() == 1) copied << button;
    if (copied.isEmpty() && state.SelectedButtonIndex > 0)
        if (const LabelExBorder* selected = CanvasLabel(form, state.SelectedButtonIndex)) copied << selected;
    if (copied.isEmpty()) return;
    CanvasCopies& copies = Canvas().Copies;
    copies.CopiedButtonTags.clear();
    copies.CopiedButtonRects.clear();
    for (const LabelExBorder* button : copied) Copy(*button, copies);
    for (const char* name : {"mnuPasteButtons", "mnuPasteButtons2"}) form.Item(QLatin1String(name))->setEnabled(true);
    SetControlTag(*form.Item(QStringLiteral("mnuPasteButtons2")), QStringLiteral("1"));
}

void mnuPasteButtons_Click(Form1& form) {
    CanvasState& state = Canvas();
    if (state.CurrentMenuID < 1) return;
    // Works on its own copy, so the calls in the loop, which share the canvas state, cannot change
    // the lists being walked.
    const CanvasCopies copies = state.Copies;
    // Taken before anything is added: with 5 as the highest index now, buttons from 6 on count as
    // pasted.
    const int32_t first = HighestCanvasIndex(form) + 1;
    int32_t pasted = 0;
    {
        // One snapshot for the whole paste; undo is back on whatever happens on the way.
        const UndoBatch batch(form);
        try {
            for (int k = 0; k < copies.CopiedButtonRects.size(); ++k) {
                const CopiedRect& place = copies.CopiedButtonRects[k];
                // AddButtonToMenu takes no arguments; the rectangle reaches it through shB, which
                // must be set before each call.
                state.shB = {float(place.Left), float(place.Top), float(place.Right - place.Left),
                             float(place.Bottom - place.Top)};
                const QString id = form.AddButtonToMenu();
                TreeNode* button = id.isEmpty() ? nullptr : GetNodeByKey("k" + id);
                // When no button could be made the paste ends early, but those already added stay
                // and are laid out and selected below.
                if (!button) break;
                // Replaces the record the new button was given with the copied one, so it must
                // follow AddButtonToMenu.
                button->SetTag(copies.CopiedButtonTags[k]);
                ++pasted;
            }
        } catch (const VbError& error) {
            // A project whose objectIDs clash with the next one takes no more buttons.
            MsgBox(error.Description() + '\n' + QString::number(error.Number()), vbOKOnly, QString(), &form);
        }
        // Also runs after an error, so that the canvas shows the buttons added before it, and
        // stays inside the batch to belong to the same undo step.
        ParceMenu(form, GetNodeByKey("k" + QString::number(state.CurrentMenuID)));
    }
    // A single button is selected as by a click on it; several become a multi-selection instead.
    if (pasted == 1) Label1_Click(form, static_cast<int16_t>(HighestCanvasIndex(form)));
    else if (pasted > 1)
        SelectPasted(form, first);
}

void mnuCopySize_Click(Form1& form) {
    CanvasState& state = Canvas();
    const LabelExBorder* button =
        state.SelectedButtonIndex > 0 ? CanvasLabel(form, state.SelectedButtonIndex) : nullptr;
    if (!button) return;
    state.Copies.SizeCopied = true;
    state.Copies.CopiedWidth = button->width();
    state.Copies.CopiedHeight = button->height();
    form.Item(QStringLiteral("mnuPasteSize2"))->setEnabled(true);
}

void mnuPasteSize_Click(Form1& form) {
    const CanvasState& state = Canvas();
    LabelExBorder* button = state.SelectedButtonIndex > 0 ? CanvasLabel(form, state.SelectedButtonIndex) : nullptr;
    if (!button || !state.Copies.SizeCopied) return;
    button->resize(state.Copies.CopiedWidth, state.Copies.CopiedHeight);
    Properties& lines = *form.frmProp->Properties1;
    // Both captions are set before the handler is called, since it is passed only the line number
    // and not the new value.
    lines.SetCaption(9, 2, QString::number(state.Copies.CopiedWidth));
    lines.SetCaption(10, 2, QString::number(state.Copies.CopiedHeight));
    // Each line as if the user had edited it, the two in one undo step.
    const UndoBatch oneStep(form);
    for (const int32_t line : {9, 10}) {
        // The handler takes these two by reference; whatever it writes to them is dropped, so a
        // request to restore the old text has no effect here.
        QString oldText;
        bool restore = false;
        form.frmProp->Properties1_ValueChanged(line, oldText, restore);
    }
}
