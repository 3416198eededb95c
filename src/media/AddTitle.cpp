#include "media/AddTitle.h"

#include "mainwindow/Form1.h"
#include "media/frmNewTitle.h"
#include "media/TranslationTable.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "project/TreeViewToXml.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QComboBox>

namespace {

// The objectID leaves of a new title are pictured as its other attributes.
const QString kLeafImage = QStringLiteral("prop");

}  // namespace

bool AddTitle(Form1& form, const QString& FileName) {
    if (RefusedAsLocation(FileName, &form)) return false;
    frmNewTitle window(&form);
    double frameRate = 0;  // the project's rate is not this command's business
    // A movie that cannot be read is told why, and offered as no title.
    if (!ListMovieInNewTitleWindow(window, FileName, frameRate)) return false;
    Shared().DialogOK = false;
    ShowModal(window, &form);
    if (!Shared().DialogOK) return false;

    if (!WriteTitle(FileName, StreamRowsOf(*window.lstTracks),
                    ChosenDefaultTrack(*window.Combo1, QStringLiteral("wb")).value_or(QStringLiteral("none")),
                    ChosenDefaultTrack(*window.Combo2, QStringLiteral("sb")).value_or(QStringLiteral("none")))) {
        MsgBox(QStringLiteral("The project has no Media element, so the title cannot be added."), vbExclamation,
               AppTitle(), &form);
        return false;
    }
    Shared().FileChanged = true;
    return true;
}

bool WriteTitle(const QString& location, const QList<StreamRow>& rows, const QString& defaultAudioTrack,
                const QString& defaultSubtitleTrack) {
    TreeNode* media = FirstChildNamed(ProjectRoot(), QStringLiteral("media"));
    if (!media) return false;
    // Taken first, so that a new table's objectID comes before the title's.
    TreeNode* table = GetOrCreateTransNode();
    int32_t& nextObjectID = Project().NextObjectID;
    const int32_t titleID = nextObjectID;
    TreeNode* title = AddTitleElement(media, titleID, titleID + 1, defaultAudioTrack, defaultSubtitleTrack, kLeafImage);
    AddTranslation(table, titleID + 1, Settings().defLang,
                   QStringLiteral("<an other title ") + QString::number(titleID) + QStringLiteral(">"), kLeafImage);

    const int32_t sourceID = titleID + 3;
    AddMediaSource(title, sourceID, location, kLeafImage);

    int32_t id = sourceID + 1;
    for (const StreamRow& row : rows) id += AddStreamTrack(title, table, row, id, sourceID, kLeafImage);
    nextObjectID = id;
    return true;
}
