#pragma once
// The new-project wizard: four pages that turn a list of movies into a project
// with menus. Page 0 lists the movies (the first makes the project, the others
// become titles) and shows their streams, page 1 chooses the menus, page 2
// prepares one hidden designer per menu and previews its pages, page 3 lists
// the menu files made. The project is changed at once through the main
// window's operations; Back and Cancel undo nothing.

#include "platform/replacedfiles.h"

#include <array>
#include <functional>
#include <optional>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

class Form1;
class FrameNew;
class Info;
class Label;
class PictureBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frmSetup;
class frmVisualMenuForChapters;
class GeneratorWindow;

// What the creation stage made: the files written for the menus made, and
// whether it ran to its end (a cancelled file-name dialog stops it, and so does
// a designer's Create that stops, for why); named for the user, the menus not
// made and those no button leads to from the starting menu.
struct MenuCreation {
    bool completed = true;
    QString stopped;            // why a designer's Create stopped; empty when none did
    bool menusRemoved = false;  // the designer that stopped took menus of its own back
    QStringList files;
    QStringList notMade;
    QStringList unreached;
};

// The objectIDs one creation stage collects for the links between the menus.
struct MenusMade {
    QStringList titlePages;    // the title menu's pages in order
    QStringList chapterMenus;  // by title index: the first page of its chapter menu, "" for none
    QStringList setupMenus;    // by title index, "" for none
    int titlesPerPage = 6;
};

enum class WizardMenu { Title, Chapter, Setup };

class frmWizard : public QDialog {
    Q_OBJECT

public:
    explicit frmWizard(Form1& mainWindow);
    ~frmWizard() override;

    // The pages 0 to 3.
    std::array<QWidget*, 4> Picture1;

    // Page 0, "Select titles".
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    // Full paths; item value 1 once chapters were made for the movie, and the
    // objectID of the movie's title kept with the entry.
    QListWidget* List1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    FrameNew* FrameNew2;
    std::array<QLabel*, 3> Label5;
    QLabel* lblVideo;
    Info* Info1;  // audio streams
    Info* Info2;  // subtitle streams

    // Page 1, "Select menus to create".
    QLabel* Label8;
    QLabel* Label7;
    FrameNew* FrameNew3;
    QCheckBox* chkCreateTitleMenu;
    QLabel* Label4;
    QCheckBox* chkCreateChapterMenu;
    QLabel* Label6;
    QCheckBox* chkCreateSetupMenu;
    QLabel* Label13;
    FrameNew* FrameNew4;
    QLabel* lblNoPreview;

    // Page 2, "Create/Preview menus".
    QLabel* Label12;
    QLabel* Label11;
    QLabel* Label10;
    QTreeWidget* TreeView1;
    QLabel* Label9;
    PictureBox* picMenuPreview;
    QLabel* Label14;
    QLineEdit* Text1;
    QPushButton* Command4;

    // Page 3, "Finish".
    QLabel* Label17;
    QLabel* Label16;
    QLabel* Label15;
    QListWidget* List3;  // the menu files made
    QListWidget* List4;  // shown when some menu was not made or cannot be reached

    QPushButton* Command5;  // Help
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* CancelButton;
    FrameNew* FrameNew1;  // the rule above the buttons
    QFrame* picMsg;       // the message panel
    QLabel* lblMsg;
    QLabel* lblMsg2;  // the progress of the designers, relayed by the main window
    QLabel* Label18;  // the hidden debug switch

    // Never shown: their captions, translated with the others, make texts at run time.
    QLabel* lblNext;
    QLabel* lblCreate;
    QLabel* lblClose;
    QLabel* lblTitles;
    QLabel* lblChapters;
    QLabel* lblSetup;
    QLabel* lblPage;
    QLabel* lblSelectChapterFor;

    // The wizard's fields; a title index is a movie's position in List1.
    int32_t WizardPage = 0;
    bool ProjectCreated = false;
    QList<bool> ChaptersMade;
    bool ChapterDesignersLoaded = false;
    QList<QPointer<frmVisualMenuForChapters>> ChapterDesigners;
    QList<QPointer<frmSetup>> SetupDesigners;
    QString TitleMenuFile;
    QStringList ChapterMenuFiles;
    QStringList SetupMenuFiles;
    bool IsTitleFileChosen = false;
    QList<bool> IsChapterFileChosen;
    QList<bool> IsSetupFileChosen;
    int32_t PreviewKind = 0;
    int32_t PreviewTitle = 0;

    void btnNext_Click();
    void btnBack_Click();
    void CancelButton_Click();
    void chkCreateChapterMenu_Click();
    void chkCreateSetupMenu_Click();
    void Command5_Click();
    void Label18_MouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y);
    void Label18_MouseMove(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y);
    void Label18_MouseUp(Qt::MouseButton Button, Qt::MouseButtons Buttons, int X, int Y);

    // The movies page.
    void Command1_Click();
    void Command3_Click();
    void List1_Click();
    // Shows the streams of the movie AviName in lblVideo, Info1 and Info2.
    void GetInfo(const QString& AviName);
    // The objectID of movie i's title; empty when the wizard did not add it.
    QString MovieTitleID(int i) const;

    // The preview page.
    void TreeView1_NodeClick(QTreeWidgetItem* Node);
    void TreeView1_DblClick();
    void picMenuPreview_DblClick();
    void Command4_Click();
    // The designers of movie i, created hidden on first use.
    frmSetup& SetupDesigner(int i);
    frmVisualMenuForChapters& ChapterDesigner(int i);

    // Whether a stage of Next is running; the window takes no input meanwhile.
    bool StageRunning() const { return stageRunning_; }

    void done(int result) override;

