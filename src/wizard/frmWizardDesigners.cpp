// The wizard's menu designers: one hidden setup and chapter designer per
// movie prepared with its movie's title, the tree of the menu pages, then the
// menus made through the designers and linked to one another.

#include "wizard/frmWizard.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/CreationRollback.h"
#include "generators/pageeditor/DesignerBar.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageEditor.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "mainwindow/Form1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/LabelEx.h"
#include "services/Module1.h"
#include "services/SharedState.h"
#include "wizard/WizardLinks.h"
#include "wizard/WizardMenus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTreeWidget>

namespace {

constexpr int kKeyRole = Qt::UserRole;

// More than one audio track or at least one subtitle track, as the designer
// loaded them: audio buttons 1 to n, subtitle buttons 1 to m and "None".
bool OffersTrackChoice(const frmSetup& designer) { return designer.lA.size() - 1 > 1 || designer.lS.size() - 1 > 0; }

void ShowMessage(QLabel& label, const QString& text) {
    label.setText(text);
    label.repaint();
}

}  // namespace

frmSetup& frmWizard::SetupDesigner(int i) {
    if (!SetupDesigners[i]) SetupDesigners[i] = new frmSetup(mainWindow_);  // the wizard deletes it when it unloads
    return *SetupDesigners[i];
}

frmVisualMenuForChapters& frmWizard::ChapterDesigner(int i) {
    if (!ChapterDesigners[i]) ChapterDesigners[i] = new frmVisualMenuForChapters(mainWindow_);  // likewise
    return *ChapterDesigners[i];
}

int frmWizard::EntryOfMovie(const QComboBox& titles, int i) const {
    for (int j = 0; j < titles.count(); ++j)
        if (EntryIsTitle(titles.itemText(j), MovieTitleID(i))) return j;
    return -1;
}

QString frmWizard::DefaultFileOf(int i, const QString& suffix, int32_t pages, QStringList& taken) const {
    const QString file = DefaultMenuFile(List1->item(i)->text(), suffix, pages, taken);
    taken << MenuPageFiles(file, pages);
    return file;
}

QTreeWidgetItem* frmWizard::AddTreeNode(QTreeWidgetItem* parent, const QString& key, const QString& text) {
    auto* node = new QTreeWidgetItem(parent, QStringList(text));  // owned by its parent
    node->setData(0, kKeyRole, key);
    return node;
}

QString frmWizard::KeyOf(const QTreeWidgetItem* node) { return node->data(0, kKeyRole).toString(); }

void frmWizard::AddPageNodes(QTreeWidgetItem* parent, int32_t from, int32_t to) {
    for (int32_t page = from; page <= to; ++page)
        AddTreeNode(parent, QString(), lblPage->text() + ' ' + QString::number(page));
}

void frmWizard::AlignPageNodes(QTreeWidgetItem* parent, const QString& indicator) {
    const int32_t pages = PageCountOf(indicator);
    AddPageNodes(parent, parent->childCount() + 1, pages);
    while (parent->childCount() > std::max(pages, 0)) delete parent->takeChild(parent->childCount() - 1);
}

void frmWizard::PrepareDesigners() {
    // No two menus of the run are proposed one file. The title menu is the one
    // menu of its kind, whose files end as no other kind's do.
    QStringList taken;
    PrepareSetupMenus(taken);
    PrepareChapterMenus(taken);
    PrepareTitleMenu();
}

void frmWizard::PrepareSetupMenus(QStringList& taken) {
    if (chkCreateSetupMenu->checkState() != Qt::Checked) return;
    for (int i = 0; i < List1->count(); ++i) {
        frmSetup& designer = SetupDesigner(i);
        const int entry = EntryOfMovie(*designer.Combo1, i);
        if (entry < 0) continue;
        designer.Combo1->setCurrentIndex(entry);
        designer.Combo1->setEnabled(false);
        designer.Bar->LabelEx1[2]->hide();
        if (OffersTrackChoice(designer)) {
            AddTreeNode(TreeView1->topLevelItem(2), QStringLiteral("k_") + QString::number(i),
                        GetFileNameOfPath(List1->item(i)->text()));
            designer.DrawSetupCanvas(*designer.Editor->PicCon);
        }
        // The name is made again: what the user chose with "..." goes with it.
        SetupMenuFiles[i] = DefaultFileOf(i, QStringLiteral("_Setup.avi"), 1, taken);
        IsSetupFileChosen[i] = false;
    }
}

