#include "menus/MenuTracks.h"

#include "menus/MenuLookups.h"
#include "menus/MenusState.h"
#include "platform/vbcompat.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"

#include <algorithm>
#include <limits>
#include <QHash>

namespace {

bool IsLeaf(const TreeNode* leaf, const char* prefix) { return TextStartsWith(leaf->Text(), QLatin1String(prefix)); }

TreeNode* ElementById(int32_t objectID) { return Project().Tree().Find("k" + QString::number(objectID)); }

// Reads a track's pieces and adds its item; the file names of sources already seen are kept in fileNames.
void AddTrackItem(const TreeNode* track, QHash<QString, QString>& fileNames) {
    QString objectID, mediaSourceID, trackID, type;
    for (const TreeNode* leaf = track->Child(); leaf; leaf = leaf->Next()) {
        if (IsLeaf(leaf, "objectid")) objectID = LeafValue(leaf->Text());
        else if (IsLeaf(leaf, "mediasourceid"))
            mediaSourceID = LeafValue(leaf->Text());
        else if (IsLeaf(leaf, "trackid"))
            trackID = LeafValue(leaf->Text());
        else if (IsLeaf(leaf, "type"))
            type = LeafValue(leaf->Text());
    }
    if (objectID.isEmpty()) return;
    auto fileName = fileNames.constFind(mediaSourceID);
    if (fileName == fileNames.constEnd()) {
        const TreeNode* source = GetNodeByKey("k" + mediaSourceID);
        fileName = fileNames.insert(
            mediaSourceID, source ? GetFileNameOfPath(Project().GetPropertyInNode(source, "location")) : QString());
    }
    Menus().MenuTrackItems.Add(objectID, MenuTrackItem(objectID, mediaSourceID, *fileName, type, trackID));
}

// Rewrites a frame leaf as "name = frame".
void SetFrameLeaf(TreeNode* leaf, const char* name, int32_t frame) {
    leaf->SetText(QLatin1String(name) + QStringLiteral(" = ") + QString::number(frame));
}

}  // namespace

QString MenuTrackItem(const QString& objectID, const QString& mediaSourceID, const QString& fileName,
                      const QString& type, const QString& trackID) {
    return objectID + '|' + mediaSourceID + '(' + fileName + QStringLiteral(")-") + type + ' ' + trackID;
}

void LoadMediaTracsFromMenuTracs() {
    Menus().MenuTrackItems.Clear();
    const TreeNode* menuTracks = FindMenuTracks();
    if (!menuTracks) return;
    QHash<QString, QString> fileNames;
    for (const TreeNode* child = menuTracks->Child(); child; child = child->Next())
        if (TextEquals(child->Text(), QStringLiteral("MediaTrack"))) AddTrackItem(child, fileNames);
}

int32_t FrameValue(const QString& text) {
    constexpr double lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(RoundHalfEven(Val(text)), lowest, highest));
}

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

void SetStartEndFrameForButton(int32_t overlayID, int32_t SetNewStartEndFrame) {
    TreeNode* track = ElementById(overlayID);
    if (!track) return;
    for (TreeNode* leaf = track->Child(); leaf; leaf = leaf->Next()) {
        if (IsLeaf(leaf, "startframe")) SetFrameLeaf(leaf, "startFrame", SetNewStartEndFrame);
        else if (IsLeaf(leaf, "endframe"))
            SetFrameLeaf(leaf, "endFrame", SetNewStartEndFrame);
    }
}

int32_t GetStartFrameForButtonByID(int32_t ButtonID, int32_t& overlayID) {
    const TreeNode* button = ElementById(ButtonID);
    if (!button) return -1;
    for (const TreeNode* leaf = button->Child(); leaf; leaf = leaf->Next()) {
        if (IsLeaf(leaf, "overlayid")) {
            overlayID = FrameValue(LeafValue(leaf->Text()));
            break;
        }
    }
    return overlayID > 0 ? GetStartFrameForButton(overlayID, -1) : -1;
}
