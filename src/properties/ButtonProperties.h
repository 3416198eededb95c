#pragma once
// Filling the button property window frmProp from the selected canvas button, the
// navigation choices of both property windows, and the button's action and
// navigation lines written back into its ButtonMenu.

#include <cstdint>

class Form1;

// Fills frmProp with canvas button Index: overlayID, selectAction with the
// objectIDs of the button's Action children as its choices and the names of their
// action elements as its tooltip, the four navigation values and the label's
// rectangle; enables the window. With reloadActions the action list
// lstButtonActions is refilled, else left as it is. Nothing happens for an index
// with no label or a label whose Tag names no element.
void AddPropertiesButton(Form1& form, int32_t Index, bool reloadActions);

// frmProp shows no button: its lines emptied and the window switched off, as
// for a canvas where none is selected whose last shown button may be gone.
void ShowNoButtonProperties(Form1& form);

// MenuButtonIDs as the choices of frmProp's navigation lines (3 to 6) and of
// frmPropMenu's startingMenuItemID line (3), which keeps its value.
void UpdateListsWithButtons(Form1& form);

// Writes lines 2 to 6 of frmProp into the attributes of the selected canvas
// button that it has; marks the project changed when a value changed.
void UpdateTreeFromProp(Form1& form);
