// The commands of the main window's menus and of its toolbar Toolbar1 that open
// other windows, add titles and language menus, start the subtitle converter and
// call up help, and the two labels whose texts are passed on.

#include "mainwindow/Form1.h"

#include "canvas/CanvasCommands.h"
#include "canvas/CanvasToolbar.h"
#include "divxbuild/CreateDivX.h"
#include "dvdsubedit/frmButtonsFromDVDSubEdit.h"
#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "media/AddTitle.h"
#include "menus/frmNewLang.h"
#include "menus/MenuLookups.h"
#include "options/frmAbout.h"
#include "options/frmCreateLang.h"
#include "options/frmOptions.h"
#include "overlays/GeneratedOverlays.h"
#include "overlays/OverlayFromPicture.h"
#include "overlays/OverlayWidthAndPosition.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/help.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"
#include "wizard/frmWizard.h"

#include <optional>
#include <QComboBox>
#include <QMenu>

namespace {

// Runs handler when item is clicked. A checkable item has already moved its
// check mark by then; it is put back, so that the handler alone decides it.
template <typename Handler>
void OnClick(QAction* item, Form1* form, Handler handler) {
    QObject::connect(item, &QAction::triggered, form, [item, handler] {
        if (item->isCheckable()) item->setChecked(!item->isChecked());
        handler();
    });
}

using Command = void (*)(Form1&);

// Toolbar1's keys, compared with case, and the commands they run.
const std::pair<QLatin1String, Command> kToolbarCommands[] = {
    {QLatin1String("newXml"), [](Form1& form) { form.mnuNew_Click(); }},
    {QLatin1String("openXml"), [](Form1& form) { form.mnuOpen_Click(); }},
    {QLatin1String("save"), [](Form1& form) { form.mnuSave_Click(); }},
    {QLatin1String("saveAs"), [](Form1& form) { form.mnuSaveAs_Click(); }},
    {QLatin1String("addMenu"), [](Form1& form) { form.mnuAddMenu_Click(); }},
    {QLatin1String("addTitle"), [](Form1& form) { form.mnuAddTitle_Click(); }},
    {QLatin1String("addLang"), [](Form1& form) { form.mnuAddLang_Click(); }},
    {QLatin1String("DivX"), [](Form1& form) { mnuCreateDivX_Click(form); }},
    {QLatin1String("options"), [](Form1& form) { form.mnuOptions_Click(); }},
    {QLatin1String("help"), [](Form1& form) { form.mnuHelpHelp_Click(); }},
};

bool ProjectTreeIsEmpty() { return Project().Tree().Count() == 0; }

// A window that adds to the open project, after which the main window shows the
// selected node again. An empty tree gets a beep instead.
void ShowProjectWindow(Form1& form, Command show) {
    if (ProjectTreeIsEmpty()) {
        Beep();
        return;
    }
    show(form);
    form.TreeView1_NodeClick(Project().Tree().SelectedItem());
}

// Where Sub2DivX.exe is: the program folder's copy, else the stored path while
// its file exists, else the user's choice, which is stored (a choice the
// settings file cannot take is told, and used this time). Nothing on cancel.
std::optional<QString> Sub2DivXPath() {
    const QString local = JoinPath(AppPath(), QStringLiteral("Sub2DivX.exe"));
    if (FileExists(local)) return local;
    const QString stored = OpenSettings(QStringLiteral("Tools")).GetString(QStringLiteral("Sub2DivX"), QString());
    if (!stored.isEmpty() && FileExists(stored)) return stored;

    CdlgEx dialog;
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Select where Sub2DivX.exe is located");
    dialog.Filter = QStringLiteral("Sub2DivX.exe|Sub2DivX.exe");
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist;
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    IniFileWrites tools = OpenSettingsWrites(QStringLiteral("Tools"));
    tools.PutString(QStringLiteral("Sub2DivX"), dialog.Filename);
    StoreSettings(
        tools,
        GetMsg(QStringLiteral("Form1"), 97,
               QStringLiteral("Sub2DivX.exe is started this time, and you are asked where it is again next time.")),
        nullptr);
    return dialog.Filename;
}

}  // namespace

