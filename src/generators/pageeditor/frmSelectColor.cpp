/*
 * Builds a dialog that offers a picture or a set of four or five colours as background and keeps
 * the answer in its own controls. The constructor makes the controls, connects them, sets the
 * starting choice through those connections and then lays everything out. Choosing a picture or
 * switching the number of colours also selects the matching kind, while a click on a cell changes
 * just that cell's colour. OK checks a chosen picture again before it sets the shared DialogOK
 * flag and hides the dialog.
 */
#include "generators/pageeditor/frmSelectColor.h"

#include "generators/pageeditor/HeadedGroup.h"
#include "generators/pageeditor/PageAnswers.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PagePictures.h"
#include "platform/colors.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The index order is shared with kCells, lblColor and Label1, so a new order has to be made in all
// of them. Index 4, the middle, is the one that four colours leave out.
const char* const kCornerNames[5] = {"Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right", "Middle"};
// The cells: the corners in a square (row, column), the middle cell in its centre.
const QPoint kCells[5] = {{1, 0}, {1, 2}, {3, 0}, {3, 2}, {2, 1}};
const QSize kCellSize(44, 30);

QFrame* Group(QWidget* parent, const char* name) {
    auto* frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

// A control that keeps its room while hidden, so that the dialog keeps its size.
void KeepRoomWhenHidden(QWidget& control) {
    // The policy is a copy, so the change has no effect until it is set back on the control.
    QSizePolicy policy = control.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
}

QString NoPictureMessage() {
    return GetMsg(QStringLiteral("frmSelectColor"), 1, QStringLiteral("The picture can not be loaded: "));
}

}  // namespace

frmSelectColor::frmSelectColor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("frmSelectColor");
    setWindowTitle(QStringLiteral("Select background image"));
    FrameNew2 = Group(this, "FrameNew2");
    FrameNew1 = Group(this, "FrameNew1");
    Option3 = Named(new QRadioButton(QStringLiteral("Use picture"), this), "Option3");
    Option4 = Named(new QRadioButton(QStringLiteral("Use colors"), this), "Option4");
    // The four radio buttons are created with the same parent, and Qt would let just one of them
    // be checked. The two groups make the kind and the number of colours separate choices.
    auto* kind = new QButtonGroup(this);
    kind->addButton(Option3);
    kind->addButton(Option4);
    Label2 = Named(new QLabel(this), "Label2");
    Label2->setFrameShape(QFrame::Box);
    Command1 = Named(new QPushButton(QStringLiteral("Select picture"), this), "Command1");
    Check1 = Named(new QCheckBox(QStringLiteral("Auto size window to fit picture"), this), "Check1");
    Check1->setChecked(true);
    Option1 = Named(new QRadioButton(QStringLiteral("4 colors"), this), "Option1");
    Option2 = Named(new QRadioButton(QStringLiteral("5 colors"), this), "Option2");
    auto* count = new QButtonGroup(this);
    count->addButton(Option1);
    count->addButton(Option2);
    for (int i = 0; i < 5; ++i) {
        lblColor[i] = Indexed(new PageLabel(this), "lblColor", i);
        lblColor[i]->setFixedSize(kCellSize);
        lblColor[i]->SetBorderStyle(1);
        // Lets Qt fill the label with its palette's Window colour, which is where SetCellColor
        // keeps the cell's colour.
        lblColor[i]->setAutoFillBackground(true);
        SetCellColor(i, ColorValue(palette().color(QPalette::Base)));
        connect(lblColor[i], &PageLabel::MouseDown, this, [this, i] { lblColor_Click(i); });
        Label1[i] = Indexed(new QLabel(QString::fromLatin1(kCornerNames[i]), this), "Label1", i);
    }
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    CancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    // Keeps Qt from making OK or Cancel the button that Enter presses by default.
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);

    connect(Command1, &QPushButton::clicked, this, &frmSelectColor::Command1_Click);
    // The signal comes for the button switched off as well as for the one switched on, so the test
    // keeps one change from running both handlers. It also comes when code checks the button,
    // which the starting choice below relies on.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmSelectColor::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSelectColor::CancelButton_Click);

    // Form_Load
    Option4->setChecked(true);
    // Has to follow the connections: the toggle runs Option1_Click, which hides the middle cell
    // and its name.
    Option1->setChecked(true);
    Shared().DialogOK = false;
    LoadTextForDesign(*this);
    LayOut();
}

