#pragma once
// The overlay picture control: shows a button's highlight overlay, a 4-bit
// picture whose index 0 is see-through and whose indices 1, 2 and 3 show in the
// three colours the host sets. The picture comes from an overlay bitmap file,
// scaled by the rule its name chooses, or from one of the overlay generators;
// the control keeps its source and rebuilds the picture at its own size on every
// resize, new source and new colour. Pure-blue pixels are see-through and let
// mouse presses reach what lies beneath.
//
// Qt holds back resize events of hidden widgets, so a host that resizes a hidden
// control and reads its picture at once uses Move, which rebuilds right away.
//
// While a TransPaint::DeferredRebuilds lives, a generated picture is drawn only
// when it is shown or asked for, or when the last such scope ends: a generator
// run changes an overlay several times and unloads many unseen, and would
// otherwise draw every step.

#include "overlays/cDIB.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

class TransPaint : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("UserControl", "true")

public:
    explicit TransPaint(QWidget* parent = nullptr);

    class DeferredRebuilds {
    public:
        DeferredRebuilds();
        // Draws what is still owed by the controls that are left.
        ~DeferredRebuilds();
        DeferredRebuilds(const DeferredRebuilds&) = delete;
        DeferredRebuilds& operator=(const DeferredRebuilds&) = delete;

    private:
        bool owner_ = false;  // an enclosing scope stays in charge
    };

    // Generator mode: the picture is drawn by funcToCall ("CreateShape1",
    // "CreateOval", "CreateRect" with the line width; "CreateText" with the text,
    // outline width, shadow and font), matched exactly; any other name shows nothing.
    void SetDIBFromFunc(const QString& funcToCall, int32_t LineWidthToThisFunc, const QString& aTextToDraw = {},
                        int32_t aOutLineWidth = 0, const QString& aShadowBevel = {},
                        const std::optional<QFont>& aFontFromThisLabel = std::nullopt);
    // Colour 1 or 2; any other number sets colour 3. Rebuilds.
    void SetRGBColor(int32_t ColorNumber1or2or3, uint8_t ColorRed, uint8_t ColorGreen, uint8_t ColorBlue);
    // The picture itself, not a copy; an empty one before the first rebuild.
    cDIB& GetDib();
    // Deletes an existing file of that name and saves the picture there; false for a blank name.
    bool SaveFile(const QString& saveFileName);

    // The file last set (kept in generator mode; emptied when a file is refused).
    QString Filename() const { return filename_; }
    // File mode with the (trimmed) path: "_" just before its last "." scales by the
    // frame rule, "}" by the side-mark rule, anything else stretches the whole
    // picture; a UsedResizeMethod other than 3 keeps the rule in use. An empty name
    // releases the picture and changes nothing else.
    void SetFilename(const QString& newName, int32_t UsedResizeMethod = 3);

    // The generator drawing the picture, empty in file mode; the line width given last.
    QString FuncToCall() const { return generatorMode_ ? funcToCall_ : QString(); }
    int32_t LineWidth() const { return lineWidth_; }

    // Places and sizes the control; a new size rebuilds the picture at once, also while hidden.
    void Move(int left, int top, int width, int height);
    void Move(const QRect& place) { Move(place.x(), place.y(), place.width(), place.height()); }

signals:
    void Click();
    // Button and Shift as mouse handlers know them (platform/controls), the position in pixels.
    void MouseUp(int16_t Button, int16_t Shift, float x, float Y);
    void MouseDown(int16_t Button, int16_t Shift, float x, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    // Draws the picture now; Rebuild may leave that to BuildOwed.
    void RebuildNow();
    void BuildOwed();
    void RebuildFromGenerator();
    void RebuildFromFile();
    // Copies the file's picture into the picture by the stretch rule.
    void CopyByRule(cDIB& file);
    // Shows the picture on the surface; its see-through pixels are left out of it and of the mask.
    void ShowPicture();
    // The picture's table with entries 1 to 3 replaced by the three colours.
    std::vector<uint32_t> Recoloured(const cDIB& dib) const;

    std::unique_ptr<cDIB> picture_;
    QImage surface_;  // what the control shows; only a rebuild changes it
    QSize builtSize_;
    bool rebuilding_ = false;
    bool owed_ = false;  // a deferred rebuild is still to be drawn
    QString filename_;
    int32_t rule_ = 0;  // how a file is scaled: 0 whole picture, 1 frame, 2 side marks
    bool generatorMode_ = false;
    QString funcToCall_;
    int32_t lineWidth_ = 0;
    QString text_;
    int32_t outlineWidth_ = 0;
    QString shadow_;
    std::optional<QFont> font_;
    std::array<uint32_t, 3> colors_{};  // table entries: red*65536 + green*256 + blue
};
