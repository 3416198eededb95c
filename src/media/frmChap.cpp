/*
 * Runs the chapter dialog, a single window that is kept between showings. Choosing a title lists
 * its streams, works out the results of the count and minutes modes and shows the chapters the
 * title already has; manual mode also opens the movie in the embedded player. Ok and Apply hide
 * the window with its state intact and set the shared DialogOK, while Cancel closes the movie and
 * deletes the window. Construction has a fixed order: controls, player, signal connections, then
 * loading of settings and titles.
 */
#include "media/frmChap.h"

#include "media/ChapterCalc.h"
#include "media/mAVIDecs.h"
#include "media/MediaControls.h"
#include "media/ModuleMultimedia.h"
#include "media/PreviewPlayer.h"
#include "media/TitleEntries.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/clsIniFile.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

const QString kWindow = QStringLiteral("frmChap");
const QString kClosingMovie = QStringLiteral("Closing movie...");
constexpr int kTimerInterval = 500;
constexpr int kVirtualF1 = 112;
constexpr int kHelpContext = 2;

// A QPointer turns null by itself when the dialog is deleted, also when its parent window deletes
// it, so LoadChapterDialog then makes a new one instead of returning a dead pointer.
QPointer<frmChap>& Instance() {
    static QPointer<frmChap> instance;
    return instance;
}

// A label that shows a value, sunken like a field.
QLabel* NewValueLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    QLabel* label = NewLabel(parent, name, text);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLineEdit* NewTextBox(QWidget* parent, const char* name, const QString& text = QString()) {
    return Named(new QLineEdit(text, parent), name);  // owned by parent
}

QRadioButton* NewOption(QWidget* parent, const char* name, const QString& text) {
    return Named(new QRadioButton(text, parent), name);  // owned by parent
}

ListView* NewListView(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& widths) {
    auto* list = Named(new ListView(parent), name);  // owned by parent
    list->setHeaderLabels(headers);
    // Columns beyond the given widths are left to the view: lstTracks has six headers and five
    // widths, ListView1 four and three.
    for (int column = 0; column < widths.size(); ++column) list->setColumnWidth(column, widths[column]);
    return list;
}

// One label carries both forms of a result: the caption to be read on screen and the tag as the
// value kept with it.
void SetResult(QLabel& label, const ChapterResult& result) {
    label.setText(result.caption);
    SetControlTag(label, result.tag);
}

// The name of a chapter: the value of the last Translation of its TranslationLookup.
QString ChapterName(const TreeNode* chapter) {
    const ProjectTree& project = Project();
    const QString lookupID = project.GetPropertyInNode(chapter, QStringLiteral("translationlookupid"));
    // A chapter without a lookup, or below a lookup without a Translation, gets an empty name
    // instead of a search for the bare key "k".
    if (lookupID.isEmpty()) return QString();
    const QString translationID =
        project.Get1NodeInNode(GetNodeByKey(QStringLiteral("k") + lookupID), QStringLiteral("Translation"));
    if (translationID.isEmpty()) return QString();
    return project.GetPropertyInNode(GetNodeByKey(QStringLiteral("k") + translationID), QStringLiteral("value"));
}

// The first video MediaTrack of a chapter.
const TreeNode* VideoTrackOf(const TreeNode* chapter) {
    for (const QString& id : Project().GetAllNodesInNode(chapter, QStringLiteral("MediaTrack"))) {
        const TreeNode* track = GetNodeByKey(QStringLiteral("k") + id);
        if (Project().GetPropertyInNode(track, QStringLiteral("type")).toLower() == QLatin1String("video"))
            return track;
    }
    return nullptr;
}

}  // namespace

