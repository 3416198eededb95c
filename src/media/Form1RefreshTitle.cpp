// Refresh Title: the selected title's tracks, or its chapters, rebuilt from the
// streams its movie holds now. The movie and every chapter's frames are read
// before anything is removed, so a title that cannot be refreshed stays as it was.

#include "mainwindow/Form1.h"
#include "media/ChapterCalc.h"
#include "media/ChapterElements.h"
#include "media/ChapterRemoval.h"
#include "media/frmChap.h"
#include "media/mAVIDecs.h"
#include "media/TitleElements.h"
#include "media/TranslationTable.h"
#include "menus/NewButton.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <algorithm>
#include <optional>

namespace {

struct TitleMovie {
    QString sourceID;
    QList<StreamRow> rows;
    int64_t lastFrame = 0;  // of the last video stream
};

// The streams of the title's movie. Nothing, after a message, when the title
// names no movie, the movie cannot be read or it has no video frames.
std::optional<TitleMovie> ReadTitleMovie(const TreeNode* title, QWidget* owner) {
    const ProjectTree& project = Project();
    TitleMovie movie;
    movie.sourceID = project.Get1NodeInNode(title, QStringLiteral("mediasource"));
    const QString location =
        project.GetPropertyInNode(GetNodeByKey(ElementKey(movie.sourceID)), QStringLiteral("location"));
    const QString titleID = title->Key().mid(1);
    if (movie.sourceID.isEmpty() || location.isEmpty()) {
        MsgBox(QStringLiteral("Title ") + titleID + QStringLiteral(" names no movie file, so it cannot be refreshed."),
               vbExclamation, QString(), owner);
        return std::nullopt;
    }
    const QString path = PathOfLocation(location);
    ListView list;
    double frameRate = 0;
    ListStreamsInListView(path, list, true, frameRate);  // an unreadable file has its message there
    if (list.ItemCount() == 0) return std::nullopt;
    movie.rows = StreamRowsOf(list);
    bool video = false;
    for (const StreamRow& row : movie.rows) {
        if (row.kind.toLower() != QLatin1String("video")) continue;
        video = true;
        movie.lastFrame = WholeNumber(Val(row.endFrame));
    }
    if (!video || movie.lastFrame < 0) {  // a video without frames could hold no chapter
        MsgBox(QStringLiteral("The movie ") + path + QStringLiteral(" has no video, so title ") + titleID +
                   QStringLiteral(" cannot be refreshed."),
               vbExclamation, QString(), owner);
        return std::nullopt;
    }
    return movie;
}

// A chapter's first and last frame, read as a pair from its first MediaTrack that carries both.
std::optional<ChapterRange> ChapterFrames(const TreeNode* chapter) {
    const ProjectTree& project = Project();
    for (const QString& id : project.GetAllNodesInNode(chapter, QStringLiteral("MediaTrack"))) {
        const TreeNode* track = GetNodeByKey(ElementKey(id));
        const QString start = project.GetPropertyInNode(track, QStringLiteral("startFrame"));
        const QString end = project.GetPropertyInNode(track, QStringLiteral("endFrame"));
        if (!start.isEmpty() && !end.isEmpty()) return ChapterRange{WholeNumber(Val(start)), WholeNumber(Val(end)), {}};
    }
    return std::nullopt;
}

// The tracks of a title without chapters, one per stream, every language
// defLang; its default tracks keep their values.
void RebuildTitleTracks(TreeNode* title, const TitleMovie& movie) {
    ProjectTree& project = Project();
    RemoveMediaTracks(title);
    const QString defaultAudio = project.GetPropertyInNode(title, QStringLiteral("defaultAudioTrack"));
    const QString defaultSubtitle = project.GetPropertyInNode(title, QStringLiteral("defaultSubtitleTrack"));
    TreeNode* table = GetOrCreateTransNode();
    int32_t id = project.NextObjectID;
    for (const StreamRow& row : movie.rows)
        id += AddStreamTrack(title, table, row, id, movie.sourceID.toInt(), kObjectIDImage, Settings().defLang);
    project.NextObjectID = id + 1;  // one is left unused, as the title's refresh always numbered
    const auto writeBack = [&](const QString& name, const QString& value) {
        project.UpdatePropertyInNode(title, name, value.isEmpty() ? QStringLiteral("none") : value, false);
    };
    writeBack(QStringLiteral("defaultAudioTrack"), defaultAudio);
    writeBack(QStringLiteral("defaultSubtitleTrack"), defaultSubtitle);
}

// The chapters rebuilt with their old frames, each end lowered to the movie's
// last frame, named by number, every language defLang; every action that
// played an old chapter then plays its successor. A chapter that would start
// after the last frame is not rebuilt: the button actions that played it are
// reported, as for a chapter without successor.
void RebuildChapters(Form1& form, TreeNode* title, const QStringList& oldChapters, const QList<ChapterRange>& ranges,
                     const TitleMovie& movie) {
    RemoveChapters(oldChapters);
    ChapterWriter writer(title, GetOrCreateTransNode(), movie.sourceID, movie.rows, Settings().defLang);
    QStringList rebuilt, dropped;
    QList<int32_t> newChapters;
    for (qsizetype i = 0; i < oldChapters.size(); ++i) {
        ChapterRange range = ranges[i];
        if (range.start > movie.lastFrame) {
            dropped << oldChapters[i];
            continue;
        }
        range.end = std::min(range.end, movie.lastFrame);
        range.label = QString::number(newChapters.size() + 1);
        newChapters << writer.Write(range);
        rebuilt << oldChapters[i];
    }
    RelinkChapterActions(
        rebuilt + dropped, newChapters, [&form](TreeNode* button) { form.TreeView1->EnsureVisible(button); }, &form);
}

}  // namespace

void Form1::mnuRefreshTitle_Click() {
    TreeNode* title = Project().GetParentNode();
    if (!IsElementNamed(title, "title")) return;
    const QStringList oldChapters = Project().GetAllNodesInNode(title, QStringLiteral("chapter"));
    QList<ChapterRange> ranges;
    for (const QString& id : oldChapters) {
        const std::optional<ChapterRange> range = ChapterFrames(GetNodeByKey(ElementKey(id)));
        if (!range) {
            MsgBox(GetMsg(QStringLiteral("Form1"), 35,
                          QStringLiteral("Error in chapters. Can not found startFrame and endFrame")),
                   vbOKOnly, QString(), this);
            return;
        }
        ranges << *range;
    }
    const std::optional<TitleMovie> movie = ReadTitleMovie(title, this);
    if (!movie) return;
    Shared().FileChanged = true;
    if (oldChapters.isEmpty()) {
        RebuildTitleTracks(title, *movie);
        return;
    }
    RebuildChapters(*this, title, oldChapters, ranges, *movie);
}
