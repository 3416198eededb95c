// The picture buttons of the title-menu window: built from the several-movies
// dialog's list, laid out on pages, pressed, dragged, resized and renamed, and
// the commands that act on all of them.

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/frmSelectOverlay.h"
#include "generators/pageeditor/PageAnswers.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageTurns.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "generators/titlemenu/TitleMenuLayout.h"
#include "media/mAVIDecs.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "services/LabelEx.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// ---- Loading the movies ----------------------------------------------------

void frmPreviewMenu::LoadButton(int n) {
    while (Label4.size() <= n) Label4 << NewPictureButton(int(Label4.size()));
    // Picture1 grows alongside Label4, so button n and the holder of its frame share an index.
    // Holders take their parent, name and size from element 0 and stay hidden, as they just store
    // the picture. Existing elements are left alone, which makes repeated calls harmless.
    while (Picture1.size() <= n) {
        auto* holder = new PictureBox(Picture1[0]->parentWidget());
        holder->setObjectName(Picture1[0]->objectName());
        holder->setProperty("Index", int(Picture1.size()));
        holder->SetSize(Picture1[0]->width(), Picture1[0]->height());
        holder->hide();
        Picture1 << holder;
    }
}

// Rebuilds the buttons from the dialog's list; with no dialog loaded the list is empty and the
// existing buttons end up hidden. The frame is detached first because the button it surrounds may
// change or disappear.
void frmPreviewMenu::LoadImages() {
    ResizeBorder1->hide();
    ResizeBorder1->SetToControl(nullptr);
    const frmManyMovies* dialog = LoadedManyMovies();
    const QList<ManyMoviesEntry> movies = dialog ? dialog->Movies() : QList<ManyMoviesEntry>();
    NumOfChapters = int32_t(movies.size());
    // One element more than there are movies, because buttons count from 1 and element 0 is the
    // template. The fresh lists also drop the places of the buttons loaded before.
    ChapterLeft = QList<float>(NumOfChapters + 1, 0);
    ChapterTop = QList<float>(NumOfChapters + 1, 0);
    FrameGrabSession grabs;
    for (int i = 1; i <= NumOfChapters; ++i) {
        LoadButton(i);
        // The dialog's list counts from 0: button 1 shows movies[0].
        const ManyMoviesEntry& movie = movies[i - 1];
        // A movie that cannot be read leaves its holder cleared, after its message.
        int32_t frame = movie.frame;
        grabs.GetFrame(movie.path, *Picture1[i], frame, false);
        SetControlTag(*Picture1[i], movie.path);
        // The caption starts as the file name without folder and extension, so "films/Trip.avi"
        // gives "Trip".
        Label4[i]->SetTag(RemoveExtension(GetFileNameOfPath(movie.path)));
        Picture1[i]->hide();
        Label4[i]->show();
        Label4[i]->resize(Picture1[i]->size());
    }
    // Buttons beyond the new count stay in the list, hidden, for a later and longer one.
    for (int i = NumOfChapters + 1; i < Label4.size(); ++i) Label4[i]->hide();
    PlacePictures(true, true);
}

// ---- Pages -----------------------------------------------------------------

void frmPreviewMenu::SetPageControls(int32_t pages) {
    ShowPageTurns({cmdBef, mnuPreviousPage, cmdNext, mnuNextPage}, CurrentPage, pages, *Label8, *Label5, *Label6);
}

QList<QPointF> frmPreviewMenu::AutoPlaces() {
    return AutoTitlePlaces(NumOfChapters, ChaptersPerPage, CurrentPage, Editor->PicCon->size(), Label4[1]->size(),
                           Label4[1]->x());
}

// ---- The buttons -----------------------------------------------------------

QString frmPreviewMenu::ButtonCaption(int Index) { return Label4[Index]->Tag(); }

// The caption lives in the label's tag, not in its own text, so code that needs a button's name
// must go through this pair.
void frmPreviewMenu::SetButtonCaption(int Index, const QString& caption) { Label4[Index]->SetTag(caption); }

void frmPreviewMenu::ResizeBorder1_OnAction(bool IsMove) {
    PagedButtonsWindow::ResizeBorder1_OnAction(IsMove);
    // The title page is drawn again at every step.
    Form_Resize();
}

void frmPreviewMenu::ResizeBorder1_AfterAction(bool) {
    // Index 0 is the template, so it doubles as the answer for no framed button.
    const int i = FramedButton(*ResizeBorder1);
    if (i == 0) return;
    const PageLabel& moved = *Label4[i];
    // The lists keep the place the user chose; without this the move would exist in the label
    // alone.
    ChapterLeft[i] = float(moved.x());
    ChapterTop[i] = float(moved.y());
    // The loop includes element 0, so the template takes the common size too.
    if (Check1->isChecked())
        for (PageLabel* button : Label4) button->resize(moved.size());
    Form_Resize();
}

void frmPreviewMenu::mnuFrame_Click() {
    const int i = FramedButton(*ResizeBorder1);
    frmManyMovies* dialog = LoadedManyMovies();
    // The dialog's list can have become shorter than the row of buttons, hence the check of i
    // against its present size.
    if (i == 0 || ResizeBorder1->isHidden() || !dialog || i > dialog->Movies().size()) return Beep();
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Set the frame for preview"), QString::number(dialog->Movies()[i - 1].frame), this);
    if (!answer) return;
    int32_t frame = WholeAnswer(*answer);
    // The number goes into the dialog's entry, where LoadImages reads it, so the choice survives a
    // rebuild of the buttons.
    dialog->SetMovieFrame(i - 1, frame);
    QString movie = ControlTag(*Picture1[i]);
    // A relative path counts from the folder of the project file, not from the current directory.
    if (!IsAbsolutePath(movie)) movie = JoinPath(GetPathOfFile(Shared().ProjectPath), movie);
    GetFrameFromAvi(movie, *Picture1[i], frame, true);
    Form_Resize();
}

// ---- Commands on all buttons -----------------------------------------------

void frmPreviewMenu::mnuShape_Click() {
    // The path changes only with a picture that loads: a bad one would be
    // stored as the default and name the highlights.
    const std::optional<QString> file = ChooseButtonPicture(FramePicturePath());
    // A cancelled choice ends here as well, and the second test runs just when there is a path to
    // load.
    if (!file || !LoadFramePicture(*file)) return;
    Form_Resize();
}

void frmPreviewMenu::mnuOverlay_Click() { OverlayKind = ChooseOverlayKind(OverlayKind, this); }

// The template holds the caption font for all buttons, and the defaults are read into it and saved
// from it, so there are no other labels to pass.
void frmPreviewMenu::mnuButtonFont_Click() { Editor->ChooseFont(*Label4[0], {}); }

void frmPreviewMenu::mnuButtonFontColor_Click() { Editor->ChooseColor(*Label4[0], {}); }

void frmPreviewMenu::mnuSetMotionInSecs_Click() { MsgBox(QStringLiteral("Not ready yet"), vbOKOnly, QString(), this); }