frmChap::frmChap(QWidget* mainWindow) : QDialog(mainWindow) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Create Chapters for Title"));
    BuildTitleControls();
    BuildModeControls();
    BuildManualControls();
    BuildPlayerControls();
    BuildCommandButtons();
    setFixedSize(780, 548);
    // The control pointers are copied, so the controls must exist by now. PlayerAlias, MovieFPS
    // and SliderSetByCode are held by reference: the player sees the alias that Form_Load assigns
    // later and the frame rate that CalcChapters writes for each movie.
    player_ = std::make_unique<PreviewPlayer>(
        *this,
        PreviewPlayerControls{Picture2, lblMovieInfo, Command3, Command4, Command5, Command6, txtStepFrames,
                              SliderMoveMultimedia, lblFrame, lblTime, Timer1},
        PreviewPlayerWindow{PlayerAlias, MovieFPS, SliderSetByCode, &frmChap::SecondsToPlayTime,
                            [this](bool enable) { EnablePlayCommands(enable); },
                            [this] {
                                MsgBox(GetMsg(kWindow, 7, QStringLiteral("Error loading file for playing")), vbOKOnly,
                                       QString(), this);
                            }});
    // Connected before loading, so that a stored step other than 30 runs txtStepFrames_Change and
    // renames the step buttons' tooltips. That handler uses player_, which must therefore exist
    // already.
    ConnectHandlers();
    Form_Load();
}

// Defined here because deleting the player through its smart pointer needs the complete
// PreviewPlayer type, which this file includes.
frmChap::~frmChap() = default;

void frmChap::BuildTitleControls() {
    Label1 = NewLabel(this, "Label1", QStringLiteral("Select a title"));
    Label1->setGeometry(8, 10, 90, 18);
    Combo1 = Named(new QComboBox(this), "Combo1");
    Combo1->setGeometry(100, 6, 560, 24);
    chkAll = Named(new QCheckBox(QStringLiteral("All"), this), "chkAll");
    chkAll->setToolTip(QStringLiteral("Create chapters for all tiltles"));
    chkAll->setGeometry(672, 8, 100, 20);
    Label2 = NewLabel(this, "Label2", QStringLiteral("Runtime"));
    Label2->setGeometry(8, 40, 56, 18);
    lblRuntime = NewValueLabel(this, "lblRuntime");
    lblRuntime->setGeometry(64, 38, 110, 22);
    Label4 = NewLabel(this, "Label4", QStringLiteral("Strat frame"));
    Label4->setGeometry(188, 40, 70, 18);
    lblStartFrame = NewValueLabel(this, "lblStartFrame");
    lblStartFrame->setGeometry(260, 38, 80, 22);
    Label5 = NewLabel(this, "Label5", QStringLiteral("End frame"));
    Label5->setGeometry(356, 40, 66, 18);
    lblEndFrame = NewValueLabel(this, "lblEndFrame");
    lblEndFrame->setGeometry(424, 38, 80, 22);
    // The column order is a contract: Combo1_Click and StreamRowsOf read these columns by number,
    // with the kind in 0, the info in 2 and the frames in 4 and 5.
    lstTracks = NewListView(this, "lstTracks",
                            {QStringLiteral("Track"), QStringLiteral("Name-Language"), QStringLiteral("Info"),
                             QStringLiteral("TrackID"), QStringLiteral("startFrame"), QStringLiteral("endFrame")},
                            {60, 150, 290, 60, 80});
    lstTracks->setGeometry(8, 66, 764, 108);
}

void frmChap::BuildModeControls() {
    Frame1 = Named(new QGroupBox(QStringLiteral("Create chapters"), this), "Frame1");
    Frame1->setGeometry(8, 182, 376, 170);
    optChapters = NewOption(Frame1, "optChapters", QStringLiteral("Exactly"));
    optChapters->setGeometry(10, 24, 80, 20);
    // Set before the signals are connected, so this does not run optChapters_Click, which needs a
    // player that does not exist yet.
    optChapters->setChecked(true);
    txtChapters = NewTextBox(Frame1, "txtChapters", QStringLiteral("20"));
    txtChapters->setGeometry(94, 22, 52, 22);
    Label3 = NewLabel(Frame1, "Label3", QStringLiteral("chapters"));
    Label3->setGeometry(152, 25, 70, 18);
    Command9 = NewButton(Frame1, "Command9", QStringLiteral("from .txt"));
    Command9->setToolTip(
        QStringLiteral("Import chapters from PgcDemux or ChapterXtractor .txt file (right click to clear)"));
    Command9->setGeometry(286, 21, 80, 24);
    lblCountTime = NewLabel(Frame1, "lblCountTime");
    lblCountTime->setGeometry(30, 48, 250, 18);
    List1 = Named(new QListWidget(Frame1), "List1");
    List1->setGeometry(286, 50, 80, 62);
    optPerMin = NewOption(Frame1, "optPerMin", QStringLiteral("Every minutes"));
    optPerMin->setGeometry(10, 76, 110, 20);
    txtMinutes = NewTextBox(Frame1, "txtMinutes", QStringLiteral("5"));
    txtMinutes->setGeometry(124, 74, 52, 22);
    lblCountChapters = NewLabel(Frame1, "lblCountChapters");
    lblCountChapters->setGeometry(30, 100, 250, 18);
    // All three options are children of Frame1, and Qt keeps radio buttons with one parent
    // exclusive, so checking one unchecks the one before it.
    Option1 = NewOption(Frame1, "Option1", QStringLiteral("Manually"));
    Option1->setGeometry(10, 136, 100, 20);
}

