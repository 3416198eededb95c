#pragma once
// Asks for the path of "VirtualDubMod.exe" when a menu video is to be encoded
// with it and the stored path names no file.

#include "options/ToolPathDialog.h"

class frmVirtualDubPath : public ToolPathDialog {
    Q_OBJECT

public:
    explicit frmVirtualDubPath(QWidget* parent = nullptr);
};
