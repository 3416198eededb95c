/*
 * Lets the user choose the background video of a new menu, with a frame range, a type, a name and
 * an exit action, and hands the fields over through Choice. The constructor builds, lays out and
 * connects the controls before Form_Load fills in the defaults. A chosen video goes through
 * ReadFrameRange, which fills the range, and EnableForChosenVideo, which closes the old preview
 * and unlocks OK. OK and Cancel leave their outcome in Shared().DialogOK. An event filter on the
 * dialog and its controls takes F1 and some Enter keys first.
 */
#include "divxbuild/frmNewMenu.h"

#include "divxbuild/frmInfo.h"
#include "divxbuild/frmSelectMenu.h"
#include "media/mAVIDecs.h"
#include "media/ModuleMultimedia.h"
#include "media/PreviewPlayer.h"
#include "menus/MenuBackground.h"
#include "menus/MenuLookups.h"
#include "menus/MenuTracks.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/CdlgEx.h"
#include "services/clsIniFile.h"
#include "services/FrameNew.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These two are added to Combo3 first and in this order, so index 0 is "create after" and 1 is
// "play again"; the other menus follow from 2. Combo3_Click relies on those positions.
const QString kCreateAfter = QStringLiteral("<create after>");
const QString kPlayAgain = QStringLiteral("Play this menu again");
const QString kFromMenuExplanation = QStringLiteral(
    "The menu will have as video, the same as a menu all ready exist.\r\n"
    "This is useful if you have a video for menu that has an intro at the beginning and "
    "after is the \"real\" menu with the buttons.\r\n\r\n"
    "An example: let's say from frame 0 to 450 is the intro and from frame 451 to end is the real menu.\r\n"
    "In this case the best thing to do is to load your file for the menu as usual, as exitAction put <create after> "
    "and \"Start Frame\" = 0 and \"End Frame\" = 450 and hit the Ok button.\r\n"
    "After we go again to create a new menu. We hit the button \"from menu\" and we select the "
    "menu we previous create. Now we put \"Start Frame\" to 451 and \"End Frame\" to <last frame of file>, "
    "exiAction is \"Play this menu again\" and we hit the Ok button.\r\n"
    "After, at main screen we select the first menu we create (the intro) and at \"Menu Properties\" window "
    "we set as exitAction a MenuTransitionAction to our second menu (the \"real\" one).\r\n\r\n"
    "That's all. I hope I make it clear to you.");

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QLabel(caption, parent), name);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, const QString& toolTip = QString()) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setToolTip(toolTip);
    // Enter never presses a button of this dialog.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* NewTextBox(QWidget* parent, const char* name, const QString& text, int width) {
    auto* box = Named(new QLineEdit(text, parent), name);
    box->setFixedWidth(width);
    return box;
}

// A one-pixel line of the etched separator.
QFrame* NewLine(QWidget* parent, const char* name, QPalette::ColorRole role) {
    auto* line = Named(new QFrame(parent), name);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(role);
    return line;
}

// Room for a frame's caption above the controls placed in it.
void LeaveCaptionRoom(FrameNew* frame, QLayout* layout) {
    const int captionHeight = frame->Label1->height();
    layout->setContentsMargins(12, captionHeight + 6, 4, 4);
}

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// A menu with the name Main and the ID 12 gives "to Menu Main 12", one without a name "to Menu
// 12". The ID must stay the last word, because Command8_Click cuts it off after the last space.
QString MenuEntryText(const QString& menuID) {
    const QString name = Project().GetPropertyInNode(GetNodeByKey("k" + menuID), QStringLiteral("menuname"));
    return QStringLiteral("to Menu ") + (name.isEmpty() ? QString() : name + ' ') + menuID;
}

QString FrameToolTip(const char* which, int32_t frame) {
    return QLatin1String(which) + QStringLiteral(" = ") + QString::number(frame) +
           QStringLiteral(" - Ctrl+Enter to set movie to that frame");
}

}  // namespace