void frmChap::BuildManualControls() {
    Label6 = NewLabel(this, "Label6", QStringLiteral("Start frame"));
    Label6->setGeometry(8, 362, 74, 18);
    txtStartFrame = NewTextBox(this, "txtStartFrame", QStringLiteral("0"));
    txtStartFrame->setGeometry(84, 360, 70, 22);
    Label7 = NewLabel(this, "Label7", QStringLiteral("End frame"));
    Label7->setGeometry(164, 362, 64, 18);
    txtEndFrame = NewTextBox(this, "txtEndFrame");
    txtEndFrame->setToolTip(
        QStringLiteral("Enter to Add - Ctrl+Enter to set movie to that frame - Shift+Enter = Next keyframe - 1"));
    txtEndFrame->setGeometry(230, 360, 70, 22);
    Label8 = NewLabel(this, "Label8", QStringLiteral("Name"));
    Label8->setGeometry(8, 392, 74, 18);
    txtName = NewTextBox(this, "txtName", QStringLiteral("1"));
    txtName->setGeometry(84, 390, 216, 22);
    Command7 = NewButton(this, "Command7", QStringLiteral("Insert"));
    Command7->setToolTip(QStringLiteral("Insert chapter after the selected one in the list"));
    Command7->setGeometry(308, 358, 76, 26);
    Command8 = NewButton(this, "Command8", QStringLiteral("Delete"));
    Command8->setGeometry(308, 388, 76, 26);
    lblEdit = NewLabel(this, "lblEdit", QStringLiteral("Edit"));
    lblEdit->hide();
    // The starting mode is not the manual one, so these begin disabled until Option1_Click calls
    // EnableManually.
    for (QWidget* control : std::initializer_list<QWidget*>{Label6, txtStartFrame, Label7, txtEndFrame, Label8, txtName,
                                                            Command7, Command8})
        control->setEnabled(false);
    ListView1 = NewListView(
        this, "ListView1",
        {QStringLiteral("A/A"), QStringLiteral("Start Frame"), QStringLiteral("End Frame"), QStringLiteral("Name")},
        {44, 90, 90});
    ListView1->setToolTip(QStringLiteral("Double click to edit"));
    ListView1->setGeometry(8, 420, 376, 120);
}

