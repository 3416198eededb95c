/*
 * Appends chapters to a title in the order Write is called, numbering elements straight from the
 * project's NextObjectID. One writer has to serve all chapters of a title: it remembers which
 * lookups the first chapter made for the stream names, and later chapters refer to those. A new
 * writer would make a second set.
 */
#include "media/ChapterElements.h"

#include "media/TranslationTable.h"
#include "platform/dialogs.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

namespace {

QString TrackNumber(int row) { return Format(row, QStringLiteral("00")); }

}  // namespace

ChapterWriter::ChapterWriter(TreeNode* title, TreeNode* table, const QString& mediaSourceID,
                             const QList<StreamRow>& rows, const std::optional<QString>& trackLanguage)
    : title_(title),
      table_(table),
      mediaSourceID_(mediaSourceID),
      rows_(rows),
      trackLanguage_(trackLanguage),
      lookups_(rows.size(), 0) {}

int32_t ChapterWriter::Write(const ChapterRange& range) {
    // A reference to the project's own counter, so each change below takes effect at once and
    // WriteTrack carries on from it.
    int32_t& nextObjectID = Project().NextObjectID;
    const QString announcement = QStringLiteral(" -> Chapter ") + range.label;
    // The announcement gets an empty key and uses up no objectID. It must directly precede the
    // chapter, since RemoveChapters looks for it there.
    Project().Tree().Add(title_, tvwChild, TreeKey(), announcement, QStringLiteral("comment"))->SetTag(announcement);

    const int32_t id = nextObjectID;
    TreeNode* chapter =
        AddElementNode(title_, QStringLiteral("Chapter"), id, QStringLiteral("chapter"), kObjectIDImage);
    nextObjectID = id + 1;
    AddAttributeLeaf(chapter, QStringLiteral("translationLookupID"), QString::number(id + 1));
    AddTranslation(table_, id + 1, Settings().defLang, range.label, kObjectIDImage);
    // A chapter with ID 40 puts its lookup at 41 and the translation at 42, so its first track
    // gets 43.
    nextObjectID = id + 3;

    for (int row = 0; row < rows_.size(); ++row) WriteTrack(chapter, range, row);
    // Cleared only after the loop, so that every row has had its turn to make a lookup.
    firstChapter_ = false;
    return id;
}

void ChapterWriter::WriteTrack(TreeNode* chapter, const ChapterRange& range, int row) {
    int32_t& nextObjectID = Project().NextObjectID;
    const StreamRow& stream = rows_[row];
    // Lower case here serves the comparisons below, the choice of image and the value of the type
    // leaf.
    const QString type = stream.kind.toLower();
    TreeNode* track = AddElementNode(chapter, QStringLiteral("MediaTrack"), nextObjectID,
                                     ImageOfMediaTrackType(type.toStdString()), kObjectIDImage);
    ++nextObjectID;
    AddAttributeLeaf(track, QStringLiteral("mediaSourceID"), mediaSourceID_);
    AddAttributeLeaf(track, QStringLiteral("sourceTrackID"), QStringLiteral("none"));

    if (type == QLatin1String("video")) {
        // The row number in two digits plus a suffix for the kind: row 0 as video gives "00dc",
        // row 1 as audio "01wb".
        AddAttributeLeaf(track, QStringLiteral("trackID"), TrackNumber(row) + QStringLiteral("dc"));
        AddAttributeLeaf(track, QStringLiteral("startFrame"), QString::number(range.start));
        AddAttributeLeaf(track, QStringLiteral("endFrame"), QString::number(range.end));
    } else if (type == QLatin1String("audio") || type == QLatin1String("subtitle")) {
        const bool audio = type == QLatin1String("audio");
        // A language given to the constructor wins over the one in the stream name, for all audio
        // and subtitle rows alike.
        const QString language = trackLanguage_ ? *trackLanguage_ : LanguageFromStreamName(stream.name);
        AddAttributeLeaf(track, QStringLiteral("trackID"), TrackNumber(row) + (audio ? "wb" : "sb"));
        AddAttributeLeaf(track, QStringLiteral("languageCode"), language);
        if (firstChapter_) {
            AddAttributeLeaf(track, QStringLiteral("strn"), stream.name);
            // Kept for the later chapters, which skip this block. If the track has ID 44, the
            // lookup is 45, its translation 46, and the next track 47.
            lookups_[row] = nextObjectID;
            AddTranslation(table_, lookups_[row], language, stream.name, kObjectIDImage);
            nextObjectID += 2;
        }
        AddAttributeLeaf(track, QStringLiteral("translationLookupID"), QString::number(lookups_[row]));
    } else {
        MsgBox(GetMsg(QStringLiteral("Form1"), 5, QStringLiteral("Can not detect type for stream number ")) +
               QString::number(row + 1));
        // Leaves before the type leaf is written; the track and its two source leaves stay in the
        // tree. The message comes once per chapter for such a row.
        return;
    }
    AddAttributeLeaf(track, QStringLiteral("type"), type);
}