frmNewMenu::frmNewMenu(QWidget* parent) : QDialog(parent) {
    setObjectName("frmNewMenu");
    setWindowTitle("New Menu");
    BuildControls();
    BuildPlayer();
    LayOutControls();
    // The signals are connected before Form_Load runs, so the lists it fills and the entries it
    // selects already reach the handlers.
    ConnectEvents();
    Form_Load();
}

// Only creates the controls, each under the frame it belongs to. Their places come from
// LayOutControls, which also moves the video buttons into a row of their own.
void frmNewMenu::BuildControls() {
    Label12 = NewLabel(this, "Label12", "Create menu inside this Language Menu");
    Combo2 = Named(new QComboBox(this), "Combo2");
    Line1 = NewLine(this, "Line1", QPalette::Mid);
    Line2 = NewLine(this, "Line2", QPalette::Light);

    FrameNew2 = Named(new FrameNew(this), "FrameNew2");
    Label1 = NewLabel(FrameNew2, "Label1", "backgroundVideoID:");
    lblVideo = NewLabel(FrameNew2, "lblVideo", QString());
    lblVideo->setFrameShape(QFrame::StyledPanel);
    lblVideo->setFrameShadow(QFrame::Sunken);
    lblVideo->setMinimumWidth(260);
    // A long path is cut at the label's end rather than widening the dialog.
    lblVideo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Command1 = NewButton(FrameNew2, "Command1", "from avi ");
    Command8 = NewButton(FrameNew2, "Command8", "from menu");
    Command9 = NewButton(FrameNew2, "Command9", "?");
    Command9->setFixedWidth(24);
    Command2 =
        NewButton(FrameNew2, "Command2", "from picture ", "Program will convert a single picture to an avi file");
    Picture1 = NewLabel(FrameNew2, "Picture1", QString());
    Picture1->hide();
    cmbfps = Named(new QComboBox(FrameNew2), "cmbfps");
    cmbfps->setEditable(true);
    // Qt would otherwise add typed text to the list by itself on Enter. Here cmbfps_KeyPress does
    // that, after checking the range and looking for duplicates.
    cmbfps->setInsertPolicy(QComboBox::NoInsert);
    cmbfps->setToolTip("Frames per second for the menu created from a picture");
    cmbfps->setFixedWidth(80);
    Label14 = NewLabel(FrameNew2, "Label14", "fps");
    Label2 = NewLabel(FrameNew2, "Label2", "backgroundAudioID:");
    Label7 = NewLabel(FrameNew2, "Label7", "from above avi file");
    Label3 = NewLabel(FrameNew2, "Label3", "startingMenuItemID:");
    Label6 = NewLabel(FrameNew2, "Label6", "first button will be created");
    Label4 = NewLabel(FrameNew2, "Label4", "enterAction:");
    Label8 = NewLabel(FrameNew2, "Label8", "create after or never");
    Label5 = NewLabel(FrameNew2, "Label5", "exitAction:");
    Label5->setToolTip("Add, edit, delete at \"Menu properties\" window");
    Combo3 = Named(new QComboBox(FrameNew2), "Combo3");
    Combo3->setToolTip("Use this if the menu will have buttons");
    Label10 = NewLabel(FrameNew2, "Label10", "menuType:");
    Combo1 = Named(new QComboBox(FrameNew2), "Combo1");
    Label11 = NewLabel(FrameNew2, "Label11", "menuName:");
    Text1 = Named(new QLineEdit(FrameNew2), "Text1");

    FrameNew1 = Named(new FrameNew(this), "FrameNew1");
    Label13 = NewLabel(FrameNew1, "Label13", "From frame");
    txtStartFrame = NewTextBox(FrameNew1, "txtStartFrame", "0", 70);
    Label9 = NewLabel(FrameNew1, "Label9", "To frame");
    txtEndFrame = NewTextBox(FrameNew1, "txtEndFrame", "0", 70);
    Command10 = NewButton(FrameNew1, "Command10", "Next key frame", "Locate next key frame");
    Command7 = NewButton(FrameNew1, "Command7", "Load menu's movie");
    Picture2 = NewLabel(FrameNew1, "Picture2", QString());
    Picture2->setFixedSize(320, 240);
    // A label does not fill its background by default, so without this the black set below would
    // not show.
    Picture2->setAutoFillBackground(true);
    QPalette screen = Picture2->palette();
    screen.setColor(QPalette::Window, Qt::black);
    // Child widgets inherit the palette, so lblMovieInfo, made inside this label, writes in white
    // on the black screen as well.
    screen.setColor(QPalette::WindowText, Qt::white);
    Picture2->setPalette(screen);
    lblMovieInfo = NewLabel(Picture2, "lblMovieInfo", QString());
    // From x = 8 a width of 304 leaves 8 pixels free on either side of the 320 pixel preview.
    lblMovieInfo->setGeometry(8, 8, 304, 20);
    lblMovieInfo->hide();
    Picture3 = Named(new QFrame(FrameNew1), "Picture3");
    Command3 = Named(new WebdingsButton("4", Picture3), "Command3");
    Command3->setToolTip("Play");
    Command4 = Named(new WebdingsButton("<", Picture3), "Command4");
    Command4->setToolTip("Stop playing");
    for (QPushButton* button : {static_cast<QPushButton*>(Command3), static_cast<QPushButton*>(Command4)}) {
        // These two buttons are not made by NewButton, so Enter has to be kept from pressing them
        // here.
        button->setAutoDefault(false);
        button->setFixedWidth(32);
    }
    lblStepFrames = NewLabel(Picture3, "lblStepFrames", "Step");
    txtStepFrames = NewTextBox(Picture3, "txtStepFrames", "30", 40);
    txtStepFrames->setToolTip("Set the step for moving frames");
    // The 30 in both tool tips repeats the step that txtStepFrames starts with. That text was set
    // before its change signal was connected, so the handler has not run for it; change the
    // numbers together.
    Command5 = NewButton(Picture3, "Command5", "<<", "Move backward 30 frames");
    Command6 = NewButton(Picture3, "Command6", ">>", "Move forward 30 frames");
    Command5->setFixedWidth(32);
    Command6->setFixedWidth(32);
    SliderMoveMultimedia = Named(new Slider(Picture3), "SliderMoveMultimedia");
    lblFrame = NewLabel(Picture3, "lblFrame", "0");
    lblTime = NewLabel(Picture3, "lblTime", "0:00:00");
    Timer1 = Named(new QTimer(this), "Timer1");
    // Half a second between ticks. This sets the interval only and does not start the timer.
    Timer1->setInterval(500);

    Command11 = NewButton(this, "Command11", "Help");
    cmdOK = NewButton(this, "cmdOK", "Ok");
    cmdCancel = NewButton(this, "cmdCancel", "Cancel");
}

