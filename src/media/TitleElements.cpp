/*
 * Turns stream list rows into project tree nodes and into the choices for a title's default
 * tracks. StreamRowsOf copies the list into plain rows, AddStreamTrack makes a MediaTrack from one
 * such row, and the combo filling keeps the row's position as item data for ChosenDefaultTrack to
 * read back. The adders take their object numbers as arguments and do not touch the project's
 * counter, so the caller must advance it itself, for AddStreamTrack by the count it returns.
 */
#include "media/TitleElements.h"

#include "media/TranslationTable.h"
#include "platform/listview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"

#include <QComboBox>

namespace {

const QString kNoTrack = QStringLiteral("<none>");

// The index goes in twice: in the text for the user, and as item data for ChosenDefaultTrack,
// which therefore need not take the text apart.
void AddTrackChoice(QComboBox& choices, const StreamRow& row, int streamIndex) {
    choices.addItem(row.name + QStringLiteral(" | ") + QString::number(streamIndex), streamIndex);
}

// Entry 0 is kNoTrack, so a count below 2 means that no track was added after it.
void ChooseFirstTrack(QComboBox& choices) { choices.setCurrentIndex(choices.count() < 2 ? 0 : 1); }

}  // namespace

QList<StreamRow> StreamRowsOf(const ListView& list) {
    QList<StreamRow> rows;
    // The list counts its rows from 1 and the result from 0, so row 1 becomes element 0. That
    // position later serves as the stream index.
    for (int r = 1; r <= list.ItemCount(); ++r) {
        const QTreeWidgetItem* item = list.Item(r);
        // Column 2, the info text, is skipped, so the fields come from columns 0, 1, 3, 4 and 5.
        rows.append({item->text(0), item->text(1), item->text(3), item->text(4), item->text(5)});
    }
    return rows;
}

QString LanguageFromStreamName(const QString& streamName) {
    const qsizetype dash = streamName.indexOf('-');
    if (dash < 0) return Settings().defLang;
    qsizetype end = streamName.indexOf(';', dash + 1);
    const qsizetype nextDash = streamName.indexOf('-', dash + 1);
    // Without a ";" the rest of the name is the code, whatever follows in it.
    if (end < 0) end = streamName.size();
    else if (nextDash >= 0 && nextDash < end)
        end = nextDash;
    // In "Audio - en-US;02" the first dash is at 6, the semicolon at 13 and the further dash at
    // 10, so end is 10, mid(7, 3) gives " en" and trimming leaves "en".
    const QString code = streamName.mid(dash + 1, end - dash - 1).trimmed();
    return code.size() == 2 ? code : Settings().defLang;
}

TreeNode* AddTitleElement(TreeNode* media, int32_t id, int32_t translationLookupID, const QString& defaultAudioTrack,
                          const QString& defaultSubtitleTrack, const QString& objectIDImage) {
    TreeNode* title = AddElementNode(media, QStringLiteral("Title"), id, QStringLiteral("movie"), objectIDImage);
    AddAttributeLeaf(title, QStringLiteral("translationLookupID"), QString::number(translationLookupID));
    AddAttributeLeaf(title, QStringLiteral("defaultAudioTrack"), defaultAudioTrack);
    AddAttributeLeaf(title, QStringLiteral("defaultSubtitleTrack"), defaultSubtitleTrack);
    return title;
}

void AddMediaSource(TreeNode* title, int32_t id, const QString& location, const QString& objectIDImage) {
    TreeNode* source = AddElementNode(title, QStringLiteral("MediaSource"), id, QStringLiteral("movie"), objectIDImage);
    AddAttributeLeaf(source, QStringLiteral("mediaType"), QStringLiteral("featureAvi"));
    AddAttributeLeaf(source, QStringLiteral("location"), location);
}

int32_t AddStreamTrack(TreeNode* title, TreeNode* table, const StreamRow& row, int32_t id, int32_t mediaSourceID,
                       const QString& objectIDImage, const std::optional<QString>& languageCode) {
    // Lower case here serves the comparison below, the choice of image and the stored type leaf
    // alike.
    const QString type = row.kind.toLower();
    TreeNode* track = AddElementNode(title, QStringLiteral("MediaTrack"), id, ImageOfMediaTrackType(type.toStdString()),
                                     objectIDImage);
    AddAttributeLeaf(track, QStringLiteral("mediaSourceID"), QString::number(mediaSourceID));
    AddAttributeLeaf(track, QStringLiteral("trackID"), row.trackID);
    int32_t used = 1;
    if (type == QLatin1String("video")) {
        AddAttributeLeaf(track, QStringLiteral("startFrame"), row.startFrame);
        AddAttributeLeaf(track, QStringLiteral("endFrame"), row.endFrame);
    } else {
        const QString language = languageCode ? *languageCode : LanguageFromStreamName(row.name);
        AddAttributeLeaf(track, QStringLiteral("languageCode"), language);
        AddAttributeLeaf(track, QStringLiteral("strn"), row.name);
        // With id 40 the track is 40, its lookup 41 and the Translation 42, hence the 3 returned
        // below.
        AddAttributeLeaf(track, QStringLiteral("translationLookupID"), QString::number(id + 1));
        AddTranslation(table, id + 1, language, row.name, objectIDImage);
        used = 3;
    }
    AddAttributeLeaf(track, QStringLiteral("type"), type);
    return used;
}

void AddAudioSubtitleToComboFromListView(const ListView& list, QComboBox& audio, QComboBox& subtitles) {
    for (QComboBox* choices : {&audio, &subtitles}) {
        choices->clear();
        choices->addItem(kNoTrack);
    }
    const QList<StreamRow> rows = StreamRowsOf(list);
    // r counts all rows, not those of one kind: after a video row, the first audio row gets index
    // 1.
    for (int r = 0; r < rows.size(); ++r) {
        const QString kind = rows[r].kind.toLower();
        if (kind == QLatin1String("audio")) AddTrackChoice(audio, rows[r], r);
        else if (kind == QLatin1String("subtitle"))
            AddTrackChoice(subtitles, rows[r], r);
    }
    ChooseFirstTrack(audio);
    ChooseFirstTrack(subtitles);
}

std::optional<QString> ChosenDefaultTrack(const QComboBox& choices, const QString& suffix) {
    const int chosen = choices.currentIndex();
    if (chosen < 0) return std::nullopt;
    if (chosen == 0) return QStringLiteral("none");
    return Format(choices.currentData().toLongLong(), QStringLiteral("00")) + suffix;
}
