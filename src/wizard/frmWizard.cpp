/*
 * Runs a four-page dialog that takes a list of movies, lets the user choose menus, previews them
 * and creates them. WizardPage holds the current page; Next raises it and then runs that page's
 * Enter function, which prepares the page before it is shown. The designers and menu file names
 * sit in lists that run parallel to the rows of List1, sized on the way to page 1. Creation works
 * as all or nothing: a run that does not complete is rolled back and leaves the user on the
 * preview page. Closing by whatever button goes through done, which unloads the designers.
 */
#include "wizard/frmWizard.h"

#include "canvas/Undo.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/CreationRollback.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "mainwindow/Form1.h"
#include "menus/NewMenu.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "services/clsIniFile.h"
#include "services/FrameNew.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "wizard/Info.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Serves both as the window's object name and as the section under which GetMsg looks up its
// messages.
const QString kWindow = QStringLiteral("frmWizard");

// A QPointer turns null by itself when the window is destroyed, so LoadedWizard needs no clearing
// step.
QPointer<frmWizard>& Loaded() {
    static QPointer<frmWizard> wizard;
    return wizard;
}

constexpr int kHelpContext = 8;
// In the 73-pixel lists of the first page the title strip leaves 56 pixels, so a second row,
// ending at 66, already needs the scroll bar.
constexpr int kInfoLineHeight = 33;
constexpr int kButtonTop = 392;

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = Named(new QLabel(text, parent), name);  // owned by its page
    // Qt would otherwise guess the format and could take characters of a shown text for markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

QLabel* NewHeading(QWidget* page, const char* name, const QString& text, double points, const QRect& place) {
    QLabel* label = NewLabel(page, name, text, place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* button = Named(new QPushButton(text, parent), name);  // owned by its page
    // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the window could
    // click one of them.
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

FrameNew* NewFrame(QWidget* parent, const char* name, const QString& caption, const QRect& place) {
    auto* frame = Named(new FrameNew(parent), name);  // owned by its page
    frame->SetCaption(caption);
    frame->setGeometry(place);
    return frame;
}

// A box with three states whose grey state only code sets: a click ticks an
// unticked or grey box and unticks a ticked one.
class TriStateBox : public QCheckBox {
public:
    TriStateBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) { setTristate(true); }

protected:
    // Qt calls this for a user's click; its own version for a three-state box would step through
    // the grey state too.
    void nextCheckState() override { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }
};

QCheckBox* NewCheckBox(QWidget* frame, const char* name, const QString& text, bool ticked, const QRect& place) {
    auto* box = Named(new TriStateBox(text, frame), name);  // owned by its frame
    box->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    box->setGeometry(place);
    return box;
}

// Captions that code composes texts from; never shown.
QLabel* TextHolder(QWidget* window, const char* name, const QString& caption) {
    auto* label = Named(new QLabel(caption, window), name);  // owned by the window
    label->hide();
    return label;
}

bool DebugMessages() { return Settings().ShowDebugMessage; }

void DebugMessage(const QString& text) {
    if (DebugMessages()) MsgBox(text);
}

}  // namespace

// The window is disabled and cannot close while a stage runs.
class frmWizard::StageScope {
public:
    // Tied to a scope so that each way out of a stage enables the window again. The scopes must
    // not be nested: the inner one's end would lift the lock while the outer stage still runs.
    explicit StageScope(frmWizard& wizard) : wizard_(wizard) {
        wizard_.stageRunning_ = true;
        wizard_.setEnabled(false);
    }
    ~StageScope() {
        wizard_.stageRunning_ = false;
        wizard_.setEnabled(true);
    }
    StageScope(const StageScope&) = delete;
    StageScope& operator=(const StageScope&) = delete;

private:
    frmWizard& wizard_;
};

