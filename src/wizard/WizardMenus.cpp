/*
 * Small text and naming rules for menus: numbers read out of captions and keys, a free file name
 * for a new menu, and the match of a list entry with a title.
 */
#include "wizard/WizardMenus.h"

#include "generators/pageeditor/GeneratorRun.h"
#include "platform/paths.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "services/Module1.h"

#include <algorithm>

// "1/3" gives 3.
int32_t PageCountOf(const QString& indicator) {
    const qsizetype slash = indicator.indexOf('/');
    return CLng(Val(slash < 0 ? indicator : indicator.mid(slash + 1)));
}

// "Page 12" gives 12; without a blank the search returns -1 and the whole text is read.
int32_t PageNumberOf(const QString& pageText) { return CLng(Val(pageText.mid(pageText.lastIndexOf(' ') + 1))); }

int32_t KeyNumber(const QString& key, int from) { return CLng(Val(key.mid(from))); }

QString DefaultMenuFile(const QString& movie, const QString& suffix, int32_t pages, const QStringList& taken) {
    const auto free = [&](const QString& file) {
        const QStringList files = MenuPageFiles(file, pages);
        return std::none_of(files.begin(), files.end(), [&](const QString& page) { return taken.contains(page); }) &&
               !ProjectUseOfFiles(files);
    };
    for (int number = 1;; ++number) {
        const QString again = number > 1 ? '_' + QString::number(number) : QString();
        // The last page has the longest name, so cutting the movie's name to fit that one makes
        // the other pages fit too.
        const QString longest = again + PageMenuVideo(suffix, std::max(pages, 1));
        const QString name = NameWithEnding(GetFileNameOfPath(movie), longest).chopped(longest.size());
        if (const QString file = GetPathOfFile(movie) + '/' + name + again + suffix; free(file)) return file;
    }
}

bool EntryIsTitle(const QString& entry, const QString& titleID) {
    const qsizetype bar = entry.indexOf('|');
    // The whole part before the bar is compared, so "ID1" does not match an entry "ID10|...".
    return !titleID.isEmpty() && bar >= 0 && entry.left(bar) == titleID;
}
