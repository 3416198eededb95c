/*
 * Runs the dialog that gathers movies as titles of the project and leads to the title-menu window.
 * Each list entry carries its path, a frame number and its title's objectID; Movies hands these to
 * the menu making, which finds a title again by that objectID. The frame box and the list update
 * each other, with IsChangingFrame breaking the loop. One dialog exists at a time, held in a
 * QPointer. Closing through UnloadManyMovies runs Form_Unload, which may create chapters, before
 * the dialog is deleted.
 */
#include "generators/titlemenu/frmManyMovies.h"

#include "generators/titlemenu/frmPreviewMenu.h"

#include "generators/pageeditor/HeadedGroup.h"
#include "generators/pageeditor/TitleList.h"
#include "mainwindow/Form1.h"
#include "mainwindow/NewProject.h"
#include "mainwindow/ProjectFile.h"
#include "media/AddTitle.h"
#include "media/frmChap.h"
#include "media/mAVIDecs.h"
#include "platform/avifile.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <algorithm>
#include <limits>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QString kManyMoviesWindow = QStringLiteral("frmManyMovies");

// Where an entry keeps its frame number and its title's objectID.
constexpr int kFrameRole = Qt::UserRole;
// Both values live in the list item itself, so they go when the entry is removed and no second
// list has to be kept in step.
constexpr int kTitleRole = Qt::UserRole + 1;

// A QPointer turns null by itself when the dialog is deleted, also when its parent, the main
// window, deletes it. The functions at the end of the file rely on that.
QPointer<frmManyMovies>& ManyMoviesWindow() {
    static QPointer<frmManyMovies> instance;
    return instance;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLabel(text, parent), name);  // owned by parent
}

QLineEdit* NewTextBox(QWidget* parent, const char* name, const QString& text) {
    return Named(new QLineEdit(text, parent), name);
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& text) {
    auto* button = Named(new QPushButton(text, parent), name);
    // Push buttons in a dialog are auto-default in Qt, so Enter in a text box would press one of
    // them.
    button->setAutoDefault(false);
    return button;
}