frmWizard::frmWizard(Form1& mainWindow)
    : QDialog(&mainWindow), mainWindow_(mainWindow), lblWizard_(mainWindow.lblWizard) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("New project wizard"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(785, 423);
    // The places are measured for a narrow sans-serif face at 8.25 points.
    QFont texts(QStringLiteral("Arial"));
    texts.setPointSizeF(8.25);
    setFont(texts);
    // The four pages share one object name and are told apart by the "Index" property.
    for (int i = 0; i < 4; ++i) {
        Picture1[i] = Named(new QWidget(this), "Picture1");
        Picture1[i]->setProperty("Index", i);
        Picture1[i]->resize(769, 361);
    }
    BuildPage0();
    BuildPage1();
    BuildPage2();
    BuildPage3();
    BuildButtonsAndPanel();
    lblNext = TextHolder(this, "lblNext", QStringLiteral("Next"));
    lblCreate = TextHolder(this, "lblCreate", QStringLiteral("Create"));
    lblClose = TextHolder(this, "lblClose", QStringLiteral("Close"));
    lblTitles = TextHolder(this, "lblTitles", QStringLiteral("Titles"));
    lblChapters = TextHolder(this, "lblChapters", QStringLiteral("Chapters"));
    lblSetup = TextHolder(this, "lblSetup", QStringLiteral("Setup"));
    lblPage = TextHolder(this, "lblPage", QStringLiteral("Page"));
    lblSelectChapterFor = TextHolder(this, "lblSelectChapterFor", QStringLiteral("Select chapter for"));

    // Connected after the pages are built, so the ticks set while building run no handler.
    connect(btnNext, &QPushButton::clicked, this, &frmWizard::btnNext_Click);
    connect(btnBack, &QPushButton::clicked, this, &frmWizard::btnBack_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmWizard::CancelButton_Click);
    connect(Command5, &QPushButton::clicked, this, &frmWizard::Command5_Click);
    // Also on changes made by code: the rules apply to those too.
    connect(chkCreateChapterMenu, &QCheckBox::stateChanged, this, &frmWizard::chkCreateChapterMenu_Click);
    connect(chkCreateSetupMenu, &QCheckBox::stateChanged, this, &frmWizard::chkCreateSetupMenu_Click);
    connect(Command1, &QPushButton::clicked, this, &frmWizard::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmWizard::Command3_Click);
    // A movie chosen with the keys shows its streams as one clicked does.
    connect(List1, &QListWidget::currentRowChanged, this, &frmWizard::List1_Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &frmWizard::TreeView1_DblClick);
    connect(Command4, &QPushButton::clicked, this, &frmWizard::Command4_Click);
    picMenuPreview->installEventFilter(this);
    Label18->installEventFilter(this);

    // Registered before Form_Load, so that code called from there already finds the window through
    // LoadedWizard.
    Loaded() = this;
    Form_Load();
}

// Covers a window destroyed without passing through done; after done, the flag in Form_Unload
// makes this a no-op.
frmWizard::~frmWizard() { Form_Unload(); }

void frmWizard::BuildPage0() {
    QWidget* page = Picture1[0];
    Label1 = NewHeading(page, "Label1", QStringLiteral("Select titles"), 24, {6, 0, 757, 41});
    Label2 = NewHeading(page, "Label2",
                        QStringLiteral("At this page you can select all the titles/movies that your file will contain"),
                        12, {48, 36, 655, 41});
    Label3 = NewLabel(page, "Label3", QStringLiteral("List of titles"), {6, 92, 163, 17});
    List1 = Named(new QListWidget(page), "List1");
    List1->setGeometry(6, 112, 301, 199);
    Command1 = NewButton(page, "Command1", QStringLiteral("Add"), {6, 320, 73, 21});
    // This bold copy is used again for the details frame and its three row captions.
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command2 = NewButton(page, "Command2", QStringLiteral("Remove"), {84, 320, 73, 21});
    Command2->hide();
    Command3 = NewButton(page, "Command3", QStringLiteral("Create chapters"), {168, 320, 139, 21});
    FrameNew2 = NewFrame(page, "FrameNew2", QStringLiteral("Details"), {318, 108, 439, 225});
    FrameNew2->SetFont(bold);
    const char* const kinds[] = {"Video:", "Audio:", "Subtitles:"};
    const int tops[] = {20, 72, 152};
    for (int i = 0; i < 3; ++i) {
        Label5[i] = NewLabel(FrameNew2, "Label5", QString::fromLatin1(kinds[i]), {6, tops[i], 73, 17});
        Label5[i]->setProperty("Index", i);
        Label5[i]->setFont(bold);
    }
    lblVideo = NewLabel(FrameNew2, "lblVideo", QString(), {78, 24, 349, 41});
    Info1 = Named(new Info(FrameNew2), "Info1");
    Info1->setGeometry(78, 72, 349, 73);
    Info2 = Named(new Info(FrameNew2), "Info2");
    Info2->setGeometry(78, 152, 349, 73);
}

