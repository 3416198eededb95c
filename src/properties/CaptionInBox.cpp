#include "properties/CaptionInBox.h"

#include "platform/gdi.h"

#include <algorithm>
#include <QTextBoundaryFinder>

namespace {

// Whether the character ends a block, a line of its own, of a text box.
bool EndsBlock(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// How much of a line longer than most characters the box holds: up to the last
// boundary of a character as its reader sees it at or before most. Whether most
// is one depends on the characters before it and the one at it alone.
qsizetype ShownOfLine(QStringView line, qsizetype most) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line.left(most + 2));
    characters.setPosition(most);
    if (characters.isAtBoundary()) return most;
    return std::max<qsizetype>(0, characters.toPreviousBoundary());
}

}  // namespace

CaptionInBox::CaptionInBox(const QString& caption) : caption_(caption) {
    const QStringView text(caption);
    for (qsizetype start = 0, lines = 1;; ++lines) {
        qsizetype end = start;
        while (end < text.size() && !EndsBlock(text[end])) ++end;
        const qsizetype length = end - start;
        const qsizetype shown = length <= kLongestLine ? length : ShownOfLine(text.sliced(start, length), kLongestLine);
        shown_ += text.sliced(start, shown);
        Append(stretches_, {shown, shown});
        Append(stretches_, {0, length - shown});
        if (end == text.size()) break;
        if (lines == kLongestLine) {
            Append(stretches_, {0, text.size() - end});
            break;
        }
        const qsizetype lineBreak = text.sliced(end).startsWith(u"\r\n") ? 2 : 1;
        shown_ += u'\n';
        Append(stretches_, {1, lineBreak});
        start = end + lineBreak;
    }
}

CaptionInBox CaptionInBox::HeldWhole(const QString& boxText) {
    CaptionInBox whole;
    whole.caption_ = whole.shown_ = boxText;
    Append(whole.stretches_, {boxText.size(), boxText.size()});
    return whole;
}

void CaptionInBox::Append(std::vector<Stretch>& stretches, Stretch stretch) {
    if (stretch.inCaption == 0) return;
    const auto OneForOne = [](Stretch s) { return s.inBox == s.inCaption; };
    if (!stretches.empty() && OneForOne(stretches.back()) && OneForOne(stretch)) {
        stretches.back().inBox += stretch.inBox;
        stretches.back().inCaption += stretch.inCaption;
        return;
    }
    stretches.push_back(stretch);
}

void CaptionInBox::Edit(qsizetype at, qsizetype removed, const QString& inserted) {
    const qsizetype end = at + removed;
    // The first inBox characters of a stretch the box holds (a CR LF is held whole or not at all).
    const auto Part = [](Stretch stretch, qsizetype inBox) {
        return Stretch{inBox, stretch.inBox == stretch.inCaption ? inBox : stretch.inCaption};
    };
    std::vector<Stretch> before, after;
    qsizetype box = 0;
    for (const Stretch& stretch : stretches_) {
        const qsizetype from = box;
        box += stretch.inBox;
        if (stretch.inBox == 0) {  // left out where the box's character from begins
            if (from <= at) Append(before, stretch);
            else if (from >= end)
                Append(after, stretch);
            continue;
        }
        if (from < at) Append(before, Part(stretch, std::min(box, at) - from));
        if (box > end) Append(after, Part(stretch, box - std::max(from, end)));
    }
    const auto InCaption = [](const std::vector<Stretch>& stretches) {
        qsizetype length = 0;
        for (const Stretch& stretch : stretches) length += stretch.inCaption;
        return length;
    };
    const qsizetype from = InCaption(before), to = caption_.size() - InCaption(after);
    caption_.replace(from, to - from, inserted);
    shown_.replace(at, removed, inserted);
    Append(before, {inserted.size(), inserted.size()});
    for (const Stretch& stretch : after) Append(before, stretch);
    stretches_ = std::move(before);
}
