/*
 * Turns a stream name into the text of a track button. TrackCaption cuts the language code out of
 * the name, looks it up in the menu language list and, where the name has a type code, adds the
 * words StreamTypeText gives for it. Neither function keeps state or reports an error: input that
 * cannot be read falls back to a numbered caption or to no type text.
 */
#include "generators/setupmenu/TrackCaptions.h"

#include "menus/MenuLanguages.h"
#include "platform/vbcompat.h"

#include <array>
#include <cmath>

QString StreamTypeText(double code) {
    static const std::array<const char*, 17> kTypes = {"Other",
                                                       "Normal",
                                                       "Letterbox",
                                                       "Wide screen",
                                                       "Full screen",
                                                       "Closed Captioned",
                                                       "Forced",
                                                       "Karaoke",
                                                       "Not Specified",
                                                       "Large",
                                                       "Children",
                                                       "Director Commentary",
                                                       "Large Director Commentary",
                                                       "Director Commentary for Children",
                                                       "Normal Captions",
                                                       "Large Captions",
                                                       "Children's Captions"};
    // Checked before the cast to an index. Fractions, NaN and infinities are turned away here too,
    // so 2.5 gives an empty text, while 2 reads entry 1, "Normal".
    if (code != std::floor(code) || code < 1 || code > 17) return {};
    return QString::fromLatin1(kTypes[static_cast<size_t>(code) - 1]);
}

QString TrackCaption(const QString& streamName, bool audio, int n) {
    const QString number = QString::number(n);
    const qsizetype separator = streamName.indexOf(QLatin1String(" - "));
    // Without a separator there is no code to look up, and the type text is left out as well.
    if (separator < 0) return (audio ? QStringLiteral("Audio ") : QStringLiteral("Subtitle ")) + number;
    QString code = streamName.mid(separator + 3);
    const qsizetype semicolon = code.indexOf(';');
    const qsizetype dash = code.indexOf('-');
    qsizetype end = code.size();
    if (semicolon >= 0) end = semicolon;
    // The code ends at whichever of the two marks comes first: "en-us;2" has the dash at 2 and the
    // semicolon at 5, so "en" is left.
    if (dash >= 0 && dash < end) end = dash;
    code = code.left(end).trimmed().toLower();
    QString caption = (audio ? QStringLiteral("Unknown audio ") : QStringLiteral("Unknown subtitle ")) + number;
    // An entry is a two-letter code followed directly by the language's name. The comparison is
    // exact, so a code of another length finds nothing and the "Unknown" caption stays.
    for (const QString& entry : LanguageCodeList())
        if (entry.left(2) == code) {
            caption = entry.mid(2).trimmed();
            break;
        }
    if (const qsizetype type = streamName.indexOf(';'); type >= 0) {
        // Text without a leading number reads as 0, which has no type text. For audio button 2, a
        // name ending in " - xx;3" with xx not in the list becomes "Unknown audio 2 - Letterbox".
        const QString text = StreamTypeText(Val(streamName.mid(type + 1)));
        if (!text.isEmpty()) caption += QStringLiteral(" - ") + text;
    }
    return caption;
}
