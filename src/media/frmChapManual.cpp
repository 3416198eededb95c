// The chapter dialog's manual list, kept in the order of its frames, and the
// import of a chapter file for the count mode.

#include "media/ChapterCalc.h"
#include "media/ChapterFile.h"
#include "media/frmChap.h"
#include "media/mAVIDecs.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/listview.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Masks for the Shift argument of the key handlers. They are compared for equality, so Ctrl and
// Shift held together (3) match neither one and Enter then inserts.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kRightButton = 2;

void Message(QWidget* owner, int number, const QString& english) {
    MsgBox(GetMsg(QStringLiteral("frmChap"), number, english), vbOKOnly, QString(), owner);
}

// A frame typed into an entry box: a whole number within the frames a movie can have.
std::optional<int64_t> EntryFrame(const QLineEdit& box, const QString& which, QWidget* owner) {
    const QString text = box.text().trimmed();
    bool ok = false;
    const qlonglong frame = text.toLongLong(&ok);
    // toLongLong also takes a sign, so the digit test is what refuses "-5" and "+5". An empty box
    // passes this test, having no characters to fail it, but is refused through ok.
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
    if (ok && digitsOnly && frame <= std::numeric_limits<int32_t>::max()) return frame;
    MsgBox(QStringLiteral("The ") + which + QStringLiteral(" frame must be a whole number from 0 to ") +
               QString::number(std::numeric_limits<int32_t>::max()) + QStringLiteral("."),
           vbExclamation, QString(), owner);
    return std::nullopt;
}

// Counts from 1, as ListView::Item does; a row that is not in the list gives 0.
int RowNumber(const ListView& list, QTreeWidgetItem* row) { return list.indexOfTopLevelItem(row) + 1; }

// Gives rows from..to their own number as item text.
void NumberRows(ListView& list, int from, int to) {
    for (int r = from; r <= to; ++r) list.Item(r)->setText(0, QString::number(r));
}

}  // namespace

void frmChap::EnableManually(bool Enable) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Label6, Label7, lblTime, lblFrame, txtStartFrame, txtEndFrame, ListView1,
                                         Command7, Command8, Label8, txtName})
        control->setEnabled(Enable);
}

// Does nothing outside an edit, because the tag holds the button's caption only once
// ListView1_DblClick has stored it there.
void frmChap::EndEdit() {
    if (!EditItem) return;
    EditItem = nullptr;
    Command7->setText(ControlTag(*Command7));
}

// All checks come before the first change to a row, so a refused entry leaves the rows and a
// running edit as they were; only the selection may have moved.
void frmChap::Command7_Click() {
    const std::optional<int64_t> start = EntryFrame(*txtStartFrame, QStringLiteral("start"), this);
    if (!start) return;
    const std::optional<int64_t> end = EntryFrame(*txtEndFrame, QStringLiteral("end"), this);
    if (!end) return;
    // Start and end must differ: a row of a single frame, such as 50 to 50, is refused.
    if (*start >= *end) {
        Message(this, 4, QStringLiteral("Error in frames"));
        return;
    }
    // The user may have selected another row since the double click; the neighbours checked below
    // must be those of the row in edit.
    if (EditItem) ListView1->setCurrentItem(EditItem);

    QTreeWidgetItem* row = nullptr;
    if (ListView1->ItemCount() == 0) {
        row = ListView1->InsertItem(1, QStringLiteral("1"));  // the first row is not selected
    } else {
        // With nothing selected the new row goes to the end of the list.
        if (!ListView1->SelectedItem()) ListView1->setCurrentItem(ListView1->Item(ListView1->ItemCount()));
        QTreeWidgetItem* selected = ListView1->SelectedItem();
        const int k = RowNumber(*ListView1, selected);
        const int count = ListView1->ItemCount();
        // The end frame the new start is held against. An insert goes after the selected row, so
        // that row's own end counts; an edit looks at the row before, and the first row keeps 0,
        // which means no lower limit.
        double endBefore = 0;
        if (!EditItem) endBefore = Val(selected->text(2));
        else if (k > 1)
            endBefore = Val(ListView1->Item(k - 1)->text(2));
        // Touching is allowed: after a row ending at 99, a start of 99 or 100 passes and 98 is
        // refused.
        if (endBefore > double(*start)) {
            Message(this, 5, QStringLiteral("The start frame is smaller from the last one"));
            return;
        }
        // Row k + 1 is the following neighbour in both cases, since an inserted row lands between
        // k and k + 1. The last row has no upper limit here.
        if (k<count&& double(*end)> Val(ListView1->Item(k + 1)->text(1))) {
            Message(this, 5, QStringLiteral("The start frame is bigger from the next one"));
            return;
        }
        if (EditItem) {
            // Taken before EndEdit, which sets EditItem to null.
            row = EditItem;
            EndEdit();
        } else {
            row = ListView1->InsertItem(k + 1, QString::number(k + 1));
            // count is from before the insert. With k = 2 and count = 4 the new row is 3, and the
            // old rows 3 and 4 become 4 and 5. After the last row the range is empty.
            NumberRows(*ListView1, k + 2, count + 1);
        }
        ListView1->setCurrentItem(row);  // the next insert goes after it
    }
    row->setText(1, QString::number(*start));
    row->setText(2, QString::number(*end));
    row->setText(3, txtName->text());

    // A name that begins with a positive number counts on for the next row, "3" becoming "4"; one
    // such as "Intro" reads as 0 and stays.
    if (const double name = Val(txtName->text()); name > 0) txtName->setText(NumberText(name + 1));
    txtStartFrame->setText(QString::number(*end + 1));
}

