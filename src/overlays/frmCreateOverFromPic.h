#pragma once
// "Create Overlay from picture": shows a picture, lets the user click the colour
// that is to become see-through and shows the overlay picture it reduces to
// (dib16), with two other previews. OK sets DialogOK and hides the window,
// keeping dib16 for the caller; Cancel and the close box clear DialogOK. The
// window writes no file. It also works loaded and never shown: the caller sets
// the picture and dib16 and calls OKButton_Click.

#include "overlays/cDIB.h"

#include <cstdint>
#include <memory>
#include <QDialog>
#include <QImage>

class FrameNew;
class PictureBox;
class QLabel;
class QPushButton;

class frmCreateOverFromPic : public QDialog {
    Q_OBJECT

public:
    // Loads the window: its texts, and where overlays are saved.
    explicit frmCreateOverFromPic(QWidget* parent = nullptr);
    ~frmCreateOverFromPic() override;

    // Loads the picture file into Picture1 and shows its path in lblFileName.
    // A file that is no picture shows a message and changes nothing: false.
    bool LoadSourcePicture(const QString& path);
    // The file of the picture Picture1 shows, the one a pick reduces.
    QString PictureFile() const { return pictureFile_; }
    // The picture Picture1 shows, as loaded.
    const QImage& SourcePicture() const { return picture_; }

    // The picked colour becomes see-through: dib16 is the picture reduced with
    // the colour of Picture1 at (x, Y), shown in Picture2, and OK is enabled.
    void Picture1_MouseDown(int16_t Button, int16_t Shift, float x, float Y);
    // Another picture, chosen in the file dialog; OK waits for the next pick.
    void Command1_Click();
    // The preview in the overlay colours.
    void Command2_Click();
    // The preview with Picture2's own background as the see-through colour.
    void Command3_Click();
    void OKButton_Click();
    void CancelButton_Click();

    std::unique_ptr<cDIB> dib16;

    QLabel* lblFileName;
    QPushButton* Command1;
    QLabel* Label1;
    PictureBox* Picture1;
    QLabel* Label3;
    QPushButton* Command2;
    PictureBox* Picture2;
    QLabel* Label2;
    QLabel* lblTrans;
    QLabel* Label4;
    QLabel* lblTrans2;
    QPushButton* Command3;
    FrameNew* FrameNew1;
    QLabel* Label5;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void PaintPicture2();
    void EnablePreview(bool enabled);
    // The box's tooltip: the position and the colour of the box there.
    void ShowPointAndColor(PictureBox& box, const QPoint& at);
    // A swatch's tooltip: its colour once one has been picked, else none.
    void ShowSwatchColor(QLabel& swatch);

    QImage picture_;
    QString pictureFile_;
};

// The colour a swatch shows (blue*65536 + green*256 + red).
int32_t SwatchColor(const QLabel& swatch);