void frmWizard::BuildPage1() {
    QWidget* page = Picture1[1];
    Label8 = NewHeading(page, "Label8", QStringLiteral("Select menus to create"), 24, {6, 0, 757, 41});
    Label7 = NewHeading(page, "Label7",
                        QStringLiteral("At this page you can select the menus for your file. Program automatically "
                                       "makes the best selection for you."),
                        12, {42, 40, 679, 45});
    FrameNew3 = NewFrame(page, "FrameNew3", QStringLiteral("Menu structure"), {12, 104, 343, 241});
    chkCreateTitleMenu =
        NewCheckBox(FrameNew3, "chkCreateTitleMenu", QStringLiteral("Create a title menu"), false, {24, 24, 151, 17});
    Label4 = NewLabel(FrameNew3, "Label4", QStringLiteral("Usefull if your project has more than one title/movie."),
                      {42, 44, 283, 25});
    // The chapter and setup boxes both start ticked, which fits the rule their handlers enforce:
    // no setup menu without a chapter menu.
    chkCreateChapterMenu =
        NewCheckBox(FrameNew3, "chkCreateChapterMenu", QStringLiteral("Create chapter menu"), true, {24, 80, 199, 17});
    Label6 = NewLabel(FrameNew3, "Label6", QStringLiteral("You can create chapters for a title at previous page."),
                      {42, 100, 289, 29});
    chkCreateSetupMenu =
        NewCheckBox(FrameNew3, "chkCreateSetupMenu",
                    QStringLiteral("Create a setup menu (for audio and subtitle selection)"), true, {24, 144, 301, 17});
    Label13 = NewLabel(FrameNew3, "Label13",
                       QStringLiteral("Only for titles that have more than one audio track or at least one subtitle "
                                      "track."),
                       {42, 164, 301, 29});
    FrameNew4 = NewFrame(page, "FrameNew4", QStringLiteral("Preview menu structure"), {384, 104, 343, 241});
    lblNoPreview = NewLabel(FrameNew4, "lblNoPreview", QStringLiteral("No preview yet"), {72, 84, 125, 24});
    QFont larger = lblNoPreview->font();
    larger.setPointSizeF(13.5);
    lblNoPreview->setFont(larger);
}

