/*
 * Runs the modal options window: it builds four tabbed pages of controls, fills them from the
 * shared Settings() object, and on OK puts the choices back there and into the "General" section
 * of the settings file. The constructor works in a fixed order, controls first, then signal
 * connections, then loading, so values set while loading already run the click handlers that
 * enable and disable other controls. OK goes through a folder check, storing, canvas colours, the
 * auto-save restart and writing, and each later step relies on what the earlier ones put into
 * Settings(). The three overlay colours and the debug switch reached through Label12 take effect
 * at once, without waiting for OK. Swatches and Label12 are plain labels, so their mouse input
 * comes through eventFilter.
 */
#include "options/frmOptions.h"

#include "canvas/CanvasColors.h"
#include "divxbuild/BuildFiles.h"
#include "mainwindow/AutoSave.h"
#include "mainwindow/Form1.h"
#include "options/FolderCheckBox.h"
#include "overlays/OverlayMenus.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/FrameNew.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/Twips.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

namespace {

// The number is 255 * 65536: blue fills the highest of the three colour bytes, with green and red
// at zero. Only this exact value is refused in lblColor_Click, so a blue of 254 passes.
constexpr int32_t kTransparentBlue = 16711680;  // the overlays' transparent colour

// Numbers 1 to 9 are in use in this file, each for one text, so a further message needs a number
// of its own.
QString Msg(int number, const QString& english) { return GetMsg(QStringLiteral("frmOptions"), number, english); }

// The place is in pixels relative to the parent, and the height of 18 holds a single line.
// Captions that need more lines are dealt with by PlaceGeneralRows or, for option buttons, by
// WrappingOption.
QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption, int x, int y, int width = 400) {
    auto* box = Named(new QCheckBox(caption, parent), name);
    box->setGeometry(x, y, width, 18);
    return box;
}

// The parent decides more than the place: Qt makes option buttons with the same parent exclusive,
// so the buttons of one question must share a frame and those of another question need a different
// one.
QRadioButton* NewOption(QWidget* parent, const char* name, const QString& caption, int x, int y, int width = 390) {
    auto* option = Named(new QRadioButton(caption, parent), name);
    option->setGeometry(x, y, width, 18);
    return option;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* label = Named(new QLabel(caption, parent), name);
    label->setGeometry(place);
    return label;
}

FrameNew* NewFrame(QWidget* parent, const char* name, QRect place) {
    auto* frame = Named(new FrameNew(parent), name);
    frame->setGeometry(place);
    return frame;
}

// An option button whose caption wraps onto the lines its height leaves room for.
class WrappingOption : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // The style draws a radio button's caption on one line, so the button is drawn with an emptied
    // text and the caption, saved beforehand, is painted separately with word wrap. The left edge
    // of the style's contents area gives the indent, which keeps the text clear of the round
    // indicator in any style.
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_RadioButton, option);
        const int indent = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this).left();
        painter.drawItemText(rect().adjusted(indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             palette(), isEnabled(), caption, QPalette::WindowText);
    }
    // The whole caption is the button's, as a click on its text selects it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A label whose background shows a colour, with a flat single-line border.
QLabel* NewSwatch(QWidget* parent, QLabel* swatch, QRect place) {
    // The callers create the label without a parent; this call hands it to the page, which from
    // then on owns and deletes it.
    swatch->setParent(parent);
    swatch->setGeometry(place);
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the label would not paint its Window palette colour, and the colour set by
    // SetBackColor would stay invisible.
    swatch->setAutoFillBackground(true);
    return swatch;
}

void SetBackColor(QLabel& swatch, int32_t color) {
    // The number itself is kept as a property because BackColor() reads it back for storing and
    // comparing. The palette holds only the converted colour for display, so both must be set
    // together, and a swatch should be recoloured through this function alone.
    swatch.setProperty("BackColor", color);
    QPalette colours = swatch.palette();
    colours.setColor(QPalette::Window, ControlColor(color));
    swatch.setPalette(colours);
}

// A check box is set only when checked; a greyed box counts as not set.
bool Checked(const QCheckBox& box) { return box.checkState() == Qt::Checked; }

