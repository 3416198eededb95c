/*
 * Tests the project tree in three passes and tells the user of each fault as it is met.
 * CheckForErrors gathers the existing objectIDs and tests the references in leaves and in extra
 * info against them; it then follows the key references of menus and buttons, and last examines
 * media files and frame values. The passes share only the tree and the form, and each hands back
 * an error flag that CheckForErrors joins. Helpers that give a text or nothing leave the telling
 * to their callers.
 */
#include "mainwindow/ProjectChecks.h"

#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/avifile.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/impossiblerates.h"
#include "platform/regularfile.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ExtraInfo.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"

#include <limits>
#include <memory>
#include <optional>
#include <QHash>
#include <QRegularExpression>
#include <string>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString Msg(int number, const char* english) {
    return GetMsg(QStringLiteral("Form1"), number, QString::fromLatin1(english));
}

// A node is shown and opened where the user can see what the message names.
void ShowNode(Form1& form, TreeNode* node) {
    form.TreeView1->EnsureVisible(node);
    node->SetExpanded(true);
}

void ReportMissingLeafTarget(Form1& form, TreeNode* leaf, const QString& form4) {
    form.TreeView1->EnsureVisible(leaf);
    const TreeNode* element = leaf->Parent();
    const QString elementName = element ? element->Text() : QString();
    // An element's key is "k" and its number, so dropping the first character turns "k12" into the
    // 12 that the message shows.
    const QString elementId = element ? element->Key().mid(1) : QString();
    TellOnMainWindow(form, Msg(26, "Error while checking at node ") + elementName + QStringLiteral(" (") + elementId +
                               Msg(27, "). ID not found ") + PlainId(form4));
}

// A reference leaf whose target is not in ids; false for any other node.
bool LeafNamesMissingId(TreeNode* leaf, const IdList& ids, std::string& buffer, QString& form4) {
    std::string_view name, value;
    // The name and value are views that may lie in the shared buffer, so they are used up here
    // before the next leaf refills it. A reference that stands for nothing is not looked up.
    if (!SplitLeafText(leaf->Utf8Text(buffer), name, value) || !IsReferenceName(name) || RefersToNothing(value))
        return false;
    // The ID is brought into the form the list holds before it is compared. The caller reads form4
    // only after a true result, since the earlier return leaves it as it was.
    form4 = IdForm(value);
    return !ids.Contains(form4);
}

// One key reference of a menu element: the element it names must exist and be
// of the required kind.
struct KeyReference {
    const char* attribute;
    const char* requiredKind;  // lower case
    int missingMsg;
    const char* missingText;
    // These two pairs frame the wrong-kind message around the element's ID and the kind found:
    // "Type of exitAction in menu " + 7 + " is not valid. Required Action, current " + "Title".
    int wrongKindMsg;
    const char* wrongKindText;
    int requiredMsg;
    const char* requiredText;
};

constexpr KeyReference StartingMenu{"startingMenuID",
                                    "divxmediamenu",
                                    14,
                                    "Missing startingMenuID in Language Menu ",
                                    15,
                                    "Type of startingMenuID in Language Menu ",
                                    16,
                                    " is not valid. Required DivXMediaMenu, current "};
constexpr KeyReference ExitAction{"exitAction", "action",
                                  17,           "Missing exitAction in menu ",
                                  18,           "Type of exitAction in menu ",
                                  19,           " is not valid. Required Action, current "};
constexpr KeyReference SelectAction{"selectAction",
                                    "action",
                                    20,
                                    "Missing selectAction in button ",
                                    21,
                                    "Type of selectAction in button ",
                                    19,
                                    " is not valid. Required Action, current "};

// True when the reference is missing or names another kind of element.
bool CheckKeyReference(Form1& form, TreeNode* element, const KeyReference& reference) {
    const QString id = Project().GetPropertyInNode(element, QString::fromLatin1(reference.attribute));
    // The target's text is lowered before the comparison, which is why requiredKind must be in
    // lower case. An ID that leads to no element takes the missing message; an element of another
    // kind takes the longer one naming both kinds.
    const TreeNode* target = ElementOfID(id);
    if (target && target->Text().toLower() == QLatin1String(reference.requiredKind)) return false;
    ShowNode(form, element);
    if (!target) TellOnMainWindow(form, Msg(reference.missingMsg, reference.missingText) + ElementObjectId(element));
    else
        TellOnMainWindow(form, Msg(reference.wrongKindMsg, reference.wrongKindText) + ElementObjectId(element) +
                                   Msg(reference.requiredMsg, reference.requiredText) + target->Text());
    return true;
}

