#pragma once
// The new-title dialog: the streams of one movie, whose Name-Language the user
// may correct, and the choice of the title's default audio and subtitle tracks.
// Its owner fills it, shows it modally (or drives it hidden) and reads it back.
// Ok sets DialogOK and hides it; Cancel, Esc and the close box clear DialogOK.

#include <QDialog>

class ListView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

class frmNewTitle : public QDialog {
    Q_OBJECT

public:
    // Loads the window: its texts, full-row selection in lstTracks, centred over mainWindow.
    explicit frmNewTitle(QWidget* mainWindow = nullptr);

    QLabel* Label1;
    QLabel* lblFileName;  // the movie's path
    QLabel* Label2;
    ListView* lstTracks;  // the stream rows, with start and end frames
    QLabel* Label3;
    QLineEdit* Text1;  // the Name-Language being edited
    QPushButton* Command2;
    QLabel* Label4;
    QComboBox* Combo1;  // default audio track
    QLabel* Label5;
    QComboBox* Combo2;  // default subtitle track
    QPushButton* Command1;
    QPushButton* Command3;

    void lstTracks_ItemClick(QTreeWidgetItem* Item);
    void Command2_Click();
    void Command1_Click();
    void Command3_Click();

    void reject() override;

private:
    void PlaceControls();
};

// Fills the window with a movie's streams for its owner to show: the file label,
// the stream rows with start and end frames (frameRate set as
// ListStreamsInListView sets it) and the default-track choices. False, the
// user told why, when the movie cannot be read.
bool ListMovieInNewTitleWindow(frmNewTitle& window, const QString& movie, double& frameRate);