void frmChap::BuildPlayerControls() {
    Picture2 = NewLabel(this, "Picture2");
    Picture2->setGeometry(396, 182, 376, 212);
    // Without this the label would paint no background of its own and the black set below would
    // not show.
    Picture2->setAutoFillBackground(true);
    QPalette black = Picture2->palette();
    black.setColor(QPalette::Window, Qt::black);
    Picture2->setPalette(black);
    lblMovieInfo = NewLabel(this, "lblMovieInfo");
    lblMovieInfo->setGeometry(404, 190, 360, 18);
    lblMovieInfo->hide();
    SliderMoveMultimedia = Named(new Slider(this), "SliderMoveMultimedia");
    // The player changes just the maximum when a movie opens, so the minimum set here stays the
    // slider's zero second.
    SliderMoveMultimedia->setMinimum(0);
    SliderMoveMultimedia->setGeometry(396, 400, 376, 22);
    // This caption and tooltip are the stopped state that PlayPause reads back. Another caption
    // would make the first press pause, and another tooltip would make it resume instead of
    // playing from the start.
    Command3 = NewButton<WebdingsButton>(this, "Command3", QStringLiteral("4"));
    Command3->setToolTip(QStringLiteral("Play"));
    Command3->setGeometry(396, 428, 34, 28);
    Command4 = NewButton<WebdingsButton>(this, "Command4", QStringLiteral("<"));
    Command4->setToolTip(QStringLiteral("Stop playing"));
    Command4->setGeometry(434, 428, 34, 28);
    Command5 = NewButton(this, "Command5", QStringLiteral("<<"));
    Command5->setToolTip(QStringLiteral("Move backward 30 frames"));
    Command5->setGeometry(476, 428, 40, 28);
    Command6 = NewButton(this, "Command6", QStringLiteral(">>"));
    Command6->setToolTip(QStringLiteral("Move forward 30 frames"));
    Command6->setGeometry(520, 428, 40, 28);
    lblStepFrames = NewLabel(this, "lblStepFrames", QStringLiteral("Step"));
    lblStepFrames->setGeometry(568, 434, 32, 18);
    txtStepFrames = NewTextBox(this, "txtStepFrames", QStringLiteral("30"));
    txtStepFrames->setToolTip(QStringLiteral("Set the step for moving frames"));
    txtStepFrames->setGeometry(602, 431, 44, 22);
    lblFrame = NewValueLabel(this, "lblFrame");
    lblFrame->setGeometry(654, 431, 56, 22);
    lblTime = NewValueLabel(this, "lblTime");
    lblTime->setGeometry(714, 431, 58, 22);
    for (QWidget* control : std::initializer_list<QWidget*>{Command3, Command4, Command5, Command6, lblStepFrames,
                                                            txtStepFrames, lblFrame, lblTime})
        control->setEnabled(false);
    Timer1 = Named(new QTimer(this), "Timer1");
    // The timer is set up but not started; the player starts it on play or on a slider change and
    // stops it on pause, stop and the movie's end.
    Timer1->setInterval(kTimerInterval);
}

void frmChap::BuildCommandButtons() {
    Command2 = NewButton(this, "Command2", QStringLiteral("Ok"));
    Command2->setGeometry(396, 512, 88, 28);
    Command10 = NewButton(this, "Command10", QStringLiteral("Apply"));
    Command10->setGeometry(492, 512, 88, 28);
    Command1 = NewButton(this, "Command1", QStringLiteral("Cancel"));
    Command1->setGeometry(588, 512, 88, 28);
    Command11 = NewButton(this, "Command11", QStringLiteral("Help"));
    Command11->setGeometry(684, 512, 88, 28);
}

// Signals that also fire on changes made by code: callers drive the window hidden.
void frmChap::ConnectHandlers() {
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A change to -1 means that no title is selected, so there is nothing to load.
        if (index >= 0) Combo1_Click();
    });
    connect(chkAll, &QCheckBox::toggled, this, &frmChap::chkAll_Click);
    const auto onSelected = [this](QRadioButton* option, void (frmChap::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handler](bool selected) {
            // toggled also fires for the button that loses the check. Without this test, going
            // from optChapters to Option1 would run the handlers of both.
            if (selected) (this->*handler)();
        });
    };
    onSelected(optChapters, &frmChap::optChapters_Click);
    onSelected(optPerMin, &frmChap::optPerMin_Click);
    onSelected(Option1, &frmChap::Option1_Click);
    connect(txtChapters, &QLineEdit::textChanged, this, &frmChap::txtChapters_Change);
    connect(txtMinutes, &QLineEdit::textChanged, this, &frmChap::txtMinutes_Change);
    connect(txtStepFrames, &QLineEdit::textChanged, this, &frmChap::txtStepFrames_Change);
    connect(Command2, &QPushButton::clicked, this, &frmChap::Command2_Click);
    connect(Command10, &QPushButton::clicked, this, &frmChap::Command10_Click);
    connect(Command1, &QPushButton::clicked, this, &frmChap::Command1_Click);
    connect(Command11, &QPushButton::clicked, this, &frmChap::Command11_Click);
    connect(Command3, &QPushButton::clicked, this, &frmChap::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &frmChap::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmChap::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmChap::Command6_Click);
    connect(SliderMoveMultimedia, &Slider::Change, this, [this] {
        // The player raises the flag while it moves the slider to follow the movie. Without this
        // test each such move would come back as a seek to a whole second and disturb the playing.
        if (!SliderSetByCode) SliderMoveMultimedia_Change();
    });
    connect(Timer1, &QTimer::timeout, this, &frmChap::Timer1_Timer);
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ListView1_ItemClick(item); });
    connect(Command7, &QPushButton::clicked, this, &frmChap::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &frmChap::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &frmChap::Command9_Click);
    // The window sees Escape and F1 before its controls, and a click on lblFrame.
    installEventFilter(this);
    // Covers the children that exist at this moment, viewports of the lists included, so it must
    // come after the Build methods. A control created later would need its own installEventFilter.
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