void frmWizard::PrepareChapterMenus(QStringList& taken) {
    if (chkCreateChapterMenu->checkState() == Qt::Unchecked) return;
    const bool setupMenus = chkCreateSetupMenu->checkState() == Qt::Checked;
    for (int i = 0; i < List1->count(); ++i) {
        frmVisualMenuForChapters& designer = ChapterDesigner(i);
        const int entry = EntryOfMovie(*designer.Combo1, i);
        if (entry < 0) continue;
        const QString movie = GetFileNameOfPath(List1->item(i)->text());
        designer.ShowSetupItem(setupMenus && SetupDesigners[i] && OffersTrackChoice(*SetupDesigners[i]));
        // A Main-menu button only where a title menu is made for it to open.
        designer.Label7->setVisible(chkCreateTitleMenu->checkState() == Qt::Checked);
        designer.Combo1->setCurrentIndex(entry);
        if (ChaptersMade.value(i) && ChapterDesignersLoaded) designer.Combo1_Click();
        if (i < ChaptersMade.size()) ChaptersMade[i] = false;
        // The preview and the creation need every chapter's picture.
        designer.CompleteThumbnails();
        designer.Combo1->setEnabled(false);
        designer.Bar->LabelEx1[2]->hide();
        QTreeWidgetItem* title =
            AddTreeNode(TreeView1->topLevelItem(1), QStringLiteral("k") + QString::number(i), movie);
        const int32_t pages = PageCountOf(designer.Label8->Caption());
        AddPageNodes(title, 1, pages);
        ChapterMenuFiles[i] = DefaultFileOf(i, QStringLiteral("_Chapter.avi"), pages, taken);
        IsChapterFileChosen[i] = false;
        designer.Label1->SetCaption(lblSelectChapterFor->text() + ' ' + movie);
    }
    ChapterDesignersLoaded = true;
}

void frmWizard::PrepareTitleMenu() {
    if (chkCreateTitleMenu->checkState() != Qt::Checked || List1->count() == 0) return;
    LoadManyMovies(mainWindow_);
    // A list read before movies were added is read again from the project
    // (unloading the dialog unloads the title window too).
    if (const frmPreviewMenu* loaded = LoadedPreviewMenu(); !loaded || loaded->Label4.size() - 1 < List1->count()) {
        UnloadManyMovies();
        LoadManyMovies(mainWindow_);
    }
    frmPreviewMenu& designer = LoadPreviewMenu(mainWindow_);
    designer.LoadImages();
    designer.Bar->LabelEx1[2]->hide();
    designer.Label7->hide();
    const int32_t pages = PageCountOf(designer.Label8->Caption());
    AddPageNodes(TreeView1->topLevelItem(0), 1, pages);
    TitleMenuFile = DefaultMenuFile(List1->item(0)->text(), QStringLiteral("_Title.avi"), pages, {});
    IsTitleFileChosen = false;
}

// ---- Creating the menus ----------------------------------------------------

QString frmWizard::AskMenuFileName(const QString& current) {
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.Filename = current;
    dialog.CancelError = true;
    dialog.DialogTitle = QStringLiteral("Type a name for the menu");
    dialog.Filter = QStringLiteral("*.avi|*.avi");
    dialog.DefaultExt = QStringLiteral("avi");
    dialog.Flags = cdlOFNExplorer | cdlOFNOverwritePrompt;
    try {
        dialog.ShowSave();
    } catch (const VbError&) { return QString(); }
    return dialog.Filename;
}

// The names asked about are those the designer writes, ".avi" added. A file
// the project uses is not offered for replacing: told, and another name asked.
bool frmWizard::ChooseMenuFile(QString& file, bool chosen, WizardMenu kind, int32_t pages) {
    for (;;) {
        const QStringList files = MenuPageFiles(file, pages);
        if (!TellProjectUse(files, this)) {
            // The file dialog asked about the name it gave.
            QStringList existing;
            for (const QString& page : files)
                if (FileExists(page) && !(chosen && page == file)) existing << GetFileNameOfPath(page);
            if (existing.isEmpty() || MsgBox(ReplaceQuestion(kind, existing.join(QStringLiteral(", "))),
                                             vbYesNo | vbDefaultButton1, QString(), this) == vbYes)
                return true;
        }
        const QString other = AskMenuFileName(file);
        if (other.isEmpty()) return false;
        file = other;
        chosen = true;
    }
}