void frmWizard::BuildPage2() {
    QWidget* page = Picture1[2];
    Label12 = NewHeading(page, "Label12", QStringLiteral("Create/Preview menus"), 24, {6, 0, 757, 41});
    Label11 = NewHeading(page, "Label11",
                         QStringLiteral("At this page you can preview the menus will be created and/or edit them"), 12,
                         {48, 40, 655, 41});
    Label10 = NewLabel(page, "Label10", QStringLiteral("Menus (double click to edit)"), {6, 80, 211, 17});
    TreeView1 = Named(new QTreeWidget(page), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setGeometry(6, 100, 265, 253);
    Label9 = NewLabel(page, "Label9", QStringLiteral("Preview selected menu"), {294, 84, 235, 13});
    picMenuPreview = Named(new PictureBox(page), "picMenuPreview");
    picMenuPreview->setGeometry(294, 100, 433, 233);
    Label14 = NewLabel(page, "Label14", QStringLiteral("Menu file name"), {294, 336, 85, 13});
    Text1 = Named(new QLineEdit(page), "Text1");
    Text1->setGeometry(384, 336, 313, 19);
    // EnterPreviewPage brings the name field and its button back to this disabled state on each
    // visit.
    Text1->setEnabled(false);
    Text1->setReadOnly(true);  // a name is chosen with "..."
    Command4 = NewButton(page, "Command4", QStringLiteral("..."), {702, 336, 25, 19});
    Command4->setEnabled(false);
}

void frmWizard::BuildPage3() {
    QWidget* page = Picture1[3];
    Label17 = NewHeading(page, "Label17", QStringLiteral("Finish"), 24, {6, 0, 757, 41});
    Label16 = NewHeading(page, "Label16", QStringLiteral("Menu creation finished"), 12, {48, 40, 655, 41});
    Label15 = NewLabel(page, "Label15", QStringLiteral("Files created"), {42, 100, 163, 17});
    List3 = Named(new QListWidget(page), "List3");
    List3->setGeometry(42, 120, 637, 199);
    // Lies over the lower part of List3, both ending at 319. ShowFinishPage shortens List3 when it
    // shows this one.
    List4 = Named(new QListWidget(page), "List4");
    List4->setGeometry(42, 232, 637, 87);
    List4->hide();
}

void frmWizard::BuildButtonsAndPanel() {
    Command5 = NewButton(this, "Command5", QStringLiteral("Help"), {12, kButtonTop, 97, 25});
    btnBack = NewButton(this, "btnBack", QStringLiteral("< Back"), {510, kButtonTop, 81, 25});
    btnBack->setEnabled(false);
    btnNext = NewButton(this, "btnNext", QStringLiteral("Next >"), {594, kButtonTop, 81, 25});
    btnNext->setEnabled(false);
    CancelButton = NewButton(this, "CancelButton", QStringLiteral("Cancel"), {684, kButtonTop, 81, 25});
    FrameNew1 = NewFrame(this, "FrameNew1", QString(), {-6, 376, 787, 13});
    picMsg = Named(new QFrame(this), "picMsg");
    picMsg->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without its own background the page underneath would show through the message panel.
    picMsg->setAutoFillBackground(true);
    picMsg->setGeometry(30, 348, 343, 69);
    picMsg->hide();
    QFont bold = font();
    bold.setBold(true);
    lblMsg = NewLabel(picMsg, "lblMsg", QStringLiteral("Label8"), {0, 8, 337, 33});
    lblMsg2 = NewLabel(picMsg, "lblMsg2", QString(), {0, 44, 337, 17});
    for (QLabel* line : {lblMsg, lblMsg2}) {
        line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        line->setFont(bold);
    }
    // A spot of 9 by 9 pixels in the corner that works as a hidden switch for debug messages; its
    // mouse events arrive through eventFilter.
    Label18 = NewLabel(this, "Label18", QString(), {2, 412, 9, 9});
    Label18->setAutoFillBackground(true);
    SetHotSpotRaised(false);
}

void frmWizard::Form_Load() {
    // The tag on the main window's label stands at "1" while the wizard is open; Form_Unload
    // empties it.
    if (lblWizard_) SetControlTag(*lblWizard_, QStringLiteral("1"));
    ChapterDesignersLoaded = false;
    btnNext->setText(lblNext->text() + " >");
    // Centres the panel: (785 - 343) / 2 = 221 from the left and (423 - 69) / 2 = 177 from the
    // top. Raising it keeps it above the pages, which are its siblings.
    picMsg->move((width() - picMsg->width()) / 2, (height() - picMsg->height()) / 2);
    picMsg->raise();
    for (int i = 0; i < 4; ++i) {
        Picture1[i]->move(6, 6);
        Picture1[i]->setVisible(i == 0);
    }
    Info1->SetLineHeight(kInfoLineHeight);
    Info2->SetLineHeight(kInfoLineHeight);
    ProjectCreated = false;
    WizardPage = 0;
    LoadTextForDesign(*this);
}

void frmWizard::ShowPage(int page) {
    for (int i = 0; i < 4; ++i) Picture1[i]->setVisible(i == page);
}

void frmWizard::btnNext_Click() {
    // On the last page the button reads "Close", and accept leads to done and the unloading there.
    if (WizardPage == 3) {
        accept();
        return;
    }
    if (WizardPage != 2) btnBack->setEnabled(true);
    // Raised before the page's Enter function runs. EnterFinishPage sets it back to 2 when it
    // fails, and the return below then leaves the visible page alone.
    ++WizardPage;
    switch (WizardPage) {
    case 1: EnterMenuChoice(); break;
    case 2: EnterPreviewPage(); break;
    case 3:
        if (!EnterFinishPage()) return;
        break;
    }
    ShowPage(WizardPage);
}

void frmWizard::EnterMenuChoice() {
    const int n = List1->count();
    // Set anew on each entry, so a choice made on an earlier visit gives way to the rule: ticked
    // for two or more movies.
    chkCreateTitleMenu->setCheckState(n > 1 ? Qt::Checked : Qt::Unchecked);
    bool someMade = false, someNot = false;
    // An item whose user data is 1 counts as made. Of three movies with two made, both flags are
    // set and the chapter box turns grey; with none made the box stays as it is.
    for (int i = 0; i < n; ++i) (List1->item(i)->data(Qt::UserRole).toInt() == 1 ? someMade : someNot) = true;
    // Resizing keeps the designers and names of rows that were there before, while the two flag
    // lists start again as false. All six must have one entry for each row of List1, since they
    // are read by row number.
    ChapterDesigners.resize(n);
    SetupDesigners.resize(n);
    ChapterMenuFiles.resize(n);
    SetupMenuFiles.resize(n);
    IsChapterFileChosen = QList<bool>(n, false);
    IsSetupFileChosen = QList<bool>(n, false);
    if (someMade) chkCreateChapterMenu->setCheckState(someNot ? Qt::PartiallyChecked : Qt::Checked);
}

void frmWizard::EnterPreviewPage() {
    // Holds the window disabled until the function ends, so no click or close can interfere while
    // the designers load.
    const StageScope stage(*this);
    picMenuPreview->Cls();
    picMenuPreview->update();
    picMsg->show();
    lblMsg->setText(QStringLiteral("Loading menus..."));
    // Paints at once; an ordinary update would wait for the event loop, which does not run during
    // the loading below.
    repaint();
    TreeView1->clear();
    // No page is previewed, and the names are made again.
    Text1->clear();
    Text1->setEnabled(false);
    Command4->setEnabled(false);
    // The order of the three branches is fixed here: titles, chapters, setup.
    for (const QLabel* top : {lblTitles, lblChapters, lblSetup})
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList(top->text())));
    PrepareDesigners();
    // Done after the designers are prepared, when the branches have their entries.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) TreeView1->topLevelItem(i)->setExpanded(true);
    btnNext->setText(lblCreate->text() + " >");
    picMsg->hide();
}