void frmChap::Form_Load() {
    IsFromTxt = false;
    IsApply = false;
    EditItem = nullptr;
    PlayerAlias = QStringLiteral("video1");
    ListView1->SetFullRowSelect(true);
    clsIniFile settings = OpenSettings(QStringLiteral("General"));
    // Val and NumberText bring the stored text into plain number form before it reaches the box;
    // AcceptChoices writes it back the same way.
    txtStepFrames->setText(NumberText(Val(settings.GetString(QStringLiteral("StepFrames"), QStringLiteral("30")))));
    lblFrame->setText(QStringLiteral("0"));
    lblTime->setText(QStringLiteral("0:00:00"));
    SliderMoveMultimedia->setValue(0);
    lblCountChapters->clear();
    lblCountTime->clear();
    // Without a media element the title list stays empty, so AcceptChoices turns down both Ok and
    // Apply unless chkAll is checked.
    if (!FirstChildNamed(ProjectRoot(), QStringLiteral("media"))) {
        MsgBox(GetMsg(kWindow, 6, QStringLiteral("Can not find \"Media\" node")), vbOKOnly, QString(), this);
        return;
    }
    FillTitles();
    LoadTextForDesign(*this);
}

void frmChap::FillTitles() {
    const QSignalBlocker noTitleYet(Combo1);  // the first item added would become the selected one
    Combo1->addItems(TitleListEntries());
    // Leaves no title selected. The blocker is still in force, so Combo1_Click first runs when a
    // title is really chosen.
    Combo1->setCurrentIndex(-1);
}

std::optional<QString> frmChap::SelectedMovie() const {
    const QString item = Combo1->currentText();
    // The entries come from TitleListEntries as objectID, bar, location, so the first bar ends the
    // number and any later one belongs to the location. With nothing selected the text is empty,
    // no bar is found and the result is nullopt.
    const qsizetype bar = item.indexOf('|');
    if (bar < 0) return std::nullopt;
    return PathOfLocation(item.mid(bar + 1));
}

void frmChap::Combo1_Click() {
    lstTracks->clear();
    const std::optional<QString> movie = SelectedMovie();
    if (!movie) {
        MsgBox(GetMsg(kWindow, 2, QStringLiteral("Error")), vbOKOnly, QString(), this);
        return;
    }
    double frameRate = 0;  // the movie's rate comes from CalcChapters
    ListStreamsInListView(*movie, *lstTracks, true, frameRate);
    // The loop does not stop at the first video row: with two of them the labels and the results
    // end up showing the later one that has a length.
    for (int row = 1; row <= lstTracks->ItemCount(); ++row) {
        const QTreeWidgetItem* stream = lstTracks->Item(row);
        if (stream->text(0).toLower() != QLatin1String("video")) continue;
        const QString info = stream->text(2);
        const qsizetype length = info.indexOf(QLatin1String("Length:"), 0, Qt::CaseInsensitive);
        if (length < 0) {
            MsgBox(GetMsg(kWindow, 1, QStringLiteral("An error")), vbOKOnly, QString(), this);
            continue;
        }
        // The label must be filled before CalcChapters, which reads the runtime back from it. The
        // 7 skips the characters of "Length:".
        lblRuntime->setText(info.mid(length + 7).trimmed());
        lblStartFrame->setText(stream->text(4));
        lblEndFrame->setText(stream->text(5));
        CalcChapters();
    }
    EndEdit();  // its row goes with the list
    ListView1->clear();
    // The entry starts with the title's objectID, and Val reads just that leading number:
    // "7|movie.avi" gives 7 and so the key "k7".
    const TreeNode* title = GetNodeByKey(QStringLiteral("k") + NumberText(Val(Combo1->currentText())));
    int number = 0;
    for (const QString& id : Project().GetAllNodesInNode(title, QStringLiteral("chapter"))) {
        const TreeNode* chapter = GetNodeByKey(QStringLiteral("k") + id);
        const TreeNode* video = VideoTrackOf(chapter);
        if (!video) continue;
        // The number rises only for chapters that have a video track, so the list counts 1, 2, 3
        // without gaps even when a chapter is skipped.
        QTreeWidgetItem* row = ListView1->AddItem(QString::number(++number));
        row->setText(1, Project().GetPropertyInNode(video, QStringLiteral("startFrame")));
        row->setText(2, Project().GetPropertyInNode(video, QStringLiteral("endFrame")));
        row->setText(3, ChapterName(chapter));
    }
    // In manual mode a newly chosen title needs its own movie in the player. IsApply, set by
    // Command10_Click, holds this back, so that the movie left open by Apply is not closed and
    // opened again.
    if (Option1->isChecked() && !IsApply) Option1_Click();
}

