#pragma once
// Asks for the path of "cli.exe" when a menu video is to be encoded with it and
// the stored path names no file. Label2 links to our page on the encoders that
// come with the program.

#include "options/ToolPathDialog.h"

class LinkLabel;

class frmCliPath : public ToolPathDialog {
    Q_OBJECT

public:
    explicit frmCliPath(QWidget* parent = nullptr);

    LinkLabel* Label2;
    QLabel* Label3;
};

// Our page on the encoders that come with the program, in its help folder.
QString EncodersHelpPage();