bool frmWizard::EnterFinishPage() {
    const StageScope stage(*this);
    // Has to be constructed before the first menu is made, because Restore goes back to the state
    // found here.
    const CreationRollback before(mainWindow_);
    MenuCreation made;
    {
        // Undo takes back the whole Create or nothing of it.
        const MenusUndoStep oneStep(mainWindow_, LanguageMenusOfNewMenu());
        made = CreateMenus();
        // Links need both ends to exist, so they are made only after the whole set is complete,
        // yet still inside the one undo step.
        if (made.completed) LinkMenus();
    }
    if (made.completed) {
        // Asked only after linking; before it, the new menus would have no buttons leading to
        // them.
        made.unreached = UnreachedMenus();
        ShowFinishPage(made);
        // The run's end, come with no one there before the box was answered,
        // takes the menus back with it: nothing of the Create outlives the run.
        made.completed = !Shared().EndsUnattended;
    }
    // Also entered when the block above has just withdrawn the completion. In the "or" below,
    // Restore stands on the left so that it runs even when the menus were already removed.
    if (!made.completed) {
        // A cancelled file-name dialog, a designer's stop or that end: the
        // menus made so far go again, the files they replaced come back, and
        // the preview page stays, so that the next Create makes the whole set.
        const bool menusRemoved = before.Restore(made.files) || made.menusRemoved;
        // The counterpart of LetGo further down: a run ends in exactly one of the two, either with
        // the replaced files back or with them given up.
        replaced_.PutBack();
        // btnNext_Click has already counted up to 3; left there, the next click would close the
        // wizard instead of trying again.
        WizardPage = 2;
        picMsg->hide();
        // A stop is a failure, boxed as the generator windows box the same words; a cancel is the user's choice.
        if (made.stopped.isEmpty()) MsgBox(CancelAccount(menusRemoved), vbOKOnly, QString(), this);
        else
            MsgBox(StopAccount(made.stopped, menusRemoved), vbOKOnly | vbExclamation, QString(), this);
        return false;
    }
    replaced_.LetGo();
    return true;
}

