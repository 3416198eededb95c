/*
 * Writes one menu of the project tree to an XML template and builds a menu from such a template in
 * the open project. Export turns the menu's leaves into attributes and its elements into child
 * elements, in memory, and then saves the document. Insertion walks the template in document
 * order: attributes fill the new-menu dialog until the menu can be made, and each complete
 * rectangle makes a button. New buttons get new objectIDs, so TemplateInsertion remembers the old
 * IDs and targets and links the buttons after the walk.
 */
#include "menus/MenuTemplates.h"

#include "canvas/CanvasState.h"
#include "canvas/MenuCanvas.h"
#include "canvas/Undo.h"
#include "divxbuild/frmNewMenu.h"
#include "mainwindow/Form1.h"
#include "menus/MenuTracks.h"
#include "menus/NewMenu.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "platform/wholefile.h"
#include "platform/xml.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "project/XmlToTreeView.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

namespace {

bool NameIs(const pugi::xml_node& node, const char* lowerName) { return qstricmp(node.name(), lowerName) == 0; }

// Why an export stops.
struct ExportRefused {
    QString reason;
};

pugi::xml_node AppendNamedElement(pugi::xml_node parent, const QString& name) {
    if (!IsXmlName(name))
        throw ExportRefused{QStringLiteral("\"") + name + QStringLiteral("\" is not a valid element name")};
    return parent.append_child(name.toUtf8().constData());
}

// The background video's track named by trackID: its frame range goes in front
// and its source's file (absolute) becomes the value, when both are found.
void WriteBackgroundVideo(pugi::xml_node menu, QString& value) {
    const ProjectTree& project = Project();
    // On entry value holds the track's objectID. If the track or its source is not found, the
    // function leaves before it writes anything, and the attribute keeps that ID.
    const TreeNode* track = ElementOfID(value);
    if (!track) return;
    const int32_t start = FrameValue(project.GetPropertyInNode(track, QStringLiteral("startFrame")));
    const int32_t end = FrameValue(project.GetPropertyInNode(track, QStringLiteral("endFrame")));
    const TreeNode* source = ElementOfID(project.GetPropertyInNode(track, QStringLiteral("mediaSourceID")));
    if (!source) return;
    // Insertion needs both frames as well as the video: RemapTemplateNode makes no menu until it
    // has read them.
    SetXmlAttr(menu, "startFrame", QString::number(start));
    SetXmlAttr(menu, "endFrame", QString::number(end));
    value = PathOfLocation(project.GetPropertyInNode(source, QStringLiteral("location")));
    // Thrown while the document exists only in memory, so a file already at the path has not been
    // touched yet.
    if (LocationCannotHold(value)) throw ExportRefused{UnstorableLocationText(value)};
}

void WriteMenuChildren(TreeNode* menuNode, pugi::xml_node menu) {
    for (TreeNode* child = menuNode->Child(); child; child = child->Next()) {
        // A node with children is an element and is written with all it contains. A childless one
        // is read as a "name = value" leaf, and adds nothing when it has no equals sign.
        if (child->Children() > 0) {
            pugi::xml_node element = AppendNamedElement(menu, child->Text());
            if (!child->Tag().isEmpty()) AppendSnapshotTagComment(child, element);
            AddTreeChildrenToXml(child, element, true);
            continue;
        }
        const QString& text = child->Text();
        // Only the first equals sign divides the leaf, so "menuName = a=b" gives the name
        // "menuName" and the value "a=b".
        const qsizetype equals = text.indexOf('=');
        if (equals < 0) continue;
        const QString name = text.left(equals).trimmed();
        QString value = text.mid(equals + 1).trimmed();
        if (TextEquals(name, QStringLiteral("backgroundvideoid"))) WriteBackgroundVideo(menu, value);
        // A leaf whose name XML does not allow is left out, whereas an element with such a name
        // stops the export.
        if (IsXmlName(name)) SetXmlAttr(menu, name.toUtf8().constData(), value);
    }
}

// One button made by an insertion: its old up, down, left and right targets,
// its old objectID and its new one.
struct TemplateButton {
    // An empty optional means that the template had no such attribute. That differs from 0, which
    // TemplateNumber also gives for a value without a number.
    std::array<std::optional<int32_t>, 4> oldTargets;
    std::optional<int32_t> oldID;
    int32_t newID = 0;
};

// The attributes of a button's targets, in the order of oldTargets.
const char* const kTargetAttributes[4] = {"upAction", "downAction", "leftAction", "rightAction"};

// The decimal number a value starts with, 0 when none, halves to even.
int32_t TemplateNumber(const pugi::xml_attribute& attribute) {
    return FrameValue(QString::fromUtf8(attribute.value()));
}

// One insertion: what the template's elements have told so far.
class TemplateInsertion {
public:
    explicit TemplateInsertion(Form1& form) : form_(form) {}

