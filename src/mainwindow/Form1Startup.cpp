// Start-up and shut-down of the main window.

#include "mainwindow/Form1.h"

#include "canvas/CanvasState.h"
#include "canvas/Ruler.h"
#include "canvas/Rulers.h"
#include "helpviewer/TextFormat.h"
#include "mainwindow/AutoSave.h"
#include "mainwindow/LanguageCredit.h"
#include "mainwindow/ProjectFile.h"
#include "mainwindow/ResourceIcons.h"
#include "mainwindow/Splitter.h"
#include "media/ModuleMultimedia.h"
#include "overlays/OverlayMenus.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <functional>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

using Step = std::function<void()>;

void ShowError(QWidget* owner, const QString& description, int number) {
    MsgBox(description + "\n" + QString::number(number), vbOKOnly, QString(), owner);
}

// Report-and-continue: a failing step shows its error, and the next step runs.
void RunReported(QWidget* owner, const Step& step) {
    try {
        step();
    } catch (const VbError& error) {
        ShowError(owner, error.Description(), error.Number());
    } catch (const std::exception& error) { ShowError(owner, QString::fromLocal8Bit(error.what()), 0); }
}

// Ignore-and-continue: a failing step is passed over without a word.
void RunIgnored(const Step& step) {
    try {
        step();
    } catch (const std::exception&) {}
}

// An attribute of the element "Private" below the language document's root;
// nothing when either is missing.
std::optional<QString> PrivateAttribute(const char* name) {
    const pugi::xml_attribute attribute = LangDoc().document_element().child("Private").attribute(name);
    if (!attribute) return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

}  // namespace

void Form1::Form_Initialize() { LoadStartupLang(); }

void Form1::Form_Load() {
    std::optional<StartupTexts> texts(std::in_place, *this);
    LoadTextForDesign(*this);
    const std::vector<Step> reported = {
        [] { Settings().RulerSize = RulerThickness; },
        [this] { FillLanguageMenu(); },
        [this] {
            // What a run killed while it wrote the settings left beside them goes;
            // a copy of the program writing them now keeps its part.
            DeleteStaleSettingsParts();
            const QString startLang = CurrentLang();
            LoadValues(this);
            ApplySettings();
            // The saved language reaches the main window's texts; the property
            // windows, made with the start-up language, take it here.
            if (CurrentLang() != startLang)
                for (QWidget* window : PropertyWindows()) LoadTextForDesign(*window);
        },
        [&texts] { texts.reset(); },
        [this] {
            if (Settings().RulerSize == 0) {
                Settings().RulerSize = 1;
                mnuViewRullers_Click(*this);
            } else {
                Item("mnuViewRullers")->setChecked(true);
            }
            Item("mnuViewRullers")->setEnabled(false);
        },
        [this] { ShowLanguageCredit(); },
        [this] {
            // The pop-up's "Paste button(s)" is disabled when its menu is made.
            for (const char* name : {"mnuUndo", "mnuPasteButtons2", "mnuCopyButtons2", "mnuCopySize2", "mnuPasteSize2"})
                Item(name)->setEnabled(false);
        },
        [this] { setWindowTitle(ProgramCaption()); },
        // The pop-up menus, their overlay lists among them, are made hidden when
        // first asked for; only the message about the folders is for start-up.
        [] { WarnOfUnlistedOverlayFolders(); },
        [] {
            Canvas().MenuColor1 = 255;
            Canvas().MenuColor2 = 65535;
            Canvas().MenuColor3 = 16777215;
        },
        [this] {
            frmProp.Unmade()->Properties1->setEnabled(false);
            frmProp.Unmade()->DisableActions();
        },
        [this] {
            for (const char* name : {"mnuPreviusNode", "mnuNextNode", "mnuNormalize", "mnuCheck"})
                Item(name)->setEnabled(false);
        },
        [this] { PlaceCanvasControls(); },
        [this] {
            Line1->move(0, Toolbar1->height());
            Line2->move(0, Line1->y() + 1);
        },
        [this] {
            lblDiax->raise();
            lblDiax2->raise();
        },
        [this] { PlaceOverlayColorsLabel(); },
        [this] { PicCon2->setFrameShape(QFrame::NoFrame); },
        [this] {
            EnableItems(false);
            for (const char* name :
                 {"mnuShowButtonProp", "mnuShowMenuProp", "mnuInsertTemplate", "mnuExportToTemplate"})
                Item(name)->setEnabled(false);
            EnableMenuProp(false);
        },
        [this] {
            TreeView1->move(0, Line2->y() + 3);
            for (Splitter* splitter : {lblDiax, lblDiax2})
                splitter->setGeometry(splitter->x(), 0, 6, splitter->height());
            SetControlTag(*lblDiax2, QString::number(client_->width() - lblDiax2->x()));
        },
        [this] {
            for (QWidget* window :
                 std::initializer_list<QWidget*>{frmProp.Unmade(), frmPropMenu.Unmade(), frmPropText.Unmade()}) {
                const QPoint place = window->pos();
                window->setParent(client_, Qt::Widget);
                window->move(place);
                window->show();
            }
        },
        [this] {
            PicCon->move(PicCon->x(), TreeView1->y());
            PicCon2->move(PicCon2->x(), PicCon->y());
            Properties1->SetMiddleWidth(150);
            for (Splitter* splitter : {lblDiax, lblDiax2}) splitter->move(splitter->x(), TreeView1->y());
            TextFormat1->move(0, TextFormat1->y());
        },
        [this] { FillTreeImages(); },
        [this] { ReportCopiesOfEndedRuns(); },
    };
    for (const Step& step : reported) RunReported(this, step);

    const std::vector<Step> ignored = {
        [this] { FillToolbarImages(*Toolbar1, Toolbar1->actions(), ImageList2, {}); },
        [this] { FillToolbarImages(*ToolbarPic, CanvasToolbarButtons(), ImageList1, {"pause"}); },
        [this] {
            frmPropMenu.Unmade()->hide();
            frmProp.Unmade()->hide();
            frmPropText.Unmade()->hide();
        },
        [this] {
            const QString nick = JoinPath(AppPath(), "nick.xml");
            if (FileExists(nick)) OpenFile(*this, nick);
        },
    };
    for (const Step& step : ignored) RunIgnored(step);
}

