// The new-menu dialog's preview player: the chosen background video, opened
// by "Load menu's movie", in the player the chapter dialog carries too.

#include "divxbuild/frmNewMenu.h"
#include "media/ModuleMultimedia.h"
#include "media/PreviewPlayer.h"
#include "menus/MenuBackground.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/vbcompat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int16_t kEnter = 13;
constexpr int16_t kCtrl = 2;

}  // namespace

void frmNewMenu::BuildPlayer() {
    player_ = std::make_unique<PreviewPlayer>(
        *this,
        PreviewPlayerControls{Picture2, lblMovieInfo, Command3, Command4, Command5, Command6, txtStepFrames,
                              SliderMoveMultimedia, lblFrame, lblTime, Timer1},
        PreviewPlayerWindow{MovieAlias, MovieFPS, SliderByCode, &frmNewMenu::SecondsToClock,
                            [this](bool enable) { EnablePlayCommands(enable); },
                            [this] {
                                MsgBox(GetMsg(3, QStringLiteral("Error loading file for playing")), vbOKOnly, QString(),
                                       this);
                            }});
}

frmNewMenu::~frmNewMenu() = default;

void frmNewMenu::Command7_Click() {
    QString file = lblVideo->text();
    if (IsMenuCaption(file)) file = GetFileNameForMenu(MenuIdOfCaption(file));
    lblMovieInfo->setText(QStringLiteral("Opening movie..."));
    lblMovieInfo->repaint();
    player_->Open(file);
    Command7->setEnabled(false);  // until a video is chosen again
}

void frmNewMenu::Command3_Click() { player_->PlayPause(); }

void frmNewMenu::Command4_Click() { player_->Stop(); }

void frmNewMenu::Command5_Click() { player_->StepBackward(); }

void frmNewMenu::Command6_Click() { player_->StepForward(); }

void frmNewMenu::txtStepFrames_Change() { player_->StepFramesChanged(); }

void frmNewMenu::SliderMoveMultimedia_Change() { player_->SliderChanged(); }

void frmNewMenu::Timer1_Timer() { player_->Tick(); }

// Enter never reaches the frame fields; Ctrl+Enter (and no other modifier)
// sends the movie to the field's frame.
void frmNewMenu::txtStartFrame_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (KeyCode != kEnter) return;
    if (Shift == kCtrl) player_->GoToFrame(Val(txtStartFrame->text()));
    KeyCode = 0;
}

void frmNewMenu::txtEndFrame_KeyDown(int16_t& KeyCode, int16_t Shift) {
    if (KeyCode != kEnter) return;
    if (Shift == kCtrl) player_->GoToFrame(Val(txtEndFrame->text()));
    KeyCode = 0;
}

QString frmNewMenu::SecondsToClock(int32_t seconds) { return SecondsToClockText(seconds); }
