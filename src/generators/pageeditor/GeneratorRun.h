#pragma once
// What the generator windows' Create runs share: the program-wide state a run
// changes, put back on every way out; the menu video's name; and the steps by
// which a page element becomes a button of the new menu with its highlight,
// its action and its links, driven through the operations a user's commands use.

#include "canvas/CanvasBackground.h"
#include "canvas/Undo.h"
#include "generators/pageeditor/CreationRollback.h"
#include "generators/pageeditor/NavigationLink.h"
#include "overlays/TextOverlays.h"
#include "overlays/TransPaint.h"
#include "platform/replacedfiles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class Form1;
class Form2;
class frmNewMenu;
class GeneratorWindow;
class QImage;
class PageLabel;
class QWidget;

// A run of a generator window: the overlay position is 1 for the run (so every
// highlight covers its button), the progress panel is shown from the first
// progress text, the action-list editor is driven unseen, and the menus it
// shows keep their background frames. Overlay pictures are drawn once the run
// is over, for the buttons still on the canvas. What the run adds is one undo
// step. Everything is put back when the run ends, however it ends. The files
// its menu videos replace are kept aside until it ends, which puts back each of
// them that the project does not use then (a page whose menu the run left in
// the project keeps its new video).
class GeneratorRun {
public:
    GeneratorRun(GeneratorWindow& window, Form1& form);
    ~GeneratorRun();
    GeneratorRun(const GeneratorRun&) = delete;
    GeneratorRun& operator=(const GeneratorRun&) = delete;

    // The menu video's name, given or asked for with the save dialog, ending in
    // ".avi", one the project can store as a location (no "\" in its path) and
    // the encoders' command lines can carry, in a folder that takes files;
    // neither it nor the name of any of the pages' videos is longer than a name
    // may be or a file the open project uses. The files of those names are kept
    // aside for the run.
    // False when there is none: cancelled silently, else told, with unusable
    // (the window's text) and the reason, with the file and what uses it, or
    // with a file that cannot be moved aside. The save dialog offers filter.
    bool PrepareMenuVideoName(QWidget& window, QString& video, const QString& unusable, int32_t pages = 1,
                              const QString& filter = QStringLiteral("*.avi|*.avi"));

    // The window's page as it stood before the run, laid out again by putBack
    // when the run ends, before any box that tells how it ended: the page and
    // its indicator the box stands over are the user's, not the page made last.
    void KeepShownPage(std::function<void()> putBack) { putBackPage_ = std::move(putBack); }
    // The panel shown with text, painted at once, the whole window with it the
    // first time; the windows then paint what waits. No input is taken while
    // the menu is made.
    void Progress(const QString& text);
    // The editor, loaded afresh when it is not loaded.
    Form2& ActionEditor();
    void UnloadActionEditor();
    // The run stopped part way, for why (empty where the user cancelled it):
    // the menus it added are taken out of the project again and the pages'
    // videos it wrote are deleted, so that no page is left with a button that
    // leads nowhere (the files they replaced come back when the run ends), the
    // page is put back and the panel is hidden; then why, or the cancel, is
    // told in owner, with a line that says so when menus were taken out
    // (StopAccount, CancelAccount), or handed to the window's StopTaker where a
    // caller words it itself.
    void Stop(const QString& why, QWidget& owner);
    // Stop for a page whose menu video was not made, for the video maker's
    // failure; an empty one is the user's cancel (of the encoder's location).
    void StopAtVideo(const QString& video, const QString& failure, QWidget& owner);
    // Runs step, a part of the run that drives the main window's operations and
    // returns false when it stopped the run itself: an error one of them raises
    // stops the run with failed, a line break and the error's description.
    // True when the run goes on.
    bool Attempt(const std::function<bool()>& step, const QString& failed, QWidget& owner);
    // The run made its menus: the page put back, the editor unloaded, the
    // overlays drawn, the panel hidden and the button property window showing
    // the selected button as the run left it; then closing told in owner (none
    // when empty), and the files the videos replaced let go as the run ends.
    // False when the run is ending with no one there (a signal, the session's
    // end) before closing is answered: the menus go again with their videos,
    // as for a stop, and the files they replaced come back.
    bool EndWithMenusMade(const QString& closing, QWidget& owner);

private:
    void End();

