#include "generators/setupmenu/SetupNavigation.h"

#include <algorithm>

namespace {

const QString kUp = QStringLiteral("upAction");
const QString kDown = QStringLiteral("downAction");
const QString kLeft = QStringLiteral("leftAction");
const QString kRight = QStringLiteral("rightAction");

// Each button leads up to the one above and down to the one below; the top one
// up and the bottom one down to the Main-menu button.
void ColumnLinks(const QStringList& column, const QString& main, std::vector<NavigationLink>& links) {
    for (qsizetype i = 1; i < column.size(); ++i) {
        links.push_back({column[i], kUp, column[i - 1]});
        links.push_back({column[i - 1], kDown, column[i]});
    }
    if (column.isEmpty()) return;
    links.push_back({column.first(), kUp, main});
    links.push_back({column.last(), kDown, main});
}

}  // namespace

std::vector<NavigationLink> SetupMenuLinks(const QStringList& audio, const QStringList& subtitles,
                                           const QString& main) {
    std::vector<NavigationLink> links;
    ColumnLinks(audio, main, links);
    ColumnLinks(subtitles, main, links);
    const qsizetype rows = std::min(audio.size(), subtitles.size());
    for (qsizetype i = 0; i < rows; ++i) {
        links.push_back({audio[i], kLeft, subtitles[i]});
        links.push_back({subtitles[i], kLeft, audio[i]});
        links.push_back({audio[i], kRight, subtitles[i]});
        links.push_back({subtitles[i], kRight, audio[i]});
    }
    if (!audio.isEmpty()) {
        // Down and right lead to the top of the subtitles when there are any, else back to the top of the audio.
        const QString& next = subtitles.isEmpty() ? audio.first() : subtitles.first();
        links.push_back({main, kUp, audio.last()});
        links.push_back({main, kLeft, audio.first()});
        links.push_back({main, kDown, next});
        links.push_back({main, kRight, next});
    } else if (!subtitles.isEmpty()) {
        links.push_back({main, kUp, subtitles.last()});
        links.push_back({main, kDown, subtitles.first()});
        links.push_back({main, kLeft, subtitles.first()});
        links.push_back({main, kRight, subtitles.first()});
    }
    return links;
}
