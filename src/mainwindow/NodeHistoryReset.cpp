#include "mainwindow/NodeHistoryReset.h"

#include "mainwindow/Form1.h"

void ResetNodeHistory(Form1& form) {
    for (const char* name : {"mnuNextNode", "mnuPreviusNode"}) form.Item(name)->setEnabled(false);
}
