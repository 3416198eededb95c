// The chapter builder: the chapters the chapter dialog describes, written for
// one title or for every title of the project.

#include "mainwindow/Form1.h"
#include "media/ChapterCalc.h"
#include "media/ChapterElements.h"
#include "media/ChapterRanges.h"
#include "media/ChapterRemoval.h"
#include "media/frmChap.h"
#include "media/mAVIDecs.h"
#include "media/TitleElements.h"
#include "media/TranslationTable.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/MediaSources.h"
#include "project/ProjectTree.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <optional>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

enum class TitleBuilt { Done, Skipped, Cancelled };

int64_t NumberIn(const QString& text) { return WholeNumber(Val(text)); }

QList<ManualChapter> ManualRows(const ListView& list) {
    QList<ManualChapter> rows;
    for (int r = 1; r <= list.ItemCount(); ++r) {
        const QTreeWidgetItem* row = list.Item(r);
        rows.append({row->text(1), row->text(2), row->text(3)});
    }
    return rows;
}

QStringList ImportedStarts(const QListWidget& list) {
    QStringList starts;
    for (int i = 0; i < list.count(); ++i) starts << list.item(i)->text();
    return starts;
}

// The chapters the dialog describes for its selected title, whose movie gives
// the key frames (read once, when first needed); manual: the manual list's rows.
QList<ChapterRange> ChaptersOfDialog(const frmChap& dialog, const QString& movie, const QList<ManualChapter>& manual) {
    const int64_t lastFrame = NumberIn(dialog.lblEndFrame->text());
    std::optional<KeyFrameIndex> keyFrames;
    const NearestKeyFrame nearest = [&](int32_t frame) -> int64_t {
        if (!keyFrames) keyFrames.emplace(movie, true);
        return keyFrames->Nearest(frame);
    };
    if (dialog.optPerMin->isChecked())
        return SpacedChapters(NumberIn(dialog.lblCountChapters->text()), NumberIn(ControlTag(*dialog.lblCountChapters)),
                              lastFrame, nearest);
    if (dialog.optChapters->isChecked() && dialog.IsFromTxt)
        return ImportedChapters(ImportedStarts(*dialog.List1), lastFrame);
    if (dialog.optChapters->isChecked())
        return SpacedChapters(NumberIn(dialog.txtChapters->text()), NumberIn(ControlTag(*dialog.lblCountTime)),
                              lastFrame, nearest);
    return ManualChapters(manual, lastFrame);
}

// Whether the title's old chapters go: asked unless the mode is manual.
// Nothing when the user cancels.
std::optional<bool> ReplaceOldChapters(const frmChap& dialog, Form1& form) {
    if (dialog.Option1->isChecked()) return true;
    const QString item = dialog.Combo1->currentText();
    const int answer = MsgBox(
        GetMsg(QStringLiteral("Form1"), 3, QStringLiteral("Seems that this title has chapters. Delete them first?")) +
            QStringLiteral("\r\n") + item.mid(item.indexOf('|') + 1),
        vbYesNoCancel, QString(), &form);
    if (answer == vbCancel) return std::nullopt;
    return answer == vbYes;
}

