/*
 * Lays out a fixed-size dialog that lists the streams of one movie and lets their names be edited.
 * ListMovieInNewTitleWindow fills the list and both choice boxes. Selecting a row copies its name
 * into Text1, and the Update button writes Text1 back to that row and passes it to SetStreamName.
 * Ok and Cancel leave their answer in Shared().DialogOK, which the owner reads once the dialog has
 * closed.
 */
#include "media/frmNewTitle.h"

#include "media/mAVIDecs.h"
#include "media/MediaControls.h"
#include "media/TitleElements.h"
#include "platform/listview.h"
#include "services/LangDoc.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <initializer_list>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace {

constexpr int kDropDownWidth = 160;

// A pick-only list whose drop-down is at least 160 pixels wide.
QComboBox* NewChoiceList(QWidget* parent, const char* name) {
    auto* choices = new QComboBox(parent);  // owned by the window
    choices->setObjectName(name);
    choices->setEditable(false);
    choices->view()->setMinimumWidth(kDropDownWidth);
    return choices;
}

}  // namespace

frmNewTitle::frmNewTitle(QWidget* mainWindow)
    : QDialog(mainWindow),
      Label1(NewLabel(this, "Label1", QStringLiteral("File name"))),
      lblFileName(NewLabel(this, "lblFileName", QString())),
      Label2(NewLabel(this, "Label2",
                      QStringLiteral("The Name-Language of audio and subtitle tracks should give their language, "
                                     "for example:\nVideo - en-US;MO, Audio - en-US;02, Subtitle - ro-RO;02, "
                                     "Subtitle - el-GR;02"))),
      lstTracks(new ListView(this)),
      Label3(NewLabel(this, "Label3", QStringLiteral("New Name-Language"))),
      Text1(new QLineEdit(this)),
      Command2(NewButton(this, "Command2", QStringLiteral("Update"))),
      Label4(NewLabel(this, "Label4", QStringLiteral("Default audio track"))),
      Combo1(NewChoiceList(this, "Combo1")),
      Label5(NewLabel(this, "Label5", QStringLiteral("Default subtitle track"))),
      Combo2(NewChoiceList(this, "Combo2")),
      Command1(NewButton(this, "Command1", QStringLiteral("Ok"))),
      Command3(NewButton(this, "Command3", QStringLiteral("Cancel"))) {
    setObjectName("frmNewTitle");
    setWindowTitle(QStringLiteral("Add new Title"));
    lblFileName->setFrameShape(QFrame::Panel);
    lblFileName->setFrameShadow(QFrame::Sunken);
    Label2->setWordWrap(true);
    lstTracks->setObjectName("lstTracks");
    // The column order is a contract with ListStreamsInListView, which writes the name,
    // description, TrackID, start and end frame into columns 1 to 5 by number.
    lstTracks->setHeaderLabels({"Track", "Name-Language", "Info", "TrackID", "startFrame", "endFrame"});
    Text1->setObjectName("Text1");
    PlaceControls();

    // Signals that also fire on changes made by code: the window is driven hidden too.
    connect(lstTracks, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { lstTracks_ItemClick(current); });
    connect(Command2, &QPushButton::clicked, this, &frmNewTitle::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &frmNewTitle::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmNewTitle::Command3_Click);

    // Load.
    LoadTextForDesign(*this);
    lstTracks->SetFullRowSelect(true);
    if (mainWindow) CenterForm(*this, *mainWindow);
}

void frmNewTitle::PlaceControls() {
    constexpr int width = 640, margin = 8, labelWidth = 140, buttonWidth = 80;
    // inner comes to 640 - 16 = 624 and fieldLeft to 8 + 140 = 148. Text1 is then 624 - 140 - 80 -
    // 8 = 396 wide and ends at 544, one margin before the button that starts at 552.
    constexpr int inner = width - 2 * margin, fieldLeft = margin + labelWidth;
    Label1->setGeometry(margin, 8, inner, 16);
    lblFileName->setGeometry(margin, 26, inner, 20);
    Label2->setGeometry(margin, 52, inner, 34);
    lstTracks->setGeometry(margin, 90, inner, 160);
    const int columnWidths[] = {60, 130, 230, 55, 75};  // endFrame takes the rest
    // The five widths add up to 550 of the 624 pixels, which leaves about 74 for endFrame.
    for (int column = 0; column < 5; ++column) lstTracks->setColumnWidth(column, columnWidths[column]);
    Label3->setGeometry(margin, 263, labelWidth, 18);
    Text1->setGeometry(fieldLeft, 260, inner - labelWidth - buttonWidth - margin, 24);
    Command2->setGeometry(width - margin - buttonWidth, 259, buttonWidth, 26);
    Label4->setGeometry(margin, 297, labelWidth, 18);
    Combo1->setGeometry(fieldLeft, 294, 240, 24);
    Label5->setGeometry(margin, 329, labelWidth, 18);
    Combo2->setGeometry(fieldLeft, 326, 240, 24);
    Command1->setGeometry(width - 2 * (margin + buttonWidth), 366, buttonWidth, 26);
    Command3->setGeometry(width - margin - buttonWidth, 366, buttonWidth, 26);
    setFixedSize(width, 400);
}

void frmNewTitle::lstTracks_ItemClick(QTreeWidgetItem* Item) {
    // The signal carries a null item when the list has no current row any more; Text1 then keeps
    // its text.
    if (Item) Text1->setText(Item->text(1));
}

// The row takes the new name; the media file and the choice lists keep theirs.
void frmNewTitle::Command2_Click() {
    QTreeWidgetItem* row = lstTracks->SelectedItem();
    if (!row) return;
    // The row is changed before SetStreamName is called and its result is not used, so the new
    // name stays in the list even if the file cannot be opened.
    row->setText(1, Text1->text());
    // The row's position serves as the stream index. This holds because the rows are added one per
    // stream in stream order, so sorting, inserting or removing rows would rename a different
    // stream.
    SetStreamName(lblFileName->text(), lstTracks->indexOfTopLevelItem(row), Text1->text());
}

void frmNewTitle::Command1_Click() {
    // Set before accept(), which ends a modal run and hands control back to the owner.
    Shared().DialogOK = true;
    accept();  // hidden, for the owner to read
}

void frmNewTitle::Command3_Click() { reject(); }

// Cancel, Esc and the close box.
void frmNewTitle::reject() {
    Shared().DialogOK = false;
    QDialog::reject();
}

bool ListMovieInNewTitleWindow(frmNewTitle& window, const QString& movie, double& frameRate) {
    window.lblFileName->setText(movie);
    // ListStreamsInListView appends, so rows of an earlier movie would stay on top and shift the
    // match between row and stream index.
    window.lstTracks->clear();
    const bool read = ListStreamsInListView(movie, *window.lstTracks, true, frameRate);
    // Runs after a failed read too, when the list has no rows; frameRate then keeps the caller's
    // value.
    AddAudioSubtitleToComboFromListView(*window.lstTracks, *window.Combo1, *window.Combo2);
    return read;
}
