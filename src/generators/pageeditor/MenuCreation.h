#pragma once
// The steps the generator windows share when they turn a designed page into a
// menu of the project: the menu video's name, the page picture made into that
// video through the program's work folder, buttons added from page rectangles,
// the action-list editor driven unseen and a text highlight through the text
// palette. Everything goes through the operations a user's commands use.

#include <cstdint>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class Form1;
class Form2;
class QLabel;
class QWidget;
class ResizeBorder;

// What one creation changes program-wide, put back on every way out: the
// overlay position (1 for the run, so every highlight covers its button), the
// window's progress panel and the action-list editor driven unseen.
class MenuCreationRun {
public:
    MenuCreationRun(Form1& form, QWidget& panel, QLabel& label, ResizeBorder& border);
    ~MenuCreationRun();
    MenuCreationRun(const MenuCreationRun&) = delete;
    MenuCreationRun& operator=(const MenuCreationRun&) = delete;

    // The selection released and the panel shown with text, painted at once:
    // no events are processed while the menu is made.
    void Progress(const QString& text);
    // The editor, loaded unseen on first use.
    Form2& ActionEditor();
    // The editor unloaded (its lists are filled afresh on the next use).
    void UnloadActionEditor();
    // The editor unloaded and the panel hidden, before the closing message.
    void Finish();

private:
    Form1& form_;
    QWidget& panel_;
    QLabel& label_;
    ResizeBorder& border_;
    int32_t keptOverlayPos_;
    bool progressShown_ = false;
    bool form2Loaded_ = false;
};

// The canvas size lowered to multiples of 4 in both directions, as the encoders want.
QSize MenuPictureSize(const QSize& canvas);

// The save dialog of a menu video ("Type a name for the menu") with filter;
// false when cancelled. The choice becomes LastFolderUsed.
bool AskMenuVideoName(QWidget& owner, const QString& filter, QString& video);

// The menu video's name ending in ".avi", usable by the encoders in a writable
// folder, with nothing of that name left. False, told with unusableMessage
// followed by the name and the reason, when it can not be used.
bool PrepareMenuVideoName(QWidget& owner, QString& video, const QString& unusableMessage);

// The picture written to the work folder as "picformenu.bmp", made into video
// with sound by the new-menu dialog and deleted again. True when the dialog
// holds the video; else told with failedMessage followed by the file's name.
bool MakeMenuVideo(QWidget& owner, Form1& form, const QImage& picture, const QString& video, const QString& sound,
                   const QString& failedMessage);

// A button of the canvas menu with the rectangle; its objectID.
QString AddButtonAt(Form1& form, const QRect& rectangle);

// The editor's type-list entry of kind, chosen as a click does; nothing when it has none.
void ChooseActionKind(Form2& editor, const QString& kind);

// The editor's title row of titleID chosen as a click does, with its streams
// listed: by objectID, not by movie, which several titles may share. False when
// the editor lists no such title.
bool ChooseActionTitle(Form2& editor, const QString& titleID);

// Gives the selected canvas button a text highlight of text through the text
// palette, as a user's edits give it: the font, outline 2, shadow depth 0 in
// the palette's own shadow corner.
void ApplyPaletteTextHighlight(Form1& form, const QFont& font, const QString& text);

// The selected button's select action: selectAction becomes the next objectID
// and the editor's rows become that action, then the rows are emptied.
void WriteSelectAction(Form1& form, Form2& editor, const QString& buttonID);