// The leading number of a text, to the nearest whole number (halves to even),
// held within the 32-bit range.
int32_t WholeMinutes(const QString& text) {
    // "2.5" gives 2 and "3.5" gives 4, as halves go to the even neighbour.
    const double rounded = RoundHalfEven(Val(text));
    // The clamp comes before the cast because converting a double outside the 32-bit range to an
    // integer is undefined. A typed 9999999999 therefore becomes 2147483647.
    return static_cast<int32_t>(
        std::clamp(rounded, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// The colour chosen in a colour dialog that starts at start; nothing when cancelled.
std::optional<int32_t> ChooseColor(QWidget* owner, int32_t start) {
    // CancelError makes a cancelled dialog throw VbError, which is turned into an empty optional
    // here. Callers must test the optional and not the number, since black is colour 0 and a valid
    // choice.
    CdlgEx dialog;
    dialog.RGBResult = start;
    dialog.CancelError = true;
    dialog.hOwner = owner;
    try {
        dialog.ShowColor();
    } catch (const VbError&) { return std::nullopt; }
    return dialog.RGBResult;
}

// What a failed store of the options means for the run.
QString OptionsNotStored() { return Msg(9, "The options you chose apply until the program ends."); }

// The built-in shapes at the top of the default-overlay list.
const char* const kShapeRows[] = {"|Shape1", "|Oval", "|Rectangle"};

}  // namespace

// The dialog lives on the stack for one showing, so each opening builds the controls again and
// reads the current Settings().
void ShowOptions(Form1& form) {
    frmOptions dialog(form);
    ShowModal(dialog, &form);
}

frmOptions::frmOptions(Form1& mainWindow)
    : QDialog(&mainWindow,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      form_(mainWindow) {
    // The order matters: ConnectEvents needs the controls to exist, and Form_Load relies on the
    // connections so that setting a value also applies the enabling rules tied to it.
    BuildWindow();
    ConnectEvents();
    Form_Load();
}

void frmOptions::BuildWindow() {
    setObjectName("frmOptions");
    setWindowTitle("Options");
    // The pages are laid out for the small dialog font.
    setFont(QFont("Arial", 8));
    setFixedSize(6570 / TwipsPerPixel, 5130 / TwipsPerPixel);

    // The order of the tabs is the order of fmOptions: TabStrip1_Click shows the page with the
    // current tab's index, and OutputFolderChecked goes to "More" by its index 2. Inserting a tab
    // means adjusting both the page builders and that index.
    TabStrip1 = Named(new TabStrip(this), "TabStrip1");
    for (const char* tab : {"General", "Menus", "More", "Menus 2"}) TabStrip1->addTab(tab);
    TabStrip1->setDrawBase(false);
    TabStrip1->setGeometry(90 / TwipsPerPixel, 120 / TwipsPerPixel, 6405 / TwipsPerPixel,
                           TabStrip1->sizeHint().height());
    TabPane = new QFrame(this);
    TabPane->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // QRect::bottom() is the last row inside the rectangle, so the pane starts one below it. The
    // same 1 is taken off the height, which makes the pane end at 4605 twips (120 + 4485), above
    // the buttons at 4680.
    TabPane->setGeometry(TabStrip1->x(), TabStrip1->geometry().bottom() + 1, TabStrip1->width(),
                         (120 + 4485) / TwipsPerPixel - TabStrip1->geometry().bottom() - 1);
    // The pages are children of the window and not of TabPane. Being created after it, they lie
    // above it, and their geometry is in the window's coordinates, which PlacePages depends on.
    for (int i = 0; i < TabStrip1->count(); ++i) fmOptions << Indexed(new QWidget(this), "fmOptions", i);
    BuildGeneralPage(fmOptions[0]);
    BuildMenusPage(fmOptions[1]);
    BuildMorePage(fmOptions[2]);
    BuildMenus2Page(fmOptions[3]);

    OKButton = Named(new QPushButton("OK", this), "OKButton");
    PlaceInTwips(*OKButton, 3690, 4680, 1305, 375);
    OKButton->setDefault(true);
    CancelButton = Named(new QPushButton("Cancel", this), "CancelButton");
    PlaceInTwips(*CancelButton, 5130, 4680, 1305, 375);
    Label12 = NewLabel(this, "Label12", QString(),
                       QRect(90 / TwipsPerPixel, 4860 / TwipsPerPixel, 135 / TwipsPerPixel, 135 / TwipsPerPixel));
    Label12->setAutoFillBackground(true);
    // Gives Label12 its resting frame and background; the frame style is also its state, so it has
    // to be set before the first mouse event.
    SetLabel12Armed(false);
}

void frmOptions::BuildGeneralPage(QWidget* page) {
    Frame1 = Named(new QGroupBox("Auto save", page), "Frame1");
    Frame1->setGeometry(8, 4, 260, 46);
    chkAutoSave = NewCheck(Frame1, "chkAutoSave", "Enable auto save", 10, 20, 110);
    // The 3 is what the field shows when the stored interval is zero or less, as Form_Load then
    // leaves the text alone.
    txtAutoSaveMin = Named(new QLineEdit("3", Frame1), "txtAutoSaveMin");
    txtAutoSaveMin->setGeometry(124, 18, 34, 20);
    Label4 = NewLabel(Frame1, "Label4", "Every minutes", QRect(164, 21, 90, 16));
    chkRunDivX = NewCheck(page, "chkRunDivX", "Run the DivX file after creation", 8, 60);
    // The boxes that empty the work folder name the one this account works in,
    // as its folders name it.
    const QString workFolder = WorkFolderAsNamed();
    // The height of 18 is a starting value for one line. PlaceGeneralRows replaces it once the
    // final captions are in place.
    const auto folderCheck = [&](const char* name, const QString& caption, int y) {
        auto* box = Named(new FolderCheckBox(caption, workFolder, page), name);
        box->setGeometry(8, y, 400, 18);
        return box;
    };
    chkDeleteDivX = folderCheck("chkDeleteDivX", "Delete *.divx files at \"<program's folder>\\tmp\"", 80);
    chkDeleteBmp = folderCheck("chkDeleteBmp", "Delete *.bmp files at \"<program's folder>\\tmp\"", 100);
    chkAddPauseDivX =
        NewCheck(page, "chkAddPauseDivX", "Add a pause after creating final DivX (in DOS window)", 8, 120);
    chkAddPauseOverlays = NewCheck(page, "chkAddPauseOverlays",
                                   "Add a pause after creating overlays for buttons in menus (in DOS window)", 8, 140);
    chkDeleteTemp = folderCheck("chkDeleteTemp", "Delete all temp files at \"<program's folder>\\tmp\"", 160);
    chkErrors = NewCheck(page, "chkErrors", "Check for errors before creating DivX", 8, 180);
    Label1 = NewLabel(page, "Label1", "Default Language", QRect(8, 216, 110, 16));
    Combo1 = Named(new QComboBox(page), "Combo1");
    Combo1->setGeometry(120, 212, 200, 22);
}

void frmOptions::BuildMenusPage(QWidget* page) {
    FrameNew3 = NewFrame(page, "FrameNew3", QRect(8, 4, 405, 42));
    // Swatch k stands for the setting defOverlayColor(k + 1), and the captions count from 1 as
    // well. With a step of 120 the swatches start at 14, 134 and 254.
    for (int k = 0; k < 3; ++k) {
        lblColor << NewSwatch(FrameNew3, Indexed(new QLabel, "lblColor", k),
                              QRect(14 + k * 120, 22, 375 / TwipsPerPixel, 255 / TwipsPerPixel));
        Label2 << Indexed(
            NewLabel(FrameNew3, "Label2", "Color " + QString::number(k + 1), QRect(46 + k * 120, 23, 70, 16)), "Label2",
            k);
    }
    FrameNew5 = NewFrame(page, "FrameNew5", QRect(8, 50, 405, 118));
    optUseVirtualDubMod = NewOption(FrameNew5, "optUseVirtualDubMod", "Use VirtualDubMod", 10, 20);
    chkOnlyVD = NewCheck(FrameNew5, "chkOnlyVD", "Use only VirtualDubMod", 28, 38, 370);
    chkOnlyVD->setToolTip("Do not use program, use only VirtualDubMod to create the avi menu.");
    optUseCli = NewOption(FrameNew5, "optUseCli", "Use cli.exe from Dr. DivX 2.0 OSS", 10, 58);
    chkDonNotInvolveCliExe = NewCheck(FrameNew5, "chkDonNotInvolveCliExe",
                                      "Do not involve cli.exe when creating menu from picture", 28, 76, 320);
    Command2 = Named(new QPushButton("?", FrameNew5), "Command2");
    Command2->setGeometry(352, 75, 22, 20);
    chkShowDOScli =
        NewCheck(FrameNew5, "chkShowDOScli", "Show the DOS window when involving cli.exe and add a pause", 28, 96, 370);
    // A frame of its own keeps these three option buttons a separate exclusive group from the two
    // conversion methods in FrameNew5 on the same page.
    FrameNew2 = NewFrame(page, "FrameNew2", QRect(8, 172, 405, 92));
    optNothing = NewOption(FrameNew2, "optNothing", "Do nothing", 10, 20);
    optToMenu =
        Named(new WrappingOption("If a menu transition exists, go to that menu. If not, open the Add Action dialog",
                                 FrameNew2),
              "optToMenu");
    // Thirty pixels leave room for two lines of the small font, which the long caption needs and
    // WrappingOption makes use of.
    optToMenu->setGeometry(10, 36, 390, 30);
    optToAction = NewOption(FrameNew2, "optToAction", "Always open the Add Action dialog", 10, 68);
}

void frmOptions::BuildMorePage(QWidget* page) {
    // Option1, Option2 and Option3 are alternatives of one setting, NewDivXSaveToFolder; the text
    // field below supplies its value when Option3 is selected.
    FrameNew4 = NewFrame(page, "FrameNew4", QRect(8, 4, 405, 104));
    Option1 = NewOption(FrameNew4, "Option1", "Same folder as the xml file", 10, 20);
    Option2 = NewOption(FrameNew4, "Option2", "Ask were (show dialog)", 10, 38);
    Option3 = NewOption(FrameNew4, "Option3", "Always to this folder", 10, 56);
    txtSaveDivXToFolder = Named(new QLineEdit(FrameNew4), "txtSaveDivXToFolder");
    txtSaveDivXToFolder->setGeometry(28, 76, 330, 20);
    Command1 = Named(new QPushButton("...", FrameNew4), "Command1");
    Command1->setGeometry(362, 75, 28, 22);
    FrameNew1 = NewFrame(page, "FrameNew1", QRect(8, 114, 405, 62));
    optReplace = NewOption(FrameNew1, "optReplace", "Replace it", 10, 20);
    optAdd_ = NewOption(FrameNew1, "optAdd_", "Add a <number> after the name", 10, 38);
}

void frmOptions::BuildMenus2Page(QWidget* page) {
    FrameNew6 = NewFrame(page, "FrameNew6", QRect(8, 4, 405, 62));
    optOverlayPosSame = NewOption(FrameNew6, "optOverlayPosSame", "Same position/size as button", 10, 20);
    optOverlayPos6 = NewOption(FrameNew6, "optOverlayPos6", "At 6 pixels around the button", 10, 38);
    Label3 = NewLabel(page, "Label3", "Default overlay for buttons", QRect(8, 74, 200, 16));
    List1 = Named(new QListWidget(page), "List1");
    List1->setGeometry(8, 92, 200, 166);
    Label7 = NewLabel(page, "Label7", "Color for quide lines", QRect(222, 94, 130, 16));
    lblGuideColor =
        NewSwatch(page, Named(new QLabel, "lblGuideColor"), QRect(360, 92, 375 / TwipsPerPixel, 255 / TwipsPerPixel));
    Label5 = NewLabel(page, "Label5", "Forecolor for buttons", QRect(222, 124, 130, 16));
    lblButtonColor =
        NewSwatch(page, Named(new QLabel, "lblButtonColor"), QRect(360, 122, 375 / TwipsPerPixel, 255 / TwipsPerPixel));
}

void frmOptions::ConnectEvents() {
    connect(OKButton, &QPushButton::clicked, this, &frmOptions::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmOptions::CancelButton_Click);
    connect(TabStrip1, &QTabBar::currentChanged, this, &frmOptions::TabStrip1_Click);
    const std::pair<QCheckBox*, void (frmOptions::*)()> checks[] = {
        {chkAutoSave, &frmOptions::chkAutoSave_Click},
        {chkDeleteTemp, &frmOptions::chkDeleteTemp_Click},
        {chkDonNotInvolveCliExe, &frmOptions::chkDonNotInvolveCliExe_Click},
        {chkDeleteDivX, &frmOptions::chkDeleteDivX_Click},
    };
    // toggled comes with changes made by code as well as by the user, so the setChecked calls of
    // Form_Load run these handlers too. It does not come when the state stays the same.
    for (const auto& [box, handler] : checks) connect(box, &QCheckBox::toggled, this, handler);
    // An option button's click is its selection.
    const std::pair<QRadioButton*, void (frmOptions::*)()> options[] = {
        {optUseCli, &frmOptions::optUseCli_Click}, {optUseVirtualDubMod, &frmOptions::optUseVirtualDubMod_Click},
        {Option1, &frmOptions::Option1_Click},     {Option2, &frmOptions::Option2_Click},
        {Option3, &frmOptions::Option3_Click},
    };
    for (const auto& [option, handler] : options)
        connect(option, &QRadioButton::toggled, this, [this, handler = handler](bool selected) {
            // toggled also reports the button that loses the selection, which is passed over here
            // so that one change of choice runs one handler. The handler pointer is captured by
            // value because the table it comes from is gone when the signal arrives.
            if (selected) (this->*handler)();
        });
    connect(Command1, &QPushButton::clicked, this, &frmOptions::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmOptions::Command2_Click);
    // A QLabel has no signal for a plain click, so the swatches and Label12 are watched through
    // eventFilter.
    for (QLabel* swatch : lblColor) swatch->installEventFilter(this);
    lblGuideColor->installEventFilter(this);
    lblButtonColor->installEventFilter(this);
    Label12->installEventFilter(this);
}

void frmOptions::Form_Load() {
    const ProgramSettings& s = Settings();
    LoadDefOverlays();
    // One setting holds two kinds of value: "1" for the xml file's folder, "2" for asking,
    // otherwise the folder itself. A path such as "D:\Films" has no leading number, gives 0 and so
    // ends up in Option3 with its text shown; an empty setting takes the same way with an empty
    // field.
    const double folderChoice = Val(s.NewDivXSaveToFolder);
    if (folderChoice == 1) Option1->setChecked(true);
    else if (folderChoice == 2)
        Option2->setChecked(true);
    else {
        Option3->setChecked(true);
        txtSaveDivXToFolder->setText(s.NewDivXSaveToFolder);
    }
    Option3_Click();
    const std::pair<FrameNew*, const char*> captions[] = {
        {FrameNew1, "If the output DivX file exist"},
        {FrameNew2, "Double clicking in buttons"},
        {FrameNew3, "Default overlay colors"},
        {FrameNew4, "Output DivX file will be saved in"},
        {FrameNew5, "Method for convert picture to valid menu"},
        {FrameNew6, "Default overlay position/size"},
    };
    for (const auto& [frame, caption] : captions) frame->SetCaption(caption);
    // The rows are measured after this call so that their heights suit the captions then in place.
    // PlacePages has to come before PlaceGeneralRows, which compares the rows with the page
    // height, and centring comes last because the window may have grown.
    LoadTextForDesign(*this);
    PlacePages();
    PlaceGeneralRows();
    CenterForm(*this, form_);

    int chosen = -1;  // a filled list would choose its first entry
    const QComboBox& codes = *form_.MenuLanguageCodes();
    for (int i = 0; i < codes.count(); ++i) {
        const QString entry = codes.itemText(i);
        Combo1->addItem(entry);
        // The first two characters of an entry are its code. If several entries match, the last
        // one wins; if none does, the list stays without a choice and StoreOptions keeps the old
        // defLang.
        if (entry.left(2) == s.defLang) chosen = i;
    }
    Combo1->setCurrentIndex(chosen);

    // Zero minutes is the stored form of auto save being off; there is no separate switch in the
    // settings.
    if (s.AutoSaveMin > 0) {
        chkAutoSave->setChecked(true);
        txtAutoSaveMin->setText(QString::number(s.AutoSaveMin));
    } else {
        chkAutoSave->setChecked(false);
    }
    (s.MethodForPicToMenu == 0 ? optUseVirtualDubMod : optUseCli)->setChecked(true);
    const std::pair<QCheckBox*, bool> checks[] = {
        {chkOnlyVD, s.UseOnlyVD},
        {chkDonNotInvolveCliExe, s.DonNotInvolveCliExe},
        {chkShowDOScli, s.ShowDOScli},
        {chkErrors, s.checkFirst},
        {chkDeleteTemp, s.deleteTemp},
        {chkDeleteBmp, s.deleteBmp},
        {chkDeleteDivX, s.deleteDivX},
        {chkAddPauseDivX, s.addPauseDivX},
        {chkAddPauseOverlays, s.addPauseOverlays},
        {chkRunDivX, s.RunDivX},
    };
    // Loading false into a box that is still unchecked changes nothing and emits no toggled. This
    // is why loading an unset chkDeleteDivX brings up no message, and why some handlers are called
    // directly further down.
    for (const auto& [box, value] : checks) box->setChecked(value);
    (s.replaceExistDivX ? optReplace : optAdd_)->setChecked(true);
    (s.DoubleClickInButtonsAction == 0   ? optNothing
     : s.DoubleClickInButtonsAction == 1 ? optToMenu
                                         : optToAction)
        ->setChecked(true);
    SetBackColor(*lblColor[0], s.defOverlayColor1);
    SetBackColor(*lblColor[1], s.defOverlayColor2);
    SetBackColor(*lblColor[2], s.defOverlayColor3);
    SetBackColor(*lblButtonColor, s.defButtonColor);
    SetBackColor(*lblGuideColor, s.GuideLineColor);
    (s.DefOverlayPos == 0 ? optOverlayPos6 : optOverlayPosSame)->setChecked(true);
    optUseVirtualDubMod_Click();
    // Called directly because an unset chkDeleteTemp emits no signal while loading.
    chkDeleteTemp_Click();
    // The first tab became current while the tabs were being added, before the signal was
    // connected. Without this call all four pages would stay visible on top of each other.
    TabStrip1_Click();
}

// Every page fills the frame below the tabs, two pixels further left than its inside.
void frmOptions::PlacePages() {
    // The two adjustments together leave a border of two pixels on every side: a pane of 400 by
    // 300 gives pages of 396 by 296. It is called again whenever the pane changes size.
    const QRect client = TabPane->geometry().adjusted(4, 2, -2, -2);
    for (QWidget* page : fmOptions) page->setGeometry(client.adjusted(-2, 0, 0, 0));
}

// The boxes that name the work folder take the lines their captions need at
// their width; the rows below them move down, and the window grows where its
// page would not hold them.
void frmOptions::PlaceGeneralRows() {
    // shift is the height gained by the rows so far and moves each later row, so the list must run
    // from top to bottom. If chkDeleteDivX needs 32 pixels instead of 18, shift becomes 14 and
    // chkDeleteBmp goes from 100 to 114; if that needs 32 too, chkAddPauseDivX goes from 120 to
    // 148.
    int shift = 0, bottom = 0;
    for (QWidget* row :
         std::initializer_list<QWidget*>{chkDeleteDivX, chkDeleteBmp, chkAddPauseDivX, chkAddPauseOverlays,
                                         chkDeleteTemp, chkErrors, Label1, Combo1}) {
        row->move(row->x(), row->y() + shift);
        // Only widgets whose height depends on their width are measured; the others keep their
        // size and are just moved.
        if (row->hasHeightForWidth()) {
            const int height = row->heightForWidth(row->width());
            shift += height - row->height();
            row->resize(row->width(), height);
        }
        bottom = std::max(bottom, row->geometry().bottom());
    }
    const int margin = 8;
    // With the lowest row ending at 240 and a page height of 230, 240 + 8 - 230 gives 18 pixels.
    // The window and the pane grow by that amount and the buttons and Label12 move down by it, so
    // their distance to the pane stays as it was.
    const int beyond = bottom + margin - fmOptions[0]->height();
    if (beyond <= 0) return;
    // The window has a fixed size, so a plain resize would be held back by its minimum and
    // maximum; setFixedSize moves both.
    setFixedSize(width(), height() + beyond);
    TabPane->resize(TabPane->width(), TabPane->height() + beyond);
    for (QWidget* below : std::initializer_list<QWidget*>{OKButton, CancelButton, Label12})
        below->move(below->x(), below->y() + beyond);
    // The pages took their size from the old pane and have to be laid out again.
    PlacePages();
}

// Rows 0 to 2 are the shapes, row 3 is a separator and the pictures follow from row 4. When
// nothing matches the stored overlay, for instance because its picture was removed, no row becomes
// current and StoreOptions leaves the setting alone.
void frmOptions::LoadDefOverlays() {
    List1->clear();
    for (const char* row : kShapeRows) List1->addItem(row);
    // StoreOptions recognises the separator by its leading "====", so its text must keep that
    // start. It can be selected like the other rows but is not stored.
    List1->addItem(QString(17, '='));
    const QString defOverlay = Settings().DefOverlay;
    for (int row = 0; row < 3; ++row)
        if (defOverlay.toLower() == QString(kShapeRows[row]).toLower()) {
            List1->setCurrentRow(row);
            break;
        }
    QStringList pictures;
    for (const QString& name : FindFiles(OverlaysFolder(), "*.bmp"))
        if (!QFileInfo(JoinPath(OverlaysFolder(), name)).isHidden()) pictures << name;
    // Names are ordered without regard to case, and names that differ only in case are then
    // ordered by an exact comparison, so the order does not depend on how the files were found.
    std::sort(pictures.begin(), pictures.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    for (const QString& name : pictures) {
        List1->addItem(name);
        // The row just added is the last one, hence count() - 1.
        if (TextEquals(name, defOverlay)) List1->setCurrentRow(List1->count() - 1);
    }
}

// ---- OK and Cancel ------------------------------------------------------------

void frmOptions::OKButton_Click() {
    // The check comes before anything is stored, so a refused folder leaves the settings as they
    // were and the window open. After that StoreOptions must run first: RestartAutoSave follows
    // the new interval and WriteOptions writes from Settings(). ApplyCanvasColors has to precede
    // WriteOptions too, since it sets the defButtonColor that is written there.
    if (!OutputFolderChecked()) return;
    StoreOptions();
    ApplyCanvasColors();
    RestartAutoSave(form_);
    WriteOptions();
    accept();
}

bool frmOptions::OutputFolderChecked() {
    // The field is checked only when its choice is selected; with the other two its text is not
    // stored, so it may hold anything.
    if (!Option3->isChecked()) return true;
    const QString folder = txtSaveDivXToFolder->text();
    if (!folder.trimmed().isEmpty() && FolderExists(folder)) return true;
    MsgBox(Msg(2, "Error in folder where to save new DivXFile"), vbOKOnly, QString(), this);
    // The field is on the "More" page, which may be hidden when OK is pressed, so that page is
    // brought forward before the field gets the focus.
    TabStrip1->setCurrentIndex(2);
    txtSaveDivXToFolder->setFocus();
    return false;
}

// A list without a choice keeps the option it had.
void frmOptions::StoreOptions() {
    // The button and guide line colours are left out on purpose: ApplyCanvasColors and
    // WriteOptions still compare the swatches with the old settings to find out whether they
    // changed.
    ProgramSettings& s = Settings();
    s.NewDivXSaveToFolder = Option1->isChecked()   ? QStringLiteral("1")
                            : Option2->isChecked() ? QStringLiteral("2")
                                                   : txtSaveDivXToFolder->text();
    s.DefOverlayPos = optOverlayPos6->isChecked() ? 0 : 1;
    s.AutoSaveMin = Checked(*chkAutoSave) ? WholeMinutes(txtAutoSaveMin->text()) : 0;
    s.DonNotInvolveCliExe = Checked(*chkDonNotInvolveCliExe);
    s.ShowDOScli = Checked(*chkShowDOScli);
    // Takes the two-character code back off the entry, the counterpart of the comparison in
    // Form_Load.
    if (Combo1->currentIndex() >= 0) s.defLang = Combo1->currentText().left(2).toLower();
    s.checkFirst = Checked(*chkErrors);
    s.deleteTemp = Checked(*chkDeleteTemp);
    s.deleteBmp = Checked(*chkDeleteBmp);
    s.deleteDivX = Checked(*chkDeleteDivX);
    s.addPauseDivX = Checked(*chkAddPauseDivX);
    s.addPauseOverlays = Checked(*chkAddPauseOverlays);
    s.RunDivX = Checked(*chkRunDivX);
    s.replaceExistDivX = !optAdd_->isChecked();
    s.MethodForPicToMenu = optUseVirtualDubMod->isChecked() ? 0 : 1;
    s.UseOnlyVD = Checked(*chkOnlyVD);
    // Being current is not enough: Qt can make a row current without selecting it, as when an
    // empty choice gets the keyboard focus. Without isSelected() tabbing through the list could
    // replace the stored overlay with the first row.
    if (const QListWidgetItem* row = List1->currentItem(); row && row->isSelected() && !row->text().startsWith("===="))
        s.DefOverlay = row->text();
    s.DoubleClickInButtonsAction = optNothing->isChecked() ? 0 : optToMenu->isChecked() ? 1 : 2;
    s.defOverlayColor1 = BackColor(*lblColor[0]);
    s.defOverlayColor2 = BackColor(*lblColor[1]);
    s.defOverlayColor3 = BackColor(*lblColor[2]);
}

void frmOptions::ApplyCanvasColors() {
    // The canvas is recoloured only for a real change, and the setting is updated here so that
    // WriteOptions finds the new number.
    if (const int32_t color = BackColor(*lblButtonColor); color != Settings().defButtonColor) {
        Settings().defButtonColor = color;
        SetCanvasButtonsForeColor(form_, color);
    }
}

// The guide colour only when it changed; the other keys on every OK.
void frmOptions::WriteOptions() {
    const ProgramSettings& s = Settings();
    IniFileWrites ini = OpenSettingsWrites("General");
    // s refers to the live settings, and StoreOptions did not touch this colour, so the comparison
    // is between the old colour and the swatch.
    if (const int32_t guide = BackColor(*lblGuideColor); guide != s.GuideLineColor) {
        SetGuideLinesColor(form_, guide);
        ini.PutString("GuideLineColor", QString::number(guide));
    }
    const std::pair<const char*, QString> keys[] = {
        {"DefOverlayPos", QString::number(s.DefOverlayPos)},
        {"AutoSaveMin", QString::number(s.AutoSaveMin)},
        {"DonNotInvolveCliExe", SwitchText(s.DonNotInvolveCliExe)},
        {"ShowDOScli", SwitchText(s.ShowDOScli)},
        {"NewDivXSaveToFolder", s.NewDivXSaveToFolder},
        {"DefOverlay", s.DefOverlay},
        {"defLang", s.defLang},
        {"checkFirst", SwitchText(s.checkFirst)},
        {"deleteTemp", SwitchText(s.deleteTemp)},
        {"deleteBmp", SwitchText(s.deleteBmp)},
        {"deleteDivX", SwitchText(s.deleteDivX)},
        {"addPauseDivX", SwitchText(s.addPauseDivX)},
        {"addPauseOverlays", SwitchText(s.addPauseOverlays)},
        {"RunDivX", SwitchText(s.RunDivX)},
        {"replaceExistDivX", SwitchText(s.replaceExistDivX)},
        {"DoubleClickInButtonsAction", QString::number(s.DoubleClickInButtonsAction)},
        {"defOverlayColor1", QString::number(s.defOverlayColor1)},
        {"defOverlayColor2", QString::number(s.defOverlayColor2)},
        {"defOverlayColor3", QString::number(s.defOverlayColor3)},
        {"defButtonColor", QString::number(s.defButtonColor)},
        {"MethodForPicToMenu", QString::number(s.MethodForPicToMenu)},
        {"UseOnlyVD", SwitchText(s.UseOnlyVD)},
    };
    // The values were taken from Settings() when the table was built, not from the controls, so a
    // new option needs a line in StoreOptions as well as a key in the table.
    for (const auto& [key, value] : keys) ini.PutString(key, value);
    StoreSettings(ini, OptionsNotStored(), this);
}

// Calls the base class by name because this class's own reject() leads back here; a plain reject()
// would recurse without end. Nothing is written to the settings file.
void frmOptions::CancelButton_Click() { QDialog::reject(); }

// Esc and the close box reach a QDialog through reject(), so they take the same way as the Cancel
// button.
void frmOptions::reject() { CancelButton_Click(); }

// ---- Pages and enabling rules ---------------------------------------------------

void frmOptions::TabStrip1_Click() {
    for (int i = 0; i < fmOptions.size(); ++i) fmOptions[i]->setVisible(TabStrip1->currentIndex() == i);
}

void frmOptions::chkAutoSave_Click() {
    Label4->setEnabled(Checked(*chkAutoSave));
    txtAutoSaveMin->setEnabled(Checked(*chkAutoSave));
}

void frmOptions::chkDeleteTemp_Click() {
    // Deleting all temp files covers the two narrower choices, so these are greyed while it is
    // set. Their check marks stay and are stored unchanged on OK.
    const bool keepTemp = chkDeleteTemp->checkState() == Qt::Unchecked;
    chkDeleteBmp->setEnabled(keepTemp);
    chkDeleteDivX->setEnabled(keepTemp);
}

void frmOptions::chkDonNotInvolveCliExe_Click() {
    chkShowDOScli->setEnabled(chkDonNotInvolveCliExe->checkState() == Qt::Unchecked);
}

void frmOptions::chkDeleteDivX_Click() {
    // The message only advises; the box stays unchecked and the choice is stored on OK.
    if (chkDeleteDivX->checkState() == Qt::Unchecked)
        MsgBox(Msg(8, "I don't recommend to uncheck this"), vbOKOnly, QString(), this);
}

void frmOptions::optUseCli_Click() {
    for (QWidget* control : std::initializer_list<QWidget*>{chkDonNotInvolveCliExe, Command2, chkShowDOScli})
        control->setEnabled(optUseCli->isChecked());
    // Must follow the loop, which has just enabled chkShowDOScli; this call takes that back when
    // chkDonNotInvolveCliExe is set.
    chkDonNotInvolveCliExe_Click();
    chkOnlyVD->setEnabled(optUseVirtualDubMod->isChecked());
}

void frmOptions::optUseVirtualDubMod_Click() {
    for (QWidget* control : std::initializer_list<QWidget*>{chkDonNotInvolveCliExe, Command2, chkShowDOScli})
        control->setEnabled(!optUseVirtualDubMod->isChecked());
    chkOnlyVD->setEnabled(optUseVirtualDubMod->isChecked());
}

// An output file asked for each time cannot exist beforehand.
void frmOptions::Option1_Click() {
    // Only the enabling changes. The selected one of the two keeps its mark, so it is stored on OK
    // and is there again when another folder choice is made.
    optReplace->setEnabled(!Option2->isChecked());
    optAdd_->setEnabled(!Option2->isChecked());
}

void frmOptions::Option2_Click() { Option1_Click(); }

void frmOptions::Option3_Click() { Option1_Click(); }

// ---- Colours --------------------------------------------------------------------

int32_t frmOptions::BackColor(const QLabel& swatch) { return swatch.property("BackColor").toInt(); }

// The chosen colour becomes the default at once; blue is the overlays'
// transparent colour and is refused as often as it is chosen.
void frmOptions::lblColor_Click(int Index) {
    // This is a reference into Settings(), so the assignment below changes the setting itself and
    // not a copy.
    int32_t& defaultColor = Index == 0   ? Settings().defOverlayColor1
                            : Index == 1 ? Settings().defOverlayColor2
                                         : Settings().defOverlayColor3;
    // After a refusal the dialog opens again at the unchanged default. The loop ends with an
    // accepted colour or with a cancel, which leaves both setting and swatch as they were.
    for (;;) {
        const auto color = ChooseColor(this, defaultColor);
        if (!color) return;
        if (*color != kTransparentBlue) {
            defaultColor = *color;
            SetBackColor(*lblColor[std::clamp(Index, 0, 2)], defaultColor);
            return;
        }
        MsgBox(Msg(1, "Please do not use the Blue color. It's reserved for transparency. Select a similar color."),
               vbOKOnly, QString(), this);
    }
}

// Starts at the stored button colour, not at the swatch's.
void frmOptions::lblButtonColor_Click() {
    // Changes just the swatch; the setting and the canvas follow in ApplyCanvasColors on OK.
    // Opening the dialog a second time before OK therefore starts from the old colour again.
    if (const auto color = ChooseColor(this, Settings().defButtonColor)) SetBackColor(*lblButtonColor, *color);
}

void frmOptions::lblGuideColor_Click() {
    // Starts from the swatch, so a second visit goes on from the colour picked before. The canvas
    // and the settings file get it in WriteOptions.
    if (const auto color = ChooseColor(this, BackColor(*lblGuideColor))) SetBackColor(*lblGuideColor, *color);
}

// ---- Buttons of the pages ---------------------------------------------------------

void frmOptions::Command1_Click() {
    DialogRequest request;
    request.kind = DialogKind::Folder;
    request.title = QStringLiteral("Please select a folder");
    request.initDir = QDir::homePath();
    const DialogAnswer answer = ShowDialog(request, this);
    // A cancelled dialog leaves the field and the selected option as they were.
    if (!answer.accepted || answer.files.isEmpty()) return;
    txtSaveDivXToFolder->setText(answer.files.first());
    // Picking a folder implies wanting it used, so its option is selected too; the signal then
    // runs Option3_Click, which enables the replace and add choices again.
    Option3->setChecked(true);
}

void frmOptions::Command2_Click() {
    // One message made of three separately numbered texts; the spaces ending the first two parts
    // keep the sentences apart when joined.
    MsgBox(Msg(5, "Program will not invlolve file cli.exe when creating a menu from picture. ") +
               Msg(6, "At this case program will create an avi file/menu that is playable at ") +
               Msg(7, "hardware players, but DivX player will not show correctly the avi file/menu."),
           vbOKOnly, QString(), this);
}

// ---- The hidden switch --------------------------------------------------------------

bool frmOptions::Label12Armed() const { return Label12->frameShadow() == QFrame::Sunken; }

void frmOptions::SetLabel12Armed(bool armed) {
    // The sunken shadow is the armed state itself, as Label12Armed() reads it back from the frame.
    // A resting style that is also sunken would make the label count as armed all the time.
    Label12->setFrameStyle(armed ? (QFrame::Panel | QFrame::Sunken) : (QFrame::Box | QFrame::Plain));
    if (armed) return;
    QPalette colours = Label12->palette();
    colours.setColor(QPalette::Window, SystemColor(SysColor::ButtonFace));
    Label12->setPalette(colours);
}

void frmOptions::Label12_MouseDown(int Button, int, float, float) {
    // Pressing only arms the label; the switch is made on release, so the user can still back out
    // by dragging away.
    if (Button == 1) SetLabel12Armed(true);
}

// The edges count as inside.
void frmOptions::Label12_MouseMove(int Button, int, float X, float Y) {
    if (Button != 1) return;
    // With a width of 9, an X of 9 is inside and 9.5 is outside. Dragging out disarms the label
    // and dragging back arms it again, which works because Qt keeps sending moves to the widget
    // that was pressed.
    SetLabel12Armed(!(X < 0 || Y < 0 || X > Label12->width() || Y > Label12->height()));
}

void frmOptions::Label12_MouseUp(int Button, int, float, float) {
    if (Button != 1) return;
    // A release outside finds the label disarmed by the last move and does nothing. Disarming
    // follows the toggle, so the label stays sunken until the message has been answered.
    if (Label12Armed()) ToggleDebugMessages();
    SetLabel12Armed(false);
}

void frmOptions::ToggleDebugMessages() {
    const bool on = !Settings().ShowDebugMessage;
    // The switch applies and is stored straight away, apart from OK, so Cancel does not take it
    // back. The setting is changed before storing, so it holds for this run even when the file
    // cannot be written.
    Settings().ShowDebugMessage = on;
    IniFileWrites ini = OpenSettingsWrites("General");
    ini.PutString("ShowDebugMessage", SwitchText(on));
    StoreSettings(ini, OptionsNotStored(), this);
    Beep();
    MsgBox(Msg(3, "'Show Debug Messages' is ") + (on ? Msg(4, "ON") : QStringLiteral("OFF")), vbOKOnly, QString(),
           this);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Other events go on to the base class, including the second press of a double-click, which Qt
    // reports as a type of its own.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int button = ButtonNumber(*mouse);
    const auto x = static_cast<float>(mouse->position().x());
    const auto y = static_cast<float>(mouse->position().y());
    if (watched == Label12) {
        const int shift = ShiftState(mouse->modifiers());
        if (type == QEvent::MouseButtonPress) Label12_MouseDown(button, shift, x, y);
        else if (type == QEvent::MouseMove)
            Label12_MouseMove(button, shift, x, y);
        else
            Label12_MouseUp(button, shift, x, y);
        // Label12's mouse events end here and do not reach the label's own handling.
        return true;
    }
    // A swatch is clicked by a left press and release on it.
    auto* swatch = qobject_cast<QLabel*>(watched);
    // Qt sends the release to the widget that took the press, so checking where the release lands
    // is enough to know that both were on the swatch. Dragging off before letting go cancels the
    // click.
    if (type != QEvent::MouseButtonRelease || button != 1 || !swatch ||
        !swatch->rect().contains(mouse->position().toPoint()))
        return QDialog::eventFilter(watched, event);
    if (swatch == lblGuideColor) lblGuideColor_Click();
    else if (swatch == lblButtonColor)
        lblButtonColor_Click();
    else
        lblColor_Click(lblColor.indexOf(swatch));
    return true;
}
