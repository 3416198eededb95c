// The action-list editor's window: its controls, load and unload, the type list
// with its panels, marker and tips, edit mode and the keys it sees first.

#include "menus/Form2.h"

#include "mainwindow/Form1.h"
#include "menus/ActionNodes.h"
#include "platform/controls.h"
#include "services/cToolTipNew.h"
#include "services/FrameNew.h"
#include "services/LangDoc.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The type list holds the six action kinds; from entry 4 on the menu panel shows.
constexpr int kTypeCount = 6;
constexpr int kMenuPanelFrom = 4;
// The one entry for which the menu panel shows the buttons instead of the menus.
constexpr int kButtonTransition = 5;
// The hidden labels that hold the entries' tips.
const char* const kTipNames[kTypeCount] = {"subTip", "audTip", "playTip", "playOffTip", "menuTip", "butTip"};
// Runs parallel to kTipNames and to the type list: the row under the pointer is the index of its
// tip.
const char* const kTipTexts[kTypeCount] = {
    "Select a subtitle track for a specific movie/title",
    "Select an audio track for a specific movie/title",
    "Play a specific movie/title from beggining or from a chapter point",
    "Play a specific movie/title from where it stop (not working in my tests)",
    "Redirect to an other menu",
    "Give the focus to an other button.\r\nCan be used also after a MenuTransitionAction.",
};

const QString kSelectMenu = QStringLiteral("Select Menu");

// The tooltip manager's settings for the type list.
constexpr int32_t kTipDelay = 1000;
constexpr int32_t kTipMaxWidth = 400;
constexpr int32_t kTipVisible = 3000;
constexpr int32_t kTipBlue = 16711680;

ListView* NewList(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& widths) {
    auto* list = Named(new ListView(parent), name);
    list->setHeaderLabels(headers);
    // Widths go to the columns by position, so they must be in the order of the headers.
    for (int i = 0; i < widths.size(); ++i) list->setColumnWidth(i, widths[i]);
    return list;
}

// The marker beside the selected type: a small arrow pointing at the entry.
QPixmap MarkerPicture(int height) {
    QPixmap picture(10, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // For a height of 20 the middle is 10 and the triangle has its corners at (1, 6), (8, 10) and
    // (1, 14).
    const int middle = height / 2;
    painter.drawPolygon(QPolygon({QPoint(1, middle - 4), QPoint(8, middle), QPoint(1, middle + 4)}));
    return picture;
}

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return true;
    default: return false;
    }
}

}  // namespace

Form2::Form2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Add Action List"));
    // The order matters: layout and connections need the controls, and Form_Load needs the
    // connections, because its choice of the first type reaches List1_Click through the signal.
    BuildControls();
    LayOutControls();
    ConnectEvents();
    Form_Load();
}

// Unload has already run Form_Unload when the window was closed that way, so TipManager->Destroy
// is called a second time here.
Form2::~Form2() { Form_Unload(); }

void Form2::BuildControls() {
    Label1 = Named(new QLabel(QStringLiteral("Select Action"), this), "Label1");
    List1 = Named(new QListWidget(this), "List1");
    List1->setUniformItemSizes(true);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Image1 = Named(new QLabel(this), "Image1");

    // Panel 0 holds the titles with their tracks and chapters, panel 1 the menus and buttons;
    // List1_Click shows one of them at a time.
    for (int i = 0; i < 2; ++i) {
        Picture1[i] = Named(new QWidget(this), "Picture1");
        Picture1[i]->setProperty("Index", i);
    }
    Label3 = Named(new QLabel(QStringLiteral("Select Title and Track"), Picture1[0]), "Label3");
    lstTitles = NewList(Picture1[0], "lstTitles", {"Title", "TitleID", "MediaSourceID"}, {250, 70, 100});
    lstTracks = NewList(Picture1[0], "lstTracks", {"Track", "Name", "Info", "TrackID"}, {70, 120, 170, 60});
    lstChapters = NewList(Picture1[0], "lstChapters", {"A/A", "ChapterID", "StartFrame", "EndFrame", "Name"},
                          {40, 75, 110, 75, 120});
    Label2 = Named(new QLabel(kSelectMenu, Picture1[1]), "Label2");
    lstMenus = NewList(Picture1[1], "lstMenus", {"Type", "Name", "Language", "MenuID"}, {80, 170, 80, 70});
    lstButtons = NewList(Picture1[1], "lstButtons", {"ButtonID", "This button's 1st action"}, {90, 300});

    FrameNew1 = Named(new FrameNew(this), "FrameNew1");
    Label4 = Named(new QLabel(QStringLiteral("List of Actions"), FrameNew1), "Label4");
    lstActions = NewList(FrameNew1, "lstActions", {"Type", "ID1", "ID2"}, {230, 110, 110});
    Command1 = Named(new QPushButton(QStringLiteral("Add Action to list "), FrameNew1), "Command1");
    Command5 = Named(new QPushButton(QStringLiteral("Edit"), FrameNew1), "Command5");
    Command2 = Named(new QPushButton(QStringLiteral("Delete"), FrameNew1), "Command2");

    Command6 = Named(new QPushButton(QStringLiteral("Help"), this), "Command6");
    Command3 = Named(new QPushButton(QStringLiteral("Ok"), this), "Command3");
    Command4 = Named(new QPushButton(QStringLiteral("Cancel"), this), "Command4");
    Command3->setDefault(true);

    // These two labels are never shown; EnterEditMode takes its captions from them.
    lblEdit = Named(new QLabel(QStringLiteral("Edit action"), this), "lblEdit");
    lblUpdate = Named(new QLabel(QStringLiteral("Update Action in list"), this), "lblUpdate");
    lblEdit->hide();
    lblUpdate->hide();
    for (int i = 0; i < kTypeCount; ++i) {
        TipLabels[i] = Named(new QLabel(QString::fromLatin1(kTipTexts[i]), this), kTipNames[i]);
        TipLabels[i]->hide();
    }
    TipManager = new cToolTipNew(this);
}

