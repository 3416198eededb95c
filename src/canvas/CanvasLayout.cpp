#include "canvas/CanvasLayout.h"

#include "mainwindow/Form1.h"
#include "platform/picturebox.h"
#include "services/ProgramSettings.h"

void PicCon_Resize(Form1& form) {
    const int ruler = Settings().RulerSize;
    form.Picture1->move(ruler, form.ToolbarPic->height() + ruler);
}
