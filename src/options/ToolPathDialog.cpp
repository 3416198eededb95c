/*
 * Asks for the path of a program file in a dialog whose texts, size and setting come from a
 * ToolPathDesign. A derived class builds the window, places the controls with the helpers and ends
 * with Form_Load. The path goes from the setting or the file dialog into Text1, and OKButton_Click
 * takes it from there into the setting and the settings file once ToolPathFound accepts it.
 * Shared().DialogOK holds the outcome: false from loading on, true after OK.
 */
#include "options/ToolPathDialog.h"

#include "platform/app.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "services/Twips.h"

#include <algorithm>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Only the test trims: a stored "  " with "cli.exe" gives AppPath() and "/cli.exe", while a path
// that is not blank comes back with its blanks.
QString EncoderPath(const QString& stored, const QString& programName) {
    return stored.trimmed().isEmpty() ? AppPath() + '/' + programName : stored;
}

bool ToolPathFound(const QString& path) {
    const QString trimmed = path.trimmed();
    return !trimmed.isEmpty() && FileExists(trimmed);
}

ToolPathDialog::ToolPathDialog(ToolPathDesign design, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Label1(new QLabel(this)),
      Text1(new QLineEdit(this)),
      Command1(new QPushButton("...", this)),
      OKButton(new QPushButton("OK", this)),
      CancelButton(new QPushButton("Cancel", this)),
      design_(std::move(design)) {
    setObjectName(design_.name);
    setWindowTitle(design_.caption);
    setFixedSize(design_.clientTwips / TwipsPerPixel);
    // The controls' places are made for the small dialog font.
    setFont(QFont("Arial", 8));
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text1->setObjectName("Text1");
    Command1->setObjectName("Command1");
    OKButton->setObjectName("OKButton");
    CancelButton->setObjectName("CancelButton");
    // QDialog makes its buttons auto-default; left so, Enter in Text1 would press one of them.
    for (QPushButton* button : {Command1, OKButton, CancelButton}) button->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &ToolPathDialog::Command1_Click);
    connect(OKButton, &QPushButton::clicked, this, &ToolPathDialog::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ToolPathDialog::CancelButton_Click);
}

// Needs the label's text and place set first, since it compares their widths.
void ToolPathDialog::KeepOnOneLine(QLabel& label) {
    label.setWordWrap(false);
    label.resize(std::max(label.width(), label.sizeHint().width()), label.height());
}

// With textWidth 3885 the browse button spans 4050 to 4425, OK starts at 1980 and Cancel at 3240,
// ending at 4455.
void ToolPathDialog::PlacePathAndButtons(int top, int textWidth) {
    const int browseLeft = 90 + textWidth + 75;
    const int cancelLeft = browseLeft + 375 + 30 - 1215;
    PlaceInTwips(*Text1, 90, top, textWidth, 315);
    PlaceInTwips(*Command1, browseLeft, top, 375, 315);
    PlaceInTwips(*OKButton, cancelLeft - 1260, top + 480, 1215, 375);
    PlaceInTwips(*CancelButton, cancelLeft, top + 480, 1215, 375);
}

// The list must hold at least one control, as the first is used without a test.
void ToolPathDialog::SetTabOrder(std::initializer_list<QWidget*> controls) {
    for (auto control = controls.begin(); control + 1 != controls.end(); ++control)
        setTabOrder(*control, *(control + 1));
    (*controls.begin())->setFocus();
}

void ToolPathDialog::Form_Load() {
    Shared().DialogOK = false;
    LoadTextForDesign(*this);
}

void ToolPathDialog::Command1_Click() {
    // Text typed but not confirmed gives way to the stored path, even when the file dialog is
    // cancelled.
    Text1->setText(Settings().*design_.path);
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.DialogTitle = design_.browseTitle;
    dialog.Filter = design_.browseFilter;
    dialog.CancelError = true;
    dialog.Flags = cdlOFNFileMustExist;
    // The open-file dialog starts in the program folder.
    dialog.InitDir = AppPath();
    try {
        dialog.ShowOpen();
        Text1->setText(dialog.Filename);
    } catch (const VbError&) {
        // Cancelled: the text box shows the stored path.
    }
}

void ToolPathDialog::OKButton_Click() {
    if (!ToolPathFound(Text1->text())) {
        Beep();
        return;
    }
    const QString path = Text1->text().trimmed();
    // The setting is changed before the file, so the path holds for this run, and the dialog
    // closes, even when the file cannot take it.
    Settings().*design_.path = path;
    IniFileWrites settings = OpenSettingsWrites("General");
    settings.PutString(design_.settingsKey, path);
    StoreSettings(settings, design_.notStored, this);
    Shared().DialogOK = true;
    accept();
}

void ToolPathDialog::CancelButton_Click() { reject(); }

void ToolPathDialog::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Esc closes nothing.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}
