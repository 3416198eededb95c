// libFuzzer target for the language-file reader: any file is taken as the
// language of a window with controls of every kind the texts are put on, or
// passed over, and messages come from it or from the built-in texts.

#include "FuzzSupport.h"
#include "platform/controls.h"
#include "platform/listview.h"
#include "services/LangDoc.h"

#include <cstdio>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

// A window with a caption, a label, a button, a tab strip, a list view, a
// toolbar, a menu and a control array.
QWidget& Window() {
    static QWidget window;
    static bool built = false;
    if (built) return window;
    built = true;
    window.setObjectName("Form1");
    (new QLabel(&window))->setObjectName("lblTitle");
    (new QPushButton(&window))->setObjectName("cmdOK");
    auto* tabs = new TabStrip(&window);
    tabs->setObjectName("TabStrip1");
    tabs->addTab("one");
    tabs->addTab("two");
    auto* list = new ListView(&window);
    list->setObjectName("lstTracks");
    list->setHeaderLabels({"Track", "Info"});
    auto* toolbar = new Toolbar(&window);
    toolbar->setObjectName("Toolbar1");
    toolbar->addAction("open");
    auto* menu = new QMenu(&window);
    menu->addAction("Open")->setObjectName("mnuOpen");
    for (int i = 0; i < 2; ++i) {
        auto* option = new QPushButton(&window);
        option->setObjectName("Option1");
        option->setProperty("Index", i);
    }
    return window;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProgram program;
    program.Write("English.Orvelline.exe.xml", data, size);
    LoadNewLang("English.Orvelline.exe", &Window());
    for (const char* owner : {"Form1", "Module1"})
        for (int number : {-1, 0, 1, 12}) GetMsg(owner, number, "built-in");
    return 0;
}