// Shows the page itself, before the closing message box, because btnNext_Click would do so only
// after the box is answered. Back and Cancel go off since the menus now exist.
void frmWizard::ShowFinishPage(const MenuCreation& made) {
    ShowPage(3);
    btnBack->setEnabled(false);
    CancelButton->setEnabled(false);
    btnNext->setText(lblClose->text());
    picMsg->hide();
    List3->clear();
    List3->addItems(made.files);
    // What the user has to finish by hand, each under its heading: also under the files.
    QList<QStringList> notes;
    if (!made.notMade.isEmpty())
        notes.append(QStringList(GetMsg(kWindow, 11, QStringLiteral("Not made:"))) + made.notMade);
    if (!made.unreached.isEmpty())
        notes.append(
            QStringList(GetMsg(kWindow, 15, QStringLiteral("No button leads to these menus from the starting menu:"))) +
            made.unreached);
    List4->clear();
    QString message = GetMsg(kWindow, 5, QStringLiteral("Menu creation finished"));
    for (const QStringList& note : std::as_const(notes)) {
        List4->addItems(note);
        // The heading is the first line of the block just added: with 3 lines before and a note of
        // 4, the list counts 7 and the heading is item 7 - 4 = 3.
        QListWidgetItem* heading = List4->item(List4->count() - int(note.size()));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        message += QStringLiteral("\r\n\r\n") + note.join(QStringLiteral("\r\n"));
    }
    List4->setVisible(!notes.isEmpty());
    // At 107 pixels the list ends at 227, which leaves 5 pixels above List4 at 232; without notes
    // it takes the full 199 again.
    List3->resize(List3->width(), notes.isEmpty() ? 199 : 107);
    MsgBox(message, vbOKOnly, QString(), this);
}

// The row number is used only for chapter and setup menus; the title menu belongs to no single
// movie.
QString frmWizard::MenuName(WizardMenu kind, int i) const {
    if (kind == WizardMenu::Title) return GetMsg(kWindow, 12, QStringLiteral("Title menu"));
    const QString menu = kind == WizardMenu::Chapter ? GetMsg(kWindow, 13, QStringLiteral("Chapter menu of "))
                                                     : GetMsg(kWindow, 14, QStringLiteral("Setup menu of "));
    QString name = menu + GetFileNameOfPath(List1->item(i)->text());
    // A movie listed more than once gets its running number, such as "(listing 2)", so that its
    // menus can be told apart in messages.
    if (TimesListed(i, List1->count()) > 1)
        name += QStringLiteral(" (") + GetMsg(kWindow, 16, QStringLiteral("listing ")) +
                QString::number(TimesListed(i, i + 1)) + ')';
    return name;
}