    // The elements' attributes make the menu and the buttons; false when the menu was refused.
    bool RemapTemplateNode(const pugi::xml_node& element, QString& menuExtraInfo);
    // Walks everything below element, depth first; false ends the whole walk as soon as a menu is
    // refused.
    bool AddTemplateChildren(const pugi::xml_node& element);
    // Links the new buttons as the old ones were linked among themselves.
    void RelinkButtons() const;

private:
    bool MakeMenu(int32_t startFrame, int32_t endFrame, QString& menuExtraInfo);
    void MakeButton(const std::array<int32_t, 4>& rectangle);

    Form1& form_;
    // The editor data the next button takes; each ButtonMenu starts without.
    QString pending_;
    // Collects the old ID and targets from a ButtonMenu's attributes until its rectangle is
    // complete; MakeButton then stores and resets it.
    TemplateButton current_;
    std::vector<TemplateButton> TemplateButtonMap;
};

// Reads the element's attributes once, in their order. Name, type and video go straight into the
// dialog's fields, while the frames are held back for MakeMenu. The element's own name is not
// asked for here: whichever element carries all five menu attributes makes a menu.
bool TemplateInsertion::RemapTemplateNode(const pugi::xml_node& element, QString& menuExtraInfo) {
    // Marks a side of the rectangle that has not been read, so a real side must not have this
    // value.
    constexpr int32_t kNotRead = -100;
    const bool isButton = NameIs(element, "buttonmenu");
    const bool isRectangle = NameIs(element, "menurectangle");
    if (isButton) pending_.clear();
    bool nameSeen = false, typeSeen = false, videoSeen = false, startSeen = false, endSeen = false;
    int32_t startFrame = 0, endFrame = 0;
    std::array<int32_t, 4> rectangle{kNotRead, kNotRead, kNotRead, kNotRead};
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const char* name = attribute.name();
        if (qstricmp(name, "objectid") == 0) {
            // Only buttons are linked again by their old numbers, so the objectIDs of other
            // elements are not kept.
            if (isButton) current_.oldID = TemplateNumber(attribute);
        } else if (qstricmp(name, "startframe") == 0) {
            startFrame = TemplateNumber(attribute);
            startSeen = true;
        } else if (qstricmp(name, "endframe") == 0) {
            endFrame = TemplateNumber(attribute);
            endSeen = true;
        } else if (qstricmp(name, "backgroundvideoid") == 0) {
            videoSeen = true;
            form_.NewMenuDialog().lblVideo->setText(PathFromLocation(QString::fromUtf8(attribute.value())));
        } else if (qstricmp(name, "menutype") == 0) {
            typeSeen = true;
            QComboBox& types = *form_.NewMenuDialog().Combo1;
            const int type =
                types.findText(QString::fromUtf8(attribute.value()), Qt::MatchExactly | Qt::MatchCaseSensitive);
            // A type that the box does not list leaves its present choice standing, and still
            // counts as seen.
            if (type >= 0) types.setCurrentIndex(type);
        } else if (qstricmp(name, "menuname") == 0) {
            nameSeen = true;
            form_.NewMenuDialog().Text1->setText(QString::fromUtf8(attribute.value()));
        }
        // Tested after each attribute, so the five may come in a different order; the menu is made
        // at whichever is last.
        if (nameSeen && typeSeen && videoSeen && startSeen && endSeen) {
            if (!MakeMenu(startFrame, endFrame, menuExtraInfo)) return false;
            // Clearing one flag is enough to keep the element's remaining attributes from making
            // the menu again.
            startSeen = false;
        }
        if (isButton)
            for (int i = 0; i < 4; ++i)
                if (qstricmp(name, kTargetAttributes[i]) == 0) current_.oldTargets[i] = TemplateNumber(attribute);
        if (isRectangle) {
            static const char* const sides[4] = {"left", "top", "width", "height"};
            for (int i = 0; i < 4; ++i)
                if (qstricmp(name, sides[i]) == 0) rectangle[i] = TemplateNumber(attribute);
            // True once the fourth side is in, whatever the order: with left 10, top 20, width 100
            // and height 40, the button is made at height. Refilling the array then keeps a later
            // attribute from making it twice.
            if (std::find(rectangle.begin(), rectangle.end(), kNotRead) == rectangle.end()) {
                MakeButton(rectangle);
                rectangle.fill(kNotRead);
            }
        }
    }
    return true;
}

