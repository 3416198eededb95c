#pragma once
// The elements of a title made from a movie's stream list: the Title, its
// MediaSource, the MediaTrack of each stream with the translation of its name,
// the language a stream name gives, and the choice of the default audio and
// subtitle tracks. Objects are numbered by the caller; every objectID leaf is
// pictured as the caller says.

#include <cstdint>
#include <optional>
#include <QList>
#include <QString>

class ListView;
class QComboBox;
class TreeNode;

// One row of a stream list filled with start and end frames.
struct StreamRow {
    QString kind;     // "Video", "Audio", "Subtitle" or "Unknown"
    QString name;     // Name-Language
    QString trackID;  // "00dc", "01wb", ...
    QString startFrame;
    QString endFrame;
};

// The rows of a stream list, in order.
QList<StreamRow> StreamRowsOf(const ListView& list);

// The language a stream name gives: the text after its first "-", up to the
// next ";" or an earlier further "-" (to the end without a ";"), without blanks
// at its ends; defLang unless that is exactly two characters ("Audio - en-US;02"
// gives "en", "Audio - en-US" and "Audio" give defLang).
QString LanguageFromStreamName(const QString& streamName);

// Adds the Title with objectID id as the last child of media: objectID,
// translationLookupID and the two default tracks.
TreeNode* AddTitleElement(TreeNode* media, int32_t id, int32_t translationLookupID, const QString& defaultAudioTrack,
                          const QString& defaultSubtitleTrack, const QString& objectIDImage);

// Adds the MediaSource of the movie location to title: objectID, mediaType
// "featureAvi", location.
void AddMediaSource(TreeNode* title, int32_t id, const QString& location, const QString& objectIDImage);

// Adds under title the MediaTrack of row with objectID id: objectID,
// mediaSourceID, trackID, then a video row's startFrame and endFrame, or any other
// row's languageCode, strn and translationLookupID (id + 1) with its translation
// (lookup id + 1, Translation id + 2, the name) at the end of table; type last.
// The language is the one the stream name gives unless languageCode says it.
// Returns the objectIDs used: 1 for a video row, 3 for any other.
int32_t AddStreamTrack(TreeNode* title, TreeNode* table, const StreamRow& row, int32_t id, int32_t mediaSourceID,
                       const QString& objectIDImage, const std::optional<QString>& languageCode = std::nullopt);

// Fills the default-track choices: "<none>" first in both, then each audio row
// (resp. subtitle row) as its name, " | " and its stream index, which is the
// entry's item data. The first track is chosen when there is one, else "<none>".
void AddAudioSubtitleToComboFromListView(const ListView& list, QComboBox& audio, QComboBox& subtitles);

// The default track a choice list names: "none" for "<none>", else the chosen
// stream index with two digits at least and suffix ("01wb"); nothing when no
// entry is chosen.
std::optional<QString> ChosenDefaultTrack(const QComboBox& choices, const QString& suffix);
