// The wizard's preview page: a page of the tree shown from its hidden
// designer, opened in that designer by a double click, and the choice of the
// file its menu is written to.

#include "wizard/frmWizard.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/Form1.h"
#include "platform/dialogs.h"
#include "platform/picturebox.h"
#include "services/LabelEx.h"
#include "wizard/PreviewCanvas.h"
#include "wizard/WizardMenus.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Kinds start at 1, so Command4_Click can take a PreviewKind below kTitlePreview to mean that
// nothing has been previewed yet.
constexpr int32_t kTitlePreview = 1;
constexpr int32_t kChapterPreview = 2;
constexpr int32_t kSetupPreview = 3;

using Colour = CaptionWriter::Colour;
using Place = CaptionWriter::Place;

// A page of pictures: its title after its two shadows, each in its own colour,
// then the navigation items shown, then the free texts.
void WritePageCaptions(PictureBox& canvas, std::initializer_list<const PageLabel*> titleAndShadows,
                       std::initializer_list<const PageLabel*> navigation, const QList<PageLabel*>& freeTexts) {
    // The order of the labels is the order of painting: a caption written later lies over the
    // earlier ones, so callers pass the two shadows first and the title label last.
    CaptionWriter writer(canvas);
    for (const PageLabel* label : titleAndShadows) writer.Write(*label, Colour::Own, Place::Centred);
    // Unchanged keeps the colour the title label set last, so the navigation items do not bring
    // their own.
    for (const PageLabel* item : navigation) writer.Write(*item, Colour::Unchanged, Place::Centred, true);
    writer.WriteFreeTexts(freeTexts);
}

}  // namespace

// Only the leaves of the three menus' branches are pages; anything else clears the preview.
void frmWizard::TreeView1_NodeClick(QTreeWidgetItem* Node) {
    // Clearing and disabling come before any check, so each early return below leaves an empty
    // preview with no file to choose.
    picMenuPreview->Cls();
    picMenuPreview->update();
    Text1->setEnabled(false);
    Command4->setEnabled(false);
    if (!Node || Node->childCount() > 0) return;
    const QTreeWidgetItem* parent = Node->parent();
    // A top-level branch without pages has no children either, but it is no page: only its missing
    // parent tells.
    if (!parent) return;
    // Page nodes carry no key, so the number is read from their text, which AddPageNodes ends with
    // it. A setup leaf shows a movie's file name instead and does not use this value.
    const int32_t page = PageNumberOf(Node->text(0));
    // Chapter pages hang one level deeper than the others, under a movie's node with a key such as
    // "k3". Title pages and setup menus lie directly under their branch, which has no key and is
    // told by its caption.
    if (!KeyOf(parent).isEmpty()) {
        const QTreeWidgetItem* top = parent->parent();
        if (!top || top->text(0) != lblChapters->text()) return;
        // The number after the one-letter prefix is the movie's row in List1: "k3" gives 3. It is
        // checked against the list before it is used as an index.
        const int title = KeyNumber(KeyOf(parent), 1);
        if (title < 0 || title >= ChapterDesigners.size()) return;
        PreviewChapterPage(title, page);
    } else if (parent->text(0) == lblTitles->text()) {
        PreviewTitlePage(page);
    } else if (parent->text(0) == lblSetup->text()) {
        // Here the key is on the leaf itself and has a prefix of two characters: "k_3" gives 3.
        const int title = KeyNumber(KeyOf(Node), 2);
        if (title < 0 || title >= SetupDesigners.size()) return;
        PreviewSetupMenu(title);
    }
}

// The designer's canvas keeps the captions until it renders a page again.
void frmWizard::PreviewTitlePage(int32_t page) {
    frmPreviewMenu& designer = LoadPreviewMenu(mainWindow_);
    // The page is set before the captions are written, so that they go onto the canvas of this
    // page and not of the one shown before.
    designer.SetPage(page);
    PictureBox& canvas = *designer.Editor->PicCon;
    WritePageCaptions(canvas, {designer.Label2, designer.Label3, designer.Label1},
                      {designer.Label5, designer.Label6, designer.Label7}, designer.Editor->lNew);
    StretchInto(canvas, *picMenuPreview);
    // The title menu belongs to no movie, hence -1. PreviewedFile does not use the index for this
    // kind.
    ShowPreviewFile(kTitlePreview, -1);
}

// Shows a chapter page of one movie. The title must be a valid index of ChapterDesigners, which
// the caller has checked; the designer is created if the movie has none yet.
void frmWizard::PreviewChapterPage(int title, int32_t page) {
    frmVisualMenuForChapters& designer = ChapterDesigner(title);
    designer.SetPage(page);
    PictureBox& canvas = *designer.Editor->PicCon;
    WritePageCaptions(canvas, {designer.Label2, designer.Label3, designer.Label1},
                      {designer.Label7, designer.Label11, designer.Label5, designer.Label6}, designer.Editor->lNew);
    StretchInto(canvas, *picMenuPreview);
    // Redraws the designer's own canvas only after the preview has taken its copy. Done before
    // StretchInto, it would change what the preview shows.
    designer.DrawChapterCanvas(canvas);
    ShowPreviewFile(kChapterPreview, title);
}

