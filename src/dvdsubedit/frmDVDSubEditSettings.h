#pragma once
// The picture that shows how DVDSubEdit is set up for the capture,
// "DVDSubEditSettings.jpg" of the program folder, drawn unscaled in a window of
// its size. Shown modal over the import window; Enter or Escape close it.

#include <QDialog>
#include <QPixmap>
#include <QString>

class frmDVDSubEditSettings : public QDialog {
    Q_OBJECT

public:
    // Loads the picture (LoadPicture: only from a regular file); a window
    // without one is not to be shown.
    explicit frmDVDSubEditSettings(QWidget* parent);

    bool HasPicture() const { return !picture_.isNull(); }
    // Why the picture was not loaded, as LoadPicture gives it.
    const QString& WhyNoPicture() const { return whyNoPicture_; }
    void Form_KeyDown(int KeyCode, int Shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString whyNoPicture_;  // before picture_, which is loaded with it
    QPixmap picture_;
};

// The picture's path in the program folder.
QString DVDSubEditSettingsPicture();
// Shows the window modal over parent; a missing or unreadable picture is said by name instead.
void ShowDVDSubEditSettings(QWidget& parent);
