#include "divxbuild/MuxerProjectCopy.h"

#include "divxbuild/BuildFiles.h"
#include "divxbuild/frmNewMenu.h"
#include "divxbuild/MenuVideos.h"
#include "mainwindow/Form1.h"
#include "menus/MenuLookups.h"
#include "platform/endsignals.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "platform/xml.h"
#include "project/CreateUnderWay.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QHash>
#include <QList>

namespace {

// The menu sources' locations while the tree holds the work-folder ones: a
// Create under way, so that a copy or a save made meanwhile writes the user's
// own, which every leaf gets back when the guard ends.
class SavedLocations {
public:
    SavedLocations() = default;
    SavedLocations(const SavedLocations&) = delete;
    SavedLocations& operator=(const SavedLocations&) = delete;
    ~SavedLocations() { pointing_.GiveBack(); }

    // Keeps the location the source holds.
    void Save(const QString& sourceID, const QString& location) { saved_.insert(sourceID, location); }

    // The location the source held before the stage; empty when it was not saved.
    QString LocationOf(const QString& sourceID) const { return saved_.value(sourceID); }

private:
    const CreateUnderWay pointing_;
    QHash<QString, QString> saved_;
};

// The objectID of the first menu whose background video lies on the source; empty when none has.
QString MenuOfSource(const TreeNode* menuTracks, const QString& sourceID) {
    for (const MenuVideo& video : MenuVideos(menuTracks))
        if (const TreeNode* menu = video.sourceID == sourceID ? MenuOfVideo(video.trackID) : nullptr)
            return menu->Key().mid(1);
    return QString();
}

// A ".jpg" menu source becomes the menu video the overlay stage muxes. One that
// cannot stops the build with one account: the picture, its menu and why; where
// the user cancelled the encoder's location, the build is cancelled.
void MakePictureVideo(Form1& form, const TreeNode* menuTracks, const QString& sourceID, const QString& location) {
    const QString picture = PathOfLocation(location);
    frmNewMenu& dialog = form.FreshNewMenuDialog();
    QString failure;
    const bool made = dialog.CreateAviFromaPic(
        picture, BuildFile(PictureVideoName(sourceID, FileNameOfLocation(location))), QString(), &failure);
    dialog.Unload();
    if (made) return;
    if (failure.isEmpty()) CancelBuild();
    QString why =
        GetMsg(QStringLiteral("Form1"), 72, QStringLiteral("No menu video could be made of the picture ")) + picture;
    if (const QString menu = MenuOfSource(menuTracks, sourceID); !menu.isEmpty())
        why += QStringLiteral("\r\n") + FileUseText({picture, FileUse::User::Menu, menu});
    StopBuild(why + QStringLiteral("\r\n") + failure);
}

pugi::xml_attribute AttributeNamed(const pugi::xml_node& element, const char* name) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (qstricmp(attribute.name(), name) == 0) return attribute;
    return {};
}

QHash<QString, pugi::xml_node> ElementsById(const pugi::xml_document& doc) {
    struct Walker : pugi::xml_tree_walker {
        QHash<QString, pugi::xml_node> found;
        bool for_each(pugi::xml_node& node) override {
            if (const pugi::xml_attribute id = AttributeNamed(node, "objectID"))
                found.insert(QString::fromUtf8(id.value()).trimmed(), node);
            return true;
        }
    } walker;
    pugi::xml_node top = doc.root();
    top.traverse(walker);
    return walker.found;
}

// Stops the build at the copy, the muxer's project, with why it was not
// written, as the build tells of every file of its own it cannot write.
[[noreturn]] void StopAtCopy(const QString& copyPath, const QString& why) {
    StopBuild(QStringLiteral("Can not write file ") + copyPath + QStringLiteral(": ") + why);
}

// Menus sharing a background get a MediaSource each in the copy: every further
// video of a source gets a new one, next to the source, pointing at its own menu
// file, and the tracks of its menu are moved onto it.
void GiveSharedVideosSources(const QString& copyPath, const QList<MenuVideo>& videos, const SavedLocations& saved) {
    QList<MenuVideo> sharing;
    for (const MenuVideo& video : videos)
        if (video.SharesSource() && !saved.LocationOf(video.sourceID).isEmpty()) sharing << video;
    if (sharing.isEmpty()) return;
    pugi::xml_document doc;
    if (LoadXmlFile(doc, copyPath, kProjectFileCeiling))
        StopBuild(QStringLiteral("The project copy cannot be read back: ") + copyPath);
    const QHash<QString, pugi::xml_node> elements = ElementsById(doc);
    int32_t nextID = Project().NextObjectID;
    for (const MenuVideo& video : sharing) {
        const pugi::xml_node source = elements.value(video.sourceID);
        if (!source) continue;
        const QString id = QString::number(nextID++);
        pugi::xml_node own = source.parent().insert_copy_after(source, source);
        AttributeNamed(own, "objectID").set_value(id.toUtf8().constData());
        AttributeNamed(own, "location")
            .set_value(MenuFilePath(video.fileID, saved.LocationOf(video.sourceID)).toUtf8().constData());
        for (const QString& track : TracksOfMenuVideo(video))
            if (pugi::xml_attribute link = AttributeNamed(elements.value(track), "mediaSourceID"))
                link.set_value(id.toUtf8().constData());
    }
    // The muxer reads the copy as a project: a copy larger than a project is read is not written.
    if (const FileWriteResult written = SaveXmlFile(doc, copyPath, kProjectFileCeiling); !written)
        StopAtCopy(copyPath, ProjectNotWrittenText(written));
}

}  // namespace

bool ReplaceAviNamesForOverlaysSaveAndReverse(Form1& form) {
    if (!Shared().ProjectLoaded) return true;
    ProjectTree& project = Project();
    TreeNode* menuTracks = GetMenuTracksOrCreate();
    try {
        const QString copyPath = BuildFile(GetFileNameOfPath(Shared().ProjectPath));
        SavedLocations saved;
        for (const QString& id : project.GetAllNodesInNode(menuTracks, QStringLiteral("mediasource"))) {
            TreeNode* source = ElementOfID(id);
            const QString location = project.GetPropertyInNode(source, QStringLiteral("location"));
            if (location.isEmpty()) continue;
            saved.Save(id, location);
            if (IsJpegPath(location)) MakePictureVideo(form, menuTracks, id, location);
            project.UpdatePropertyInNode(source, QStringLiteral("location"), MenuFilePath(id, location), false);
        }
        try {
            SaveTreeToXmlFile(project.Tree(), copyPath, false);
        } catch (const VbError& error) { StopAtCopy(copyPath, error.Description()); }
        GiveSharedVideosSources(copyPath, MenuVideos(menuTracks), saved);
    } catch (const VbError& error) {
        // Stopped as the program ends: nothing to tell.
        if (!EndSignals::EndHasBegun()) ShowBuildStop(error, &form);
        return false;
    }
    return true;
}