void Form1::Form_Unload(bool& Cancel) {
    // A project that could not be saved is not thrown away: the window stays open.
    if (end_.asks && !AskToSave(*this)) {
        Cancel = true;
        return;
    }
    // No copy is made while the run ends: the boxes of its end may stay open past a tick.
    EndAutoSave(*this);
    // Copies that hold unsaved work outlive the run, for the next start to name;
    // those of ended runs, named at the start, go at the user's own Exit.
    EndRunCopies(!end_.keepsCopies, end_.attended);
    lblMovieInfo->setText("Closing movie...");
    lblMovieInfo->show();
    CloseMultimedia("menu");
    StoreSettings();
    if (const std::optional<QString> failure = SaveValues(); failure && end_.attended)
        ReportUnwrittenSettings(*failure);
    frmProp.Unmade()->Unload();
    frmPropMenu.Unmade()->Unload();
    frmPropText.Unmade()->close();
}

void Form1::ShowLanguageCredit(bool afterSwitch) {
    StatusPanel* last = Status1->Panel("last");
    const std::optional<QString> creator = PrivateAttribute("Creator");
    // After a switch a missing creator empties the credit and skips the version.
    const LanguageCreditText credit =
        afterSwitch ? LanguageCredit(QString(), creator, creator ? PrivateAttribute("ProgramVersion") : std::nullopt)
                    : LanguageCredit(last->Text(), creator, PrivateAttribute("ProgramVersion"));
    last->SetText(credit.text);
    last->SetPicture(credit.outdated ? LoadResBitmap("oldlang") : QPixmap());
}

void Form1::PlaceCanvasControls() {
    const int toolbarHeight = ToolbarPic->height();
    const int ruler = Settings().RulerSize;
    HScroll1->move(1, HScroll1->y());
    VScroll1->move(VScroll1->x(), toolbarHeight + 1);
    ToolbarPic->move(0, ToolbarPic->y());
    Picture1->move(ruler, toolbarHeight + ruler);
    rullerL->setGeometry(0, toolbarHeight, ruler, rullerL->height());
    rullerT->setGeometry(0, toolbarHeight, rullerT->width(), ruler);
    rullerHide->setGeometry(0, toolbarHeight, ruler + 1, ruler + 1);
    // What scrolls past the rulers' ends goes under the scroll bars and the toolbar.
    for (QWidget* part : std::initializer_list<QWidget*>{rullerL, rullerT, rullerHide, HScroll1, VScroll1, ToolbarPic})
        part->raise();
}

// The label's right edge on the right edge of the gap "plColors" it lies on.
void Form1::PlaceOverlayColorsLabel() {
    const QWidget* gap = lblOverlayColors->parentWidget();
    lblOverlayColors->adjustSize();
    lblOverlayColors->setGeometry(gap->width() - lblOverlayColors->width(), 0, lblOverlayColors->width(),
                                  qMax(gap->height(), lblOverlayColors->height()));
}

void Form1::FillTreeImages() {
    const QStringList keys = {"action",    "menu",       "prop",        "button",  "media",    "movie",    "movielink",
                              "audiolink", "transtable", "translookup", "trans",   "menurect", "menulang", "menutracks",
                              "sublink",   "objectid",   "comment",     "chapter", "divx",     "help"};
    TreeView1->ImageList().clear();
    for (const QString& key : keys) imlIcons.Add(key, LoadResIcon(key == "menulang" ? "addlang" : key));
    TreeView1->ImageList() = imlIcons.Icons();
}

void Form1::FillToolbarImages(Toolbar& toolbar, const QList<QAction*>& buttons, ImageList& list,
                              const QStringList& extraKeys) {
    list.SetImageSize(16);
    QStringList keys;
    for (QAction* button : buttons)
        if (!button->objectName().isEmpty()) keys << button->objectName();
    for (const QString& key : keys + extraKeys) {
        const QIcon icon = LoadResIcon(key);
        if (!icon.isNull()) list.Add(key, icon);
    }
    toolbar.setIconSize(QSize(list.ImageSize(), list.ImageSize()));
    for (QAction* button : buttons)
        if (list.Contains(button->objectName())) button->setIcon(list.Icon(button->objectName()));
}
