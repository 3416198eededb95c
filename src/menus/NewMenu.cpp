/*
 * Turns the new-menu dialog's fields into elements of the project tree. CreateNewMenu reads the
 * background first, since that step can refuse, and changes the tree only afterwards. It then adds
 * the menu before the tracks, because the video track's ExtraInfo names the menu, and gives the
 * menu its background ids once the tracks have theirs. Each track made is also entered in the
 * shared menu-track list, which keeps that list in step with the tree without a rebuild.
 */
#include "menus/NewMenu.h"

#include "media/mAVIDecs.h"
#include "menus/MenuBackground.h"
#include "menus/MenuLookups.h"
#include "menus/MenusState.h"
#include "menus/MenuTracks.h"
#include "platform/avifile.h"
#include "platform/dialogs.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ExtraInfo.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <optional>

namespace {

// Both the text shown and the mark LanguageElementFor compares with, so the two must stay the
// same.
const QString kNewLanguage = QStringLiteral("<new>");

// The background's source and streams, read before the tree is touched.
struct Background {
    QString mediaSourceID;  // empty: a MediaSource of its own is made
    QString location;
    // Stream indexes in the file; below 0 means no such stream.
    int32_t video = -1;
    int32_t audio = -1;
};

// The call fills in length, rate and size as well; only the index it returns is used here.
int32_t StreamIndex(const QString& file, const char* kind) {
    int32_t start = 0, length = 0, width = 0, height = 0;
    float rate = 0;
    return GetStreamInfoByType(file, QLatin1String(kind), start, length, rate, width, height);
}

// For a file the caption is both the location stored and the file opened. For another menu the two
// come from following its background and are kept apart: location goes into the track list, file
// is only read.
std::optional<Background> ReadBackground(const QString& caption) {
    Background background{QString(), caption};
    QString file = caption;
    if (!IsMenuCaption(caption) && RefusedAsLocation(caption, nullptr)) return std::nullopt;
    if (IsMenuCaption(caption)) {
        const MenuBackground other = FollowMenuBackground(MenuIdOfCaption(caption));
        if (other.link == MenuBackground::Link::NoSource) {
            MsgBox(GetMsg("frmNewMenu", 7, "Media source ID for menu not found"));
            return std::nullopt;
        }
        if (other.link != MenuBackground::Link::Found) {
            MsgBox(GetMsg("frmNewMenu", 6, "Background ID for menu not found"));
            return std::nullopt;
        }
        // A source id set here makes CreateNewMenu share the other menu's MediaSource instead of
        // adding one.
        background.mediaSourceID = other.mediaSourceID;
        background.location = other.location;
        file = other.file;
    }
    background.video = StreamIndex(file, "video");
    if (background.video < 0) {
        // The stream reader has told the user when the file cannot be read at all.
        if (AviFile::Open(file)) MsgBox("No video stream in file\r\n" + file);
        return std::nullopt;
    }
    // Sound is optional: a negative index is no refusal and later becomes a backgroundAudioID of
    // "none".
    background.audio = StreamIndex(file, "audio");
    return background;
}

// Drops the key's leading letter: "k12" gives "12". The reverse of the lookups by "k" + id.
QString IdOf(const TreeNode* element) { return element->Key().mid(1); }

// Stream 0 with "dc" gives "00dc", stream 1 with "wb" gives "01wb".
QString TrackId(int32_t streamIndex, const char* suffix) { return Format(streamIndex, "00") + QLatin1String(suffix); }

// The element listed in the entry comes first. If it is gone, or the entry has none, the language
// is looked up by its code and created only when the tree has no element for it, so one language
// does not get a second LanguageMenus.
TreeNode* LanguageElementFor(const LanguageEntry& entry) {
    if (!entry.elementID.isEmpty())
        if (TreeNode* listed = GetNodeByKey("k" + entry.elementID)) return listed;
    const QString code = entry.text == kNewLanguage ? Settings().defLang : entry.text;
    TreeNode* found = IsLanguageMenusThere(code);
    return found ? found : CreateLanguageMenusNode(code);
}

// The name "Main" with type "root" gives " -> Menu Main (root)"; a blank name gives " -> Menu
// (root)", without a doubled blank.
QString CommentText(const NewMenuChoice& choice) {
    const QString name = choice.name.trimmed().isEmpty() ? QString() : choice.name + ' ';
    return QStringLiteral(" -> Menu ") + name + '(' + choice.type + ')';
}

// The colours are copied from the settings at this moment, so a later change of the defaults does
// not reach this menu.
QString MenuExtraInfo(int32_t startFrame) {
    const ProgramSettings& settings = Settings();
    ExtraInfo info = ExtraInfo::New();
    info.SetAttr("Color1", QString::number(settings.defOverlayColor1));
    info.SetAttr("Color2", QString::number(settings.defOverlayColor2));
    info.SetAttr("Color3", QString::number(settings.defOverlayColor3));
    info.SetAttr("frame", QString::number(startFrame));
    return info.Text();
}

// The record that CountMenuVideoButtons later counts up and down; without Buttons in it, nothing
// would be counted.
QString VideoTrackExtraInfo(const QString& menuID) {
    ExtraInfo info = ExtraInfo::New();
    info.SetAttr("Buttons", QStringLiteral("0"));
    info.SetAttr("menuID", menuID);
    return info.Text();
}

// A MediaTrack of the background with the leaves both kinds share up to its trackID.
TreeNode* AppendTrack(TreeNode* menuTracks, const QString& sourceID, const QString& trackID, const char* image) {
    // The caller appends the rest, type last, so the leaves of both kinds keep one order.
    TreeNode* track = AddNewElementNode(menuTracks, QStringLiteral("MediaTrack"), QLatin1String(image));
    AddAttributeLeaf(track, QStringLiteral("mediaSourceID"), sourceID);
    AddAttributeLeaf(track, QStringLiteral("sourceTrackID"), QStringLiteral("none"));
    AddAttributeLeaf(track, QStringLiteral("trackID"), trackID);
    return track;
}

// The track must already be in the tree, since its id is both the entry's key and part of its
// text.
void ListTrack(const TreeNode* track, const QString& sourceID, const QString& location, const char* type,
               const QString& trackID) {
    Menus().MenuTrackItems.Add(
        IdOf(track), MenuTrackItem(IdOf(track), sourceID, FileNameOfLocation(location), QLatin1String(type), trackID));
}

// exitAction is written before the Action it names exists. This relies on the Action being the
// very next element made, so that it takes the number just read from NextObjectID; no other
// element may be added between the two lines.
void AppendExitAction(TreeNode* menu, const NewMenuChoice& choice) {
    const QString menuID = IdOf(menu);
    AddAttributeLeaf(menu, QStringLiteral("exitAction"), QString::number(Project().NextObjectID));
    TreeNode* action = AddNewElementNode(menu, QStringLiteral("Action"), QStringLiteral("action"));
    TreeNode* transition = AddNewElementNode(action, QStringLiteral("MenuTransitionAction"), QStringLiteral("action"));
    // Index 1 leads back to this menu. Otherwise the id is what follows the last blank: "Main 34"
    // gives "34", even when the menu's name has blanks of its own.
    const QString target =
        choice.exitIndex == 1 ? menuID : choice.exitText.mid(choice.exitText.lastIndexOf(' ') + 1).trimmed();
    AddAttributeLeaf(transition, QStringLiteral("menuID"), target);
}

}  // namespace