// Gathers the buttons for choosing a video into one row widget, so that they fill a single span of
// the grid instead of a column each. Picture1 is hidden, and a hidden widget takes no room in a
// layout.
QWidget* frmNewMenu::BackgroundButtons() {
    auto* row = new QWidget(FrameNew2);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // A loop over a braced list needs one element type, hence the casts of the different control
    // types to QWidget*.
    for (QWidget* control :
         {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command8), static_cast<QWidget*>(Command9),
          static_cast<QWidget*>(Command2), static_cast<QWidget*>(Picture1), static_cast<QWidget*>(cmbfps),
          static_cast<QWidget*>(Label14)}) {
        control->setParent(row);
        layout->addWidget(control);
    }
    layout->addStretch(1);
    return row;
}

// Picture3 itself becomes the strip, since its controls are its children already and lack only a
// layout. The slider has stretch 1 and the others 0, so it alone takes the spare width. Call this
// once, because a widget accepts only one layout.
QWidget* frmNewMenu::PlayerStrip() {
    auto* layout = new QHBoxLayout(Picture3);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control :
         {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4), static_cast<QWidget*>(lblStepFrames),
          static_cast<QWidget*>(txtStepFrames), static_cast<QWidget*>(Command5), static_cast<QWidget*>(Command6),
          static_cast<QWidget*>(SliderMoveMultimedia), static_cast<QWidget*>(lblFrame), static_cast<QWidget*>(lblTime)})
        layout->addWidget(control, control == SliderMoveMultimedia ? 1 : 0);
    return Picture3;
}

