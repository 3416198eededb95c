/*
 * Shows a check box whose caption wraps, with a folder put between its last pair of quotes. The
 * style draws only the box; the text is laid out here, and by the same routine for measuring and
 * for painting, so the height asked for fits the lines drawn.
 */
#include "options/FolderCheckBox.h"

#include <algorithm>
#include <cmath>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTextOption>
#include <utility>

namespace {

// The text as a button shows it: "&&" an ampersand, a single "&" marking the
// letter after it, which is shown.
QString ShownText(const QString& text) {
    // "&Use A && B" gives "Use A & B"; an ampersand at the very end stays.
    QString shown;
    for (qsizetype k = 0; k < text.size(); ++k) {
        if (text[k] == QLatin1Char('&') && k + 1 < text.size()) ++k;
        shown += text[k];
    }
    return shown;
}

// The height of a box of one line, as the window lays its check boxes out.
constexpr int kLineBoxHeight = 18;

}  // namespace

FolderCheckBox::FolderCheckBox(const QString& caption, QString folder, QWidget* parent)
    : QCheckBox(parent), folder_(std::move(folder)) {
    // Needs folder_ already set, as the shown text is built from it.
    SetCaption(caption);
}

void FolderCheckBox::SetCaption(const QString& caption) {
    caption_ = caption;
    // The last quote closes and the one before it opens. With the folder "A&B", the caption 'Use
    // "x" now' becomes 'Use "A&&B" now'; with fewer than two quotes it is shown unchanged.
    const qsizetype close = caption.lastIndexOf(QLatin1Char('"'));
    const qsizetype open = close > 0 ? caption.lastIndexOf(QLatin1Char('"'), close - 1) : -1;
    if (folder_.isEmpty() || open < 0) return setText(caption);
    // An ampersand of the folder's is shown, not taken for a shortcut's mark.
    setText(caption.left(open + 1) + QString(folder_).replace(QLatin1Char('&'), QStringLiteral("&&")) +
            caption.mid(close));
}

int FolderCheckBox::TextIndent() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

int FolderCheckBox::LayOut(QTextLayout& layout, int width) const {
    layout.setText(ShownText(text()));
    layout.setFont(font());
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1, since a box narrower than its indent would give a negative width.
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

int FolderCheckBox::heightForWidth(int width) const {
    QTextLayout layout;
    // The text gets only the width right of the box, as in paintEvent; the 2 leaves a pixel above
    // and below.
    return std::max(kLineBoxHeight, LayOut(layout, width - TextIndent()) + 2);
}

void FolderCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Emptied so that the style does not draw the caption a second time, on one line.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    const int indent = TextIndent();
    QTextLayout layout;
    const int height = LayOut(layout, width() - indent);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Centred in height, so a single line stands level with the middle of the widget.
    layout.draw(&painter, QPointF(indent, (this->height() - height) / 2.0));
}
