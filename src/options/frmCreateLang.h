#pragma once
// The editor of user-interface language files. The translator picks a source
// file (Combo1, shown in Tree1) and a new file (Combo2, shown in Tree2), or
// makes the new file as a copy of the source under a new language name; then
// walks through the source's texts, each shown in Text1 with the new file's
// text in Text2, typing the translation and pressing Enter to write it and go
// on. Texts the new file lacks are added to it, with the source text, on the
// way. Save writes the new file with its translator and version. Unsaved
// changes are offered for saving before another new file is taken up and
// before the window closes. The texts are fixed English texts.
//
// Everything starts afresh with each opening of the window.

#include "options/LanguageFiles.h"
#include "platform/treeview.h"

#include <cstdint>
#include <pugixml.hpp>
#include <QDialog>
#include <QHash>
#include <QRectF>
#include <QString>

class Form1;
class Label;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Shows frmCreateLang modally.
void ShowCreateLang(Form1& form);

class frmCreateLang : public QDialog {
    Q_OBJECT

public:
    explicit frmCreateLang(QWidget* parent = nullptr);
    // Esc and the close box: the window closes once AskToSave agrees.
    void reject() override;

    // The source file chosen in Combo1 becomes the source; the new file chosen
    // (or "<create new>") in Combo2 becomes the new file. A choice that cannot
    // be carried out leaves everything as it was, the list included.
    void Combo1_Click();
    void Combo2_Click();
    // A value node of Tree1 shows its text in Text1 and brings Tree2 and Text2 to
    // the same value of the new file, adding it when missing.
    void Tree1_NodeClick(TreeNode* Node);
    // The same item selected in Tree1, as if clicked there.
    void Tree2_NodeClick(TreeNode* Node);
    // Save: the new file with "Creator" and "ProgramVersion" of "Private".
    void Command1_Click();
    // Update: the text of Text2 into the value selected in Tree2.
    void Command2_Click();
    // Help on updating an existing language file.
    void Command3_Click();
    // The next value of Tree1 after the one selected, passing over one section node.
    void MoveToNextItem();
    // Offers to save unsaved changes of the new file; False when the user cancels
    // or the file could not be written.
    bool AskToSave();
    // Sets an existing value of the new file's document; False when it lacks the section or the value.
    bool WriteAttribute(const QString& Section, const QString& AttributeName, const QString& Value);
    // Lays the three columns out for the window's size.
    void Form_Resize();

    TreeView& SourceTree() { return tree1_; }
    TreeView& NewTree() { return tree2_; }
    // A control's place in twips, as the layout set it.
    QRectF PlaceInTwips(const QWidget& control) const { return places_.value(&control); }

    QComboBox* Combo1;
    QComboBox* Combo2;
    TreeViewWidget* Tree1;
    TreeViewWidget* Tree2;
    QLabel* Label1;
    QPlainTextEdit* Text1;
    QLabel* Label2;
    QPlainTextEdit* Text2;
    QPushButton* Command2;
    QPushButton* Command3;
    QCheckBox* chkAutoCreate;
    QLabel* Label3;
    Label* lblVersion;
    Label* lblVersionEdit;
    QLabel* lblCreator;
    QLineEdit* txtCreator;
    QPushButton* Command1;

    // State of this opening.
    QString SourceLangFile;  // file name in the program folder of the file in Tree1
    QString NewLangFile;     // file name of the file in Tree2; empty while none is chosen
    pugi::xml_document NewLangDoc;
    bool NewLangChanged = false;
    int32_t PrevNewLangIndex = -1;  // Combo2's last accepted choice
    bool InNewLangClick = false;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Enter in Text2: update, then the next item.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What AskToSave did: Dropped means the user chose not to save.
    enum class SaveAnswer { NothingToSave, Saved, Dropped, Cancelled };

    void BuildControls();
    void Form_Load();
    void SyncNewTreeNode();
    SaveAnswer AskToSaveAnswer();
    // The language name typed for a new file, as its file name; empty when refused.
    QString NewFileNameAsked();
    bool CreateNewFile(const QString& fileName);
    bool ChooseNewFile(const QString& fileName);
    // Takes a loaded document and tree as the new file.
    void TakeNewFile(const QString& fileName, pugi::xml_document& doc, TreeView& tree);
    // Restores Combo2's previous choice; unsaved changes given up by No are unsaved again.
    void RestoreNewFileChoice(SaveAnswer asked);
    void PutNewFileAway();
    void SelectNewNode(TreeNode* node);
    bool AskToCreate(const QString& question);
    void lblVersion_Change();
    void lblVersionEdit_Change();
    void ShowVersion(Label& label, bool keepRightEdge);
    QString ProgramFile(const QString& fileName) const;

    void Place(QWidget& control, double left, double top, double width, double height);
    // A layout step that a negative size refuses is skipped.
    void SetLeft(QWidget& control, double left);
    bool SetWidth(QWidget& control, double width);
    bool SetHeight(QWidget& control, double height);
    void SetTop(QWidget& control, double top);
    // An auto-size label's width for its text.
    void FitLabel(QLabel& label, bool keepRightEdge);
    double Left(const QWidget& c) const { return places_.value(&c).left(); }
    double Top(const QWidget& c) const { return places_.value(&c).top(); }
    double Width(const QWidget& c) const { return places_.value(&c).width(); }
    double Height(const QWidget& c) const { return places_.value(&c).height(); }

    TreeView tree1_;
    TreeView tree2_;
    QHash<const QWidget*, QRectF> places_;
};
