// The picture buttons of the title-menu window: built from the several-movies
// dialog's list, laid out on pages, pressed, dragged, resized and renamed, and
// the commands that act on all of them.

#include "generators/titlemenu/frmPreviewMenu.h"

void frmPreviewMenu::LoadImages() {}
void frmPreviewMenu::PlacePictures(bool, bool) {}
void frmPreviewMenu::SetPage(int32_t page) { CurrentPage = page; }
void frmPreviewMenu::cmdBef_Click() {}
void frmPreviewMenu::cmdNext_Click() {}
void frmPreviewMenu::Check1_Click() {}
void frmPreviewMenu::ChoosePerPage(int32_t perPage) { ChaptersPerPage = perPage; }
void frmPreviewMenu::Picture1_Resize(int) {}
void frmPreviewMenu::Label4_MouseDown(int, int, float, float) {}
void frmPreviewMenu::Label4_MouseMove(int) {}
void frmPreviewMenu::Label4_DblClick(int) {}
void frmPreviewMenu::ResizeBorder1_OnAction(bool) {}
void frmPreviewMenu::ResizeBorder1_AfterAction(bool) {}
void frmPreviewMenu::mnuFrame_Click() {}
void frmPreviewMenu::mnuShape_Click() {}
void frmPreviewMenu::mnuOverlay_Click() {}
void frmPreviewMenu::mnuButtonFont_Click() {}
void frmPreviewMenu::mnuButtonFontColor_Click() {}
void frmPreviewMenu::mnuSameSize_Click() {}
void frmPreviewMenu::mnuSetMotionInSecs_Click() {}
void frmPreviewMenu::LoadButton(int) {}
void frmPreviewMenu::SetPageControls(int32_t) {}
int frmPreviewMenu::SelectedButton() const { return 0; }
void frmPreviewMenu::LoadDefValues() {}
void frmPreviewMenu::SaveDefValues() {}
void frmPreviewMenu::Form_Resize() {}
void frmPreviewMenu::DrawPage() {}
