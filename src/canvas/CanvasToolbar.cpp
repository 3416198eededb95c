/*
 * Turns clicks on the canvas toolbar into work on the current menu, dispatching on the clicked
 * button's object name. The frame and lock commands write to the menu's record through
 * EditMenuRecord, and a frame change then redraws the page's background. The movie commands form a
 * small state machine held in MenuMovieOpen and the play button's tooltip. Timer1 runs only while
 * the movie plays and sends its end back through the same dispatcher as a click on "stop".
 */
#include "canvas/CanvasToolbar.h"

#include "canvas/ButtonEvents.h"
#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "canvas/MenuColors.h"
#include "canvas/ResizeBorder.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "media/ModuleMultimedia.h"
#include "overlays/TransPaint.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/mci.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/Properties.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <limits>
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kMovieAlias = QStringLiteral("menu");

// Callers check for null, because CurrentMenuID stays set after its menu is removed.
TreeNode* MenuNode() { return GetNodeByKey("k" + QString::number(Canvas().CurrentMenuID)); }

// Edits one attribute of the canvas menu's record through the DOM: a record
// that does not parse starts anew holding only that attribute. edit receives
// the value the attribute had, none when it is new, and returns the value to store. The project is marked changed (no undo snapshot).
template <typename Edit>
void EditMenuRecord(const char* name, Edit edit) {
    TreeNode* menu = MenuNode();
    if (!menu) return;
    ExtraInfo parsed(menu->Tag());
    ExtraInfo record = parsed.Parsed() ? std::move(parsed) : ExtraInfo::New();
    // Read before SetAttr, so that edit can tell a missing attribute from one that is present but
    // empty.
    const std::optional<QString> before = record.Has(name) ? std::optional(record.Attr(name)) : std::nullopt;
    record.SetAttr(name, edit(before));
    menu->SetTag(record.Text());
    Shared().FileChanged = true;
}