// Fixed places: the type list on the left, the two panels on the same place on
// the right, the list of actions in its frame below, Help, Ok and Cancel last.
void Form2::LayOutControls() {
    Label1->setGeometry(22, 8, 186, 16);
    List1->setGeometry(22, 26, 186, 100);  // the height follows the entries at load
    for (QWidget* panel : Picture1) panel->setGeometry(220, 8, 432, 250);
    for (QLabel* label : {Label3, Label2}) label->setGeometry(0, 0, 432, 16);
    lstTitles->setGeometry(0, 18, 432, 100);
    // Tracks and chapters share one place, as do menus and buttons below, because List1_Click
    // never shows both of a pair.
    for (ListView* list : {lstTracks, lstChapters}) list->setGeometry(0, 124, 432, 126);
    for (ListView* list : {lstMenus, lstButtons}) list->setGeometry(0, 18, 432, 232);

    FrameNew1->setGeometry(8, 266, 644, 208);
    Label4->setGeometry(8, 24, 300, 16);
    lstActions->setGeometry(8, 42, 460, 158);
    Command1->setGeometry(480, 42, 156, 28);
    Command5->setGeometry(480, 76, 156, 28);
    Command2->setGeometry(480, 110, 156, 28);

    Command6->setGeometry(8, 484, 90, 28);
    Command3->setGeometry(464, 484, 90, 28);
    Command4->setGeometry(562, 484, 90, 28);
    // Cancel ends at 562 + 90 = 652 and 484 + 28 = 512, which leaves a margin of 8 at the right
    // and the bottom.
    setFixedSize(660, 520);
}

