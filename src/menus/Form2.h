#pragma once
// The action-list editor. Stand-in until the editor is built: holds only the rows
// of the list being edited and whose list it is.

#include "platform/listview.h"

#include <cstdint>
#include <QDialog>

class Form1;

class Form2 : public QDialog {
    Q_OBJECT

public:
    explicit Form2(QWidget* parent = nullptr);

    // One row per action: the element name, then the two reference values
    // (columns "Type", "ID1", "ID2").
    ListView* lstActions;
    // 1 while a button's list is edited, 0 for a menu's enter or exit list.
    int32_t ActionFor = 0;
};

// The main window's editor, loaded hidden when first referenced.
Form2& LoadedForm2(Form1& form);
// Unloads the editor; the next reference loads a fresh one.
void UnloadForm2(Form1& form);