// Builds the chapters of the title selected in the dialog. Everything is worked
// out before the tree is touched: a title that would get no chapter, or whose
// streams could not be listed, stays as it was.
TitleBuilt BuildTitle(Form1& form, const frmChap& dialog, const QList<ManualChapter>& manual) {
    ProjectTree& project = Project();
    const QString titleID = NumberText(Val(dialog.Combo1->currentText()));
    TreeNode* title = GetNodeByKey(QStringLiteral("k") + titleID);
    if (!title) return TitleBuilt::Skipped;
    const QString sourceID = project.Get1NodeInNode(title, QStringLiteral("mediasource"));
    const QString location =
        project.GetPropertyInNode(GetNodeByKey(QStringLiteral("k") + sourceID), QStringLiteral("location"));
    if (sourceID.isEmpty() || location.isEmpty()) {
        MsgBox(QStringLiteral("Title ") + titleID +
                   QStringLiteral(" names no movie file, so no chapters can be made for it."),
               vbExclamation, QString(), &form);
        return TitleBuilt::Skipped;
    }
    const QList<StreamRow> rows = StreamRowsOf(*dialog.lstTracks);
    if (rows.isEmpty()) {
        MsgBox(GetMsg(QStringLiteral("Form1"), 4, QStringLiteral("An error occured loading tracks")), vbOKOnly,
               QString(), &form);
        return TitleBuilt::Skipped;
    }
    const QList<ChapterRange> chapters = ChaptersOfDialog(dialog, PathOfLocation(location), manual);
    if (chapters.isEmpty()) return TitleBuilt::Skipped;

    const QStringList oldChapters = project.GetAllNodesInNode(title, QStringLiteral("chapter"));
    bool replaced = false;
    if (!oldChapters.isEmpty()) {
        const std::optional<bool> replace = ReplaceOldChapters(dialog, form);
        if (!replace) return TitleBuilt::Cancelled;
        replaced = *replace;
        if (replaced) RemoveChapters(oldChapters);
    }
    RemoveMediaTracks(title);  // a title's tracks live in its chapters
    Shared().FileChanged = true;

    ChapterWriter writer(title, GetOrCreateTransNode(), sourceID, rows);
    QList<int32_t> newChapters;
    for (const ChapterRange& chapter : chapters) newChapters.append(writer.Write(chapter));
    if (replaced) {
        RelinkChapterActions(
            oldChapters, newChapters,
            [&form](TreeNode* button) { form.TreeView1->scrollTo(form.TreeView1->IndexOf(button)); }, &form);
    }
    return TitleBuilt::Done;
}

// What the caller asks to be fixed before the dialog shows: the first title, or
// the title of an objectID, and the all-titles box.
void LockTitle(frmChap& dialog, bool FirstTitleOnly, const QString& TitleID, bool LockAll) {
    if (FirstTitleOnly) {
        if (dialog.Combo1->count() > 0) {
            dialog.Combo1->setCurrentIndex(0);
            dialog.Combo1->setEnabled(false);
        }
        dialog.chkAll->setEnabled(false);
        return;
    }
    if (TitleID.isEmpty()) return;
    for (int i = 0; i < dialog.Combo1->count(); ++i) {
        if (dialog.Combo1->itemText(i).section('|', 0, 0) == TitleID) {
            dialog.Combo1->setCurrentIndex(i);
            dialog.Combo1->setEnabled(false);
            break;
        }
    }
    if (LockAll) dialog.chkAll->setEnabled(false);
}

}  // namespace

void Form1::CreateChaps(bool ShowDialog, bool FirstTitleOnly, const QString& TitleID, bool LockAll, bool& AllTitles,
                        bool& ChaptersCreated) {
    frmChap& dialog = LoadChapterDialog(this);
    if (ShowDialog) {
        CenterForm(dialog, *this);
        LockTitle(dialog, FirstTitleOnly, TitleID, LockAll);
    }
    for (bool show = ShowDialog;; show = true) {
        if (show) {
            Shared().DialogOK = false;
            dialog.IsApply = false;
            ShowModal(dialog, this);
        }
        if (!Shared().DialogOK) {  // cancelled: the dialog has unloaded itself
            ChaptersCreated = false;
            return;
        }
        QList<int> items;
        if (dialog.chkAll->isChecked()) {
            for (int i = 0; i < dialog.Combo1->count(); ++i) items << i;
            AllTitles = true;
        } else if (dialog.Combo1->currentIndex() >= 0) {
            items << dialog.Combo1->currentIndex();
        }
        // Selecting a title reloads the manual list from the project: the rows the user left are kept first.
        const QList<ManualChapter> manual = ManualRows(*dialog.ListView1);
        for (int item : items) {
            dialog.SelectTitle(item);
            if (BuildTitle(*this, dialog, manual) == TitleBuilt::Cancelled) break;
        }
        if (!dialog.IsApply) {
            dialog.Unload();
            ChaptersCreated = true;
            return;
        }
        dialog.Combo1_Click();  // shows the chapters just made
    }
}

void Form1::mnuCreateChapters_Click() {
    bool allTitles = false, chaptersCreated = false;
    CreateChaps(true, false, QString(), true, allTitles, chaptersCreated);
}
