/*
 * Builds the setup-menu window and fills its page from the streams of the chosen title. The
 * constructor creates the controls, then the menus that refer to them, then loads the titles and
 * defaults. From then on a change of Combo1 drives the page: Combo1_Click lists the movie's
 * streams, takes one button per audio or subtitle track from lA or lS, stacks the buttons in their
 * column and has the canvas redrawn. Buttons are kept and reused between titles, and element 0 of
 * both lists is a template that passes its look on to the copies.
 */
#include "generators/setupmenu/frmSetup.h"

#include "canvas/ResizeBorder.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagesMenu.h"
#include "generators/pageeditor/TitleList.h"
#include "generators/setupmenu/TrackCaptions.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "media/TitleElements.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"
#include "services/LangDoc.h"

#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kWindow = QStringLiteral("frmSetup");
constexpr int kToolbarHeight = 28;

PageEditorParams SetupParams() {
    PageEditorParams params;
    params.WindowName = kWindow;
    params.Section = QStringLiteral("SetupMenu");
    params.MenuName = QStringLiteral("Setup ");
    params.UseFourColors = true;
    params.HelpContext = 7;
    params.SoundMessage =
        GetMsg(kWindow, 2,
               QStringLiteral("You can use sound to menu only if you use the VistualDubMod. Please go to dialog")) +
        QStringLiteral("\r\n") +
        GetMsg(kWindow, 3,
               QStringLiteral("Options - Menus tab and under \"Method to convert picture to valid menu\" select the "
                              "\"Use VirtualDubMod\""));
    params.PictureMessage = GetMsg(kWindow, 4, QStringLiteral("The picture can not be loaded: "));
    params.OtherButtonsCaption = QStringLiteral("Other buttons");
    params.ShadowColorFromShadow = true;
    return params;
}

PageLabel* Element(QWidget* canvas, const char* name, const QString& caption, const QRect& place) {
    auto* element = Named(new PageLabel(canvas), name);
    element->SetCaption(caption);
    element->setGeometry(place);
    return element;
}

// Gets index 0 and stays hidden. Its place matters all the same: copies start from it, and the
// first button of the column is stacked below it.
PageLabel* Template(QWidget* canvas, const char* name, const QRect& place) {
    auto* element = Indexed(new PageLabel(canvas), name, 0);
    element->SetCaption(QStringLiteral("Label1"));
    element->setGeometry(place);
    element->hide();
    return element;
}

}  // namespace

frmSetup::frmSetup(Form1& mainWindow)
    : GeneratorWindow(mainWindow, kWindow, QStringLiteral("Preview menu for Setup"), SetupParams()) {
    // The order is fixed: BuildMenus needs Toolbar1, and Form_Load uses Combo1, Bar and the page's
    // labels.
    BuildControls();
    BuildMenus();
    Form_Load();
}

frmSetup::~frmSetup() = default;

void frmSetup::BuildControls() {
    BuildToolbar1(kToolbarHeight);
    Label4 = Named(new LabelEx(Toolbar1), "Label4");
    Label4->SetCaption(QStringLiteral("Title"));
    Label4->setGeometry(6, 5, 34, 18);
    Combo1 = Named(new QComboBox(Toolbar1), "Combo1");
    Combo1->setGeometry(42, 3, 260, 22);

    PictureBox* canvas = Editor->PicCon;
    Label1 = Element(canvas, "Label1", QStringLiteral("Audio"), {84, 20, 127, 33});
    Label2 = Element(canvas, "Label2", QStringLiteral("Subtitles"), {444, 20, 127, 33});
    Label7 = Element(canvas, "Label7", QStringLiteral("Main menu"), {294, 368, 128, 29});
    Label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lA << Template(canvas, "lA", {60, 40, 91, 21});
    lS << Template(canvas, "lS", {420, 40, 85, 21});
    // Label1 leads the group, so the other two fixed captions follow its font and colour.
    Editor->SetHeadingGroup(Label1, {Label2, Label7}, {Label2, Label7});
    for (PageLabel* element : {Label1, Label2, Label7}) Editor->ConnectElement(*element);

    BuildOkAndMessagePanel(QStringLiteral("Label8"));
    lstTracks = Named(new ListView(this), "lstTracks");
    lstTracks->setHeaderLabels({QStringLiteral("Track"), QStringLiteral("Name-Language"), QStringLiteral("Info"),
                                QStringLiteral("TrackID"), QStringLiteral("startFrame"), QStringLiteral("endFrame")});
    lstTracks->hide();
}

void frmSetup::BuildMenus() {
    mnuMenu = BuildPageMenu(*this, *Editor, [this] { mnuSetSettings_Click(); }).mnuMenu;
    Bar = new DesignerBar(*Toolbar1, {nullptr, mnuMenu}, [this] {
        // The name is passed empty, so CreateFile asks for one; both results are dropped here, as
        // the user sees the closing message instead.
        QString name;
        QString mainMenuID;
        CreateFile(name, mainMenuID, true);
    });

    mnuButtons = Named(new QMenu(QStringLiteral("Buttons"), this), "mnuButtons");
    QMenu& buttons = *mnuButtons;
    mnuButtonText = AddMenuItem(buttons, "mnuButtonText", "Select button text", [this] { mnuButtonText_Click(); });
    mnuButtonPicture =
        AddMenuItem(buttons, "mnuButtonPicture", "Select button picture", [this] { mnuButtonPicture_Click(); });
    mnuButtonFont = AddMenuItem(buttons, "mnuButtonFont", "Select button font", [this] { mnuButtonFont_Click(); });
    mnuButtonColor =
        AddMenuItem(buttons, "mnuButtonColor", "Select button font color", [this] { mnuButtonColor_Click(); });
}