// A regular file whose name does not start with ".".
bool IsOrdinaryFile(const QString& path) {
    return FileExists(path) && !GetFileNameOfPath(path).startsWith(QLatin1Char('.'));
}

QString MissingFileText(const QString& path, const QString& usedBy) {
    return Msg(11, "Can not find file ") + CRLF + path + CRLF + usedBy;
}

QString UnreadableFileText(const QString& path, const QString& reason, const QString& usedBy) {
    return Msg(73, "Can not read file ") + CRLF + path + CRLF + reason + CRLF + usedBy;
}

// Why a file the project uses is not there for it: missing (or hidden, or a
// folder), or a name that leads to no file (a named pipe, a device), with what
// it leads to; nothing when a regular file is there.
std::optional<QString> AbsentFileText(const QString& path, const QString& usedBy) {
    RegularFile file(path);
    // Only a name leading to something that is neither a file nor a folder gets the unreadable
    // text. A folder falls through to the missing text, and a file that exists but fails to open
    // counts as present here; for a title, AviFile::Open then has its say.
    if (!file.open(QIODevice::ReadOnly) && file.NotAFile() && !FolderExists(path))
        return UnreadableFileText(path, file.errorString(), usedBy);
    if (!IsOrdinaryFile(path)) return MissingFileText(path, usedBy);
    return std::nullopt;
}

bool CheckFrameValues(Form1& form, TreeNode* media) {
    const QList<FrameFault> faults = FrameFaults(media);
    for (const FrameFault& fault : faults) {
        ShowNode(form, fault.track);
        TellOnMainWindow(form, Msg(58, "Not a whole frame number from 0 to 2147483647: ") + fault.attribute +
                                   QStringLiteral("=\"") + fault.value + QStringLiteral("\"") +
                                   Msg(59, " in MediaTrack ") + ElementObjectId(fault.track));
    }
    return !faults.isEmpty();
}

// Why a title's movie cannot be built from: it is missing, or its streams or
// index cannot be read, or a stream declares a rate no copy keeps (the muxer
// would refuse it); nothing when it can.
std::optional<QString> TitleFileFault(const QString& path, const QString& title) {
    const QString usedBy = Msg(12, "Is used as MediaSource in title ") + title;
    if (std::optional<QString> absent = AbsentFileText(path, usedBy)) return absent;
    // An empty reason stands for a usable movie, so this relies on Open filling it whenever it
    // gives no movie. The rates are examined only once the file is open.
    QString reason;
    const std::unique_ptr<AviFile> movie = AviFile::Open(path, &reason, AviKeyFrames::Skip);
    if (movie) reason = ImpossibleRateInFile(*movie).value_or(QString());
    if (reason.isEmpty()) return std::nullopt;
    return UnreadableFileText(path, reason, usedBy);
}

bool CheckTitleSources(Form1& form, const TreeNode* media) {
    bool errors = false;
    for (const TreeNode* title : ChildElements(media, "Title")) {
        TreeNode* source = ElementOfID(Project().Get1NodeInNode(title, QStringLiteral("MediaSource")));
        // A title that leads to no source element has no file to examine and is passed over
        // without counting as an error here.
        if (!source) continue;
        const std::optional<QString> fault = TitleFileFault(MediaSourcePath(source), ElementObjectId(title));
        if (!fault) continue;
        errors = true;
        ShowNode(form, source);
        TellOnMainWindow(form, *fault);
    }
    return errors;
}

bool CheckMenuSources(Form1& form, const TreeNode* media) {
    const TreeNode* menuTracks = ElementOfID(Project().Get1NodeInNode(media, QStringLiteral("MenuTracks")));
    if (!menuTracks) return false;
    bool errors = false;
    // Built once for all sources, this map lets each message name the menu that uses the source.
    const QHash<QString, QString> menusOfTracks = MenusOfTracks(menuTracks);
    for (TreeNode* source : ChildElements(menuTracks, "MediaSource")) {
        const std::optional<QString> absent = AbsentFileText(
            MediaSourcePath(source), Msg(13, "Is used as MediaSource in menu ") + MenuOfSource(menusOfTracks, source));
        if (!absent) continue;
        errors = true;
        // Bringing the last sibling into view first, then opening the source, shows it among its
        // neighbours. The source was found as a child of menuTracks, so it has a parent.
        form.TreeView1->EnsureVisible(source->Parent()->LastChild());
        source->SetExpanded(true);
        TellOnMainWindow(form, *absent);
    }
    return errors;
}

}  // namespace