protected:
    // The stages of Next that drive the menu designers. Page 2: the hidden
    // designers and the preview tree. Page 3: the menu files, then the links
    // between the menus made.
    virtual void PrepareDesigners();
    virtual MenuCreation CreateMenus();
    virtual void LinkMenus();
    // What the creation stage of the press running collected for LinkMenus.
    MenusMade made_;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPage0();
    void BuildPage1();
    void BuildPage2();
    void BuildPage3();
    void BuildButtonsAndPanel();
    void Form_Load();
    void Form_Unload();
    void EnterMenuChoice();
    void EnterPreviewPage();
    // False when the stage stopped before its end.
    bool EnterFinishPage();
    void ShowFinishPage(const MenuCreation& made);
    void ShowPage(int page);
    void SetHotSpotRaised(bool raised);
    // Makes the project from the movie, or adds it as a title, and lists it;
    // false when the user declined.
    bool AddMovie(const QString& path);
    // The setup and chapter menus propose files none of which is among taken,
    // the files proposed before them, and add theirs.
    void PrepareSetupMenus(QStringList& taken);
    void PrepareChapterMenus(QStringList& taken);
    void PrepareTitleMenu();
    void CreateTitleMenu(MenuCreation& creation);
    // The entry of a designer's title list that is movie i's title; -1 for none.
    int EntryOfMovie(const QComboBox& titles, int i) const;
    // Movie i's default file of that menu kind for a menu of that many pages,
    // none of whose pages' files is among taken, to which they are added.
    QString DefaultFileOf(int i, const QString& suffix, int32_t pages, QStringList& taken) const;
    QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& key, const QString& text);
    // The key AddTreeNode gave the node.
    static QString KeyOf(const QTreeWidgetItem* node);
    void AddPageNodes(QTreeWidgetItem* parent, int32_t from, int32_t to);
    // Page nodes under parent added or removed to match the designer's page indicator.
    void AlignPageNodes(QTreeWidgetItem* parent, const QString& indicator);
    // The file of a menu of that many pages, another name asked for while a
    // page's file is one the project uses or an existing file the user will not
    // have replaced; chosen when the file dialog gave the name. False when the
    // user cancelled.
    bool ChooseMenuFile(QString& file, bool chosen, WizardMenu kind, int32_t pages);
    // Makes one menu of movie i (-1 for the title menu) through make, which
    // returns its first page from designer's Create: the file chosen, the files
    // it replaces kept aside, and whatever a designer that did not make it left
    // taken back. The menu, "" when not made; nothing when the user cancelled
    // or the designer's Create stopped (which the stage then tells, once).
    std::optional<QString> MakeMenu(MenuCreation& creation, GeneratorWindow& designer, QString& file, bool chosen,
                                    WizardMenu kind, int i, int32_t pages, const std::function<QString()>& make);
    // The chosen name, or "" when cancelled.
    QString AskMenuFileName(const QString& current);
    // Sets the menu name the designer gives its menus: its own name and the movie's.
    void NameMenusAfterMovie(QLineEdit& menuName, const QString& movie);
    // Movie i's chapter menu and setup menu, linked to one another and to the title menu.
    void CreateMovieMenus(int i, MenuCreation& creation);
    void CreateChapterMenu(int i, MenuCreation& creation, QString& setupButton, QStringList& mainButtons);
    void CreateSetupMenu(int i, MenuCreation& creation, const QString& setupButton);
    // The menus made that no button leads to from the starting menu, named.
    QStringList UnreachedMenus() const;
    // A menu named for the user: "Title menu", or its kind and movie i with
    // the movie's listing when the movie is listed more than once.
    QString MenuName(WizardMenu kind, int i) const;
    // How often movie i is listed among the first entries of List1: among i + 1
    // gives its listing (1 for its first, 2 for the next, ...).
    int TimesListed(int i, int among) const;
    void PreviewTitlePage(int32_t page);
    void PreviewChapterPage(int title, int32_t page);
    void PreviewSetupMenu(int title);
    void ShowPreviewFile(int32_t kind, int title);
    QString& PreviewedFile();
    // Stages run with the window disabled, so nothing can close it or start another.
    class StageScope;

    Form1& mainWindow_;
    QPointer<QLabel> lblWizard_;  // the main window's, which may go first
    bool stageRunning_ = false;
    bool unloaded_ = false;
    QHash<const QObject*, QString> menuNames_;  // each designer's own menu name
    ReplacedFiles replaced_;                    // by the Create running
};
// The question asked before existing menu files of that kind are replaced (their names, joined).
QString ReplaceQuestion(WizardMenu kind, const QString& files);

// The wizard while one is loaded; nullptr otherwise.
frmWizard* LoadedWizard();

// Shows the wizard modally; it creates its project itself.
void ShowWizard(Form1& form);
