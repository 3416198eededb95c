/*
 * Forwards to the form's member, so callers manage with a forward declaration.
 */
#include "mainwindow/NodeHistoryReset.h"

#include "mainwindow/Form1.h"

void ResetNodeHistory(Form1& form) { form.ResetNodeHistory(); }
