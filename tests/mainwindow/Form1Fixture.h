#pragma once
// A freshly started main window with the program-wide state of a fresh start.

#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "platform/treeview.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "support/DialogScript.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

// Every test starts from fresh program-wide state (tests/support/TestMain.cpp).
class Form1Test : public ::testing::Test {
protected:
    std::unique_ptr<Form1> Start() { return MakeShownWindow<Form1>(875, 533); }
};