void frmChap::SelectTitle(int index) {
    // setCurrentIndex emits nothing when the index stays the same, so reloading the title already
    // shown needs the direct call. Making both calls for a new index would load it twice.
    if (Combo1->currentIndex() == index) Combo1_Click();
    else
        Combo1->setCurrentIndex(index);
}

void frmChap::CalcChapters() {
    const std::optional<QString> movie = SelectedMovie();
    // The text boxes call this on each edit, also while no title is selected, and then there is
    // nothing to calculate from.
    if (!movie) return;
    const float runtime = RuntimeSeconds(lblRuntime->text());
    int32_t start = 0, length = 0, width = 0, height = 0;
    // The frame rate is written straight into MovieFPS, which the player reads through its
    // reference for steps, frame numbers and seeks.
    GetStreamInfoByType(*movie, QStringLiteral("video"), start, length, MovieFPS, width, height);
    // Comes before the IsFromTxt test, so the minutes result is renewed even while an imported
    // chapter list holds the count label.
    SetResult(*lblCountChapters, MinutesModeResult(Val(txtMinutes->text()), runtime, MovieFPS));
    if (IsFromTxt) return;  // the import's summary stays
    SetResult(*lblCountTime, CountModeResult(Val(txtChapters->text()), start, length));
}

void frmChap::chkAll_Click() {
    const bool all = chkAll->isChecked();
    if (all) {
        // Stops the player before the movie is closed below, while the alias still names an open
        // movie.
        LeaveManualMode();
        ShowMovieInfo(kClosingMovie);
        CloseMultimedia(PlayerAlias);
        lblMovieInfo->clear();
        lblMovieInfo->repaint();
        lblMovieInfo->hide();
    }
    Combo1->setEnabled(!all);
    Option1->setEnabled(!all);
    // Option1 has just been disabled, so if it was the chosen mode the choice moves to optPerMin.
    // The toggled signal this causes runs LeaveManualMode once more.
    if (all && Option1->isChecked()) optPerMin->setChecked(true);
}

void frmChap::optChapters_Click() { LeaveManualMode(); }

void frmChap::optPerMin_Click() { LeaveManualMode(); }

// The manual controls off and the player stopped; the movie stays open.
void frmChap::LeaveManualMode() {
    EnableManually(false);
    EnablePlayCommands(false);
    // Stop also puts the slider, the clock, the frame counter and the play button back to their
    // starting state.
    Command4_Click();
}

void frmChap::Option1_Click() {
    // Also called from Combo1_Click while Option1 is already checked, so both steps must bear
    // being repeated for each new title.
    EnableManually(true);
    OpenMovie();
}

void frmChap::OpenMovie() {
    const QString item = Combo1->currentText();
    const qsizetype bar = item.indexOf('|');
    // Unlike SelectedMovie this also turns away an entry with an empty location such as "7|", and
    // it does so before the movie now open is closed.
    if (bar < 0 || bar + 1 == item.size()) return;
    const QString movie = PathOfLocation(item.mid(bar + 1));
    Picture2->clear();
    Picture2->repaint();
    ShowMovieInfo(kClosingMovie);
    // Every movie is opened under the same alias, so the previous one has to give it up before
    // player_->Open can use it again.
    CloseMultimedia(PlayerAlias);
    lblMovieInfo->setText(QStringLiteral("Closing movie... Done"));
    lblMovieInfo->repaint();
    lblMovieInfo->setText(QStringLiteral("Opening movie..."));
    lblMovieInfo->repaint();
    player_->Open(movie);
}