QList<LanguageEntry> MenuLanguageEntries() {
    QList<LanguageEntry> entries;
    const ProjectTree& project = Project();
    for (const QString& id : project.GetAllNodesInNode(ProjectRoot(), QStringLiteral("LanguageMenus"))) {
        const QString code = project.GetPropertyInNode(GetNodeByKey("k" + id), QStringLiteral("languagecode"));
        entries.append({code.isEmpty() ? QStringLiteral("??") : code, id});
    }
    if (entries.isEmpty()) entries.append({kNewLanguage, QString()});
    return entries;
}

// Compared by id, not by text, as two entries can read alike.
int PreselectedLanguageEntry(const QList<LanguageEntry>& entries, TreeNode* selected) {
    if (const TreeNode* element = LanguageMenusOfNode(selected))
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].elementID == IdOf(element)) return i;
    return 0;
}

TreeNode* LanguageMenusOfNewMenu() {
    const QList<LanguageEntry> entries = MenuLanguageEntries();
    return ElementOfID(entries[PreselectedLanguageEntry(entries, Project().Tree().SelectedItem())].elementID);
}

QString CreateNewMenu(const NewMenuChoice& choice) {
    if (!ProjectRoot()) return QString();
    const std::optional<Background> background = ReadBackground(choice.background);
    if (!background) return QString();

    // Set only after the last refusal, so a refused background does not mark the project as
    // changed.
    Shared().FileChanged = true;
    ProjectTree& project = Project();
    TreeNode* language = LanguageElementFor(choice.language);
    // Asked before the new menu is added; afterwards the list would never be empty.
    const bool firstMenu = project.GetAllNodesInNode(language, QStringLiteral("DivXMediaMenu")).isEmpty();
    TreeNode* menuTracks = GetMenuTracksOrCreate();

    TreeNode* comment =
        project.Tree().Add(language, tvwChild, QString(), CommentText(choice), QStringLiteral("comment"));
    // The comment's text is kept in its tag too.
    comment->SetTag(comment->Text());
    TreeNode* menu = AddNewElementNode(language, QStringLiteral("DivXMediaMenu"), QStringLiteral("menu"));
    const QString menuID = IdOf(menu);
    const int32_t startFrame = FrameValue(choice.startFrame), endFrame = FrameValue(choice.endFrame);
    menu->SetTag(MenuExtraInfo(startFrame));

    QString sourceID = background->mediaSourceID;
    // Only a background taken from a file gets here with no id; its new source has to exist before
    // the tracks that name it.
    if (sourceID.isEmpty()) {
        TreeNode* source = AddNewElementNode(menuTracks, QStringLiteral("MediaSource"), QStringLiteral("movielink"));
        AddAttributeLeaf(source, QStringLiteral("mediaType"), QStringLiteral("menuAvi"));
        AddAttributeLeaf(source, QStringLiteral("location"), background->location);
        sourceID = IdOf(source);
    }

    const QString videoTrackID = TrackId(background->video, "dc");
    TreeNode* video = AppendTrack(menuTracks, sourceID, videoTrackID, "movielink");
    AddAttributeLeaf(video, QStringLiteral("startFrame"), QString::number(startFrame));
    AddAttributeLeaf(video, QStringLiteral("endFrame"), QString::number(endFrame));
    AddAttributeLeaf(video, QStringLiteral("type"), QStringLiteral("video"));
    video->SetTag(VideoTrackExtraInfo(menuID));
    ListTrack(video, sourceID, background->location, "video", videoTrackID);
    AddAttributeLeaf(menu, QStringLiteral("backgroundVideoID"), IdOf(video));

    if (background->audio >= 0) {
        const QString audioTrackID = TrackId(background->audio, "wb");
        TreeNode* audio = AppendTrack(menuTracks, sourceID, audioTrackID, "audiolink");
        AddAttributeLeaf(audio, QStringLiteral("type"), QStringLiteral("audio"));
        ListTrack(audio, sourceID, background->location, "audio", audioTrackID);
        AddAttributeLeaf(menu, QStringLiteral("backgroundAudioID"), IdOf(audio));
    } else {
        AddAttributeLeaf(menu, QStringLiteral("backgroundAudioID"), QStringLiteral("none"));
    }
    AddAttributeLeaf(menu, QStringLiteral("menuType"), choice.type);
    AddAttributeLeaf(menu, QStringLiteral("menuName"), choice.name);

    // The first menu of a language becomes its starting menu; later ones leave that choice alone.
    if (firstMenu) project.UpdatePropertyInNode(language, QStringLiteral("startingMenuID"), menuID, true);
    // Index 0 writes neither an exitAction nor an Action.
    if (choice.exitIndex > 0) AppendExitAction(menu, choice);
    return menuID;
}