// The name, type and video must already be in the dialog, as only the frames are filled in here
// before AddNewMenu is called.
bool TemplateInsertion::MakeMenu(int32_t startFrame, int32_t endFrame, QString& menuExtraInfo) {
    frmNewMenu& dialog = form_.NewMenuDialog();
    dialog.txtStartFrame->setText(QString::number(startFrame));
    dialog.txtEndFrame->setText(QString::number(endFrame));
    const QString menuID = form_.AddNewMenu(false);
    TreeNode* menu = menuID.isEmpty() ? nullptr : ElementOfID(menuID);
    if (!menu) return false;  // the background was refused, with its message
    if (!menuExtraInfo.isEmpty()) {
        menu->SetTag(menuExtraInfo);
        // The editor data is handed over once: emptying the caller's string keeps a second menu of
        // the template from getting the same data.
        menuExtraInfo.clear();
    }
    // Selects the menu and calls the click handler as if the user had clicked it, because the
    // buttons that follow go to the menu on the canvas.
    Project().Tree().SetSelectedItem(menu);
    form_.TreeView1_NodeClick(menu);
    return true;
}

void TemplateInsertion::MakeButton(const std::array<int32_t, 4>& rectangle) {
    // AddButtonToMenu takes no arguments; the rectangle is put into the shared canvas state before
    // the call.
    Canvas().shB = {static_cast<float>(rectangle[0]), static_cast<float>(rectangle[1]),
                    static_cast<float>(rectangle[2]), static_cast<float>(rectangle[3])};
    const QString buttonID = form_.AddButtonToMenu();
    if (TreeNode* button = buttonID.isEmpty() ? nullptr : ElementOfID(buttonID)) {
        current_.newID = buttonID.toInt();
        // Recorded only when the button exists, so links to a button that was not made are dropped
        // in RelinkButtons.
        TemplateButtonMap.push_back(current_);
        if (!pending_.isEmpty()) button->SetTag(pending_);
    }
    // Reset even when no button was made, or the next one could inherit this ID and these targets.
    current_ = TemplateButton();
}

bool TemplateInsertion::AddTemplateChildren(const pugi::xml_node& element) {
    for (const pugi::xml_node& child : element.children()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_comment) {
            // The comment has to come after the start of its ButtonMenu, which clears pending_,
            // and before the rectangle that makes the button. Comments that do not parse as XML
            // are ignored.
            if (ParsesAsXml(child.value())) pending_ = QString::fromUtf8(child.value());
        } else if (type != pugi::node_pcdata && type != pugi::node_cdata) {
            // The menu's editor data is offered only to top-level elements; those further down get
            // an empty string.
            QString noMenuData;
            if (!RemapTemplateNode(child, noMenuData)) return false;
        }
        // Children come after the element's own attributes, so a ButtonMenu's ID and targets are
        // known before the rectangle inside it makes the button.
        if (!AddTemplateChildren(child)) return false;
    }
    return true;
}

void TemplateInsertion::RelinkButtons() const {
    ProjectTree& project = Project();
    // Compares each new button's old targets with the old ID of every recorded button. If old
    // buttons 7 and 8 became 21 and 22, and 7 had rightAction 8, then 21 gets rightAction 22. A
    // target that is no button of the template matches nothing, and that attribute is not touched
    // here.
    for (const TemplateButton& from : TemplateButtonMap) {
        TreeNode* button = ElementOfID(QString::number(from.newID));
        if (!button) continue;
        for (const TemplateButton& to : TemplateButtonMap)
            for (int i = 0; i < 4; ++i)
                if (from.oldTargets[i] && to.oldID && *from.oldTargets[i] == *to.oldID)
                    project.UpdatePropertyInNode(button, QLatin1String(kTargetAttributes[i]), QString::number(to.newID),
                                                 true);
    }
}

