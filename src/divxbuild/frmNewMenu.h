#pragma once
// The new-menu dialog: describes a menu before the menu model makes it (its
// language menu, name, type, exit action, background video and frame range). It
// writes nothing into the project: AddNewMenu reads its fields, after showing it
// or after another part of the program has filled it without showing it.
//
// Creating the window is its load step. OK hides it with DialogOK true; Cancel
// (and Escape) unloads it with DialogOK false; the close box unloads it leaving
// DialogOK as it was. An unloaded dialog is closed for good: its owner makes a
// new one for the next use.

#include "divxbuild/MenuVideoBuilders.h"
#include "menus/NewMenu.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class CdlgEx;
class FrameNew;
class PreviewPlayer;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class Slider;
class WebdingsButton;

class frmNewMenu : public QDialog {
    Q_OBJECT

public:
    explicit frmNewMenu(QWidget* parent = nullptr);
    ~frmNewMenu() override;

    // Makes ThisMovieFile the background video (asks for one when it is empty)
    // and prepares the frame range and the player.
    void LoadMovieForMenu(const QString& ThisMovieFile);
    // Menu videos from pictures, asking for what is empty; each leaves the video's
    // path in lblVideo and its range in the frame fields through LoadMovieForMenu.
    // True only when the video was made and loaded; after a failure lblVideo is
    // empty, after a cancelled dialog, a name the project cannot store (no video
    // is made of it) or an unreadable picture (both told) it is unchanged.
    // A failure is told in a box, or, where failure is given, written there for
    // the caller to word (empty when the user left a tool's path dialog unconfirmed).
    bool CreateAviFromPics(const QStringList& aPicName, const QString& aAviName, const QString& UseThisSound,
                           QString* failure = nullptr);
    bool CreateAviFromaPic(const QString& aPicName, const QString& aAviName, const QString& UseThisSound,
                           QString* failure = nullptr);
    // The same as CreateAviFromPics with the frames made in memory one at a time.
    bool CreateAviFromPics(const MenuFrames& frames, const QString& aAviName, const QString& UseThisSound,
                           QString* failure = nullptr);
    void EnableManually(bool ToEnable);
    void EnablePlayCommands(bool ToEnable);
    // The full path of a menu's background video file; empty when it cannot be found.
    QString GetFileNameForMenu(const QString& menuID);

    // The language list: one entry per element, the selected one made current
    // (which runs Combo2_Click, as every selection does).
    void SetLanguages(const QList<LanguageEntry>& entries, int selected);
    // The fields as AddNewMenu reads them.
    NewMenuChoice Choice() const;

    bool Unloaded() const { return unloaded_; }
    // Closes the preview and the dialog for good.
    void Unload();

    QString GetMsg(int number, const QString& english) const;

    // Event handlers.
    void Combo2_Click();
    void Combo3_Click();
    void cmbfps_KeyPress(int16_t& KeyAscii);
    void Command1_Click();
    void Command2_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The preview player's handlers (frmNewMenuPlayer.cpp).
    void Command7_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void txtStepFrames_Change();
    void SliderMoveMultimedia_Change();
    void Timer1_Timer();
    void txtStartFrame_KeyDown(int16_t& KeyCode, int16_t Shift);
    void txtEndFrame_KeyDown(int16_t& KeyCode, int16_t Shift);
    static QString SecondsToClock(int32_t seconds);

    QLabel* Label12;
    QComboBox* Combo2;
    QFrame* Line1;
    QFrame* Line2;
    FrameNew* FrameNew2;
    QLabel* Label1;
    QLabel* lblVideo;
    QPushButton* Command1;
    QPushButton* Command8;
    QPushButton* Command9;
    QPushButton* Command2;
    QLabel* Picture1;
    QComboBox* cmbfps;
    QLabel* Label14;
    QLabel* Label2;
    QLabel* Label7;
    QLabel* Label3;
    QLabel* Label6;
    QLabel* Label4;
    QLabel* Label8;
    QLabel* Label5;
    QComboBox* Combo3;
    QLabel* Label10;
    QComboBox* Combo1;
    QLabel* Label11;
    QLineEdit* Text1;
    FrameNew* FrameNew1;
    QLabel* Label13;
    QLineEdit* txtStartFrame;
    QLabel* Label9;
    QLineEdit* txtEndFrame;
    QPushButton* Command10;
    QPushButton* Command7;
    QLabel* Picture2;
    QLabel* lblMovieInfo;
    QFrame* Picture3;
    WebdingsButton* Command3;
    WebdingsButton* Command4;
    QLabel* lblStepFrames;
    QLineEdit* txtStepFrames;
    QPushButton* Command5;
    QPushButton* Command6;
    Slider* SliderMoveMultimedia;
    QLabel* lblFrame;
    QLabel* lblTime;
    QTimer* Timer1;
    QPushButton* Command11;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The alias the preview plays under, and the frame rate of the chosen video.
    QString MovieAlias;
    float MovieFPS = 0;
    // True while the player itself sets the slider from the movie's position.
    bool SliderByCode = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The close box.
    void reject() override;
    // F1 anywhere in the dialog, and Enter in the frame-rate and frame fields.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildPlayer();
    void LayOutControls();
    QWidget* BackgroundButtons();
    QWidget* PlayerStrip();
    void ConnectEvents();
    void Form_Load();
    void FillFrameRates();
    void ClosePreview();
    // Steps of a video choice: the frame fields and their tooltips from the file's first video stream.
    void ReadFrameRange(const QString& file);
    // The enabled state after a choice of video.
    void EnableForChosenVideo();
    QStringList MenusOfSelectedLanguage() const;
    // The picture into Picture1, with a warning for a size that is not a
    // multiple of 4; false, told, when it cannot be read.
    bool ShowPicture(const QString& path, QString* failure);
    // The save dialog for the video's name, proposing the dialog's file name and ".avi".
    bool AskVideoName(CdlgEx& dialog, QString& name);
    // Whether the video of name lies where the project cannot store it as a
    // location (a "\" in its path): then told, or written to failure where given.
    bool VideoNameRefused(const QString& name, QString* failure);
    // Keeps an old video of that name aside, then builds it at the chosen frame
    // rate and takes it as the menu's video; the old video comes back when it is
    // not made.
    bool MakeMenuVideo(QString name, const std::function<bool(const QString&, double)>& build, QString* failure);
    // The same for a series of frames, asking for the name when it is empty.
    bool MakeSeriesVideo(const QString& aAviName, const std::function<bool(const QString&, double)>& build,
                         QString* failure);

    bool unloaded_ = false;
    std::unique_ptr<PreviewPlayer> player_;
};
