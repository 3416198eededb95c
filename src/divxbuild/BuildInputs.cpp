/*
 * Looks over the open project before a build and stops at the first thing the build cannot carry.
 * RequireBuildableProject runs the checks in turn: each either returns quietly or raises the stop
 * through StopBuild, which never returns, so a later check runs only once the earlier ones have
 * passed. Their input is the program's and project's paths, the work folder's path and the project
 * tree.
 */
#include "divxbuild/BuildInputs.h"

#include "divxbuild/BuildFiles.h"
#include "mainwindow/ProjectChecks.h"
#include "platform/app.h"
#include "platform/commandline.h"
#include "platform/paths.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/TreeViewToXml.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <QRegularExpression>

namespace {

void RequireQuotablePlace(const QString& text, const QString& what, const QString& remedy) {
    if (!QuotableText(text))
        StopBuild(QStringLiteral("%1 %2 holds a double quote or a control character, which a command line cannot "
                                 "carry. %3")
                      .arg(what, text, remedy));
}

void RequireQuotablePaths() {
    RequireQuotablePlace(AppPath(), QStringLiteral("The program folder"),
                         QStringLiteral("Move the program to a folder without it."));
    const QString& project = Shared().ProjectPath;
    // A project path without a separator has no folder part to check; its file name is checked
    // either way.
    if (LastSeparatorIndex(project) >= 0)
        RequireQuotablePlace(GetPathOfFile(project), QStringLiteral("The project folder"),
                             QStringLiteral("Rename the folder, then open the project from there and build it again."));
    RequireQuotablePlace(GetFileNameOfPath(project), QStringLiteral("The project's file name"),
                         QStringLiteral("Save the project under another name and build it again."));
}

// The menus name the highlight bitmaps, the elements of MenuTracks the menu,
// linker and picture-video files; a menu video's objectID stands bare on its batch entry.
bool NamesWorkFiles(const TreeNode* element) {
    // The parent is tested for null first, since a top element has none. Only direct children of
    // MenuTracks count, not deeper ones.
    return TextEquals(element->Text(), QStringLiteral("DivXMediaMenu")) ||
           (element->Parent() && TextEquals(element->Parent()->Text(), QStringLiteral("MenuTracks")));
}

void RequirePlainFileIDs() {
    // At least one digit is needed: "12" and "007" match, while an empty or missing objectID, "-1"
    // and "1a" do not.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    QString fault;
    WalkFrom(ProjectRoot(), [&](TreeNode* element) {
        // The callback cannot end the walk, so once a fault is set it skips the remaining elements
        // and the first fault is the one told. Elements without children are passed over
        // unchecked.
        if (!fault.isEmpty() || !element->Child() || !NamesWorkFiles(element)) return;
        const QString id = PropertyOf(element, "objectid");
        if (!digits.match(id).hasMatch())
            fault = QStringLiteral(
                        "The %1 element with the objectID \"%2\" cannot name the files of the build: an "
                        "objectID must be a whole number in digits alone. Correct it in the project file.")
                        .arg(element->Text(), id);
    });
    if (!fault.isEmpty()) StopBuild(fault);
}

void RequireFrameNumbers() {
    const QList<FrameFault> faults = FrameFaults(ProjectRoot());
    // This return also guards first(), which needs a list that is not empty.
    if (faults.isEmpty()) return;
    const FrameFault& first = faults.first();
    StopBuild(QStringLiteral("The MediaTrack %1 has %2 \"%3\", which is not a whole frame number from 0 to 2147483647.")
                  .arg(PropertyOf(first.track, "objectid"), first.attribute, first.value));
}

// The muxer's copy of the project names the menu videos in the work folder by
// their paths as locations.
void RequireStorableWorkFolder() {
    if (LocationCannotHold(WorkFolder())) StopBuild(UnstorableLocationText(WorkFolder()));
}

}  // namespace

void RequireBuildableProject() {
    RequireQuotablePaths();
    RequireStorableWorkFolder();
    RequirePlainFileIDs();
    RequireFrameNumbers();
}