// The editor data of the template's menu: the first comment of its element that parses as XML.
QString TemplateMenuExtraInfo(const pugi::xml_document& doc) {
    // Only the document's very first node is considered; when something else stands before the
    // menu element, the result is empty.
    const pugi::xml_node first = doc.first_child();
    if (first.type() != pugi::node_element || !NameIs(first, "divxmediamenu")) return QString();
    // AddTemplateChildren meets this comment again and puts it in pending_, but the next
    // ButtonMenu clears it before it can reach a button.
    for (const pugi::xml_node& child : first.children())
        if (child.type() == pugi::node_comment && ParsesAsXml(child.value())) return QString::fromUtf8(child.value());
    return QString();
}

}  // namespace

QString TemplatesFolder() {
    const QString folder = JoinPath(AppPath(), QStringLiteral("Templates"));
    if (!FolderExists(folder)) MakeFolder(folder);
    return folder;
}

bool ExportTemplateToXml(const QString& path, TreeNode* menu) {
    pugi::xml_document doc;
    // Asked before the save, so that the message tells of a file that was there beforehand.
    const bool earlierFile = FileExists(path);  // a folder of that name is none
    QString reason;
    try {
        pugi::xml_node top = AppendNamedElement(doc, menu->Text());
        // Comes before the children so that it is the element's first comment, where
        // TemplateMenuExtraInfo looks for it.
        if (!menu->Tag().isEmpty()) AppendSnapshotTagComment(menu, top);
        WriteMenuChildren(menu, top);
        // The ceiling is the one that InsertTemplateFromXml reads with, so a menu too large to be
        // inserted again is refused here.
        const FileWriteResult saved = SaveXmlFile(doc, path, kTemplateFileCeiling);
        if (saved) return true;
        reason = NotWrittenText(
            saved, GetMsg(QStringLiteral("Form1"), 94,
                          QStringLiteral("The program inserts no template of that size. Make the menu smaller, for "
                                         "example by moving some of its buttons into a menu of their own.")));
    } catch (const ExportRefused& refused) { reason = refused.reason; } catch (const VbError& error) {
        reason = error.Description();
    }
    MsgBox(QStringLiteral("The template could not be saved to\n") + path + QStringLiteral("\n\n") + reason +
               (earlierFile ? QStringLiteral("\n\nAn earlier file there is left unchanged.") : QString()),
           vbExclamation);
    return false;
}

bool InsertTemplateFromXml(Form1& form, const QString& path, TreeView& tree, TreeNode* target) {
    ProjectTree& project = Project();
    // Parsed into a document of its own and handed to the project only after it has loaded, so a
    // template that fails to parse leaves the project's present document in place.
    auto parsed = std::make_unique<pugi::xml_document>();
    if (auto error = LoadXmlFile(*parsed, path, kTemplateFileCeiling)) {
        ShowXmlParseError(*error);
        return false;
    }
    project.ReplaceTreeXmlDoc(std::move(parsed));
    const pugi::xml_document& doc = project.TreeXmlDoc();
    QString menuExtraInfo = TemplateMenuExtraInfo(doc);

    // One undo step for the whole insertion: the new menu goes where the tree's
    // selection leads AddNewMenu, the comments (and, without a menu, the
    // buttons of the canvas menu) under target.
    const UndoBatch batch(form, {LanguageMenusOfNewMenu(), target});
    TemplateInsertion insertion(form);
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_comment) {
            // The counter goes up before it is used, so each comment gets a new number in its key.
            TreeNode* comment = tree.Add(target, tvwChild, TreeKey('c', ++tree.Counters().comments),
                                         QString::fromUtf8(node.value()), QStringLiteral("comment"));
            comment->SetTag(comment->Text());  // so that saving keeps it
            continue;
        }
        ++tree.Counters().elements;
        // Such a node is read like an element but is offered an empty string, so it cannot use up
        // the menu's editor data.
        const bool instruction = node.type() == pugi::node_pi || node.type() == pugi::node_declaration;
        QString noMenuData;
        if (!insertion.RemapTemplateNode(node, instruction ? noMenuData : menuExtraInfo) ||
            !insertion.AddTemplateChildren(node))
            return false;
    }
    // Without a positive CurrentMenuID that leads to an element, this step is skipped and the
    // links are still made.
    if (TreeNode* menu = ElementOfID(QString::number(Canvas().CurrentMenuID)); menu && Canvas().CurrentMenuID > 0)
        ParceMenu(form, menu);
    // Comes after the walk because a button may point to one that stands later in the template.
    insertion.RelinkButtons();
    return true;
}
