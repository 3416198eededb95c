#include "options/FolderCheckBox.h"

#include <utility>

FolderCheckBox::FolderCheckBox(const QString& caption, QString folder, QWidget* parent)
    : QCheckBox(parent), folder_(std::move(folder)) {
    SetCaption(caption);
}

void FolderCheckBox::SetCaption(const QString& caption) {
    caption_ = caption;
    const qsizetype close = caption.lastIndexOf(QLatin1Char('"'));
    const qsizetype open = close > 0 ? caption.lastIndexOf(QLatin1Char('"'), close - 1) : -1;
    if (folder_.isEmpty() || open < 0) return setText(caption);
    // An ampersand of the folder's is shown, not taken for a shortcut's mark.
    setText(caption.left(open + 1) + QString(folder_).replace(QLatin1Char('&'), QStringLiteral("&&")) +
            caption.mid(close));
}