// Laid out to fit an 800 x 600 screen with its window frame: the attributes two
// pairs a row, the frame range beside the preview.
void frmNewMenu::LayOutControls() {
    auto* attributes = new QGridLayout(FrameNew2);
    attributes->addWidget(Label1, 0, 0);
    attributes->addWidget(lblVideo, 0, 1, 1, 3);
    attributes->addWidget(BackgroundButtons(), 1, 1, 1, 3);
    const QList<std::pair<QLabel*, QWidget*>> pairs = {{Label2, Label7}, {Label3, Label6},  {Label4, Label8},
                                                       {Label5, Combo3}, {Label10, Combo1}, {Label11, Text1}};
    // Rows 0 and 1 hold the video and its buttons, so the pairs start at row 2, two to a row. For
    // i = 3, the exitAction pair, row is 2 + 3 / 2 = 3 and column is 2 * 1 = 2, which puts Label5
    // in column 2 and Combo3 in column 3.
    for (int i = 0; i < pairs.size(); ++i) {
        const int row = 2 + i / 2, column = 2 * (i % 2);
        attributes->addWidget(pairs[i].first, row, column);
        attributes->addWidget(pairs[i].second, row, column + 1);
    }
    // The two value columns share the spare width equally, while the label columns keep to their
    // texts.
    attributes->setColumnStretch(1, 1);
    attributes->setColumnStretch(3, 1);
    LeaveCaptionRoom(FrameNew2, attributes);

    auto* range = new QGridLayout(FrameNew1);
    auto* fields = new QGridLayout;
    fields->addWidget(Label13, 0, 0);
    fields->addWidget(txtStartFrame, 0, 1);
    fields->addWidget(Label9, 1, 0);
    fields->addWidget(txtEndFrame, 1, 1);
    fields->addWidget(Command10, 2, 0, 1, 2);
    fields->addWidget(Command7, 3, 0, 1, 2);
    // The empty row 4 takes the spare height, which keeps the fields together at the top beside
    // the taller preview.
    fields->setRowStretch(4, 1);
    range->addWidget(Picture2, 0, 0);
    range->addLayout(fields, 0, 1);
    range->addWidget(PlayerStrip(), 1, 0, 1, 2);
    range->setColumnStretch(1, 1);
    LeaveCaptionRoom(FrameNew1, range);

    auto* language = new QHBoxLayout;
    language->addWidget(Label12);
    language->addWidget(Combo2, 1);
    auto* separator = new QVBoxLayout;
    // Without a gap the darker and the lighter line lie against each other and look like one
    // groove.
    separator->setSpacing(0);
    separator->addWidget(Line1);
    separator->addWidget(Line2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command11);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(language);
    layout->addLayout(separator);
    layout->addWidget(FrameNew2);
    layout->addWidget(FrameNew1);
    layout->addLayout(buttons);
    // The layout is worked out now rather than later in the event loop, so that the size hint read
    // next takes in all the controls.
    layout->activate();
    resize(sizeHint());
}

