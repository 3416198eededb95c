#include "generators/pageeditor/frmSelectColor.h"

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
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char* const kCornerNames[5] = {"Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right", "Middle"};
// The cells: the corners in a square, the middle cell in its centre.
const QRect kCells[5] = {
    {40, 198, 44, 30}, {236, 198, 44, 30}, {40, 266, 44, 30}, {236, 266, 44, 30}, {138, 232, 44, 30}};
const QPoint kCaptions[5] = {{40, 180}, {236, 180}, {40, 298}, {236, 298}, {188, 238}};

QFrame* Group(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = Named(new QFrame(parent), name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(place);
    return frame;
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
    FrameNew2 = Group(this, "FrameNew2", {8, 12, 320, 104});
    FrameNew1 = Group(this, "FrameNew1", {8, 132, 320, 192});
    Option3 = Named(new QRadioButton(QStringLiteral("Use picture"), this), "Option3");
    Option3->setGeometry(16, 2, 120, 20);
    Option4 = Named(new QRadioButton(QStringLiteral("Use colors"), this), "Option4");
    Option4->setGeometry(16, 122, 120, 20);
    auto* kind = new QButtonGroup(this);
    kind->addButton(Option3);
    kind->addButton(Option4);
    Label2 = Named(new QLabel(this), "Label2");
    Label2->setFrameShape(QFrame::Box);
    Label2->setGeometry(16, 32, 304, 22);
    Command1 = Named(new QPushButton(QStringLiteral("Select picture"), this), "Command1");
    Command1->setGeometry(16, 64, 104, 28);
    Check1 = Named(new QCheckBox(QStringLiteral("Auto size window to fit picture"), this), "Check1");
    Check1->setGeometry(126, 68, 198, 20);
    Check1->setChecked(true);
    Option1 = Named(new QRadioButton(QStringLiteral("4 colors"), this), "Option1");
    Option1->setGeometry(24, 150, 90, 20);
    Option2 = Named(new QRadioButton(QStringLiteral("5 colors"), this), "Option2");
    Option2->setGeometry(128, 150, 90, 20);
    auto* count = new QButtonGroup(this);
    count->addButton(Option1);
    count->addButton(Option2);
    for (int i = 0; i < 5; ++i) {
        lblColor[i] = Indexed(new PageLabel(this), "lblColor", i);
        lblColor[i]->setGeometry(kCells[i]);
        lblColor[i]->SetBorderStyle(1);
        lblColor[i]->setAutoFillBackground(true);
        SetCellColor(i, ColorValue(palette().color(QPalette::Base)));
        connect(lblColor[i], &PageLabel::MouseDown, this, [this, i] { lblColor_Click(i); });
        Label1[i] = Indexed(new QLabel(QString::fromLatin1(kCornerNames[i]), this), "Label1", i);
        Label1[i]->move(kCaptions[i]);
    }
    OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    OKButton->setGeometry(340, 18, 90, 28);
    CancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    CancelButton->setGeometry(340, 54, 90, 28);
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    setFixedSize(440, 334);

    connect(Command1, &QPushButton::clicked, this, &frmSelectColor::Command1_Click);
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
    Option1->setChecked(true);
    Shared().DialogOK = false;
    LoadTextForDesign(*this);
}

int32_t frmSelectColor::CellColor(int index) const {
    return ColorValue(lblColor[index]->palette().color(QPalette::Window));
}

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
    Label2->setText(*file);
    Option3->setChecked(true);
}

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

void frmSelectColor::CancelButton_Click() {
    Shared().DialogOK = false;
    reject();
}
