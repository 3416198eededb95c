/*
 * Shows the program's title, version and credits in a modal window and starts the system
 * information program from it. The constructor creates and places the controls, and ApplyCaptions
 * then fills in what depends on the program and on the main window's icon. StartSysInfo gets a
 * path out of the registry through GetKeyValue and hands it to Start, which refuses anything but
 * the full path of an existing file; when nothing was started, a message says so.
 */
#include "options/frmAbout.h"

#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "services/LinkLabel.h"
#include "services/ProgramSettings.h"
#include "services/Twips.h"

#include <algorithm>
#include <optional>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kDescription = "Create full feature DivX movies";
const char* const kCredit = "Made by the Orvelline team.";
const char* const kNotice =
    "You may use this program freely. Please do not alter this About box or the credits it shows.";

// In bytes, measured before a closing NUL is taken off: 1024 are accepted, 1025 are refused.
constexpr int kRegistryBuffer = 1024;

// A text from the top of its place, wrapped at its width.
void PlaceText(QLabel& label, int left, int top, int width, int height, Qt::Alignment alignment) {
    PlaceInTwips(label, left, top, width, height);
    label.setWordWrap(true);
    label.setAlignment(alignment | Qt::AlignTop);
}

// One line of the etched rule across the window.
QFrame* NewRuleLine(QWidget* parent, int systemColor, int left, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName("Line1");
    // The rule is nothing but this frame's background, one pixel high, so the fill must be on for
    // its colour to show.
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, SystemColor(systemColor));
    line->setPalette(colours);
    // Both lines end at 5538 twips whatever their left end: from 90 the width is 5448, from 105 it
    // is 5433.
    line->setGeometry(left / TwipsPerPixel, top / TwipsPerPixel, (5538 - left) / TwipsPerPixel, 1);
    return line;
}

// A link is as wide as its text needs, when that is more than its place.
void FitLink(QLabel& link) { link.resize(std::max(link.width(), link.sizeHint().width()), link.height()); }

// Only a program named by its full path is started: none is looked for elsewhere.
bool Start(const QString& program) { return IsAbsolutePath(program) && FileExists(program) && StartProgram(program); }

}  // namespace

void ShowAbout(Form1& form) {
    frmAbout about(form);
    ShowModal(about, &form);
}

bool GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& Result) {
    const std::optional<RegistryValue> value = RegQueryValue(KeyRoot, KeyName, SubKeyRef);
    if (!value || value->data.size() > kRegistryBuffer) {
        Result.clear();
        return false;
    }
    QByteArray data = value->data;
    // One NUL at most is taken off, so text stored with or without its terminator reads the same.
    if (data.endsWith('\0')) data.chop(1);
    if (value->type == REG_SZ) {
        Result = QString::fromUtf8(data);
    } else if (value->type == REG_DWORD) {
        Result = QStringLiteral("&h");
        // The registry stores such a number low byte first, so the bytes are walked backwards: AB
        // 00 00 10 becomes "&h100000AB". The padding to two digits keeps the zero bytes in
        // between.
        for (qsizetype i = data.size() - 1; i >= 0; --i)
            Result += QStringLiteral("%1").arg(uchar(data[i]), 2, 16, QLatin1Char('0')).toUpper();
    }
    return true;
}

frmAbout::frmAbout(Form1& mainWindow)
    : QDialog(&mainWindow,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      picIcon(Named(new QLabel(this), "picIcon")),
      lblTitle(Named(new QLabel(this), "lblTitle")),
      lblVersion(Named(new QLabel(this), "lblVersion")),
      Label3(Named(new LinkLabel("Homepage", this), "Label3")),
      lblDescription(Named(new QLabel(this), "lblDescription")),
      Label1(Named(new QLabel(this), "Label1")),
      Info2(Named(new LinkLabel("DivXMux", this), "Info2")),
      Line1_0(NewRuleLine(this, SysColor::ButtonHighlight, 105, 2115)),
      Line1_1(NewRuleLine(this, SysColor::ButtonShadow, 90, 2100)),
      lblDisclaimer(Named(new QLabel("Warning:", this), "lblDisclaimer")),
      Label2(Named(new QLabel(kNotice, this), "Label2")),
      cmdOK(Named(new QPushButton("OK", this), "cmdOK")),
      cmdSysInfo(Named(new QPushButton("&System  Info ", this), "cmdSysInfo")),
      form_(mainWindow) {
    setObjectName("frmAbout");
    setFont(QFont("Arial", 8));
    setFixedSize(5610 / TwipsPerPixel, 3195 / TwipsPerPixel);
    // Both lines bear the object name "Line1"; the index tells them apart.
    Line1_0->setProperty("Index", 0);
    Line1_1->setProperty("Index", 1);
    PlaceInTwips(*picIcon, 240, 180, 660, 660);
    picIcon->setAlignment(Qt::AlignCenter);
    PlaceInTwips(*lblTitle, 1050, 240, 3885, 240);
    QFont bold = font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    PlaceInTwips(*lblVersion, 1050, 480, 3885, 225);
    PlaceInTwips(*Label3, 1080, 720, 780, 195);
    Label3->setToolTip(HelpPagePath("0.html"));
    PlaceText(*lblDescription, 1050, 1005, 4365, 660, Qt::AlignLeft);
    PlaceText(*Label1, 2790, 1740, 1905, 255, Qt::AlignRight);
    PlaceInTwips(*Info2, 4770, 1740, 645, 195);
    Info2->setToolTip(HelpPagePath("divxmux.html"));
    PlaceText(*lblDisclaimer, 255, 2280, 750, 825, Qt::AlignLeft);
    lblDisclaimer->setFont(bold);
    PlaceText(*Label2, 1080, 2280, 2895, 825, Qt::AlignLeft);
    PlaceInTwips(*cmdOK, 4140, 2280, 1365, 360);
    cmdOK->setDefault(true);
    PlaceInTwips(*cmdSysInfo, 4155, 2730, 1350, 360);
    // Comes after the font and the places are set, because the text's width depends on the one and
    // is compared with the other.
    FitLink(*Label3);
    FitLink(*Info2);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    ApplyCaptions();
    // Reads the title that ApplyCaptions has just set, so it must stay below that call; the
    // sentence goes on in the link Info2 to its right.
    Label1->setText(lblTitle->text() + " needs");
}

void frmAbout::ApplyCaptions() {
    setWindowTitle("About " + AppTitle());
    lblVersion->setText("Version " + AppVersionText());
    lblTitle->setText(AppTitle());
    lblDescription->setText(QString(kDescription) + "\r\n" + kCredit);
    // The window's icon; a window without one leaves the box empty.
    const QIcon icon = form_.windowIcon();
    if (!icon.isNull()) picIcon->setPixmap(icon.pixmap(32, 32));
}

// The second place in the registry is asked only when the first value cannot be read; a first
// value that was read but starts nothing leads straight to the message.
void frmAbout::StartSysInfo() {
    QString program;
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", program)) {
        if (Start(program)) return;
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", program)) {
        // This value is taken as a folder, so the program's file name is joined to it; the first
        // value is taken as the program itself.
        if (Start(JoinPath(program, QStringLiteral("MSINFO32.EXE")))) return;
    }
    MsgBox("System Information Is Unavailable At This Time", vbOKOnly, AppTitle(), this);
}
