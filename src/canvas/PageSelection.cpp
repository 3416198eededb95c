#include "canvas/PageSelection.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "overlays/TransPaint.h"
#include "properties/frmProp.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/ProgramSettings.h"

#include <QListWidget>
#include <QPushButton>

void Picture1_MouseDown(Form1& form, int16_t Button, int16_t, float X, float Y) {
    if (Button != 1) return;
    CanvasState& state = Canvas();
    DropMultiSelection(form);
    form.ResizeBorder1->SetToControl(nullptr);
    frmProp& window = *form.frmProp;
    window.Properties1->setEnabled(false);
    window.lstButtonActions->clear();
    for (QWidget* control : std::initializer_list<QWidget*>{window.lstButtonActions, window.cmdAddButtonAction,
                                                            window.cmdRemoveButtonAction})
        control->setEnabled(false);
    // The framed overlay goes with the selected button's: nothing stays shown.
    for (const int32_t index : {state.SelectedButtonIndex, state.SelectedShapeIndex})
        if (TransPaint* overlay = CanvasShape(form, index)) overlay->setVisible(IsOnVisibleShape(X + 1, Y + 1));
    state.SelectedShapeIndex = 0;
    state.SelectedButtonIndex = 0;
    if (state.PickButtonMode) {
        state.PickButtonMode = false;
        for (int line = 3; line <= 6; ++line) window.Properties1->SetLabelForeColor(line, 0);
    }
    for (const char* key : {"shapeSelect", "shapeName", "buttonDel", "shapeLineWidth"})
        form.ToolbarPicButton(key)->setEnabled(false);
    form.Item(QStringLiteral("mnuRemoveButton"))->setEnabled(false);
    form.frmPropText->hide();
}