// Clamps before the cast, since converting a double outside the int32_t range is undefined
// behaviour. "12.5" gives 12 (halves go to the even number), "3000000000" gives 2147483647, and
// text without a leading number gives 0.
int32_t WholeFrame(const QString& text) {
    const double value = RoundHalfEven(Val(text));
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

// The background video's frame on the canvas, at the frame's own size. Nothing without a background.
void ShowFrame(Form1& form, int32_t frame) {
    const QString& file = Canvas().MenuBackgroundFile;
    if (file.isEmpty()) return;
    GetFrameFromAvi(file, *form.Picture1, frame, true);
    form.Picture1->update();
}

// The first step on a menu without a "frame" attribute stores -1, whichever button was pressed.
// From there "next" goes to 0, 1 and so on, and "previous" stops at -1. If the menu's node is
// gone, the edit never runs and frame -1 is shown.
void StepFrame(Form1& form, bool forward) {
    int32_t frame = -1;
    EditMenuRecord("frame", [&](const std::optional<QString>& before) {
        if (!before) return QString::number(frame);
        frame = WholeFrame(*before);
        // The limit check keeps the increment from overflowing; at the largest value "next" stores
        // the same number again.
        if (forward && frame < std::numeric_limits<int32_t>::max()) ++frame;
        else if (!forward && frame > -1)
            --frame;
        return QString::number(frame);
    });
    ShowFrame(form, frame);
}

// The tooltip is more than a label: Play compares it with "Pause" and "Play" to choose its action,
// so another wording here would change what the next click does.
void SetPlayButton(Form1& form, const char* picture, const QString& toolTip) {
    QAction* play = form.ToolbarPicButton(QStringLiteral("play"));
    play->setIcon(form.ImageList1.Icon(QLatin1String(picture)));
    play->setToolTip(toolTip);
}

// Opens the background movie over the canvas; false, with a message, when it cannot be played.
bool OpenMovie(Form1& form) {
    form.lblMovieInfo->setText(QStringLiteral("Opening movie..."));
    form.lblMovieInfo->show();
    // repaint() paints immediately, whereas update() would wait for the event loop and the message
    // would not be drawn before the opening starts.
    form.lblMovieInfo->repaint();
    const QString result =
        OpenMultimedia(form.Picture1, kMovieAlias, Canvas().MenuBackgroundFile, QStringLiteral("MPEGVideo"));
    form.lblMovieInfo->hide();
    // The result is a text, and anything but "Success" counts as failure. MenuMovieOpen and the
    // play button are then left as they were, so the next click tries to open the movie again.
    if (result != QLatin1String("Success")) {
        MsgBox(GetMsg("Form1", 43, "Error loading file for playing"), vbOKOnly, AppTitle(), &form);
        form.lblMovieInfo->setText(QString());
        return false;
    }
    int32_t left = 0, top = 0, width = 0, height = 0;
    PutMultimediaWindow(form.Picture1, kMovieAlias, left, top, width, height);
    // The video covers the buttons while it is open.
    if (QWidget* video = MciVideoWindow(kMovieAlias)) video->raise();
    form.ToolbarPicButton(QStringLiteral("closemovie"))->setEnabled(true);
    Canvas().MenuMovieOpen = true;
    return true;
}

// The tooltip read here names the action to take, not the current state. Successive clicks go
// "Play" (start), "Pause" (pause), "Resume play" (resume), then "Pause" again. A click on a closed
// movie opens it first and, as the tooltip is still "Play", starts it in the same click.
void Play(Form1& form, const QAction& button) {
    if (Canvas().MenuBackgroundFile.isEmpty()) return;
    // A movie that cannot be opened stays closed.
    if (!Canvas().MenuMovieOpen && !OpenMovie(form)) return;
    const QString state = button.toolTip();
    if (state == QLatin1String("Pause")) {
        PauseMultimedia(kMovieAlias);
        SetPlayButton(form, "play", QStringLiteral("Resume play"));
        form.Timer1->stop();
    } else {
        if (state == QLatin1String("Play")) {
            QString from, to;
            PlayMultimedia(kMovieAlias, from, to);
        } else {
            ResumeMultimedia(kMovieAlias);
        }
        SetPlayButton(form, "pause", QStringLiteral("Pause"));
        form.Timer1->start();
    }
    form.lblMovieInfo->setText(QString());
}

// MenuMovieOpen stays true, so a later click on "play" starts the movie without opening it again.
void Stop(Form1& form) {
    if (Canvas().MenuBackgroundFile.isEmpty()) return;
    StopMultimedia(kMovieAlias);
    SetPlayButton(form, "play", QStringLiteral("Play"));
    form.Timer1->stop();
}

void Lock(Form1& form, bool locked) {
    // The lock is stored as a Visual Basic Boolean in number form: "-1" for true, "0" for false.
    EditMenuRecord("lock",
                   [&](const std::optional<QString>&) { return locked ? QStringLiteral("-1") : QStringLiteral("0"); });
    CanvasState& state = Canvas();
    ResizeBorder& frame = *form.ResizeBorder1;
    // Unlocking replays the click on the selected button, so that the selection is set up again
    // under the new lock value; this is why the record is written first.
    if (!locked && state.SelectedButtonIndex != 0) Label1_Click(form, static_cast<int16_t>(state.SelectedButtonIndex));
    // A frame around an overlay stays.
    else if (locked && qobject_cast<LabelExBorder*>(frame.ToControl()))
        frame.hide();
}

void AddButtonMode(Form1& form, bool on) {
    Canvas().AddButtonMode = on;
    if (on) form.Picture1->setCursor(Qt::CrossCursor);
    else
        form.Picture1->unsetCursor();
}

// The menu opens just below the button's lower left corner.
void PopUpBelow(const Form1& form, QAction* button, const char* menu) {
    const QWidget* place = form.ToolbarPic->widgetForAction(button);
    if (!place) return;
    form.Item(QLatin1String(menu))->menu()->popup(place->mapToGlobal(QPoint(3, place->height() + 3)));
}

// The selection moves from the selected button to its overlay, which the frame may move.
void SelectShape(Form1& form) {
    CanvasState& state = Canvas();
    TransPaint* overlay = state.SelectedButtonIndex > 0 ? CanvasShape(form, state.SelectedButtonIndex) : nullptr;
    if (!overlay) return;
    ResizeBorder& frame = *form.ResizeBorder1;
    frame.SetAllowMove(true);
    frame.SetToControl(overlay);
    frame.show();
    form.frmProp->Properties1->setEnabled(false);
    // A button and its overlay share one index, so it is handed over before the button's is
    // cleared. With SelectedButtonIndex at 0, another "shapeSelect" would find no overlay, and its
    // button is disabled below.
    state.SelectedShapeIndex = state.SelectedButtonIndex;
    state.SelectedButtonIndex = 0;
    for (const char* key : {"shapeSelect", "buttonDel"}) form.ToolbarPicButton(QLatin1String(key))->setEnabled(false);
}

void ShowMenuHelp(Form1& form) {
    HtmlHelp(form.Item(QStringLiteral("mnuHelpOnTop"))->isChecked() ? &form : nullptr, HelpFile(), HH_HELP_CONTEXT, 1);
}

}  // namespace