void frmChap::txtChapters_Change() {
    CalcChapters();
    // Editing the count selects its mode. If another option was checked, the toggled signal also
    // leaves manual mode; if this one was, nothing further happens.
    optChapters->setChecked(true);
}

void frmChap::txtMinutes_Change() {
    CalcChapters();
    optPerMin->setChecked(true);
}

void frmChap::txtStepFrames_Change() { player_->StepFramesChanged(); }

// Takes the frame now shown as the end frame of the chapter being entered.
void frmChap::lblFrame_Click() { txtEndFrame->setText(lblFrame->text()); }

// The gate shared by Ok and Apply. Without a title it refuses silently, unless chkAll makes the
// selection irrelevant; an empty chapter list in manual mode is refused with a message.
bool frmChap::AcceptChoices() {
    if (!chkAll->isChecked() && Combo1->currentIndex() < 0) return false;
    if (Option1->isChecked() && ListView1->ItemCount() == 0) {
        MsgBox(GetMsg(kWindow, 3, QStringLiteral("Add at least 1 chapter")), vbOKOnly, QString(), this);
        return false;
    }
    // Reached only once the choices have passed, so a refused Ok or a Cancel leaves the stored
    // step as it was.
    IniFileWrites settings = OpenSettingsWrites(QStringLiteral("General"));
    settings.PutString(QStringLiteral("StepFrames"), NumberText(Val(txtStepFrames->text())));
    // The outcome is not tested here: the dialog is accepted even when the step could not be
    // stored.
    StoreSettings(settings, GetMsg(kWindow, 11, QStringLiteral("The step you set applies until this window closes.")),
                  this);
    return true;
}

void frmChap::Command2_Click() {
    if (!AcceptChoices()) return;
    ShowMovieInfo(kClosingMovie);
    CloseMultimedia(PlayerAlias);
    // Set before accept, so the answer is in place when the dialog ends and control returns to
    // whoever showed it. The window is hidden and not deleted, which keeps its controls readable.
    Shared().DialogOK = true;
    accept();  // hidden, for the builder to read
}

// The movie stays open for the next showing.
void frmChap::Command10_Click() {
    if (!AcceptChoices()) return;
    Shared().DialogOK = true;
    IsApply = true;
    accept();
}

void frmChap::Command1_Click() {
    ShowMovieInfo(kClosingMovie);
    // The shared flag outlives the window, so the caller can still learn of the cancel after
    // Unload has discarded the dialog.
    Shared().DialogOK = false;
    Unload();
}

// Qt calls reject when the window is closed from its title bar, so that way out gets the same
// cleanup as the Cancel button.
void frmChap::reject() { Command1_Click(); }

void frmChap::Command11_Click() {
    // With the dialog as owner the help window stays above it; without an owner it can go behind.
    HtmlHelp(Settings().HelpOnTop ? this : nullptr, JoinPath(AppPath(), AppTitle() + QStringLiteral(".chm")),
             HH_HELP_CONTEXT, kHelpContext);
}

void frmChap::Command3_Click() { player_->PlayPause(); }

void frmChap::Command4_Click() { player_->Stop(); }

void frmChap::Command5_Click() { player_->StepBackward(); }

void frmChap::Command6_Click() { player_->StepForward(); }

void frmChap::SliderMoveMultimedia_Change() { player_->SliderChanged(); }

void frmChap::Timer1_Timer() { player_->Tick(); }

void frmChap::GoToFrame() {
    // With an unknown frame rate a frame number cannot be turned into a time.
    if (MovieFPS == 0) return;
    // Rounding comes before the range test: with an end frame of 100, "100.4" becomes 100 and is
    // accepted, while "100.6" becomes 101 and beeps, leaving the movie where it is.
    const double frame = RoundHalfEven(Val(txtEndFrame->text()));
    if (frame < Val(lblStartFrame->text()) || frame > Val(lblEndFrame->text())) {
        Beep();
        return;
    }
    player_->GoToFrame(frame);
}