void frmNewMenu::ConnectEvents() {
    connect(Combo2, &QComboBox::currentIndexChanged, this, &frmNewMenu::Combo2_Click);
    connect(Combo3, &QComboBox::currentIndexChanged, this, &frmNewMenu::Combo3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmNewMenu::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmNewMenu::Command2_Click);
    connect(Command8, &QPushButton::clicked, this, &frmNewMenu::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmNewMenu::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &frmNewMenu::Command10_Click);
    connect(Command11, &QPushButton::clicked, this, &frmNewMenu::Command11_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmNewMenu::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewMenu::cmdCancel_Click);
    connect(Command7, &QPushButton::clicked, this, &frmNewMenu::Command7_Click);
    connect(Command3, &QPushButton::clicked, this, &frmNewMenu::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmNewMenu::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmNewMenu::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmNewMenu::Command6_Click);
    connect(txtStepFrames, &QLineEdit::textChanged, this, &frmNewMenu::txtStepFrames_Change);
    // A change that arrives while SliderByCode is set is dropped, so code can move the slider
    // without starting the handler meant for the user's moves.
    connect(SliderMoveMultimedia, &Slider::Change, this, [this] {
        if (!SliderByCode) SliderMoveMultimedia_Change();
    });
    connect(Timer1, &QTimer::timeout, this, &frmNewMenu::Timer1_Timer);
    // The dialog sees every key before its controls do.
    installEventFilter(this);
    // The search goes through all levels, so it reaches the controls inside the frames and the
    // line edit inside cmbfps. It runs once, after the layout has made its row widget; a control
    // created later needs the filter installed separately.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

void frmNewMenu::Form_Load() {
    // ClosePreview passes this name to CloseMultimedia, so it is set before a video can be chosen.
    MovieAlias = QStringLiteral("video1");
    FrameNew1->SetCaption("Play background video from - to");
    QFont bold = FrameNew1->Font();
    bold.setBold(true);
    FrameNew1->SetFont(bold);
    FrameNew2->SetCaption(QString());
    lblFrame->setText("0");
    lblTime->setText("0:00:00");
    SliderMoveMultimedia->setValue(0);
    FillFrameRates();
    // Must follow FillFrameRates: the first item added to an empty editable combo box becomes
    // current and puts its own text, 23.976, into the edit field.
    cmbfps->setEditText(NumberText(Shared().ProjectFPS));
    Combo1->addItems({"audio", "chapter", "other", "subtitle", "title"});
    // Index 2 is "other" in the list just added.
    Combo1->setCurrentIndex(2);
    Combo3->addItems({kCreateAfter, kPlayAgain});
    // Combo3_Click is connected by now, so this selection also sets the matching tool tip.
    Combo3->setCurrentIndex(1);
    LoadTextForDesign(*this);

    // Until a video is chosen.
    for (QWidget* control :
         {static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(Command10), static_cast<QWidget*>(Command7)})
        control->setEnabled(false);
    EnableManually(false);
    EnablePlayCommands(false);
}

// Offers the three built-in rates and then those the user added, stored as pic2aviFPS1,
// pic2aviFPS2 and so on. Reading stops at the first missing or empty number, so the numbers must
// run without a gap: with only 1 and 3 stored, 3 is not read.
void frmNewMenu::FillFrameRates() {
    cmbfps->addItems({"23.976", "25", "29.97"});
    clsIniFile ini = OpenSettings(QStringLiteral("General"));
    for (int number = 1;; ++number) {
        const QString rate = ini.GetString("pic2aviFPS" + QString::number(number), QString());
        if (rate.isEmpty()) break;
        cmbfps->addItem(rate);
    }
}

// The leading :: reaches the free function, which this method's own name would otherwise hide. The
// dialog's object name goes along with the message number.
QString frmNewMenu::GetMsg(int number, const QString& english) const { return ::GetMsg(objectName(), number, english); }

// Combo2_Click is already connected, so filling the box and moving the selection also rebuild
// Combo3 for the language that is current at that moment. The elementID travels as the item's
// data, where Choice and MenusOfSelectedLanguage read it back.
void frmNewMenu::SetLanguages(const QList<LanguageEntry>& entries, int selected) {
    Combo2->clear();
    for (const LanguageEntry& entry : entries) Combo2->addItem(entry.text, entry.elementID);
    Combo2->setCurrentIndex(selected);
}

// Reads the controls as they stand, so the dialog object must still exist when the caller asks.
// The exit action goes out as index and text, since from index 2 on only the text names the menu.
// The video is either a file path or the caption of a menu, and the frames are the raw text of
// their fields.
NewMenuChoice frmNewMenu::Choice() const {
    return {{Combo2->currentText(), Combo2->currentData().toString()},
            Text1->text(),
            Combo1->currentText(),
            Combo3->currentIndex(),
            Combo3->currentText(),
            lblVideo->text(),
            txtStartFrame->text(),
            txtEndFrame->text()};
}

// Kept apart from EnablePlayCommands because the two change at different times: choosing a video
// opens the range fields at once, while the player controls are switched off again.
void frmNewMenu::EnableManually(bool ToEnable) {
    for (QWidget* control : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(Label13),
                             static_cast<QWidget*>(txtStartFrame), static_cast<QWidget*>(txtEndFrame)})
        control->setEnabled(ToEnable);
}