void Form1::BuildCommands() {
    connect(Toolbar1, &QToolBar::actionTriggered, this, &Form1::Toolbar1_ButtonClick);
    const std::pair<const char*, void (Form1::*)()> items[] = {
        {"mnuOptions", &Form1::mnuOptions_Click},
        {"mnuAddTitle", &Form1::mnuAddTitle_Click},
        {"mnuAddLang", &Form1::mnuAddLang_Click},
        {"mnuAddButton", &Form1::mnuAddButton_Click},
        {"mnuShowMenuProp", &Form1::mnuShowMenuProp_Click},
        {"mnuShowButtonProp", &Form1::mnuShowButtonProp_Click},
        {"mnuMoviesWithMenu", &Form1::mnuMoviesWithMenu_Click},
        {"mnuMovieWithChaps", &Form1::mnuMovieWithChaps_Click},
        {"mnuCreateVisualMenuForChapters", &Form1::mnuCreateVisualMenuForChapters_Click},
        {"mnuSetup", &Form1::mnuSetup_Click},
        {"mnuButtonsFromDVDSubEdit", &Form1::mnuButtonsFromDVDSubEdit_Click},
        {"mnuSrt2Divx", &Form1::mnuSrt2Divx_Click},
        {"mnuHelpHelp", &Form1::mnuHelpHelp_Click},
        {"mnuHelpOnTop", &Form1::mnuHelpOnTop_Click},
        {"mnuCreateLangNick", &Form1::mnuCreateLangNick_Click},
        {"mnuAbout", &Form1::mnuAbout_Click},
    };
    for (const auto& [name, handler] : items) OnClick(Item(name), this, [this, handler] { (this->*handler)(); });
    OnClick(Item("mnuCreateDivX"), this, [this] { mnuCreateDivX_Click(*this); });
    connect(Item("mnuLanguages")->menu(), &QMenu::triggered, this, [this](QAction* item) {
        if (item->objectName() != QLatin1String("mnuLangDef")) return;
        item->setChecked(!item->isChecked());  // the click decides the check marks
        mnuLangDef_Click(static_cast<int16_t>(item->property("Index").toInt()));
    });
    connect(lblMovieInfo, &Label::Change, this, &Form1::lblMovieInfo_Change);
    connect(lblWizard, &Label::Change, this, &Form1::lblWizard_Change);
    ConnectCanvasCommands(*this);
}

void Form1::ConnectPopupCommands() {
    OnClick(Item("mnuAddButton2"), this, [this] { mnuAddButton2_Click(); });
    const std::pair<const char*, QLatin1String> overlayKinds[] = {{"mnuOverlayText", QLatin1String("Text")},
                                                                  {"mnuShape1", QLatin1String("Shape1")},
                                                                  {"mnuOverlayOval", QLatin1String("Oval")},
                                                                  {"mnuOverlayRect", QLatin1String("Rect")}};
    for (const auto& [name, kind] : overlayKinds)
        OnClick(Item(name), this, [this, item = Item(name), kind] { SetSpecialOverlay(*this, kind, item, {}); });
    for (QAction* item : ItemArray("mnuOverlayWidthValue"))
        OnClick(item, this,
                [this, item] { mnuOverlayWidthValue_Click(*this, int16_t(item->property("Index").toInt())); });
    OnClick(Item("mnuResetOverlayPos"), this, [this] { ResetOverlayPos(*this); });
    OnClick(Item("mnuOverlayFromPic"), this, [this] { mnuOverlayFromPic_Click(*this); });
    ConnectButtonMenuCommands(*this);
}

// Any other key, the switch "NoCreateOverlays" among them, does nothing here.
void Form1::Toolbar1_ButtonClick(QAction* Button) {
    const QString key = Button->objectName();
    for (const auto& [commandKey, command] : kToolbarCommands)
        if (key == commandKey) return command(*this);
}

// With a project open, the switch that reuses the last build's menu files is
// offered only while those files are kept.
void Form1::mnuOptions_Click() {
    ShowOptions(*this);
    if (Toolbar1Button("DivX")->isEnabled()) Toolbar1Button("NoCreateOverlays")->setEnabled(!Settings().deleteTemp);
}

// One title per chosen movie, in the dialog's order; a title refused in its own
// window leaves the others to come.
void Form1::mnuAddTitle_Click() {
    const std::optional<QString> chosen = ShowOpenMovies(this, QStringLiteral("Select new titles/movies"));
    if (!chosen) return;
    Settings().LastFolderUsed = *chosen;
    try {
        for (const QString& movie : MultiSelectFiles(*chosen)) AddTitle(*this, movie);
    } catch (const VbError& error) {
        // A project whose objectIDs clash with the next one cannot take a title.
        MsgBox(error.Description() + '\n' + QString::number(error.Number()), vbOKOnly, QString(), this);
    }
}

