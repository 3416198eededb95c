#include "generators/titlemenu/frmPreviewMenu.h"

// Stand-in until the creation is built: makes nothing.
void frmPreviewMenu::CreateFile(QString&, QStringList*, QStringList*, bool) {}