// Handed to the player as its clock function, so it decides the text shown in lblTime.
QString frmChap::SecondsToPlayTime(int32_t seconds) { return SecondsToClockText(seconds); }

// The player calls this with the outcome of each Open, and LeaveManualMode calls it to switch the
// same controls off.
void frmChap::EnablePlayCommands(bool Enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{Command3, Command4, Command5, Command6,
                                                            SliderMoveMultimedia, lblStepFrames, txtStepFrames})
        control->setEnabled(Enable);
}

void frmChap::Form_KeyDown(int KeyCode, int) {
    if (KeyCode == kVirtualF1) {
        Command11_Click();
    } else if (KeyCode == vbKeyEscape && EditItem) {
        EndEdit();
    } else if (KeyCode == vbKeyEscape) {
        Command1_Click();
    }
}

bool frmChap::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // A child that is a window of its own, such as a drop-down list, fails the window test and
    // keeps its keys, so Escape there closes the list and not the dialog.
    if (event->type() == QEvent::KeyPress && widget && widget->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_F1) {
            Form_KeyDown(VirtualKeyCode(*key), ShiftState(key->modifiers()));
            // Consuming the key keeps it from QDialog, whose own Escape handling calls reject;
            // otherwise an Escape meant to end an edit would close the dialog as well.
            return true;
        }
        if (watched == txtEndFrame && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            int keyCode = vbKeyReturn;
            txtEndFrame_KeyDown(keyCode, ShiftState(key->modifiers()));
            return true;  // neither the key nor its character goes further
        }
        // Not consumed: the list still gets the key afterwards, so moving through its rows with
        // the keyboard keeps working.
        if (watched == ListView1) ListView1_KeyDown(VirtualKeyCode(*key), ShiftState(key->modifiers()));
    }
    // A QLabel has no clicked signal, so the release of the button over it stands in for one.
    if (watched == lblFrame && event->type() == QEvent::MouseButtonRelease) lblFrame_Click();
    // Mouse events of a scrolling view arrive at its viewport and not at the view itself, so the
    // viewport is the object to compare with.
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) ListView1_DblClick();
    if (watched == txtName && event->type() == QEvent::FocusIn) txtName_GotFocus();
    if (watched == Command9 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A push button emits clicked for the left button alone, so the others are picked up from
        // the release. The rectangle test drops a press that was dragged off the button before
        // being released.
        if (Command9->rect().contains(mouse->position().toPoint())) Command9_MouseUp(ButtonNumber(*mouse));
    }
    return QDialog::eventFilter(watched, event);
}

void frmChap::ShowMovieInfo(const QString& text) {
    lblMovieInfo->setText(text);
    lblMovieInfo->show();
    // Paints at once. A plain setText waits for the event loop, which does not run while a movie
    // is being closed or opened, and the message would then appear too late.
    lblMovieInfo->repaint();
}

void frmChap::Unload() {
    CloseMultimedia(PlayerAlias);
    // The object lives on until deleteLater takes effect, so the pointer is cleared now. Otherwise
    // LoadChapterDialog could hand out a window that is about to go.
    if (Instance() == this) Instance() = nullptr;
    // Ends the dialog through done, because a call to reject would lead back into Command1_Click
    // and from there into Unload again.
    QDialog::done(QDialog::Rejected);
    deleteLater();  // not at once: the unload may run inside one of the window's own handlers
}

frmChap& LoadChapterDialog(QWidget* mainWindow) {
    // Form_Load runs in the constructor, so a dialog that already exists comes back with its
    // earlier choices and title list. New titles appear only after the old window is gone.
    if (!Instance()) Instance() = new frmChap(mainWindow);  // owned by mainWindow, or by ResetChapterDialog
    return *Instance();
}

// Gives nullptr while no dialog is loaded; unlike LoadChapterDialog it does not create one, so the
// result must be tested.
frmChap* LoadedChapterDialog() { return Instance(); }

void ResetChapterDialog() {
    // Deletes at once, unlike Unload, so it must not be called from inside one of the dialog's own
    // handlers. With no dialog loaded, deleting the null pointer does nothing.
    delete Instance().data();  // clears the pointer
}