void ToolbarPic_ButtonClick(Form1& form, QAction* Button) {
    if (Canvas().CurrentMenuID == 0 || !Button) return;
    // The object name is the button's key, and a key not listed below does nothing. For the
    // colours the last character is the number: "color3" passes 3 to SelectColor.
    const QString key = Button->objectName();
    if (key == QLatin1String("previous") || key == QLatin1String("next")) StepFrame(form, key == QLatin1String("next"));
    else if (key == QLatin1String("play"))
        Play(form, *Button);
    else if (key == QLatin1String("stop"))
        Stop(form);
    else if (key == QLatin1String("closemovie"))
        CloseCanvasMovie(form);
    else if (key == QLatin1String("lock"))
        Lock(form, Button->isChecked());
    else if (key == QLatin1String("color1") || key == QLatin1String("color2") || key == QLatin1String("color3"))
        SelectColor(form, key.right(1).toInt());
    else if (key == QLatin1String("buttonAdd"))
        AddButtonMode(form, Button->isChecked());
    else if (key == QLatin1String("buttonDel"))
        form.DeleteButton();
    else if (key == QLatin1String("shapeName"))
        PopUpBelow(form, Button, "mnuOverlays");
    else if (key == QLatin1String("shapeLineWidth"))
        PopUpBelow(form, Button, "mnuOverlayWidth");
    else if (key == QLatin1String("shapeSelect"))
        SelectShape(form);
    else if (key == QLatin1String("help"))
        ShowMenuHelp(form);
}

void ToolbarPic_MouseDown(Form1& form, int16_t Button, int16_t, float x, float) {
    // Button 2 is the right mouse button. The node itself is checked, not just CurrentMenuID, so
    // no question is asked for a menu that has been removed.
    if (Button != 2 || !MenuNode()) return;
    const QWidget* previous = form.ToolbarPic->widgetForAction(form.ToolbarPicButton(QStringLiteral("previous")));
    const QWidget* next = form.ToolbarPic->widgetForAction(form.ToolbarPicButton(QStringLiteral("next")));
    // Widget positions are in pixels, so x is converted first: at 15 twips per pixel, 1500 becomes
    // 100. Both edges are excluded, and a press on anything between the two buttons counts as
    // well.
    const float pixel = x / TwipsPerPixel;
    if (!previous || !next || !(float(previous->x()) < pixel && pixel < float(next->x() + next->width()))) return;
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.text = QStringLiteral("Type the frame to use");
    request.title = AppTitle();
    // Cancel is told apart from an empty answer, which stores 0.
    const DialogAnswer answer = ShowDialog(request, &form);
    if (!answer.accepted) return;
    const int32_t frame = WholeFrame(answer.text);
    EditMenuRecord("frame", [&](const std::optional<QString>&) { return QString::number(frame); });
    ShowFrame(form, frame);
}

// Going through the "stop" click also stops this timer and sets the tooltip back to "Play".
void Timer1_Timer(Form1& form) {
    int32_t length = 0;
    if (IsMultimediaAtEnd(kMovieAlias, length))
        ToolbarPic_ButtonClick(form, form.ToolbarPicButton(QStringLiteral("stop")));
}

void CloseCanvasMovie(Form1& form) {
    form.lblMovieInfo->setText(QStringLiteral("Closing movie..."));
    form.lblMovieInfo->show();
    form.lblMovieInfo->raise();
    // Painted at once, without letting another event run in between.
    form.lblMovieInfo->repaint();
    CloseMultimedia(kMovieAlias);
    form.lblMovieInfo->hide();
    Canvas().MenuMovieOpen = false;
    form.lblMovieInfo->setText(QString());
    form.Timer1->stop();
    // The tooltip must return to "Play" here. A movie closed while paused would otherwise keep
    // "Resume play", and the next click would open it and then resume it instead of starting it.
    SetPlayButton(form, "play", QStringLiteral("Play"));
    form.ToolbarPicButton(QStringLiteral("closemovie"))->setEnabled(false);
}