void frmSetup::Form_Load() {
    resize(747, kToolbarHeight + 27 + 432);
    LayOutPage();
    // Filled while currentIndexChanged is still unconnected, so adding the entries cannot run
    // Combo1_Click.
    FillTitleList(*Combo1);
    LoadTextForDesign(*this);
    // The tool labels fit their captions, after the title list.
    Bar->LayOut(Combo1->x() + Combo1->width() + 10, 8);
    LoadDefValues();
    // Comes after LoadDefValues, so that a name set by the defaults is the one recorded as loaded.
    Editor->SetLoadedMenuName(Editor->Page.NameForMenu);
    // A choice by the user or by code that sets the entry; none is chosen yet.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmSetup::Combo1_Click);
    Form_Resize();
}

void frmSetup::Form_Resize() {
    // A minimized window has no useful size to lay the page out in.
    if (isMinimized()) return;
    DrawSetupCanvas(*Editor->PicCon);
}

// The enabled state of Combo1 is the whole signal, so disabling the list for another reason would
// make the window count as driven by the wizard.
bool frmSetup::DrivenByWizard() const { return !Combo1->isEnabled(); }

// ---- Track buttons ---------------------------------------------------------

PageLabel& frmSetup::TrackButton(QList<PageLabel*>& buttons, int n) {
    // n may be at most the list's size, because a new button is appended and must land at index n.
    // Combo1_Click keeps to this by counting up from 1.
    if (n < buttons.size()) return *buttons[n];
    PageLabel* button = PageLabel::LoadCopy(*buttons[0], n);
    // Done once, when the button is created; a reused button keeps its connections and its menu.
    Editor->ConnectElement(*button, mnuButtons, [this] { TrackButton_DblClick(); });
    buttons << button;
    return *button;
}

// Sizes button n to its caption and places it under button n - 1, which must be finished already.
// With the template at y 40 and buttons 21 high, button 1 goes to 40 + 21 + 15 = 76 and button 2
// to 112. The left edge is taken from button 1, so moving that one shifts the column at the next
// filling.
void frmSetup::FinishTrackButton(QList<PageLabel*>& buttons, int n) {
    PageLabel& button = *buttons[n];
    button.AutoSizeOnce();
    button.resize(button.width() + 4, button.height());
    button.show();
    button.move(buttons[1]->x(), buttons[n - 1]->y() + button.height() + 15);
}

void frmSetup::Combo1_Click() {
    lA[0]->hide();
    lS[0]->hide();
    // Takes the resize frame off its button before the buttons are given new captions and places.
    Editor->ResizeBorder2->SetToControl(nullptr);
    const QString movie = MovieOfTitleEntry(Combo1->currentText());
    // An entry without an existing movie leaves the stream list and the track buttons as they
    // were.
    if (movie.isEmpty() || !FileExists(movie)) return;
    lstTracks->clear();
    double frameRate = 0;  // not used here
    ListStreamsInListView(movie, *lstTracks, true, frameRate);
    int audio = 0;
    int subtitles = 0;
    // Audio and subtitle rows may come mixed; the two counters number them separately, and rows of
    // other kinds are passed over.
    for (const StreamRow& row : StreamRowsOf(*lstTracks)) {
        const bool isAudio = row.kind == QLatin1String("Audio");
        if (!isAudio && row.kind != QLatin1String("Subtitle")) continue;
        QList<PageLabel*>& buttons = isAudio ? lA : lS;
        const int n = isAudio ? ++audio : ++subtitles;
        PageLabel& button = TrackButton(buttons, n);
        // The full stream name is kept with the button, since the caption no longer shows the
        // codes it was made from.
        button.SetTag(row.name);
        button.setToolTip(row.name);
        button.SetCaption(TrackCaption(row.name, isAudio, n));
        FinishTrackButton(buttons, n);
    }
    if (subtitles > 0) {
        // "None" is counted as one more subtitle button, so the hiding loop below starts after it:
        // with two subtitle tracks it is lS[3], and hiding begins at lS[4]. A title without
        // subtitles gets no such button.
        ++subtitles;
        TrackButton(lS, subtitles).SetCaption(QStringLiteral("None"));
        FinishTrackButton(lS, subtitles);
    }
    // Buttons left from a title with more tracks are hidden, not deleted, so TrackButton can hand
    // them out again.
    for (int i = audio + 1; i < lA.size(); ++i) lA[i]->hide();
    for (int i = subtitles + 1; i < lS.size(); ++i) lS[i]->hide();
    Form_Resize();
}

void frmSetup::TrackButton_DblClick() {
    if (!Editor->SelectedLabel) return;
    // A button with a caption is edited as text, one without as a picture.
    if (!Editor->SelectedLabel->Caption().isEmpty()) mnuButtonText_Click();
    else
        mnuButtonPicture_Click();
}

void frmSetup::mnuButtonText_Click() {
    if (Editor->SelectedLabel) Editor->SelectText(*Editor->SelectedLabel);
}

void frmSetup::mnuButtonPicture_Click() {
    if (Editor->SelectedLabel) Editor->SelectPicture(*Editor->SelectedLabel);
}

// The audio template leads and the list covers the other buttons and the subtitle template, so
// buttons copied later get the same font.
void frmSetup::mnuButtonFont_Click() { Editor->ChooseFont(*lA[0], lA.mid(1) + lS); }

void frmSetup::mnuButtonColor_Click() { Editor->ChooseColor(*lA[0], lA.mid(1) + lS); }

void ShowSetup(Form1& form) {
    // The window lives on the stack and is gone, with its page, once the modal loop ends.
    frmSetup window(form);
    ShowModal(window, &form);
}