void frmWizard::PreviewSetupMenu(int title) {
    frmSetup& designer = SetupDesigner(title);
    PictureBox& canvas = *designer.Editor->PicCon;
    {
        // The braces end the writer before StretchInto reads the canvas, as the return of
        // WritePageCaptions does for the other two kinds.
        CaptionWriter writer(canvas);
        writer.UseColourOf(*designer.Label1);
        writer.Write(*designer.Label7, Colour::Unchanged, Place::Centred);
        writer.Write(*designer.Label1, Colour::Unchanged, Place::AtLeft);
        writer.Write(*designer.Label2, Colour::Unchanged, Place::AtLeft);
        // The first entry of lA sets the colour for the audio and the subtitle buttons alike. With
        // lA empty, the colour of Label1 stays in use.
        if (!designer.lA.isEmpty()) writer.UseColourOf(*designer.lA[0]);
        for (const QList<PageLabel*>* buttons : {&designer.lA, &designer.lS})
            for (const PageLabel* button : *buttons) writer.Write(*button, Colour::Unchanged, Place::AtLeft, true);
        writer.WriteFreeTexts(designer.Editor->lNew);
    }
    StretchInto(canvas, *picMenuPreview);
    // As for chapters, the designer's canvas is redrawn once the preview holds its copy.
    designer.DrawSetupCanvas(canvas);
    ShowPreviewFile(kSetupPreview, title);
}

// Remembers which menu is shown, for PreviewedFile and Command4_Click. Both fields must be set
// before PreviewedFile is called, since it picks the name by them.
void frmWizard::ShowPreviewFile(int32_t kind, int title) {
    PreviewKind = kind;
    PreviewTitle = title;
    Text1->setText(MenuPageFiles(PreviewedFile(), 1).first());  // the file written
    Text1->setEnabled(true);
    Command4->setEnabled(true);
}

// Returns a reference into the wizard's own fields, so that Command4_Click can assign the new name
// through it. For chapter and setup menus PreviewTitle must be a valid index.
QString& frmWizard::PreviewedFile() {
    if (PreviewKind == kTitlePreview) return TitleMenuFile;
    return PreviewKind == kChapterPreview ? ChapterMenuFiles[PreviewTitle] : SetupMenuFiles[PreviewTitle];
}

// ---- Opening a page in its designer ------------------------------------------

// A designer is shown over the main window that owns it: showing it over the
// wizard would make the wizard its owner, and the title window outlives the wizard.
void frmWizard::TreeView1_DblClick() {
    // Works on the current item rather than on a passed node, so a double click on the preview
    // picture can share this method.
    QTreeWidgetItem* node = TreeView1->currentItem();
    if (!node || node->childCount() > 0) return;
    QTreeWidgetItem* parent = node->parent();
    if (!parent) return;
    if (!KeyOf(parent).isEmpty()) {
        const QTreeWidgetItem* top = parent->parent();
        if (!top || top->text(0) != lblChapters->text()) return;
        const int title = KeyNumber(KeyOf(parent), 1);
        if (title < 0 || title >= ChapterDesigners.size()) return;
        frmVisualMenuForChapters& designer = ChapterDesigner(title);
        designer.SetPage(PageNumberOf(node->text(0)));
        // Returns only when the user closes the designer; the preview is then drawn again to show
        // what was changed there.
        ShowModal(designer, &mainWindow_);
        TreeView1_NodeClick(TreeView1->currentItem());
        // Comes last because it may delete nodes, the one clicked included: with five page nodes
        // and three pages left, nodes 5 and 4 go. Neither branch uses the node after this.
        AlignPageNodes(parent, designer.Label8->Caption());
    } else if (parent->text(0) == lblTitles->text()) {
        frmPreviewMenu& designer = LoadPreviewMenu(mainWindow_);
        designer.SetPage(PageNumberOf(node->text(0)));
        ShowModal(designer, &mainWindow_);
        TreeView1_NodeClick(TreeView1->currentItem());
        AlignPageNodes(parent, designer.Label8->Caption());
    } else if (parent->text(0) == lblSetup->text()) {
        const int title = KeyNumber(KeyOf(node), 2);
        if (title < 0 || title >= SetupDesigners.size()) return;
        // A setup menu has a single page, so there are no page nodes to align afterwards.
        ShowModal(SetupDesigner(title), &mainWindow_);
        TreeView1_NodeClick(TreeView1->currentItem());
    }
}

void frmWizard::picMenuPreview_DblClick() { TreeView1_DblClick(); }

// ---- The menu's file -----------------------------------------------------------

void frmWizard::Command4_Click() {
    // The bound of ChapterMenuFiles is used for setup menus as well, so SetupMenuFiles must not be
    // shorter.
    if (PreviewKind < kTitlePreview ||
        (PreviewKind != kTitlePreview && (PreviewTitle < 0 || PreviewTitle >= ChapterMenuFiles.size())))
        return;
    const QString chosen = AskMenuFileName(PreviewedFile());
    // An empty name means the dialog was cancelled: the earlier name and its flag stay.
    if (chosen.isEmpty()) return;
    PreviewedFile() = chosen;
    // The flag tells ChooseMenuFile that the file dialog has already asked about replacing this
    // name, so it is not asked about twice. Files of further pages are still asked about.
    if (PreviewKind == kTitlePreview) IsTitleFileChosen = true;
    else
        (PreviewKind == kChapterPreview ? IsChapterFileChosen : IsSetupFileChosen)[PreviewTitle] = true;
    Text1->setText(MenuPageFiles(chosen, 1).first());
}
