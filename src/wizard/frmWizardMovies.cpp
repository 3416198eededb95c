// The wizard's movies page: the movies of the project, their chapters and the
// details of their streams.

#include "wizard/frmWizard.h"

#include "mainwindow/Form1.h"
#include "mainwindow/NewProject.h"
#include "media/AddTitle.h"
#include "media/mAVIDecs.h"
#include "platform/avifile.h"
#include "platform/dialogs.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"
#include "wizard/Info.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// The item value of a movie for which chapters were made here.
constexpr int kChaptersMade = 1;
// Where a list entry keeps the objectID of its movie's title.
constexpr int kTitleRole = Qt::UserRole + 1;

// The objectID of the project's last title, the one AddTitle adds.
QString LastTitleID() {
    const TreeNode* media = FirstChildNamed(ProjectRoot(), QStringLiteral("media"));
    const QStringList titles = media ? Project().GetAllNodesInNode(media, QStringLiteral("title")) : QStringList();
    return titles.isEmpty() ? QString() : titles.last();
}

}  // namespace

bool frmWizard::AddMovie(const QString& path) {
    bool added = false;
    QString titleId;
    if (!ProjectCreated) {
        added = CreateNewFile(mainWindow_, path, QString(), titleId, true);
        ProjectCreated = added;
    } else {
        added = AddTitle(mainWindow_, path);
        if (added) titleId = LastTitleID();
    }
    if (added) {
        auto* entry = new QListWidgetItem(path);  // owned by the list once added
        entry->setData(Qt::UserRole, 0);
        entry->setData(kTitleRole, titleId);
        List1->addItem(entry);
    }
    return added;
}

QString frmWizard::MovieTitleID(int i) const { return List1->item(i)->data(kTitleRole).toString(); }

void frmWizard::Command1_Click() {
    const std::optional<QString> chosen = ShowOpenMovies(this, QStringLiteral("Select movies"));
    if (!chosen) return;
    const QStringList movies = MultiSelectFiles(*chosen);
    if (movies.isEmpty() || movies.first().isEmpty()) return;
    if (movies.size() == 1) {
        if (!AddMovie(movies.first())) return;
        Settings().LastFolderUsed = movies.first();
    } else {
        Settings().LastFolderUsed = GetPathOfFile(movies.first()) + '/';
        // A declined movie is passed over; until one makes the project, the next tries again.
        for (const QString& movie : movies) AddMovie(movie);
    }
    ChaptersMade.resize(List1->count(), false);
    btnNext->setEnabled(List1->count() >= 1);
}

// Finds the title, and flags the movie, by the list entry, never by its file:
// the same movie may be listed twice, as two titles.
void frmWizard::Command3_Click() {
    const int selected = List1->currentRow();
    if (selected < 0 || !List1->item(selected)->isSelected()) return;
    bool allTitles = false, made = false;
    mainWindow_.CreateChaps(true, false, MovieTitleID(selected), false, allTitles, made);
    if (!made) return;
    for (int i = 0; i < List1->count(); ++i)
        if (allTitles || i == selected) {
            List1->item(i)->setData(Qt::UserRole, kChaptersMade);
            ChaptersMade[i] = true;
        }
}

void frmWizard::List1_Click() {
    if (List1->currentRow() != -1) GetInfo(List1->currentItem()->text());
}

// A rate or scale of 0 in a damaged header leaves a rate or a length unknown: "?".
void frmWizard::GetInfo(const QString& AviName) {
    const std::unique_ptr<AviFile> file = AviFile::Open(AviName);
    Info1->Clear();
    Info2->Clear();
    if (!file) {
        MsgBox(GetMsg(QStringLiteral("frmWizard"), 7, QStringLiteral("Error geting info for file")), vbOKOnly,
               QString(), this);
        return;
    }
    for (int i = 0; i < int(file->Info().streams); ++i) {
        const AviStreamInfo& stream = file->StreamInfo(i);
        const StreamDescription shown = DescribeStream(file->Info(), stream, QStringLiteral("?"));
        const QString details = shown.details + QStringLiteral("\r\n") + stream.name;
        if (shown.kind == QLatin1String("Video")) lblVideo->setText(shown.kind + ' ' + details);
        else if (shown.kind == QLatin1String("Audio"))
            Info1->AddLine({shown.kind, details}, 0, 2);
        else if (shown.kind == QLatin1String("Subtitle"))
            Info2->AddLine({shown.kind, details}, 0, 2);
    }
}