std::optional<QString> frmWizard::MakeMenu(MenuCreation& creation, GeneratorWindow& designer, QString& file,
                                           bool chosen, WizardMenu kind, int i, int32_t pages,
                                           const std::function<QString()>& make) {
    if (!ChooseMenuFile(file, chosen, kind, pages)) {
        creation.completed = false;
        return std::nullopt;
    }
    const QStringList files = MenuPageFiles(file, pages);
    replaced_.KeepAside(files);
    QStringList free;  // what the designer writes there is its own
    for (const QString& page : files)
        if (!FileExists(page)) free << page;
    const CreationRollback before(mainWindow_);
    // A stop (a video the disk or the encoder refused) would stop every later
    // menu alike: the stage stops with it and tells why once, at its end.
    designer.StopTaker = [&creation](const QString& why, bool menusRemoved) {
        creation.completed = false;
        creation.stopped = why;
        creation.menusRemoved = menusRemoved;
    };
    const auto untaken = qScopeGuard([&designer] { designer.StopTaker = nullptr; });
    const QString menu = make();
    if (!menu.isEmpty()) {
        creation.files << files;
        return menu;
    }
    // A designer that stopped part way may have added pages and written files.
    before.Restore(free);
    replaced_.PutBack(files);
    // A run that is ending with no one there makes no further menu.
    if (Shared().EndsUnattended) creation.completed = false;
    if (!creation.completed) return std::nullopt;
    creation.notMade << MenuName(kind, i);
    return QString();
}

void frmWizard::NameMenusAfterMovie(QLineEdit& menuName, const QString& movie) {
    const QString own = menuNames_.value(&menuName, menuName.text());
    menuNames_.insert(&menuName, own);
    menuName.setText(own + GetFileNameOfPath(movie) + ' ');
}

void frmWizard::CreateChapterMenu(int i, MenuCreation& creation, QString& setupButton, QStringList& mainButtons) {
    frmVisualMenuForChapters& designer = ChapterDesigner(i);
    const QString movie = GetFileNameOfPath(List1->item(i)->text());
    ShowMessage(*lblMsg, QStringLiteral("Creating menu for chapters... ") + movie);
    // A Main-menu button only where a title menu was made for it to open.
    designer.Label7->setVisible(!made_.titlePages.isEmpty());
    const std::optional<QString> menu =
        MakeMenu(creation, designer, ChapterMenuFiles[i], IsChapterFileChosen[i], WizardMenu::Chapter, i,
                 PageCountOf(designer.Label8->Caption()), [&] {
                     NameMenusAfterMovie(*designer.Editor->txtMenuName, movie);
                     return designer.CreateFile(ChapterMenuFiles[i], &mainButtons, nullptr, setupButton, false);
                 });
    if (menu) made_.chapterMenus[i] = *menu;
}

void frmWizard::CreateSetupMenu(int i, MenuCreation& creation, const QString& setupButton) {
    frmSetup& designer = SetupDesigner(i);
    const QString movie = GetFileNameOfPath(List1->item(i)->text());
    ShowMessage(*lblMsg, QStringLiteral("Creating menu for setup... ") + movie);
    QString mainButton;
    const std::optional<QString> menu =
        MakeMenu(creation, designer, SetupMenuFiles[i], IsSetupFileChosen[i], WizardMenu::Setup, i, 1, [&] {
            NameMenusAfterMovie(*designer.Editor->txtMenuName, movie);
            return designer.CreateFile(SetupMenuFiles[i], mainButton, false);
        });
    if (!menu || menu->isEmpty()) return;
    made_.setupMenus[i] = *menu;
    LinkSetupMenu(mainWindow_, setupButton, *menu, mainButton, made_.chapterMenus[i]);
}

