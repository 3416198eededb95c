// The setup window's creation of its menu: the page becomes a picture with its
// texts and a menu video, the video a new menu of the project, and the track
// buttons of the page buttons of that menu, each selecting its track of the
// title and moving the highlight to the Main-menu button, linked for the
// remote's four keys. The menu is made through the operations a user's commands
// use, so that it is what the same steps by hand would give.

#include "canvas/ButtonEvents.h"
#include "canvas/MoveResize.h"
#include "canvas/ResizeBorder.h"
#include "divxbuild/BuildFiles.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/MenuVideoFiles.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/TitleList.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/setupmenu/SetupNavigation.h"
#include "generators/setupmenu/SetupPagePicture.h"
#include "mainwindow/Form1.h"
#include "media/mAVIDecs.h"
#include "menus/ActionNodes.h"
#include "menus/Form2.h"
#include "overlays/ButtonOverlays.h"
#include "overlays/GeneratedOverlays.h"
#include "overlays/TextOverlays.h"
#include "platform/app.h"
#include "platform/bmpfile.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/listview.h"
#include "platform/paths.h"
#include "platform/picturebox.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "properties/frmPropText.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QString Msg(int number, const QString& english) { return GetMsg(QStringLiteral("frmSetup"), number, english); }

void Tell(const QString& text, QWidget* owner) { MsgBox(text, vbOKOnly | vbExclamation, AppTitle(), owner); }

// The visible track buttons of an array, from the top.
QList<const PageLabel*> VisibleButtons(const QList<PageLabel*>& buttons) {
    QList<const PageLabel*> visible;
    for (const PageLabel* button : buttons.mid(1))
        if (!button->isHidden()) visible << button;
    return visible;
}

// A frames bitmap of a visible track button that is no 16-colour overlay; empty when all are.
QString UnusableFrameBitmap(const frmSetup& window) {
    for (const QList<PageLabel*>* buttons : {&window.lA, &window.lS})
        for (const PageLabel* button : VisibleButtons(*buttons)) {
            const QString bitmap = FramesOverlayBitmap(button->Tag());
            if (bitmap.isEmpty()) continue;
            const std::optional<DibImage> dib = ReadBmpFile(bitmap);
            if (!dib || dib->bitCount != 4) return bitmap;
        }
    return QString();
}

// The chosen title still in the project, with a movie whose streams can be read.
bool TitleReadable(const QString& titleID, const QString& movie) {
    const TreeNode* title = titleID.isEmpty() ? nullptr : GetNodeByKey(QStringLiteral("k") + titleID);
    return title && title->Text() == QLatin1String("Title") && !movie.isEmpty() && FileExists(movie) &&
           CountMediaStreams(movie) > 0;
}

// One button of the new menu made from a page element.
struct MadeButton {
    const PageLabel* label;
    QString id;
    int16_t canvasIndex;
};

