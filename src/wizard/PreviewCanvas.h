#pragma once
// The wizard's preview of a designer's page: the designer's captions written
// onto its canvas with the canvas's own drawing state (a colour, a font and a
// position that stay from one text to the next), then the whole canvas
// stretched into the preview box.

#include <QFont>
#include <QImage>
#include <QList>

class PageLabel;
class PictureBox;

class CaptionWriter {
public:
    enum class Colour { Own, Unchanged };
    enum class Place { Centred, AtLeft };

    // Remembers the canvas's drawing font.
    explicit CaptionWriter(PictureBox& canvas);
    // Finish, when not done yet.
    ~CaptionWriter();
    CaptionWriter(const CaptionWriter&) = delete;
    CaptionWriter& operator=(const CaptionWriter&) = delete;

    // The drawing colour becomes the label's text colour.
    void UseColourOf(const PageLabel& label);
    // Writes the label's caption in its font unless the caption is empty (or,
    // with mustBeShown, the label hidden).
    void Write(const PageLabel& label, Colour colour, Place place, bool mustBeShown = false);
    // The free texts 1 up, at their left, in the font and colour of the
    // template 0, which is never written; the font and colour are taken also
    // when there is no text beyond the template.
    void WriteFreeTexts(const QList<PageLabel*>& lNew);
    // The texts stored in the canvas and its drawing font given back; the
    // drawing colour stays the last one set.
    void Finish();

private:
    void WriteAt(const QString& text, double x, int y);

    PictureBox& canvas_;
    QFont keptFont_;
    QImage image_;
    bool finished_ = false;
};

// The whole canvas into the whole box, each axis scaled on its own.
void StretchInto(const PictureBox& canvas, PictureBox& box);