void frmWizard::CreateMovieMenus(int i, MenuCreation& creation) {
    // Each movie's own: nothing a designer returned for the movie before carries over.
    QString setupButton;
    QStringList mainButtons;
    const qsizetype filesBefore = creation.files.size();
    const CreationRollback beforeMovie(mainWindow_);
    if (chkCreateChapterMenu->checkState() != Qt::Unchecked) CreateChapterMenu(i, creation, setupButton, mainButtons);
    if (creation.completed && chkCreateSetupMenu->checkState() == Qt::Checked && SetupDesigners.value(i) &&
        OffersTrackChoice(*SetupDesigners[i])) {
        // Only a chapter menu leads to a setup menu.
        if (made_.chapterMenus[i].isEmpty()) creation.notMade << MenuName(WizardMenu::Setup, i);
        else
            CreateSetupMenu(i, creation, setupButton);
        if (creation.completed && made_.setupMenus[i].isEmpty() && !setupButton.isEmpty()) {
            // The chapter menu shows a Setup button with no setup menu to open:
            // it is made again without it, under the same names.
            beforeMovie.Restore(creation.files.mid(filesBefore));
            creation.files.resize(filesBefore);
            frmVisualMenuForChapters& designer = ChapterDesigner(i);
            designer.ShowSetupItem(false);
            setupButton.clear();
            mainButtons.clear();
            CreateChapterMenu(i, creation, setupButton, mainButtons);
            designer.ShowSetupItem(true);
        }
    }
    // After the setup links, so that the new actions take their objectIDs in that order.
    if (creation.completed && chkCreateTitleMenu->checkState() == Qt::Checked)
        LinkChapterPagesToTitleMenu(mainWindow_, mainButtons, made_.titlePages.value(0));
}

void frmWizard::CreateTitleMenu(MenuCreation& creation) {
    ShowMessage(*lblMsg, QStringLiteral("Creating menu for titles..."));
    frmPreviewMenu& designer = LoadPreviewMenu(mainWindow_);
    QStringList pages;
    const std::optional<QString> menu = MakeMenu(creation, designer, TitleMenuFile, IsTitleFileChosen,
                                                 WizardMenu::Title, -1, PageCountOf(designer.Label8->Caption()), [&] {
                                                     designer.CreateFile(TitleMenuFile, nullptr, &pages, false);
                                                     return pages.value(1);
                                                 });
    if (!menu || menu->isEmpty()) return;
    made_.titlePages = pages.mid(1);  // page p at p
    made_.titlesPerPage = designer.Option1->isChecked() ? 6 : 8;
}

MenuCreation frmWizard::CreateMenus() {
    MenuCreation creation;
    made_ = MenusMade();
    const int movies = List1->count();
    made_.chapterMenus = made_.setupMenus = QStringList(movies, QString());
    picMsg->show();
    repaint();
    if (chkCreateTitleMenu->checkState() == Qt::Checked) CreateTitleMenu(creation);
    for (int i = 0; i < movies && creation.completed; ++i) CreateMovieMenus(i, creation);
    return creation;
}

QStringList frmWizard::UnreachedMenus() const {
    QList<std::pair<QString, QString>> menus;  // the first page's objectID and the menu's name
    if (!made_.titlePages.isEmpty()) menus.append({made_.titlePages.first(), MenuName(WizardMenu::Title, -1)});
    for (int i = 0; i < made_.chapterMenus.size(); ++i) {
        if (!made_.chapterMenus[i].isEmpty()) menus.append({made_.chapterMenus[i], MenuName(WizardMenu::Chapter, i)});
        if (!made_.setupMenus.value(i).isEmpty()) menus.append({made_.setupMenus[i], MenuName(WizardMenu::Setup, i)});
    }
    if (menus.isEmpty()) return {};
    const QSet<QString> reached = MenusReached(menus.first().first);
    QStringList unreached;
    for (const auto& [menu, name] : menus)
        if (!reached.contains(menu)) unreached << name;
    return unreached;
}

void frmWizard::LinkMenus() {
    if (chkCreateTitleMenu->checkState() == Qt::Checked && chkCreateChapterMenu->checkState() != Qt::Unchecked)
        LinkTitleButtonsToChapterMenus(mainWindow_, made_.titlePages, made_.chapterMenus, made_.titlesPerPage);
}
