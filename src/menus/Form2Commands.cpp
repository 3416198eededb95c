// The action-list editor's commands: add or update a row, Delete, Edit, Ok,
// Cancel and Help.

#include "menus/Form2.h"

#include "platform/dialogs.h"
#include "platform/help.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <optional>
#include <QListWidget>

namespace {

QString Message(int number, const char* english) {
    return GetMsg(QStringLiteral("Form2"), number, QString::fromLatin1(english));
}

// The targets a new row takes; ID2 stays as the row had it when secondID is not set.
struct RowValues {
    // firstID goes to column 1 of the lstActions row and secondID to column 2; column 0 takes the
    // type.
    QString firstID;
    std::optional<QString> secondID;
};

}  // namespace

// The position k in List1 chooses the branch: 0 and 1 need a title and a track, 2 and 3 a title
// and a chapter, 4 a menu, and a higher one a button. Reordering the entries of List1 therefore
// changes what each one asks for. Each refusal returns before a row is touched, so edit mode and
// the pending target stay as they were.
void Form2::Command1_Click() {
    const int k = List1->currentRow();
    if (k < 0) return;
    const QTreeWidgetItem* title = lstTitles->SelectedItem();
    RowValues values;
    if (k < 2) {
        const QTreeWidgetItem* track = lstTracks->SelectedItem();
        if (!title || !track) {
            MsgBox(Message(1, "Please, select a Title and a Track"), vbOKOnly, QString(), this);
            return;
        }
        QString trackID = track->text(3);
        if (k == 0 && track->text(0) != QLatin1String("Subtitle")) {
            const int answer = MsgBox(Message(2,
                                              "Seems that the track you selected is not a subtitle track. Ok to "
                                              "continue, No to set to <none>, Cancel to exit."),
                                      vbYesNoCancel, QString(), this);
            if (answer == vbCancel) return;
            if (answer == vbNo) trackID = QStringLiteral("<none>");
        }
        if (k == 1 && track->text(0) != QLatin1String("Audio") &&
            MsgBox(Message(3, "Seems that the track you selected is not an audio track. Ok to continue?"), vbYesNo,
                   QString(), this) == vbNo)
            return;
        values = {title->text(1), trackID};
    } else if (k < 4) {
        const QTreeWidgetItem* chapter = lstChapters->SelectedItem();
        if (!title || !chapter) {
            MsgBox(Message(4, "Please, select a Title and a Chapter"), vbOKOnly, QString(), this);
            return;
        }
        // For chapter row "0", which lstTitles_ItemClick puts first, column 1 is the title's own
        // ID, so both IDs of the action are then the same.
        values = {title->text(1), chapter->text(1)};
    } else if (k == 4) {
        const QTreeWidgetItem* menu = lstMenus->SelectedItem();
        if (!menu) {
            MsgBox(Message(5, "Please, select a Menu"), vbOKOnly, QString(), this);
            return;
        }
        values.firstID = menu->text(3);
    } else {
        const QTreeWidgetItem* button = lstButtons->SelectedItem();
        if (!button) {
            MsgBox(Message(6, "Please,  select a button"), vbOKOnly, QString(), this);
            return;
        }
        // The placeholder row that lstMenus_ItemClick adds for a menu without buttons can be
        // selected like a button, but its column 0 is empty.
        if (button->text(0).isEmpty()) {
            MsgBox(Message(7, "No buttons in menu"), vbOKOnly, QString(), this);
            return;
        }
        values.firstID = button->text(0);
    }

    const QString type = List1->item(k)->text();
    // EditIndex_ counts from 1 and 0 means adding, so a null row, whether from 0 or from an index
    // that finds nothing, leads to a new row at the next step.
    QTreeWidgetItem* row = EditIndex_ > 0 ? lstActions->Item(EditIndex_) : nullptr;
    if (!row) row = lstActions->AddItem(type);
    row->setText(0, type);
    row->setText(1, values.firstID);
    if (values.secondID) row->setText(2, *values.secondID);
    EditIndex_ = 0;
    RestoreNormalCaptions();
    TargetPending_ = false;
}

void Form2::Command2_Click() {
    QTreeWidgetItem* row = lstActions->SelectedItem();
    if (!row) return;
    // Edit mode has to end before the row goes, because EditIndex_ is a position: after deleting
    // row 2 of 3 while it is edited, 2 would name the former row 3 and the next update would
    // overwrite it.
    if (EditIndex_ > 0) LeaveEditMode();
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete row;
}

void Form2::Command3_Click() {
    if (TargetPending_ && MsgBox(Message(8, "Add changes to list ofActions?"), vbYesNo, QString(), this) == vbYes)
        Command1_Click();
    Shared().DialogOK = true;
    accept();  // hidden, for the opener to read the rows
}

void Form2::Command4_Click() {
    // Unload leaves DialogOK alone, so it is cleared here; otherwise a true value left from an
    // earlier Ok would still stand.
    Shared().DialogOK = false;
    Unload();
}

void Form2::Command5_Click() { lstActions_DblClick(); }

void Form2::Command6_Click() { HtmlHelp(Settings().HelpOnTop ? this : nullptr, HelpFile(), HH_HELP_CONTEXT, 4); }