void frmNewMenu::EnablePlayCommands(bool ToEnable) {
    for (QWidget* control :
         {static_cast<QWidget*>(Command3), static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command5),
          static_cast<QWidget*>(Command6), static_cast<QWidget*>(SliderMoveMultimedia),
          static_cast<QWidget*>(lblStepFrames), static_cast<QWidget*>(txtStepFrames), static_cast<QWidget*>(lblTime),
          static_cast<QWidget*>(lblFrame)})
        control->setEnabled(ToEnable);
}

void frmNewMenu::ClosePreview() {
    Picture2->clear();
    // repaint draws at once. An update would wait for the event loop, which does not run again
    // before this method returns, and the messages would never be seen.
    Picture2->repaint();
    lblMovieInfo->setText("Closing movie...");
    lblMovieInfo->show();
    lblMovieInfo->repaint();
    // Nothing here checks whether a movie is open: the first choice of a video and Cancel without
    // any choice come through this line too.
    CloseMultimedia(MovieAlias);
    lblMovieInfo->setText("Closing movie... Done");
    lblMovieInfo->repaint();
    lblMovieInfo->setText(QString());
    lblMovieInfo->repaint();
}

// An entry whose elementID has a node in the project tree gives the DivXMediaMenu nodes under it.
// With an empty ID, or an ID without a node, the menus are looked up by the entry's text instead,
// and no result there becomes an empty list. Callers therefore need to test only for empty.
QStringList frmNewMenu::MenusOfSelectedLanguage() const {
    const QString elementID = Combo2->currentData().toString();
    if (const TreeNode* element = elementID.isEmpty() ? nullptr : GetNodeByKey("k" + elementID))
        return Project().GetAllNodesInNode(element, QStringLiteral("DivXMediaMenu"));
    return LoadAllMenus(Combo2->currentText()).value_or(QStringList());
}

void frmNewMenu::Combo2_Click() {
    // The list depends on the language, so it is built anew, and an exit action chosen earlier
    // falls back to "Play this menu again".
    Combo3->clear();
    Combo3->addItems({kCreateAfter, kPlayAgain});
    for (const QString& menuID : MenusOfSelectedLanguage()) Combo3->addItem(MenuEntryText(menuID));
    Combo3->setCurrentIndex(1);
    // A video that came from a file has no tie to the language, so it stays chosen along with its
    // range and preview.
    if (!IsMenuCaption(lblVideo->text())) return;
    // Another menu's video belongs to the language chosen before.
    lblVideo->clear();
    // From here on this takes back what EnableForChosenVideo switched on. The range fields keep
    // their old numbers but are disabled until another video is chosen.
    cmdOK->setEnabled(false);
    Command10->setEnabled(false);
    ClosePreview();
    EnablePlayCommands(false);
    Command7->setEnabled(false);
    EnableManually(false);
}

void frmNewMenu::Combo3_Click() {
    switch (Combo3->currentIndex()) {
    case 0: Combo3->setToolTip("Use this to create after (example if menu is an intro to an other menu)"); break;
    case 1: Combo3->setToolTip("Use this if the menu will have buttons"); break;
    // Also reached with index -1, when Combo2_Click clears the list; the selection of index 1 that
    // follows there puts the right tip back.
    default: Combo3->setToolTip("Use this to redirect to an other menu"); break;
    }
}

