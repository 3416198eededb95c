#include "canvas/CanvasReset.h"

#include "canvas/MenuCanvas.h"
#include "mainwindow/MainState.h"

#include <QWidget>

void ResetCanvas(Form1& form) {
    qDeleteAll(CanvasButtons(form));
    MainState().CurrentMenuID = 0;
    MainState().SelectedButtonIndex = 0;
}
