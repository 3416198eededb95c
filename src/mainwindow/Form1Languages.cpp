// The interface-language menu: one item per language file, and the switch to
// the language of a clicked item.

#include "mainwindow/Form1.h"

#include "platform/app.h"
#include "platform/files.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <QMenu>

// The item text is the file name less the executable's name, ".exe.xml" and the
// one character before them; a file with nothing left gets no item.
void Form1::FillLanguageMenu() {
    QAction* model = Item("mnuLangDef", 0);
    QMenu* menu = qobject_cast<QMenu*>(model->parent());
    for (QAction* item : ItemArray("mnuLangDef"))
        if (item != model) delete item;
    const QString ending = AppExeName() + ".exe.xml";
    int index = 0;
    for (const QString& name : FindFiles(AppPath(), "*" + ending)) {
        const qsizetype length = name.size() - ending.size() - 1;
        if (length < 1) continue;
        AddArrayItem(menu, "mnuLangDef", ++index, name.left(length))->setCheckable(model->isCheckable());
    }
    model->setVisible(false);
}

// A language whose file has gone or does not load changes nothing.
void Form1::mnuLangDef_Click(int16_t Index) {
    QAction* clicked = Item("mnuLangDef", Index);
    if (!clicked || !LoadNewLang(LanguageBaseName(clicked->text()), this)) return;
    Settings().KeptLang.clear();
    for (QAction* item : ItemArray("mnuLangDef")) item->setChecked(false);
    clicked->setChecked(true);
    LoadTextForDesign(*frmProp.Unmade());
    LoadTextForDesign(*frmPropMenu.Unmade());
    LoadTextForDesign(*frmPropText.Unmade());
    frmProp.Unmade()->Picture1_Paint();
    frmPropMenu.Unmade()->Picture1_Paint();
    ShowLanguageCredit(true);
}
