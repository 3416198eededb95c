#pragma once
// The new-project wizard: four pages that turn a list of movies into a project
// with menus. Page 0 lists the movies (the first makes the project, the others
// become titles) and shows their streams, page 1 chooses the menus, page 2
// prepares one hidden designer per menu and previews its pages, page 3 lists
// the menu files made. The project is changed at once through the main
// window's operations; Back and Cancel undo nothing.

#include <array>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class Form1;
class FrameNew;
class Info;
class Label;
class PictureBox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class frmSetup;

// What the creation stage made: the menu files written, and whether it ran to
// its end (a cancelled file-name dialog stops it).
struct MenuCreation {
    bool completed = true;
    QStringList files;
};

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
    QListWidget* List1;  // full paths; item value 1 once chapters were made for the movie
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
    // Until the chapter-menu designer exists its instances are held as dialogs.
    QList<QPointer<QDialog>> ChapterDesigners;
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
    void ShowFinishPage(const QStringList& files);
    void ShowPage(int page);
    void SetHotSpotRaised(bool raised);
    // Makes the project from the movie, or adds it as a title, and lists it;
    // false when the user declined.
    bool AddMovie(const QString& path);
    // Stages run with the window disabled, so nothing can close it or start another.
    class StageScope;

    Form1& mainWindow_;
    QPointer<QLabel> lblWizard_;  // the main window's, which may go first
    bool stageRunning_ = false;
    bool unloaded_ = false;
};

enum class WizardMenu { Title, Chapter, Setup };
// The question asked before an existing menu file of that kind is replaced.
QString ReplaceQuestion(WizardMenu kind, const QString& file);

// The wizard while one is loaded; nullptr otherwise.
frmWizard* LoadedWizard();

// Shows the wizard modally; it creates its project itself.
void ShowWizard(Form1& form);
