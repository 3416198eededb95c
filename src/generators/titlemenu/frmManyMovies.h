#pragma once
// The several-movies dialog: builds a project from a list of movies (the first
// creates the project, the others are added as titles) and hands the list to the
// title-menu window, which makes one picture button per movie. When it closes
// after title menus were made it can have chapters built for every title.
//
// The list is at the same time the title-menu window's list of movies: entry
// i - 1 is item i there. Each entry keeps the movie's path, the frame that
// stands for it and the objectID of its title, so that a button plays the
// title kept with its entry whatever was removed or added elsewhere.
//
// The program has one instance, loaded by its first use and destroyed when it
// unloads.

#include <cstdint>
#include <QDialog>
#include <QList>
#include <QString>

class Form1;
class PictureBox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// One entry of the movie list.
struct ManyMoviesEntry {
    QString path;     // full path of the movie
    int32_t frame;    // the frame that stands for the movie
    QString titleID;  // objectID of the movie's title in the project
};

class frmManyMovies : public QDialog {
    Q_OBJECT

public:
    // Loads the window: lists the titles of the open project.
    explicit frmManyMovies(Form1& mainWindow);
    ~frmManyMovies() override;

    QLabel* Label1;  // "List of movies"
    QListWidget* List1;
    QPushButton* Command2;  // Remove
    QPushButton* Command1;  // Add
    QPushButton* Command3;  // Close existing file
    QLabel* Label5;         // "Frame preview"
    PictureBox* Picture1;
    QLabel* Label2;  // "Frame to get for selected movie"
    QLineEdit* Text1;
    QPushButton* Command5;  // frame number minus 10
    QPushButton* Command4;  // frame number plus 10
    QCheckBox* Check1;      // "Preview >>"
    QFrame* Frame1;
    QCheckBox* chkCreateChap;
    QFrame* Picture2;  // holds the chapter rule controls
    QRadioButton* optPerMin;
    QLineEdit* txtMinutes;
    QRadioButton* optChapters;
    QLineEdit* txtChapters;
    QLabel* Label6;  // "chapters"
    QLabel* Label3;  // hidden: "Movie rows in menu"
    QLineEdit* txtRows;
    QLabel* Label4;  // hidden: "Movie columns in menu"
    QLineEdit* txtColumns;
    QPushButton* Command6;  // Preview/Edit/Create menu
    QPushButton* OKButton;  // Close

    // Set by the title-menu window once it has made title menus from this list;
    // only then does closing build chapters.
    bool HasCreateMenu = false;
    // The title-menu window has been prepared from this dialog since it loaded.
    bool HasHitPreview = false;

    // The movie list as the title-menu window reads it, and its frame command's write-back.
    QList<ManyMoviesEntry> Movies() const;
    void SetMovieFrame(int index, int32_t frame);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void List1_Click();
    void Text1_Change();
    void Check1_Click();
    void chkCreateChap_Click();
    // The unload handling: chapters for all titles when menus were made and asked for.
    void Form_Unload();

private:
    void BuildListControls();
    void BuildFrameControls();
    void BuildChapterControls();
    void BuildCommandButtons();
    void LayOut();
    void ConnectHandlers();
    void Form_Load();
    void ListProjectTitles();
    // Adds one movie: a new project with it, or a new title. False when the
    // user cancelled on the way (the movie is not listed).
    bool AddMovie(const QString& path);
    void AppendEntry(const QString& path, const QString& titleID);
    // Text1 becomes its number plus step.
    void StepFrame(double step);
    // The title-menu window's part of the preview command.
    void ShowTitleMenuWindow();

    Form1& form_;
    bool HasProject = false;
    bool IsChangingFrame = false;
    int32_t DefFrame = 100;
};

// The loaded dialog, loading it when it is not.
frmManyMovies& LoadManyMovies(Form1& form);
// The loaded dialog, or nullptr.
frmManyMovies* LoadedManyMovies();
// Runs the unload handling of a loaded dialog and destroys it.
void UnloadManyMovies();
// Destroys a loaded dialog without its unload handling (tests start afresh).
void ResetManyMovies();

// Shows frmManyMovies modally and unloads it when the user closes it.
void ShowManyMovies(Form1& form);
