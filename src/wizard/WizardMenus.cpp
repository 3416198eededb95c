#include "wizard/WizardMenus.h"

#include "platform/vbcompat.h"
#include "services/Module1.h"

int32_t PageCountOf(const QString& indicator) {
    const qsizetype slash = indicator.indexOf('/');
    return CLng(Val(slash < 0 ? indicator : indicator.mid(slash + 1)));
}

int32_t PageNumberOf(const QString& pageText) { return CLng(Val(pageText.mid(pageText.lastIndexOf(' ') + 1))); }

int32_t KeyNumber(const QString& key, int from) { return CLng(Val(key.mid(from))); }

QString DefaultMenuFile(const QString& movie, int listing, const QString& suffix) {
    const QString again = listing > 1 ? '_' + QString::number(listing) : QString();
    return GetPathOfFile(movie) + '/' + GetFileNameOfPath(movie) + again + suffix;
}

bool EntryIsTitle(const QString& entry, const QString& titleID) {
    const qsizetype bar = entry.indexOf('|');
    return !titleID.isEmpty() && bar >= 0 && entry.left(bar) == titleID;
}
