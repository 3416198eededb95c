#pragma once
// Filling the button property window. Stand-in until the property windows are built.

#include <cstdint>

class Form1;

// Refills frmProp with the properties of canvas button Index; with reloadActions
// also its action list.
void AddPropertiesButton(Form1& form, int32_t Index, bool reloadActions);