// The groups one above the other, OK and Cancel at their right, every control
// at the size its text asks for in the dialog's font.
void frmSelectColor::LayOut() {
    // A path takes the room of about forty-four letters; a longer one does not widen the dialog.
    Label2->setMinimumWidth(Label2->fontMetrics().averageCharWidth() * 44);
    // Ignored makes the layout disregard the width of the path itself, so the minimum set above
    // decides how much room is asked for.
    Label2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* picture = new QVBoxLayout(FrameNew2);
    picture->addWidget(Label2);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(Command1);
    pictureRow->addWidget(Check1);
    pictureRow->addStretch();
    picture->addLayout(pictureRow);

    auto* colours = new QVBoxLayout(FrameNew1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(Option1);
    countRow->addWidget(Option2);
    countRow->addStretch();
    colours->addLayout(countRow);
    auto* cells = new QGridLayout;
    cells->setContentsMargins(24, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        // The points hold the row in x and the column in y. Cell 1, {1, 2}, goes to row 1, column
        // 2 with its name in row 0; cell 2, {3, 0}, goes to row 3, column 0 with its name in row
        // 4.
        cells->addWidget(lblColor[i], kCells[i].x(), kCells[i].y(), Qt::AlignLeft);
        // Each corner's name on its outer side: above the top cells, below the bottom ones.
        cells->addWidget(Label1[i], i < 2 ? 0 : 4, kCells[i].y(), Qt::AlignLeft);
    }
    auto* middle = new QHBoxLayout;
    middle->addWidget(lblColor[4]);
    middle->addWidget(Label1[4]);
    cells->addLayout(middle, kCells[4].x(), kCells[4].y(), Qt::AlignCenter);
    // Both are already hidden at this point, since the dialog starts with four colours.
    KeepRoomWhenHidden(*lblColor[4]);
    KeepRoomWhenHidden(*Label1[4]);
    colours->addLayout(cells);

    auto* groups = new QVBoxLayout;
    groups->addWidget(new HeadedGroup(this, FrameNew2, Option3));
    groups->addWidget(new HeadedGroup(this, FrameNew1, Option4));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* page = new QHBoxLayout(this);
    page->addLayout(groups);
    page->addLayout(buttons);
    // Ties the window to the layout's size hint, so the user can not resize it and it follows a
    // change in what its controls ask for.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

// Reads the colour back from the palette, the one place where it is kept. The index must be 0 to 4
// and is not checked; 4 gives the middle colour even while that cell is hidden.
int32_t frmSelectColor::CellColor(int index) const {
    return ColorValue(lblColor[index]->palette().color(QPalette::Window));
}

// Changes a copy of the palette and sets it back, so the label's other colours stay as they are.
void frmSelectColor::SetCellColor(int index, int32_t color) {
    QPalette colors = lblColor[index]->palette();
    colors.setColor(QPalette::Window, ControlColor(color));
    lblColor[index]->setPalette(colors);
}

void frmSelectColor::Command1_Click() {
    const std::optional<QString> file =
        ChooseExistingFile(this, Settings().LastFolderUsed, QStringLiteral("Select picture"),
                           QStringLiteral("*.bmp;*.jpg;*.gif|*.bmp;*.jpg;*.gif"));
    // A file that holds no picture is refused here, not first met by the page.
    if (!file || !PictureChosenLoads(*file, NoPictureMessage(), this)) return;
    // Reached when a file was chosen and its picture loads; a cancelled or refused choice leaves
    // the earlier path and kind untouched.
    Label2->setText(*file);
    Option3->setChecked(true);
}

// The cell's present colour goes into RGBResult before the colour dialog opens. A VbError from
// ShowColor, which is how CancelError reports a cancel, returns before the cell is written.
void frmSelectColor::lblColor_Click(int index) {
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.CancelError = true;
    dialog.RGBResult = CellColor(index);
    try {
        dialog.ShowColor();
    } catch (const VbError&) { return; }
    SetCellColor(index, dialog.RGBResult);
}

// Hiding the middle cell does not clear its colour, so going to four colours and back to five
// shows the same one again.
void frmSelectColor::Option1_Click() {
    lblColor[4]->hide();
    Label1[4]->hide();
    Option4->setChecked(true);
}

void frmSelectColor::Option2_Click() {
    lblColor[4]->show();
    Label1[4]->show();
    Option4->setChecked(true);
}

// With colours chosen there is nothing to check and the dialog is accepted at once. With a
// picture, an empty path, a missing file or a picture that does not load returns early, leaving
// the dialog open and DialogOK unchanged.
void frmSelectColor::OKButton_Click() {
    if (Option3->isChecked()) {
        const QString picture = Label2->text();
        if (picture.isEmpty() || !FileExists(picture)) {
            Beep();
            return;
        }
        // A file that was a picture when chosen, or one a page had, may no longer load.
        if (!PictureChosenLoads(picture, NoPictureMessage(), this)) return;
    }
    Shared().DialogOK = true;
    accept();  // hidden, for the caller to read
}

// Escape and the title bar's close button reach reject without passing here. They count as a
// cancel because the constructor has already cleared DialogOK.
void frmSelectColor::CancelButton_Click() {
    Shared().DialogOK = false;
    reject();
}
