#pragma once
// The menu picture the capture target program shows under X: seven frames of
// pure green with coloured insides and one frame a step off green, which is no
// button. Shared by the program and the test that captures it.

#include <array>
#include <QColor>
#include <QImage>
#include <QPainter>

struct TargetFrame {
    int Left, Top, Right, Bottom;
};

constexpr int TargetWidth = 720;
constexpr int TargetHeight = 576;
constexpr char TargetTitle[] = "DVDSubEdit - Menu 1";

// In the order the scan finds them: by left column, then top row.
constexpr std::array<TargetFrame, 7> TargetFrames{{{40, 60, 200, 120},
                                                   {40, 200, 200, 260},
                                                   {40, 340, 200, 400},
                                                   {260, 60, 340, 500},
                                                   {400, 60, 560, 120},
                                                   {400, 200, 560, 260},
                                                   {600, 300, 700, 540}}};
constexpr TargetFrame DecoyFrame{400, 340, 560, 400};

inline QImage TargetPicture() {
    QImage image(TargetWidth, TargetHeight, QImage::Format_RGB32);
    image.fill(QColor(30, 30, 60));
    QPainter painter(&image);
    const auto frame = [&painter](const TargetFrame& f, QColor line, QColor inside) {
        painter.fillRect(f.Left + 1, f.Top + 1, f.Right - f.Left - 1, f.Bottom - f.Top - 1, inside);
        painter.setPen(line);
        painter.drawRect(f.Left, f.Top, f.Right - f.Left, f.Bottom - f.Top);
    };
    const std::array<QColor, 3> insides = {QColor(220, 0, 0), QColor(0, 0, 220), QColor(240, 240, 240)};
    for (size_t i = 0; i < TargetFrames.size(); ++i) frame(TargetFrames[i], QColor(0, 255, 0), insides[i % 3]);
    frame(DecoyFrame, QColor(0, 254, 0), insides[0]);
    return image;
}