// The whole frame number a typed text stands for: its leading number, halves to
// even, held to the range of the entry's 32-bit number.
int32_t FrameOfText(const QString& text) {
    // Halves to even: 12.5 gives 12 and 13.5 gives 14. The clamp has to come before the cast, as
    // casting a double beyond the 32-bit range is undefined.
    const double frame = RoundHalfEven(Val(text));
    return int32_t(
        std::clamp(frame, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// The objectID of the title added last to the project.
QString LastTitleID() {
    // Reads the objectID back from the tree because AddTitle does not return it here. It is right
    // only directly after the title was added; a project without media or titles gives an empty
    // text.
    const TreeNode* media = FirstChildNamed(ProjectRoot(), QStringLiteral("media"));
    if (!media) return {};
    const QStringList titles = Project().GetAllNodesInNode(media, QStringLiteral("title"));
    return titles.isEmpty() ? QString() : titles.last();
}

}  // namespace

// The order matters: the controls exist before they are laid out and connected, and Form_Load
// comes last because it sets the values and lists the project's titles through them.
frmManyMovies::frmManyMovies(Form1& mainWindow) : QDialog(&mainWindow), form_(mainWindow) {
    setObjectName(kManyMoviesWindow);
    setWindowTitle(QStringLiteral("Many movies with menu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    BuildListControls();
    BuildFrameControls();
    BuildChapterControls();
    BuildCommandButtons();
    LayOut();
    ConnectHandlers();
    Form_Load();
}

frmManyMovies::~frmManyMovies() {
    // Cleared at the start of the destruction, so that LoadedManyMovies does not give out a
    // half-destroyed dialog. The comparison leaves another instance alone.
    if (ManyMoviesWindow() == this) ManyMoviesWindow() = nullptr;
}

void frmManyMovies::BuildListControls() {
    Command2 = NewButton(this, "Command2", QStringLiteral("Remove"));
    Command1 = NewButton(this, "Command1", QStringLiteral("Add"));
    Command3 = NewButton(this, "Command3", QStringLiteral("Close existing file"));
    Label1 = NewLabel(this, "Label1", QStringLiteral("List of movies"));
    List1 = Named(new QListWidget(this), "List1");
    List1->setMinimumWidth(290);
    List1->setFixedHeight(108);  // beside the preview
}

void frmManyMovies::BuildFrameControls() {
    Label5 = NewLabel(this, "Label5", QStringLiteral("Frame preview"));
    Picture1 = Named(new PictureBox(this), "Picture1");
    Picture1->SetSize(286, 108);  // the drawing surface too, while the window is hidden
    Picture1->setFixedSize(286, 108);
    Label2 = NewLabel(this, "Label2", QStringLiteral("Frame to get for selected movie"));
    Text1 = NewTextBox(this, "Text1", QStringLiteral("10"));
    Command5 = NewButton(this, "Command5", QStringLiteral("\\/"));
    Command4 = NewButton(this, "Command4", QStringLiteral("/\\"));
    Check1 = Named(new QCheckBox(QStringLiteral("Preview >>"), this), "Check1");
    // Set before ConnectHandlers, so that Check1_Click does not run yet.
    Check1->setChecked(true);
}

void frmManyMovies::BuildChapterControls() {
    Frame1 = Named(new QFrame(this), "Frame1");
    Frame1->setFrameShape(QFrame::StyledPanel);
    // Lies on the frame's top edge as its title.
    chkCreateChap = Named(new QCheckBox(QStringLiteral("Also create chapters for all movies"), this), "chkCreateChap");
    // Holds both radio buttons. Qt makes radio buttons with the same parent exclude each other, so
    // they have to stay together in here.
    Picture2 = Named(new QFrame(Frame1), "Picture2");
    optPerMin = Named(new QRadioButton(QStringLiteral("Every minutes"), Picture2), "optPerMin");
    optPerMin->setChecked(true);
    txtMinutes = NewTextBox(Picture2, "txtMinutes", QStringLiteral("5"));
    optChapters = Named(new QRadioButton(QStringLiteral("Exactly"), Picture2), "optChapters");
    txtChapters = NewTextBox(Picture2, "txtChapters", QStringLiteral("20"));
    Label6 = NewLabel(Picture2, "Label6", QStringLiteral("chapters"));
}

void frmManyMovies::BuildCommandButtons() {
    // The title-menu window reads the grid; the dialog never shows it.
    Label3 = NewLabel(this, "Label3", QStringLiteral("Movie rows in menu"));
    txtRows = NewTextBox(this, "txtRows", QStringLiteral("2"));
    Label4 = NewLabel(this, "Label4", QStringLiteral("Movie columns in menu"));
    txtColumns = NewTextBox(this, "txtColumns", QStringLiteral("3"));
    // Qt shows child widgets together with their dialog unless they were hidden explicitly, and
    // these four are in no layout.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label3, txtRows, Label4, txtColumns}) hidden->hide();
    Command6 = NewButton(this, "Command6", QStringLiteral("Preview/Edit/Create menu"));
    OKButton = NewButton(this, "OKButton", QStringLiteral("Close"));
}

// The buttons along the top, the list beside the preview, the frame number
// under the list, the chapter group, and the two commands at the bottom; every
// control as large as its text in the dialog's font asks.
void frmManyMovies::LayOut() {
    // Number boxes and the arrow buttons as wide as what they hold.
    auto fitTo = [](QWidget* control, const QString& sample) {
        // The 14 pixels on top of the text's width leave room for the control's border and
        // margins.
        control->setFixedWidth(control->fontMetrics().horizontalAdvance(sample) + 14);
    };
    for (QLineEdit* number : {Text1, txtMinutes, txtChapters}) fitTo(number, QStringLiteral("000000"));
    for (QPushButton* step : {Command5, Command4}) fitTo(step, step->text());

    auto* commands = new QHBoxLayout;
    for (QPushButton* command : {Command2, Command1, Command3}) commands->addWidget(command);
    commands->addStretch();
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(Label2);
    frameRow->addWidget(Text1);
    frameRow->addWidget(Command5);
    frameRow->addWidget(Command4);
    frameRow->addStretch();
    // Column 0 holds the list with its heading and frame row, column 1 the preview with its
    // heading and check box, so that both sides line up row by row.
    auto* movies = new QGridLayout;
    movies->addWidget(Label1, 0, 0);
    movies->addWidget(List1, 1, 0);
    movies->addLayout(frameRow, 2, 0);
    movies->addWidget(Label5, 0, 1);
    movies->addWidget(Picture1, 1, 1, Qt::AlignTop);
    movies->addWidget(Check1, 2, 1);

    auto* rule = new QHBoxLayout(Picture2);
    rule->setContentsMargins(0, 0, 0, 0);
    rule->addWidget(optPerMin);
    rule->addWidget(txtMinutes);
    rule->addSpacing(24);
    rule->addWidget(optChapters);
    rule->addWidget(txtChapters);
    rule->addWidget(Label6);
    rule->addStretch();
    (new QVBoxLayout(Frame1))->addWidget(Picture2);

    auto* closing = new QHBoxLayout;
    closing->addWidget(Command6);
    closing->addStretch();
    closing->addWidget(OKButton);
    auto* page = new QVBoxLayout(this);
    page->addLayout(commands);
    page->addLayout(movies);
    page->addWidget(new HeadedGroup(this, Frame1, chkCreateChap));
    page->addLayout(closing);
    // Keeps the dialog at the size its layout asks for, so the user can not resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void frmManyMovies::ConnectHandlers() {
    connect(Command1, &QPushButton::clicked, this, &frmManyMovies::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmManyMovies::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmManyMovies::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmManyMovies::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmManyMovies::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmManyMovies::Command6_Click);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // currentRowChanged is also sent when code changes the row, not only on a click;
    // Command2_Click blocks it for that reason.
    connect(List1, &QListWidget::currentRowChanged, this, &frmManyMovies::List1_Click);
    // textChanged also fires on setText. The arrow buttons depend on it, and List1_Click has to
    // guard against it.
    connect(Text1, &QLineEdit::textChanged, this, &frmManyMovies::Text1_Change);
    connect(Check1, &QCheckBox::toggled, this, &frmManyMovies::Check1_Click);
    connect(chkCreateChap, &QCheckBox::toggled, this, &frmManyMovies::chkCreateChap_Click);
    // Typing a number selects the rule it belongs to, here and for the minutes below.
    connect(txtChapters, &QLineEdit::textChanged, this, [this] { optChapters->setChecked(true); });
    connect(txtMinutes, &QLineEdit::textChanged, this, [this] { optPerMin->setChecked(true); });
}

void frmManyMovies::Form_Load() {
    HasCreateMenu = false;
    // AppendEntry gives this number to new entries, so it has to be set before ListProjectTitles
    // runs.
    DefFrame = 100;
    {
        const QSignalBlocker blocker(Text1);  // no entry yet to take the number
        Text1->setText(QString::number(DefFrame));
    }
    // Called directly because no toggled signal has been sent yet; it brings the chapter controls
    // in line with the check box.
    chkCreateChap_Click();
    HasHitPreview = false;
    // Decides whether the first movie added creates a project or joins the open one.
    HasProject = Project().Tree().Count() > 0;
    Command3->setEnabled(HasProject);
    if (HasProject) ListProjectTitles();
    LoadTextForDesign(*this);
}

void frmManyMovies::ListProjectTitles() {
    for (const QString& entry : TitleListEntries()) {
        const QString movie = MovieOfTitleEntry(entry);
        // Entries without a movie are passed over. The objectID is the part before the first '|';
        // without one, left(-1) gives the whole entry.
        if (!movie.isEmpty()) AppendEntry(movie, entry.left(entry.indexOf('|')));
    }
}

void frmManyMovies::AppendEntry(const QString& path, const QString& titleID) {
    auto* item = new QListWidgetItem(path, List1);  // owned by the list
    item->setData(kFrameRole, DefFrame);
    item->setData(kTitleRole, titleID);
}

// The order of the rows is the order of the menu: row 0 belongs to picture button 1, and so on.
// Callers get copies, so later edits in the dialog do not reach them.
QList<ManyMoviesEntry> frmManyMovies::Movies() const {
    QList<ManyMoviesEntry> movies;
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* item = List1->item(i);
        movies.append({item->text(), item->data(kFrameRole).toInt(), item->data(kTitleRole).toString()});
    }
    return movies;
}

void frmManyMovies::SetMovieFrame(int index, int32_t frame) {
    // item() gives null for an index outside the list, and the call then does nothing.
    if (QListWidgetItem* item = List1->item(index)) item->setData(kFrameRole, frame);
}

void frmManyMovies::Command1_Click() {
    const std::optional<QString> chosen = ShowOpenMovies(this, QStringLiteral("Select movies"));
    if (!chosen) return;
    // No limit on the length of the choice: every chosen file is taken.
    const QStringList movies = MultiSelectFiles(*chosen);
    // Several files: the folder they were chosen in, ended by a separator.
    const bool several = movies.size() > 1;
    // Set before the files are added, so the folder is remembered even if one of them fails.
    if (several) Settings().LastFolderUsed = JoinPath(GetPathOfFile(movies.first()), {});
    try {
        for (const QString& movie : movies) {
            // AddMovie also returns true for a movie it left out, so only a longer list proves
            // that this one was added.
            const int listed = List1->count();
            // False ends the whole choice; the movies added so far stay in the list.
            if (!AddMovie(movie)) return;
            if (!several && List1->count() > listed) Settings().LastFolderUsed = movie;
        }
    } catch (const VbError& error) {
        // A project whose objectIDs clash with the next one cannot take a title.
        MsgBox(error.Description() + '\n' + QString::number(error.Number()), vbOKOnly, QString(), this);
    }
}

// Returns false only when the project could not be created or the title not added. An unreadable
// file is reported and gives true, so that the caller goes on.
bool frmManyMovies::AddMovie(const QString& path) {
    // A movie that cannot be read is named and left out; the others still come.
    QString error;
    // The file is opened just to test it; the result is dropped at once.
    if (!AviFile::Open(path, &error)) {
        MsgBox(GetMsg(kManyMoviesWindow, 100, QStringLiteral("This movie can not be read and is not added:")) + '\n' +
                   path + '\n' + error,
               vbExclamation, QString(), this);
        return true;
    }
    QString titleID;
    // The first movie creates the project, and CreateNewFile fills in titleID. Later ones are
    // added to that project, and their objectID is looked up afterwards.
    if (!HasProject) {
        if (!CreateNewFile(form_, path, QString(), titleID, true)) return false;
    } else {
        if (!AddTitle(form_, path)) return false;
        titleID = LastTitleID();
    }
    // Reached only when the title is in the project, so a failed movie leaves neither the flag nor
    // the list changed.
    HasProject = true;
    AppendEntry(path, titleID);
    return true;
}

void frmManyMovies::Command2_Click() {
    const int row = List1->currentRow();
    if (row < 0) return;
    {
        // Taking the item out moves the current row, and the handler would run in the middle of
        // the removal. It is called once below, when the list is settled.
        const QSignalBlocker blocker(List1);
        delete List1->takeItem(row);
        // The row that moves up is selected, or the new last one: removing row 4 of 5 selects row
        // 3. An emptied list gives -1, no selection, and List1_Click then returns at once.
        List1->setCurrentRow(std::min(row, List1->count() - 1));
    }
    List1_Click();
    // The title stays in the project; the title-menu window rebuilds its items
    // from the list the next time it is prepared.
}

void frmManyMovies::Command3_Click() {
    // If the project is not closed, the list and the flags stay as they are.
    if (!CloseOpenFile(form_)) return;
    HasProject = false;
    Command3->setEnabled(false);
    // The entries hold objectIDs of the closed project and would lead nowhere in the next one.
    List1->clear();
}

void frmManyMovies::List1_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    // The flag is already set when Text1_Change calls, and the box then keeps what the user is
    // typing. On a change of row it is set here, so that setText does not write the number back
    // into an entry.
    if (!IsChangingFrame) {
        IsChangingFrame = true;
        Text1->setText(QString::number(item->data(kFrameRole).toInt()));
        IsChangingFrame = false;
    }
    if (Check1->isChecked()) {
        // The preview takes the number from the box, not from the entry, because during typing the
        // entry is updated only after this call.
        int32_t frame = FrameOfText(Text1->text());
        GetFrameFromAvi(item->text(), *Picture1, frame, false);
    }
}

void frmManyMovies::Text1_Change() {
    if (IsChangingFrame) return;
    // Without the flag, List1_Click would replace the typed text with the entry's old number. The
    // new number is stored after the preview is drawn; with no current entry it is dropped.
    IsChangingFrame = true;
    List1_Click();
    if (QListWidgetItem* item = List1->currentItem()) item->setData(kFrameRole, FrameOfText(Text1->text()));
    IsChangingFrame = false;
}

// Setting the text is enough: textChanged leads to Text1_Change, which redraws the preview and
// stores the number. From 100, Command4 goes to 110 and Command5 to 90.
void frmManyMovies::StepFrame(double step) { Text1->setText(NumberText(Val(Text1->text()) + step)); }

void frmManyMovies::Command4_Click() { StepFrame(10); }

void frmManyMovies::Command5_Click() { StepFrame(-10); }

void frmManyMovies::Check1_Click() {
    // When the box is checked this draws the current entry's frame; when it is not, it only
    // refreshes the number, and the old picture is cleared below.
    List1_Click();
    if (!Check1->isChecked()) Picture1->Cls();
}

void frmManyMovies::chkCreateChap_Click() {
    const bool enabled = chkCreateChap->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{optPerMin, optChapters, txtChapters, txtMinutes, Picture2, Label6})
        control->setEnabled(enabled);
}

void frmManyMovies::Command6_Click() {
    // Without entries there would be no picture buttons to place, so the menu window is not
    // opened.
    if (List1->count() == 0) {
        MsgBox(GetMsg(kManyMoviesWindow, 1, QStringLiteral("Please add some titles")), vbOKOnly, QString(), this);
        return;
    }
    ShowTitleMenuWindow();
}

void frmManyMovies::ShowTitleMenuWindow() {
    frmPreviewMenu& window = LoadPreviewMenu(form_);
    // The pictures are loaded before the window is shown, so that it opens with the movies now in
    // the list.
    window.LoadImages();
    HasHitPreview = true;
    ShowModal(window, this);
}

void frmManyMovies::Form_Unload() {
    // Chapters need both a finished menu, reported by frmPreviewMenu::CreateFile, and the check
    // box. The preview window is unloaded in either case.
    if (HasCreateMenu && chkCreateChap->isChecked()) {
        Shared().DialogOK = true;
        frmChap& chapters = LoadChapterDialog(&form_);
        // The chapter dialog serves as the carrier of the settings: its controls are filled from
        // this dialog's before CreateChaps is called.
        chapters.chkAll->setChecked(true);
        if (optPerMin->isChecked()) {
            chapters.optPerMin->setChecked(true);
            chapters.txtMinutes->setText(txtMinutes->text());
        } else {
            chapters.optChapters->setChecked(true);
            chapters.txtChapters->setText(txtChapters->text());
        }
        bool allTitles = false, chaptersCreated = false;
        form_.CreateChaps(false, false, QString(), true, allTitles, chaptersCreated);
        // DialogOK is shared state, so it is lowered again once CreateChaps is done and does not
        // stay set for later users.
        Shared().DialogOK = false;
    }
    UnloadPreviewMenu();
}

frmManyMovies& LoadManyMovies(Form1& form) {
    // A dialog already loaded is returned as it is, with its entries; form matters only when a new
    // one is made.
    if (!ManyMoviesWindow())
        ManyMoviesWindow() = new frmManyMovies(form);  // owned by the main window, or by the unload
    return *ManyMoviesWindow();
}

// Null while no dialog is loaded, so callers have to test it.
frmManyMovies* LoadedManyMovies() { return ManyMoviesWindow(); }

void UnloadManyMovies() {
    if (!ManyMoviesWindow()) return;
    // Has to run before the deletion, as it reads the dialog's controls.
    ManyMoviesWindow()->Form_Unload();
    ResetManyMovies();
}

// Deletes the dialog without Form_Unload, so no chapters are created and the preview window is not
// unloaded from here. Deleting null does nothing, and the QPointer clears itself.
void ResetManyMovies() { delete ManyMoviesWindow().data(); }

void ShowManyMovies(Form1& form) {
    // The chapter work follows only after the modal display has returned, when the user is done
    // with the list.
    ShowModal(LoadManyMovies(form), &form);
    UnloadManyMovies();
}