// The ordinal-th stream row of kind made the selected track; false when there is none.
bool ChooseTrack(Form2& editor, const QString& kind, int ordinal) {
    int seen = 0;
    for (int row = 1; row <= editor.lstTracks->ItemCount(); ++row) {
        QTreeWidgetItem* item = editor.lstTracks->Item(row);
        if (item->text(0) == kind && ++seen == ordinal) {
            editor.lstTracks->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// The text overlay of a track button in the template's font, starting 2 pixels
// above the caption, measured with the track buttons' font.
void ApplyTextOverlay(Form1& form, const MadeButton& button, const PageLabel& templ, const QFontMetrics& metrics) {
    const QRect place = button.label->geometry();
    ApplyCaptionTextOverlay(
        form, button.canvasIndex, FontSetOf(templ), button.label->Caption(),
        {place.x(), place.y() - 2, metrics.horizontalAdvance(button.label->Caption()) + 3, metrics.height() + 4});
}

// A track button's highlight, select action and move back to the Main-menu button.
void GiveTrackButtonItsAction(Form1& form, Form2& editor, const MadeButton& button, const PageLabel& templ,
                              const QFontMetrics& metrics, const QString& mainID) {
    AddActionRow(editor, QStringLiteral("ButtonTransitionAction"), mainID, QString());
    Label1_Click(form, button.canvasIndex);
    if (!FramesOverlayBitmap(button.label->Tag()).isEmpty())
        SetThisOverlay(form,
                       QStringLiteral("frames\\") + FramesOverlayName(button.label->Tag()) + QStringLiteral(".bmp"));
    else
        ApplyTextOverlay(form, button, templ, metrics);
    GiveSelectAction(form, editor, button.id);
}

QStringList IDsOf(const QList<MadeButton>& buttons) {
    QStringList ids;
    for (const MadeButton& button : buttons) ids << button.id;
    return ids;
}

// The menu on the canvas gets one button per visible track button of the page,
// each with its highlight, its select action and its links, and the Main-menu
// button, whose objectID is returned.
QString MakeSetupButtons(const frmSetup& window, Form1& form, TreeNode& menu, Form2& editor, const QString& titleID) {
    Project().Tree().SetSelectedItem(&menu);
    form.TreeView1_NodeClick(&menu);
    // All buttons first: the k-th added has canvas index k.
    int16_t canvasIndex = 0;
    auto addColumn = [&](const QList<PageLabel*>& labels) {
        QList<MadeButton> column;
        for (const PageLabel* label : VisibleButtons(labels))
            column.push_back({label, AddButtonAt(form, label->geometry()), ++canvasIndex});
        return column;
    };
    const QList<MadeButton> audio = addColumn(window.lA);
    const QList<MadeButton> subtitles = addColumn(window.lS);
    const QString mainID = AddButtonAt(form, window.Label7->geometry());
    Label1_Click(form, ++canvasIndex);
    SetSpecialOverlay(form, QStringLiteral("Oval"), form.Item(QStringLiteral("mnuOverlayOval")), QString());

    form.LoadTitlesInForm();
    ChooseTitleRow(editor, titleID);
    const QFontMetrics metrics(window.lA[0]->font());
    ChooseActionKind(editor, QStringLiteral("AudioSelectAction"));
    for (int n = 1; n <= audio.size(); ++n) {
        ChooseTrack(editor, QStringLiteral("Audio"), n);
        editor.Command1_Click();
        GiveTrackButtonItsAction(form, editor, audio[n - 1], *window.lA[0], metrics, mainID);
    }
    ChooseActionKind(editor, QStringLiteral("SubtitleSelectAction"));
    for (int n = 1; n <= subtitles.size(); ++n) {
        if (ChooseTrack(editor, QStringLiteral("Subtitle"), n)) editor.Command1_Click();
        else  // the "None" button
            AddActionRow(editor, QStringLiteral("SubtitleSelectAction"), titleID, QStringLiteral("<none>"));
        GiveTrackButtonItsAction(form, editor, subtitles[n - 1], *window.lS[0], metrics, mainID);
    }
    WriteNavigationLinks(SetupMenuLinks(IDsOf(audio), IDsOf(subtitles), mainID));
    return mainID;
}

}  // namespace

QString frmSetup::CreateFile(QString& UseThisName, QString& MainMenuID, bool ShowMsgAtEnd) {
    GeneratorRun run(*this, mainWindow_);
    Form1& form = mainWindow_;
    const QString entry = Combo1->currentText();
    const QString titleID = entry.section('|', 0, 0);
    const QString movie = MovieOfTitleEntry(entry);
    if (!entry.contains('|') || !TitleReadable(titleID, movie)) {
        Tell(Msg(5, "Please, choose a title whose movie can be read: ") + movie, this);
        return QString();
    }
    if (const QString bitmap = UnusableFrameBitmap(*this); !bitmap.isEmpty()) {
        Tell(Msg(8, "This button picture is not a 16-colour bitmap and can not be an overlay: ") + bitmap, this);
        return QString();
    }
    QString video = UseThisName;
    if (!run.PrepareMenuVideoName(*this, video, Msg(6, "The menu video can not be made under this name: ")))
        return QString();

    run.Progress(QStringLiteral("Creating picture..."));
    const QImage picture = SetupPagePicture(*this);
    run.Progress(QStringLiteral("Creating menu/movie for setup... "));
    if (QString failure; !MakeStillMenuVideo(form, picture, video, Editor->Page.SoundForMenu, failure)) {
        run.StopAtVideo(video, failure, *this);
        return QString();
    }
    run.Progress(QStringLiteral("Adding menu..."));
    frmNewMenu& dialog = form.NewMenuDialog();
    dialog.Combo1->setCurrentIndex(2);  // "other"
    dialog.Text1->setText(Editor->Page.NameForMenu);
    const QString notAdded = Msg(9, "The setup menu could not be added to the project");
    QString menuID;
    TreeNode* menu = nullptr;
    const auto addMenu = [&] {
        menuID = form.AddNewMenu(false);
        menu = menuID.isEmpty() ? nullptr : GetNodeByKey(QStringLiteral("k") + menuID);
        if (menu) return true;
        run.Stop(notAdded, *this);
        return false;
    };
    if (!run.Attempt(addMenu, notAdded, *this)) return QString();

    run.Progress(QStringLiteral("Setting menu properties..."));
    const auto makeButtons = [&] {
        MainMenuID = MakeSetupButtons(*this, form, *menu, run.ActionEditor(), titleID);
        return true;
    };
    if (!run.Attempt(makeButtons, notAdded, *this)) return QString();

    if (!run.EndWithMenusMade(ShowMsgAtEnd ? Msg(1, "Creating menu for setup done") : QString(), *this))
        return QString();
    return menuID;
}