// Counts the rows before "among" that hold the same movie as row i. With the movie in rows 0 and
// 3, the full count gives 2 in total, and i + 1 for row 3 gives 2, its running number. The limit
// must not exceed the rows of List1.
int frmWizard::TimesListed(int i, int among) const {
    const QString movie = List1->item(i)->text();
    int times = 0;
    for (int j = 0; j < among; ++j) times += TextEquals(List1->item(j)->text(), movie);
    return times;
}

// Relies on the button being disabled on the first page; otherwise the number would drop to -1 and
// index outside the pages.
void frmWizard::btnBack_Click() {
    Picture1[WizardPage]->hide();
    --WizardPage;
    Picture1[WizardPage]->show();
    btnBack->setEnabled(WizardPage >= 1);
    // Leaving the preview page also has to undo its "Create" caption.
    btnNext->setText(lblNext->text() + " >");
}

void frmWizard::CancelButton_Click() { reject(); }

void frmWizard::chkCreateChapterMenu_Click() {
    // Acts only when the chapter box was just cleared while the setup box is ticked. Ticking it
    // again below calls this handler once more, and that call ends here.
    if (chkCreateChapterMenu->checkState() != Qt::Unchecked || chkCreateSetupMenu->checkState() != Qt::Checked) return;
    chkCreateChapterMenu->setCheckState(Qt::Checked);
    MsgBox(GetMsg(kWindow, 6, QStringLiteral("You can not have a setup menu without a chapter menu")), vbOKOnly,
           QString(), this);
}

void frmWizard::chkCreateSetupMenu_Click() {
    // A grey chapter box becomes fully ticked as well. Clearing the setup box leaves the chapter
    // box as it is.
    if (chkCreateSetupMenu->checkState() == Qt::Checked) chkCreateChapterMenu->setCheckState(Qt::Checked);
}

void frmWizard::Command5_Click() {
    HtmlHelp(Settings().HelpOnTop ? this : nullptr, HelpFile(), HH_HELP_CONTEXT, kHelpContext);
}

// In QDialog accept and reject, and so Escape too, end here, which makes this the one place to
// refuse closing during a stage. The designers are unloaded before the dialog reports its result.
void frmWizard::done(int result) {
    if (stageRunning_) return;
    Form_Unload();
    QDialog::done(result);
}