void frmChap::Command8_Click() {
    QTreeWidgetItem* selected = ListView1->SelectedItem();
    if (!selected) return;
    const int k = RowNumber(*ListView1, selected);
    const int count = ListView1->ItemCount();
    // Runs before the removal, so the rows are still at their old positions and each gets the
    // number it will have afterwards.
    for (int r = k + 1; r <= count; ++r) ListView1->Item(r)->setText(0, QString::number(r - 1));
    // Only deleting the last row moves the proposed start: with rows ending at 99 and 199,
    // deleting the second proposes 100. An emptied list starts again at 0.
    if (k == count) {
        txtStartFrame->setText(count == 1 ? QStringLiteral("0")
                                          : NumberText(Val(ListView1->Item(count - 1)->text(2)) + 1));
    }
    // Must come before the row leaves the list, or EditItem would keep pointing to it.
    if (selected == EditItem) EndEdit();
    ListView1->RemoveItem(k);
}

void frmChap::ListView1_DblClick() {
    QTreeWidgetItem* selected = ListView1->SelectedItem();
    if (!selected) return;
    // Saved only when no edit is running. On a second double click the button already shows the
    // edit caption, and storing that would lose the normal one for EndEdit.
    if (!EditItem) SetControlTag(*Command7, Command7->text());
    EditItem = selected;
    txtStartFrame->setText(selected->text(1));
    txtEndFrame->setText(selected->text(2));
    txtName->setText(selected->text(3));
    Command7->setText(lblEdit->text());
}

void frmChap::ListView1_ItemClick(QTreeWidgetItem* Item) {
    txtName->setText(QString::number(RowNumber(*ListView1, Item) + 1));
}

void frmChap::ListView1_KeyDown(int KeyCode, int) {
    if (KeyCode == vbKeyDelete) Command8_Click();
}

void frmChap::txtEndFrame_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode != vbKeyReturn) return;
    KeyCode = 0;
    if (Shift == kCtrl) {
        GoToFrame();
    } else if (Shift == kShift) {
        EndBeforeNextKeyFrame();
    } else {
        Command7_Click();
        txtEndFrame->selectAll();  // typing replaces it
    }
}

// The frame before the key frame at or after the end frame; the title's last
// frame when no key frame follows. A movie whose key frames cannot be read
// leaves the box as it is, after the reader's message.
void frmChap::EndBeforeNextKeyFrame() {
    const std::optional<QString> movie = SelectedMovie();
    if (!movie) return;
    // Clamped while still a double, because converting a value outside the int32_t range is
    // undefined. An empty box counts as frame 0.
    const double frame =
        std::clamp(RoundHalfEven(Val(txtEndFrame->text())), 0.0, double(std::numeric_limits<int32_t>::max()));
    const std::optional<int32_t> next = FindNextKeyFrame(*movie, static_cast<int32_t>(frame));
    if (!next) return;
    // A negative result means that no key frame follows; a key frame at 250 gives 249.
    txtEndFrame->setText(*next < 0 ? lblEndFrame->text() : QString::number(*next - 1));
}

void frmChap::txtName_GotFocus() { txtName->selectAll(); }

void frmChap::Command9_Click() {
    // The import needs a title, whose frame rate and end frame are passed to the reader.
    if (Combo1->currentIndex() < 0) {
        Message(this, 10, QStringLiteral("Please select a title"));
        return;
    }
    CdlgEx dialog;
    dialog.hOwner = this;
    dialog.InitDir = Settings().LastFolderUsed;
    // Makes cancelling the dialog throw, so the catch below leaves without touching the earlier
    // import.
    dialog.CancelError = true;
    dialog.Filter = QStringLiteral("*.txt|*.txt");
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist;
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return; }
    Settings().LastFolderUsed = dialog.Filename;

    // Read apart from the list, so that a refused file leaves the last import as it was.
    const ChapterFileRead read = ReadChapterFile(dialog.Filename, MovieFPS, WholeNumber(Val(lblEndFrame->text())));
    if (!read.error.isEmpty()) {
        MsgBox(read.error, vbExclamation, QString(), this);
        return;
    }
    if (read.starts.isEmpty()) {
        MsgBox(GetMsg(QStringLiteral("frmChap"), 9, QStringLiteral("Can not find any chapter")) +
                   QStringLiteral("\r\n") + dialog.Filename,
               vbOKOnly, QString(), this);
        return;
    }
    List1->clear();
    List1->addItems(read.starts);
    lblCountTime->setText(QStringLiteral("from ") + GetFileNameOfPath(dialog.Filename) + QStringLiteral(" file"));
    // Set once the list is filled and before the box and the option change, so that anything
    // reacting to those finds the import in place.
    IsFromTxt = true;
    // The starts divide the title into one chapter more than their number: 4 starts give 5
    // chapters.
    txtChapters->setText(QString::number(read.starts.size() + 1));
    optChapters->setChecked(true);  // also when txtChapters already held that count
}

void frmChap::Command9_MouseUp(int Button) {
    if (Button != kRightButton) return;
    // The flag and the list are cleared first, so that CalcChapters works without the imported
    // starts.
    IsFromTxt = false;
    List1->clear();
    CalcChapters();
}