void Form1::ToggleAddButton() {
    if (PicCon->isHidden()) return;
    QAction* button = ToolbarPicButton(QStringLiteral("buttonAdd"));
    button->setChecked(!button->isChecked());
    ToolbarPic_ButtonClick(*this, button);
}

void Form1::mnuAddButton_Click() { ToggleAddButton(); }

void Form1::mnuAddButton2_Click() { ToggleAddButton(); }

// Shown beside the canvas without taking the focus from it.
void Form1::ShowPropertyWindow(QWidget& window) {
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.show();
}

void Form1::mnuShowMenuProp_Click() {
    if (PicCon->isHidden()) return;
    ShowPropertyWindow(*frmPropMenu);
    frmPropMenu->Picture1_Paint();
}

void Form1::mnuShowButtonProp_Click() {
    if (PicCon->isHidden()) return;
    ShowPropertyWindow(*frmProp);
    frmProp->Picture1_Paint();
}

void Form1::mnuMoviesWithMenu_Click() { ShowManyMovies(*this); }

void Form1::mnuCreateVisualMenuForChapters_Click() { ShowProjectWindow(*this, ShowVisualMenuForChapters); }

void Form1::mnuSetup_Click() { ShowProjectWindow(*this, ShowSetup); }

// The import captures DVDSubEdit's window, which the main window must not cover;
// the import window shows the main window again when it closes.
void Form1::mnuButtonsFromDVDSubEdit_Click() {
    if (ProjectTreeIsEmpty()) {
        Beep();
        return;
    }
    hide();
    ShowButtonsFromDVDSubEdit(*this);
}

void Form1::mnuSrt2Divx_Click() {
    const std::optional<QString> program = Sub2DivXPath();
    QString why;
    if (program && !StartProgram(*program, {}, &why))
        MsgBox(QStringLiteral("Cannot start ") + *program + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why),
               vbExclamation, QString(), this);
}

// The help window stays in front of the main window while "Help window is on top" is checked.
void Form1::mnuHelpHelp_Click() {
    HtmlHelp(Item("mnuHelpOnTop")->isChecked() ? this : nullptr, HelpFile(), HH_HELP_CONTEXT, 0);
}

void Form1::mnuHelpOnTop_Click() {
    QAction* item = Item("mnuHelpOnTop");
    item->setChecked(!item->isChecked());
    Settings().HelpOnTop = item->isChecked();
    IniFileWrites general = OpenSettingsWrites(QStringLiteral("General"));
    general.PutString(QStringLiteral("HelpOnTop"), SwitchText(item->isChecked()));
    ::StoreSettings(general,
                    GetMsg(QStringLiteral("Form1"), 98,
                           QStringLiteral("Your choice for the help window applies until the program ends.")),
                    this);
}

void Form1::mnuCreateLangNick_Click() { ShowCreateLang(*this); }

void Form1::mnuAbout_Click() { ShowAbout(*this); }

void Form1::lblMovieInfo_Change() { Status1->Panel(1)->SetText(lblMovieInfo->Caption()); }

// While the wizard is open, it shows the progress of the generators it drives.
void Form1::lblWizard_Change() {
    frmWizard* wizard = LoadedWizard();
    if (ControlTag(*lblWizard).isEmpty() || !wizard) return;
    wizard->lblMsg2->setText(lblWizard->Caption());
    wizard->lblMsg2->repaint();
}

// The project is marked as changed only when a language menu is added.
void Form1::mnuAddLang_Click() {
    frmNewLang window(*this);
    Shared().DialogOK = false;
    CenterForm(window, *this);
    ShowModal(window, this);
    if (!Shared().DialogOK) return;
    const QString code = window.Combo1->currentText().left(2);
    if (code.isEmpty() || !ProjectRoot()) return;  // Ok without a choice
    if (IsLanguageMenusThere(code)) {
        MsgBox(GetMsg(QStringLiteral("Form1"), 2, QStringLiteral("This language exist")), vbOKOnly, QString(), this);
        return;
    }
    CreateLanguageMenusNode(code);
    Shared().FileChanged = true;
}