    GeneratorWindow& window_;
    Form1& form_;
    int32_t keptOverlayPos_;
    bool progressShown_ = false;
    bool form2Loaded_ = false;
    BackgroundMemory backgrounds_;
    std::optional<TransPaint::DeferredRebuilds> overlays_{std::in_place};
    CreationRollback before_;  // noted before the run's undo step
    MenusUndoStep undoStep_;
    QStringList pageVideos_;
    ReplacedFiles replaced_;
    std::function<void()> putBackPage_;
};

// The menu video of a page: the first page's under its name, a later page's
// under that name without its last four characters, "_", the page and ".avi".
QString PageMenuVideo(const QString& first, int32_t page);
// The files a window writes for a menu of that many pages named file: the name
// ending in ".avi" for page 1, then each further page's.
QStringList MenuPageFiles(const QString& file, int32_t pages);
// Whether the open project uses one of files (the project file, a title's movie,
// a menu's background), which no menu video may replace: then told, naming the
// file and its user.
bool TellProjectUse(const QStringList& files, QWidget* owner);

// What a stopped Create tells: why, and a line that says so when menus made
// before it were removed again.
QString StopAccount(const QString& why, bool menusRemoved);
// What a cancelled Create tells: that it was cancelled, and the same line.
QString CancelAccount(bool menusRemoved);

// The menu video made by make on a fresh new-menu dialog: true when the dialog
// then holds that video, which AddNewMenu takes; else the dialog is unloaded
// and failure holds why, for the run's stop to tell (make hands it to the dialog).
bool MakeMenuVideo(Form1& form, const QString& video, QString& failure,
                   const std::function<bool(frmNewMenu&, QString* failure)>& make);
// The same for a still page: the picture written as "picformenu.bmp" into a
// folder of its own in the work folder (RunFolder), made into the video and
// gone with that folder.
bool MakeStillMenuVideo(Form1& form, const QImage& picture, const QString& video, const QString& sound,
                        QString& failure);

// The frames bitmap an overlay takes from a picture: the file in overlays/frames
// named as the picture without its extension; empty when there is none.
QString FramesOverlayName(const QString& picture);
QString FramesOverlayBitmap(const QString& picture);

// A new button of the canvas menu over place; its objectID.
QString AddButtonAt(Form1& form, const QRect& place);
// The editor's type-list entry of kind, chosen as a click does.
void ChooseActionKind(Form2& editor, const QString& kind);
// The title's row of the editor chosen by its objectID, not by its movie (which
// several titles may share), and its streams and chapters listed.
void ChooseTitleRow(Form2& editor, const QString& titleID);
void AddActionRow(Form2& editor, const QString& kind, const QString& first, const QString& second);
// The rows of the editor become the action of the button, the selected canvas
// button, and its select action; the rows are emptied.
void GiveSelectAction(Form1& form, Form2& editor, const QString& buttonID);
// The font of a label that holds a font set, with the character set stored
// beside it (1 when none is).
TextFont FontSetOf(const PageLabel& holder);
// The text overlay of the selected canvas button (index canvasIndex) through the
// text palette, as a user's edits give it: caption outlined 2 without shadow in
// font and its character set, its shape placed at place.
void ApplyCaptionTextOverlay(Form1& form, int16_t canvasIndex, const TextFont& font, const QString& caption,
                             const QRect& place);
// Writes the links in order, adding the attributes the buttons do not have yet.
void WriteNavigationLinks(const std::vector<NavigationLink>& links);
