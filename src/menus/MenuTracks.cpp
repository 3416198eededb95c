/*
 * Rebuilds the list of menu tracks from the project tree, and reads or rewrites the frame range of
 * single tracks. The rebuild empties the list shared through Menus(), visits the MediaTrack
 * children of MenuTracks and adds one composed text for each under its objectID. The frame
 * functions work on the tree itself: they go from a button to its overlay track by objectID and
 * change the track's leaves in place.
 */
#include "menus/MenuTracks.h"

#include "menus/MenuLookups.h"
#include "menus/MenusState.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <algorithm>
#include <limits>
#include <QStringBuilder>
#include <string>
#include <string_view>

namespace {

bool IsLeaf(const TreeNode* leaf, const char* prefix) { return TextStartsWith(leaf->Text(), QLatin1String(prefix)); }

TreeNode* ElementById(int32_t objectID) { return Project().Tree().Find("k" + QString::number(objectID)); }

// The rebuild reads the nodes' UTF-8 texts: it runs at every open and undo, and
// asking a node of a large tree for its text as a QString costs far more.
bool StartsWithLower(std::string_view text, std::string_view lowerPrefix) {
    // The length is tested first, or std::equal could read past the end of a shorter text. Only A
    // to Z are folded, and lowerPrefix must already be in lower case.
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char lower, char c) { return lower == (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
}

bool IsTrack(const TreeNode* node, std::string& buffer) {
    const std::string_view text = node->Utf8Text(buffer);
    // Ten is the length of "mediatrack", so this is a whole match and "MediaTracks" is not taken.
    return text.size() == 10 && StartsWithLower(text, "mediatrack");
}

// The file name of the last source asked for: a menu's tracks follow one another.
struct SourceFileName {
    QString mediaSourceID;
    QString fileName;
    // Keeps an empty ID asked for first from matching the still empty mediaSourceID.
    bool known = false;

    const QString& Of(const QString& id) {
        // The reference points into this object and its text changes with the next different ID,
        // so it must be used at once, as AddTrackItem does.
        if (known && id == mediaSourceID) return fileName;
        const TreeNode* source = GetNodeByKey("k" + id);
        mediaSourceID = id;
        fileName = source ? FileNameOfLocation(Project().GetPropertyInNode(source, "location")) : QString();
        known = true;
        return fileName;
    }
};

// Reads a track's pieces and adds its item.
void AddTrackItem(const TreeNode* track, SourceFileName& source, std::string& buffer) {
    QString objectID, mediaSourceID, trackID, type;
    // The leaves may come in a different order; if one is repeated, the last value counts.
    for (const TreeNode* leaf = track->Child(); leaf; leaf = leaf->Next()) {
        const std::string_view text = leaf->Utf8Text(buffer);
        if (StartsWithLower(text, "objectid")) objectID = LeafValue(text);
        else if (StartsWithLower(text, "mediasourceid"))
            mediaSourceID = LeafValue(text);
        else if (StartsWithLower(text, "trackid"))
            trackID = LeafValue(text);
        else if (StartsWithLower(text, "type"))
            type = LeafValue(text);
    }
    // The objectID is the key of the list, so a track without one is not listed. Of two tracks
    // with the same ID the first stays, because Add refuses the second.
    if (objectID.isEmpty()) return;
    Menus().MenuTrackItems.Add(objectID,
                               MenuTrackItem(objectID, mediaSourceID, source.Of(mediaSourceID), type, trackID));
}

// Rewrites a frame leaf as "name = frame".
void SetFrameLeaf(TreeNode* leaf, const char* name, int32_t frame) {
    leaf->SetText(QLatin1String(name) + QStringLiteral(" = ") + QString::number(frame));
}

}  // namespace

QString MenuTrackItem(const QString& objectID, const QString& mediaSourceID, const QString& fileName,
                      const QString& type, const QString& trackID) {
    // Object 12 with source 5, file "a.avi", type "video" and track 3 gives "12|5(a.avi)-video 3".
    return objectID % u'|' % mediaSourceID % u'(' % fileName % u")-" % type % u' ' % trackID;
}

void LoadMediaTracsFromMenuTracs() {
    // Cleared before the search, so a project without MenuTracks ends with an empty list and not
    // with the items of an earlier one.
    Menus().MenuTrackItems.Clear();
    const TreeNode* menuTracks = FindMenuTracks();
    if (!menuTracks) return;
    Menus().MenuTrackItems.Reserve(menuTracks->Children());
    SourceFileName source;
    std::string buffer;
    for (const TreeNode* child = menuTracks->Child(); child; child = child->Next())
        if (IsTrack(child, buffer)) AddTrackItem(child, source, buffer);
}

int32_t FrameValue(const QString& text) {
    constexpr double lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    // Clamped while still a double, since converting one outside the int32_t range is undefined.
    // "3000000000" becomes 2147483647, and "2.5" becomes 2.
    return static_cast<int32_t>(std::clamp(RoundHalfEven(Val(text)), lowest, highest));
}

// With -1 as the new frame this only reads, and returns at the first startFrame leaf. A frame of 0
// or more is written to both the start and the end leaf, and the result is the start from before:
// at 100, a new frame of 250 sets both to 250 and returns 100. A missing track gives -1, a track
// without a startFrame leaf 0.
int32_t GetStartFrameForButton(int32_t overlayID, int32_t SetNewStartEndFrame) {
    TreeNode* track = ElementById(overlayID);
    if (!track) return -1;
    int32_t start = 0;
    for (TreeNode* leaf = track->Child(); leaf; leaf = leaf->Next()) {
        if (IsLeaf(leaf, "startframe")) {
            start = FrameValue(LeafValue(leaf->Text()));
            if (SetNewStartEndFrame == -1) return start;
            SetFrameLeaf(leaf, "startFrame", SetNewStartEndFrame);
        } else if (IsLeaf(leaf, "endframe") && SetNewStartEndFrame > -1) {
            SetFrameLeaf(leaf, "endFrame", SetNewStartEndFrame);
        }
    }
    return start;
}

// Here -1 has no special meaning and is written like other values. Leaves that are missing are not
// added.
void SetStartEndFrameForButton(int32_t overlayID, int32_t SetNewStartEndFrame) {
    TreeNode* track = ElementById(overlayID);
    if (!track) return;
    for (TreeNode* leaf = track->Child(); leaf; leaf = leaf->Next()) {
        if (IsLeaf(leaf, "startframe")) SetFrameLeaf(leaf, "startFrame", SetNewStartEndFrame);
        else if (IsLeaf(leaf, "endframe"))
            SetFrameLeaf(leaf, "endFrame", SetNewStartEndFrame);
    }
}

// When the button has no overlayID leaf, overlayID keeps the caller's value, and a positive one is
// then looked up as a track. Callers should pass in 0 or less.
int32_t GetStartFrameForButtonByID(int32_t ButtonID, int32_t& overlayID) {
    const TreeNode* button = ElementById(ButtonID);
    if (!button) return -1;
    for (const TreeNode* leaf = button->Child(); leaf; leaf = leaf->Next()) {
        if (IsLeaf(leaf, "overlayid")) {
            overlayID = FrameValue(LeafValue(leaf->Text()));
            break;
        }
    }
    // An ID of 0 or less counts as no overlay and gives -1, as a missing button or track does. The
    // -1 passed on makes the call a plain read.
    return overlayID > 0 ? GetStartFrameForButton(overlayID, -1) : -1;
}
