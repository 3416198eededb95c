/*
 * Fills a title drop-down and gets the movie path back out of an entry.
 */
#include "generators/pageeditor/TitleList.h"

#include "media/frmChap.h"
#include "project/MediaSources.h"

#include <QComboBox>
#include <QListView>

void FillTitleList(QComboBox& list) {
    list.view()->setMinimumWidth(460);
    list.addItems(TitleListEntries());
    list.setCurrentIndex(-1);
}

QString MovieOfTitleEntry(const QString& entry) {
    const qsizetype bar = entry.indexOf('|');
    if (bar < 0) return {};
    // Only the first bar separates, so "A|b|c" gives "b|c".
    const QString location = entry.mid(bar + 1);
    return location.isEmpty() ? QString() : PathOfLocation(location);
}