void Form2::ConnectEvents() {
    // The signal comes for mouse, keyboard and setCurrentRow alike, but not when the row stays the
    // same; SelectType covers that case.
    connect(List1, &QListWidget::currentRowChanged, this, &Form2::List1_Click);
    const std::pair<ListView*, void (Form2::*)(QTreeWidgetItem*)> clicks[] = {
        {lstTitles, &Form2::lstTitles_ItemClick},     {lstTracks, &Form2::lstTracks_ItemClick},
        {lstChapters, &Form2::lstChapters_ItemClick}, {lstMenus, &Form2::lstMenus_ItemClick},
        {lstButtons, &Form2::lstButtons_ItemClick},   {lstActions, &Form2::lstActions_ItemClick},
    };
    for (const auto& [list, handler] : clicks)
        connect(list, &QTreeWidget::itemClicked, this,
                [this, handler](QTreeWidgetItem* item) { (this->*handler)(item); });
    connect(lstActions, &QTreeWidget::itemDoubleClicked, this, [this] { lstActions_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Form2::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Form2::Command6_Click);

    // The window sees every key first; the type list's pointer is watched for its marker and tips.
    installEventFilter(this);
    // The search is recursive and so includes the lists' viewports, where mouse events arrive. It
    // finds only what exists by now: a control created later would need its own filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void Form2::Form_Load() {
    TipManager->Create(this, false);
    TipManager->SetDelayTime(kTipDelay);
    TipManager->SetMaxWidth(kTipMaxWidth);
    TipManager->SetVisibleTime(kTipVisible);
    TipManager->SetTextColor(kTipBlue);
    // Registered without a text, since the tip depends on the entry under the pointer;
    // List1_MouseMove supplies it.
    TipManager->AddControl(List1, QString(), false);

    for (ListView* list : {lstTitles, lstTracks, lstChapters, lstMenus, lstButtons, lstActions})
        list->SetFullRowSelect(true);

    Picture1[1]->move(Picture1[0]->pos());
    Picture1[1]->hide();

    // The rows follow the order of ActionKinds, and List1_Click picks the panels by row number, so
    // a change of that order has to be made in both places.
    for (const ActionKind& kind : ActionKinds()) List1->addItem(QString::fromLatin1(kind.name));
    // With entries 16 high and a frame of 1 this gives 6 * 16 + 2 = 98.
    List1->resize(List1->width(), kTypeCount * EntryHeight() + 2 * List1->frameWidth());
    List1->setCurrentRow(0);

    Image1->setGeometry(8, Image1->y(), 12, EntryHeight() + 2);
    Image1->setPixmap(MarkerPicture(Image1->height()));
    MoveMarker();
    EditIndex_ = 0;

    FrameNew1->SetCaption(QStringLiteral("Add or edit action"));
    QFont bold = FrameNew1->Font();
    bold.setBold(true);
    FrameNew1->SetFont(bold);

    LoadTextForDesign(*this);
    // Kept only after LoadTextForDesign has run, so that leaving edit mode brings back the
    // captions as they stood after it.
    normalLabel1_ = Label1->text();
    normalCommand1_ = Command1->text();
}

void Form2::Form_Unload() { TipManager->Destroy(); }

void Form2::Unload() {
    // A second call does nothing. The flag also lets LoadedForm2 pass over this window while its
    // deletion is still pending.
    if (unloaded_) return;
    unloaded_ = true;
    Form_Unload();
    QDialog::done(QDialog::Rejected);
    // The deletion is deferred because Unload may be called from one of the window's own event
    // handlers, which still has to return.
    deleteLater();
}

// QDialog sends the title bar's close button through reject, so closing the window unloads it
// instead of just hiding it.
void Form2::reject() { Unload(); }

void Form2::SelectType(int index) {
    // Setting the row that is already current sends no signal, so the handler is called directly;
    // either way the panels are refreshed.
    if (List1->currentRow() != index) List1->setCurrentRow(index);  // runs List1_Click
    else
        List1_Click();
}

void Form2::List1_Click() {
    const int k = List1->currentRow();
    // The list reports -1 when it has no current entry.
    if (k < 0) return;
    Picture1[0]->setVisible(k < kMenuPanelFrom);
    Picture1[1]->setVisible(k >= kMenuPanelFrom);
    // Entries 0 and 1 need a track, 2 and 3 a chapter; for 4 and 5 both lists are hidden along
    // with their panel.
    lstChapters->setVisible(k == 2 || k == 3);
    lstTracks->setVisible(k == 0 || k == 1);
    Label3->setText(k == 0   ? QStringLiteral("Select Title and Subtitle Track")
                    : k == 1 ? QStringLiteral("Select Title and Audio Track")
                             : QStringLiteral("Select Title and Chapter"));
    TargetPending_ = false;
    if (k == kButtonTransition) {
        lstMenus->hide();
        // A new action would follow the last one in the list, so that row is passed on; rows count
        // from 1, so with three actions it is Item(3). While an action is edited, nullptr is
        // passed instead.
        ListButtonsAfter(EditIndex_ == 0 ? lstActions->Item(lstActions->ItemCount()) : nullptr);
        lstButtons->show();
    } else {
        Label2->setText(kSelectMenu);
        lstMenus->show();
        lstButtons->hide();
    }
    MoveMarker();
}

// Entries are one size and the list is as tall as its six entries, so it never scrolls.
int Form2::EntryHeight() const { return List1->sizeHintForRow(0); }

// With a frame of 1 and entries 16 high, row 2 starts at 1 + 2 * 16 = 33.
int Form2::EntryTop(int row) const { return List1->frameWidth() + row * EntryHeight(); }

// Without a current entry the row is -1, and qMax puts the marker beside the first one.
void Form2::MoveMarker() { Image1->move(Image1->x(), List1->y() + EntryTop(qMax(0, List1->currentRow())) + 1); }

void Form2::List1_MouseDown(int, int, float, float) { MoveMarker(); }

// Y is measured from the top of List1, frame included. While the left button is held the tip is
// cleared; with no button down it follows the pointer.
void Form2::List1_MouseMove(int Button, int, float, float Y) {
    if (Button == 1) {
        MoveMarker();
        TipManager->ToolTipCaption(List1, QString());
    } else if (Button == 0) {
        const int y = static_cast<int>(Y) - List1->frameWidth();
        // With entries 16 high and a frame of 1, a Y of 40 gives 39 / 16 = 2, the third entry. The
        // test for y >= 0 is needed because integer division would turn a small negative y into
        // row 0.
        const int row = y >= 0 ? y / EntryHeight() : -1;
        TipManager->ToolTipCaption(List1, row >= 0 && row < List1->count() ? TipLabels[row]->text() : QString());
    }
}

void Form2::EnterEditMode() {
    QTreeWidgetItem* row = lstActions->SelectedItem();
    if (!row) return;
    // Stored counting from 1, so that 0 can mean that no action is being edited.
    EditIndex_ = lstActions->indexOfTopLevelItem(row) + 1;
    Label1->setText(lblEdit->text());
    Command1->setText(lblUpdate->text());
    // Called after EditIndex_ is set, since the button list is filled differently in edit mode.
    List1_Click();
}

void Form2::RestoreNormalCaptions() {
    Label1->setText(normalLabel1_);
    Command1->setText(normalCommand1_);
}

void Form2::LeaveEditMode() {
    // Reset before List1_Click runs, so that the button list is again built for an action added at
    // the end.
    EditIndex_ = 0;
    RestoreNormalCaptions();
    List1_Click();
}

void Form2::Form_KeyDown(int16_t& KeyCode, int16_t) {
    if (KeyCode == vbKeyEscape) {
        // A code of 0 tells eventFilter that the key was used and must not reach the control.
        // Escape first ends edit mode; only a further press closes the window.
        KeyCode = 0;
        if (EditIndex_ > 0) LeaveEditMode();
        else
            Unload();
    } else if (KeyCode == vbKeyF1) {
        KeyCode = 0;
        Command6_Click();
    }
}

bool Form2::HandleListKey(ListView& list, QEvent* event) {
    QTreeWidgetItem* before = list.currentItem();
    // QObject::event is public, while the list's own override is not, hence the cast. Calling it
    // directly also bypasses the event filters, so the key does not come back here.
    static_cast<QObject&>(list).event(event);
    QTreeWidgetItem* after = list.currentItem();
    // Moving by keyboard is reported as a click, so the same handlers run as for the mouse. At the
    // end of a list the row does not change and no click is sent.
    if (after && after != before) emit list.itemClicked(after, 0);
    return true;
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto shift = static_cast<int16_t>(ShiftState(key->modifiers()));
        int16_t code = static_cast<int16_t>(VirtualKeyCode(*key));
        if (code == vbKeyEscape || code == vbKeyF1) {
            Form_KeyDown(code, shift);
            if (code == 0) return true;
        }
        if (watched == lstActions && key->key() == Qt::Key_Delete) {
            lstActions_KeyDown(vbKeyDelete, shift);
            return true;
        }
        // List1 is no ListView, so the cast gives nullptr and its keys go the usual way;
        // currentRowChanged reports them.
        auto* list = qobject_cast<ListView*>(watched);
        if (list && IsNavigationKey(key->key()) && key->modifiers() == Qt::NoModifier)
            return HandleListKey(*list, event);
    } else if (watched == List1->viewport() &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The position is relative to the viewport; adding the viewport's offset gives the List1
        // coordinates that List1_MouseMove expects.
        const QPointF at = mouse->position() + List1->viewport()->pos();
        const int buttons = ButtonNumber(*mouse);
        const int shift = ShiftState(mouse->modifiers());
        if (event->type() == QEvent::MouseButtonPress) List1_MouseDown(buttons, shift, at.x(), at.y());
        else
            List1_MouseMove(buttons, shift, at.x(), at.y());
    }
    return QDialog::eventFilter(watched, event);
}

Form2& LoadedForm2(Form1& form) {
    // A window whose Unload has run remains a child until its deferred deletion, so it must not be
    // handed out again.
    for (Form2* loaded : form.findChildren<Form2*>(QStringLiteral("Form2"), Qt::FindDirectChildrenOnly))
        if (!loaded->Unloaded()) return *loaded;
    return *new Form2(&form);  // owned by the main window
}

void UnloadForm2(Form1& form) {
    // Deletes at once, unlike Unload; windows already unloaded are left to their pending deletion.
    // findChildren returns a list of its own, so deleting children does not disturb the loop.
    for (Form2* loaded : form.findChildren<Form2*>(QStringLiteral("Form2"), Qt::FindDirectChildrenOnly))
        if (!loaded->Unloaded()) delete loaded;
}