void frmNewMenu::cmbfps_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii != 13) return;
    const QString rate = cmbfps->currentText();
    const double value = Val(rate);
    // Both ends are allowed, so 1 and 50 pass. Text that does not begin with a number counts as 0
    // and is refused with a beep; it stays in the field to be corrected.
    if (value < 1 || value > 50) {
        QApplication::beep();
        return;
    }
    // The comparison is by value and not by text, so typing 25.0 finds the 25 already there and
    // adds nothing.
    for (int i = 0; i < cmbfps->count(); ++i)
        if (Val(cmbfps->itemText(i)) == value) return;
    cmbfps->addItem(rate);
    IniFileWrites ini = OpenSettingsWrites(QStringLiteral("General"));
    // The count includes the rate just added, and three entries are built in. The first added rate
    // makes 4 entries and is stored as number 4 - 3 = 1, where FillFrameRates starts reading. A
    // change to the number of built-in rates must change this 3 too.
    ini.PutString("pic2aviFPS" + QString::number(cmbfps->count() - 3), rate);
    StoreSettings(ini,
                  GetMsg(9, QStringLiteral("You can choose the frame rate you added now; the list does not keep it.")),
                  this);
}

// Takes the given file, or asks for one when the name is empty. Cancelling the file dialog or
// choosing a refused location returns before lblVideo is touched, so the earlier video and its
// range stay in force.
void frmNewMenu::LoadMovieForMenu(const QString& ThisMovieFile) {
    if (!ThisMovieFile.isEmpty()) {
        lblVideo->setText(ThisMovieFile);
    } else {
        CdlgEx dialog;
        dialog.hOwner = this;
        dialog.InitDir = Settings().LastFolderUsed;
        dialog.Filter = QStringLiteral("*.avi;*.divx|*.avi;*.divx");
        dialog.Flags = cdlOFNFileMustExist | cdlOFNOverwritePrompt;
        // Makes ShowOpen raise an error on Cancel, which the catch below turns into a quiet
        // return.
        dialog.CancelError = true;
        try {
            dialog.ShowOpen();
        } catch (const VbError&) { return; }
        // Told here, before the choice is taken: at OK the dialog, and what was
        // set in it, would be gone.
        if (RefusedAsLocation(dialog.Filename, this)) return;
        Settings().LastFolderUsed = dialog.Filename;
        lblVideo->setText(dialog.Filename);
    }
    ReadFrameRange(lblVideo->text());
    EnableForChosenVideo();
}

// The call fills its arguments by reference. MovieFPS is a member and so outlasts this method,
// while start and length live on only in the two fields and their tool tips. The width and height
// are needed for the call alone.
void frmNewMenu::ReadFrameRange(const QString& file) {
    int32_t start = 0, length = 0, width = 0, height = 0;
    GetStreamInfoByType(file, QStringLiteral("video"), start, length, MovieFPS, width, height);
    txtStartFrame->setText(QString::number(start));
    txtEndFrame->setText(QString::number(length));
    txtEndFrame->setToolTip(FrameToolTip("End Frame", length));
    txtStartFrame->setToolTip(FrameToolTip("Start Frame", start));
}

// Both ways of choosing a video, from a file and from a menu, end here. The preview may still show
// the previous video, so it is closed and the player controls go off; Command7 becomes available
// to load the new one.
void frmNewMenu::EnableForChosenVideo() {
    cmdOK->setEnabled(true);
    Command10->setEnabled(true);
    ClosePreview();
    EnablePlayCommands(false);
    Command7->setEnabled(true);
    EnableManually(true);
}

// The empty name makes LoadMovieForMenu ask for a file.
void frmNewMenu::Command1_Click() { LoadMovieForMenu(QString()); }

void frmNewMenu::Command2_Click() { CreateAviFromaPic(QString(), QString(), QString()); }

void frmNewMenu::Command8_Click() {
    const QStringList menus = MenusOfSelectedLanguage();
    if (menus.isEmpty()) {
        MsgBox(GetMsg(4, "No menus inside this Laguage menu"), vbOKOnly, QString(), this);
        return;
    }
    frmSelectMenu select(this);
    for (const QString& menuID : menus) select.List1->addItem(MenuEntryText(menuID));
    select.List1->setCurrentRow(0);
    // The flag is shared between dialogs, so an old true is cleared first; otherwise closing the
    // selection without OK could pass for a choice.
    Shared().DialogOK = false;
    ShowModal(select, this);
    if (!Shared().DialogOK || !select.List1->currentItem()) return;
    const QString entry = select.List1->currentItem()->text();
    // Takes what follows the last space: "to Menu Main 12" gives 12. This undoes MenuEntryText and
    // works for names with spaces as well.
    const QString menuID = entry.mid(entry.lastIndexOf(' ') + 1).trimmed();
    // The label receives the menu's caption and not its file. That is how Combo2_Click and
    // Command10_Click later recognise the video as a menu's, while the frame range is read from
    // the file behind the menu.
    lblVideo->setText(MenuCaption(menuID));
    ReadFrameRange(GetFileNameForMenu(menuID));
    EnableForChosenVideo();
}