bool CheckForErrors(Form1& form, bool ShowMessage) {
    TreeNode* root = ProjectRoot();
    if (!root) return false;
    IdList ids;
    LoadIDs(root, ids);
    bool errors = false;
    ParceForErrors(form, root, ids, errors);
    ids.Clear();
    // The call stands left of || so that it runs even when an error is already known; the other
    // way round, the first fault would silence the later checks. The loops below join their
    // results in the same order.
    errors = CheckMenusForErrors(form) || errors;
    errors = CheckMediaForErrors(form) || errors;
    if (ShowMessage)
        TellOnMainWindow(
            form, Msg(22, "Checking complete with ") + (errors ? QString() : Msg(23, "no ")) + Msg(24, "errors"));
    return !errors;
}

void ParceForErrors(Form1& form, TreeNode* node, const IdList& ids, bool& HasErrors) {
    std::string buffer;
    QString form4;
    // A node without children is read as an attribute leaf, one with children as an element whose
    // tag may hold extra info. The buffer and form4 live outside the walk so that visits reuse
    // them.
    WalkFrom(node, [&](TreeNode* visited) {
        if (visited->Children() == 0) {
            if (!LeafNamesMissingId(visited, ids, buffer, form4)) return;
            HasErrors = true;
            ReportMissingLeafTarget(form, visited, form4);
            return;
        }
        const QString tag = visited->Tag();
        if (tag.isEmpty()) return;
        const ExtraInfo record(tag);
        for (const char* name : {"rectID", "menuID"}) {
            if (!record.Has(name)) continue;
            const QString id = IdForm(record.Attr(name));
            if (ids.Contains(id)) continue;
            HasErrors = true;
            TellOnMainWindow(form, Msg(28, "Error while checking at ID ") + id + Msg(29, " in extra info used by ") +
                                       RemoveExtension(AppExeName()));
        }
    });
}

bool CheckMenusForErrors(Form1& form) {
    bool errors = false;
    // The three levels are nested as the tree is: menus are sought inside their language menu and
    // buttons inside their menu. A fault on one level does not keep the levels below it from being
    // checked.
    for (TreeNode* languageMenus : ChildElements(ProjectRoot(), "LanguageMenus")) {
        errors = CheckKeyReference(form, languageMenus, StartingMenu) || errors;
        for (TreeNode* menu : ChildElements(languageMenus, "DivXMediaMenu")) {
            errors = CheckKeyReference(form, menu, ExitAction) || errors;
            for (TreeNode* button : ChildElements(menu, "ButtonMenu"))
                errors = CheckKeyReference(form, button, SelectAction) || errors;
        }
    }
    return errors;
}

bool CheckMediaForErrors(Form1& form) {
    bool errors = false;
    for (TreeNode* media : ChildElements(ProjectRoot(), "Media")) {
        errors = CheckTitleSources(form, media) || errors;
        errors = CheckMenuSources(form, media) || errors;
        errors = CheckFrameValues(form, media) || errors;
    }
    return errors;
}

bool IsFrameNumber(const QString& text) {
    // The number conversion by itself would also take a sign or leading blanks, so the pattern
    // turns away "+5" and " 5" first.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool fits = false;
    // Converting to 64 bits lets 2147483648 be compared and refused without overflow. Digits too
    // many even for that give 0, which passes the comparison, so fits must be tested too, and only
    // after the call has set it.
    return digits.match(text).hasMatch() && text.toLongLong(&fits) <= std::numeric_limits<int32_t>::max() && fits;
}

QList<FrameFault> FrameFaults(TreeNode* node) {
    QList<FrameFault> faults;
    if (!node || !node->Child()) return faults;
    // The walk also takes in the siblings after its starting node, so it starts at the first
    // child; starting at node itself would bring in tracks outside it.
    WalkFrom(node->Child(), [&](TreeNode* element) {
        if (!element->Child() || !TextEquals(element->Text(), QStringLiteral("MediaTrack"))) return;
        // Only the track's own leaves count. A track without startFrame or endFrame gives no
        // fault, while one with both wrong gives two, in leaf order.
        for (const TreeNode* leaf = element->Child(); leaf; leaf = leaf->Next()) {
            const QString name = LeafName(leaf->Text());
            if (leaf->Child() ||
                !(TextEquals(name, QStringLiteral("startFrame")) || TextEquals(name, QStringLiteral("endFrame"))))
                continue;
            const QString value = LeafValue(leaf->Text());
            if (!IsFrameNumber(value)) faults.append({element, name, value});
        }
    });
    return faults;
}
