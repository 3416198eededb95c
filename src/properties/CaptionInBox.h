#pragma once
// A caption and what a text box holds of it. A box lays out each line it holds
// whole (hours for a line of megabytes), so it holds lines of at most
// kLongestLine characters, as drawing lays them out, and no more lines than
// that; a line is cut where no character is cut in two (a letter with its
// marks, an emoji with its modifiers, a flag). An edit made in the box changes
// the caption where it was made and keeps what the box leaves out.

#include <QString>
#include <vector>

class CaptionInBox {
public:
    CaptionInBox() = default;
    explicit CaptionInBox(const QString& caption);
    // A caption that the box holds whole, as it holds it.
    static CaptionInBox HeldWhole(const QString& boxText);

    const QString& Caption() const { return caption_; }
    // What the box holds of it, each line break a "\n".
    const QString& Shown() const { return shown_; }

    // The box's edit: removed characters from at on replaced by inserted (its
    // line breaks "\n"). What the box leaves out where the edit begins or ends
    // stays; what it leaves out inside what was removed goes with it. An
    // insertion where the box leaves out the rest of a line goes after that rest.
    void Edit(qsizetype at, qsizetype removed, const QString& inserted);

private:
    // A stretch of the caption as the box holds it: its characters one for one,
    // a CR LF as one line break, or none where the box leaves it out.
    struct Stretch {
        qsizetype inBox = 0;
        qsizetype inCaption = 0;
    };
    // Appends a stretch, joined to the one before where both are one for one.
    static void Append(std::vector<Stretch>& stretches, Stretch stretch);

    QString caption_;
    QString shown_;
    std::vector<Stretch> stretches_;  // of the caption, in order
};