void frmNewMenu::Command9_Click() {
    frmInfo info(this);
    info.Label1->setText(kFromMenuExplanation);
    ShowModal(info, this);
}

// Moves the start of the range to the next key frame. Each result becomes the starting point of
// the next search, so repeated clicks step from key frame to key frame. A menu's caption is first
// resolved to its file, and without one nothing happens.
void frmNewMenu::Command10_Click() {
    QString file = lblVideo->text();
    if (IsMenuCaption(file)) file = GetFileNameForMenu(MenuIdOfCaption(file));
    if (file.isEmpty()) return;
    // With no key frame after the start frame the field keeps its frame.
    const int32_t keyFrame = GetNextKeyFrame(file, FrameValue(txtStartFrame->text()));
    if (keyFrame >= 0) txtStartFrame->setText(QString::number(keyFrame));
}

void frmNewMenu::Command11_Click() {
    HtmlHelp(Settings().HelpOnTop ? this : nullptr, JoinPath(AppPath(), AppTitle() + ".chm"), HH_HELP_CONTEXT, 1);
}

void frmNewMenu::cmdOK_Click() {
    const int32_t start = FrameValue(txtStartFrame->text()), end = FrameValue(txtEndFrame->text());
    // Equal numbers pass, so a range may be a single frame, whereas 451 to 450 is refused and the
    // dialog stays open with its entries. A negative end needs no test of its own: it would be
    // below any start that is 0 or more.
    if (start < 0 || start > end) {
        MsgBox(GetMsg(2, "Error in frame ranges"), vbOKOnly, QString(), this);
        return;
    }
    // Accepting does not go through Unload, so the preview has to be closed here.
    ClosePreview();
    Shared().DialogOK = true;
    accept();
}

void frmNewMenu::cmdCancel_Click() {
    Shared().DialogOK = false;
    Unload();
}

// The one way out for Cancel, Escape and the window's close button; the flag lets the closing run
// once. QDialog::reject is called by its full name because a plain reject() would lead back here,
// stop at the flag and leave the dialog open.
void frmNewMenu::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    ClosePreview();
    QDialog::reject();
}

void frmNewMenu::reject() { Unload(); }

void frmNewMenu::keyPressEvent(QKeyEvent* event) {
    // Escape is treated as Cancel so that DialogOK is cleared too; QDialog's own handling would
    // only call reject.
    if (event->key() == Qt::Key_Escape) cmdCancel_Click();
    else
        QDialog::keyPressEvent(event);
}

bool frmNewMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
        Command11_Click();
        // Reports the key as handled. Otherwise it could travel on to the parent widgets, which
        // carry the same filter, and open the help again.
        return true;
    }
    if (!IsEnter(key)) return QDialog::eventFilter(watched, event);
    // cmbfps_KeyPress takes the code by reference, so a variable is needed; 13 is the value it
    // tests for.
    int16_t code = 13;
    const auto shift = static_cast<int16_t>(ShiftState(key->modifiers()));
    // The combo box and its inner line edit are separate objects, and the key can arrive at either
    // one.
    if (watched == cmbfps || watched == cmbfps->lineEdit()) cmbfps_KeyPress(code);
    else if (watched == txtStartFrame)
        txtStartFrame_KeyDown(code, shift);
    else if (watched == txtEndFrame)
        txtEndFrame_KeyDown(code, shift);
    else
        return QDialog::eventFilter(watched, event);
    // Enter ends here for the three fields above. In other controls it took the return before this
    // and goes on to the control itself.
    return true;
}
