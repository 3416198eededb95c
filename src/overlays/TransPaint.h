#pragma once
// The overlay picture control. Stand-in until the overlay pictures are built: it
// keeps what it is told to show (the generator and line width, or the file, and
// the three highlight colours) and outlines its rectangle in colour 1.

#include <array>
#include <cstdint>
#include <QString>
#include <QWidget>

class TransPaint : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")

public:
    explicit TransPaint(QWidget* parent = nullptr);

    // Draws the picture with a generator ("CreateRect", "CreateShape1", "CreateOval").
    void SetDIBFromFunc(const QString& funcToCall, int32_t LineWidthToThisFunc);
    // Colour 1 or 2; any other number sets colour 3.
    void SetRGBColor(int32_t ColorNumber1or2or3, uint8_t ColorRed, uint8_t ColorGreen, uint8_t ColorBlue);
    // The bitmap shown; setting it ends the generator mode.
    QString Filename() const { return filename_; }
    void SetFilename(const QString& newName);

    // The generator of the picture; empty while a file is shown.
    QString FuncToCall() const { return funcToCall_; }
    int32_t LineWidth() const { return lineWidth_; }
    // Colour 1 to 3 as blue*65536 + green*256 + red.
    int32_t Color(int number) const { return colors_.at(static_cast<size_t>(number - 1)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString funcToCall_;
    int32_t lineWidth_ = 0;
    QString filename_;
    std::array<int32_t, 3> colors_{};
};