void frmWizard::closeEvent(QCloseEvent* event) {
    // Refused here as well, so that the title bar's close button does not get as far as QDialog's
    // own handling.
    if (stageRunning_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmWizard::Form_Unload() {
    // Reached from done and again from the destructor; the second call must not delete or report
    // anything.
    if (unloaded_) return;
    unloaded_ = true;
    if (lblWizard_) SetControlTag(*lblWizard_, QString());
    DebugMessage(QStringLiteral("Before unloading chapter forms"));
    // The list is empty when the menu choice page was never entered or no movie was listed; that
    // shows only as a debug message.
    if (ChapterDesigners.isEmpty()) DebugMessage(QStringLiteral("Error at bounds for chapter forms"));
    // A designer destroyed elsewhere has left a null pointer here, and deleting null does nothing.
    for (const QPointer<frmVisualMenuForChapters>& designer : std::as_const(ChapterDesigners)) delete designer.data();
    DebugMessage(QStringLiteral("Before unloading setup forms"));
    if (SetupDesigners.isEmpty()) DebugMessage(QStringLiteral("Error at bounds for setup forms"));
    for (const QPointer<frmSetup>& designer : std::as_const(SetupDesigners)) delete designer.data();
    // The title window goes with it, and comes back as designed, its
    // "Create..." and Main-menu item shown.
    UnloadManyMovies();
    DebugMessage(QStringLiteral("End unloading"));
}

// ---- The debug switch ------------------------------------------------------

void frmWizard::SetHotSpotRaised(bool raised) {
    Label18->setFrameStyle(raised ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
    Label18->setLineWidth(1);
    // The flat spot takes the button colour as its background, since it fills its own area.
    if (!raised) {
        QPalette palette = Label18->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        Label18->setPalette(palette);
    }
}

void frmWizard::Label18_MouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, int, int) {
    // Both tests together mean that the left button went down with no other button held.
    if (Button == Qt::LeftButton && Buttons == Qt::LeftButton) SetHotSpotRaised(true);
}

// The pointer's place is in pixels, as the hot spot's size is.
void frmWizard::Label18_MouseMove(Qt::MouseButton, Qt::MouseButtons Buttons, int X, int Y) {
    // Qt keeps sending moves to the label while the button is held, also from outside it, so the
    // frame can drop and rise again as the pointer leaves and returns.
    if (Buttons != Qt::LeftButton) return;
    const bool outside = X < 0 || Y < 0 || X > Label18->width() || Y > Label18->height();
    SetHotSpotRaised(!outside);
}

void frmWizard::Label18_MouseUp(Qt::MouseButton Button, Qt::MouseButtons Buttons, int, int) {
    if (Button != Qt::LeftButton || Buttons != Qt::NoButton) return;
    // The frame is the record of the press: it is raised only if the pointer was last seen over
    // the spot, so dragging off before the release cancels the switch.
    if (Label18->frameShape() != QFrame::NoFrame) {
        // A reference, so the running program follows the new value at once; the lines below write
        // it to the settings.
        bool& debug = Settings().ShowDebugMessage;
        debug = !debug;
        IniFileWrites ini = OpenSettingsWrites(QStringLiteral("General"));
        ini.PutString(QStringLiteral("ShowDebugMessage"), SwitchText(debug));
        StoreSettings(
            ini,
            GetMsg(kWindow, 17, QStringLiteral("Debug messages stay as you switched them until the program ends.")),
            this);
        MsgBox(GetMsg(kWindow, 8, QStringLiteral("'Show Debug Messages' is ")) +
                   (debug ? GetMsg(kWindow, 9, QStringLiteral("ON")) : QStringLiteral("OFF")),
               vbOKOnly, QString(), this);
    }
    SetHotSpotRaised(false);
}

bool frmWizard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The event type is tested before the cast, as only these types are sure to be mouse events.
    // Returning true keeps them from the label itself.
    if (watched == Label18 &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int x = int(mouse->position().x()), y = int(mouse->position().y());
        if (type == QEvent::MouseButtonPress) Label18_MouseDown(mouse->button(), mouse->buttons(), x, y);
        else if (type == QEvent::MouseMove)
            Label18_MouseMove(mouse->button(), mouse->buttons(), x, y);
        else
            Label18_MouseUp(mouse->button(), mouse->buttons(), x, y);
        return true;
    }
    // The double click is acted on and then still handed on, unlike the hot spot's events.
    if (watched == picMenuPreview && type == QEvent::MouseButtonDblClick) picMenuPreview_DblClick();
    return QDialog::eventFilter(watched, event);
}

// The file names go between two message texts, so the blanks at the end of the first and the start
// of the second have to survive translation.
QString ReplaceQuestion(WizardMenu kind, const QString& files) {
    QString first;
    switch (kind) {
    case WizardMenu::Title: first = GetMsg(kWindow, 1, QStringLiteral("The file name for title menu ")); break;
    case WizardMenu::Chapter: first = GetMsg(kWindow, 3, QStringLiteral("The file name for chapter menu ")); break;
    case WizardMenu::Setup: first = GetMsg(kWindow, 4, QStringLiteral("The file name for setup menu ")); break;
    }
    return first + files + GetMsg(kWindow, 2, QStringLiteral(" exist. Replace it?"));
}

frmWizard* LoadedWizard() { return Loaded(); }

void ShowWizard(Form1& form) {
    // Lives on the stack: when the modal run returns, the destructor finishes the unloading and
    // LoadedWizard gives null again.
    frmWizard wizard(form);
    ShowModal(wizard, &form);
}
