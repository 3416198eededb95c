/*
 * Edits a translation beside its original: tree1_ holds the source file, tree2_ and NewLangDoc
 * hold the new one and must be changed together. The two combo boxes load a file into local
 * objects and take it over only when that succeeds. A click in Tree1 leads through SyncNewTreeNode
 * to the item with the same key in tree2_, created on demand, and Command2_Click writes the text
 * of Text2 back to it. NewLangChanged marks edits not yet in the file, so AskToSaveAnswer has to
 * run before the new file is replaced or the window closes.
 */
#include "options/frmCreateLang.h"

#include "mainwindow/Form1.h"
#include "platform/app.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/regularfile.h"
#include "services/LangDoc.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Stays the last entry of Combo2 and is told from the files by its text; the files are sought by a
// pattern ending in ".xml", so none can equal it.
const QString kCreateNew = QStringLiteral("<create new>");
constexpr int kRed = 255;

// The text after the first " = " of a value node's text; empty when it has none.
QString ValueOf(const TreeNode& node) {
    // Only the first separator counts: "Tip = a = b" gives "a = b". An attribute's name cannot
    // hold a blank, so the first one found is the one put in by the tree.
    const qsizetype at = node.Text().indexOf(QStringLiteral(" = "));
    return at < 0 ? QString() : node.Text().mid(at + 3);
}

// A value node hangs below a section node, which hangs below the root.
bool IsValueNode(const TreeNode* node) { return node && node->Parent() && node->Parent()->Parent(); }

// A node added below parent; none when the key is taken elsewhere in the tree.
TreeNode* AddChild(TreeView& tree, TreeNode* parent, const QString& key, const QString& text) {
    // Keys are joined without a separator, so two items can claim the same one: section "ab" with
    // attribute "c" and section "a" with attribute "bc" both give "abc".
    if (!parent || tree.Find(key)) return nullptr;
    return tree.Add(parent, tvwChild, key, text);
}

// Whether a file or folder of that name is in the folder, whatever the letter case.
bool NameTakenInAnyCase(const QString& folder, const QString& name) {
    // Hidden and system entries are listed too, because a name held by one of them is just as
    // taken.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.begin(), entries.end(),
                       [&](const QString& entry) { return entry.compare(name, Qt::CaseInsensitive) == 0; });
}

// A language name that can stand in a file name of the program folder.
bool UsableLanguageName(const QString& name) {
    // A separator would lead the file into another folder. An empty name passes this test;
    // NewFileNameAsked turns blank names away before it.
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// A byte-for-byte copy that never replaces a file; a partly written copy is
// removed. The system's reason when it is not made ("File name too long").
QString CopyToNewFile(const QString& source, const QString& target) {
    QString why;
    const std::optional<QByteArray> bytes = ReadRegularFile(source, kLanguageFileCeiling, &why);
    if (!bytes) return why;
    QFile to(target);
    // NewOnly makes the opening fail when the file exists, so one that appeared after
    // NameTakenInAnyCase looked is not overwritten.
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return to.errorString();
    // The flush belongs to the test: written bytes may still sit in the buffer, and a full disk
    // would show only when they leave it. An empty result means the copy was made.
    if (to.write(*bytes) == bytes->size() && to.flush()) return QString();
    // Fetched before remove(), which resets the file's error.
    const QString reason = to.errorString();
    to.remove();
    return reason;
}

const char* const kHelpLines[] = {
    "If you have create a language file and want to update/add some new strings",
    "",
    "1. Be sure that the \"Auto create missing items\" is NOT checked.",
    "2. At left treeview (original language) click/select the root (first) item",
    "and hit the * key at numpad. This way will be expanded all items there.",
    "3. Hit and hold the down arrow key. This will parse all items. If a new string is found",
    "you will see this message \"Section/Node <something> not found. Create it?\".",
    "Hit Yes and you are ready to translate. Continue until all items parsed.",
    "4. If you must/want to edit some items you must do it manually, checking",
    "one by one all items.",
};

}  // namespace

void ShowCreateLang(Form1& form) {
    frmCreateLang editor(&form);
    ShowModal(editor, &form);
}

frmCreateLang::frmCreateLang(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    setObjectName("frmCreateLang");
    // The layout's twips are made for the small dialog font.
    setFont(QFont("Arial", 8));
    // The controls and their places must exist before Form_Resize computes from them. It is called
    // directly because a hidden window gets its resize event only when it is about to be shown.
    // Form_Load follows, as it fills the combo boxes and relies on their signals being connected.
    BuildControls();
    resize(12315 / TwipsPerPixel, 5430 / TwipsPerPixel);
    Form_Resize();
    Form_Load();
}

void frmCreateLang::BuildControls() {
    Combo1 = Named(new QComboBox(this), "Combo1");
    Combo1->setToolTip("Original Language file");
    Combo2 = Named(new QComboBox(this), "Combo2");
    Combo2->setToolTip("New Language file");
    Tree1 = Named(new TreeViewWidget(this), "Tree1");
    // The widgets are given the addresses of tree1_ and tree2_, so a newly loaded tree has to be
    // swapped into these members.
    Tree1->SetTree(&tree1_);
    Tree1->SetKeyboardClicks(true);
    Tree2 = Named(new TreeViewWidget(this), "Tree2");
    Tree2->SetTree(&tree2_);
    Label1 = Named(new QLabel("<< Original language text", this), "Label1");
    Text1 = Named(new QPlainTextEdit(this), "Text1");
    Label2 = Named(new QLabel("New language text >>", this), "Label2");
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2 = Named(new QPlainTextEdit(this), "Text2");
    Text2->setToolTip("Enter to update and move next");
    // Lets eventFilter see Enter before the text box turns it into a line break.
    Text2->installEventFilter(this);
    Command2 = Named(new QPushButton("Update <Enter>", this), "Command2");
    Command2->setToolTip("Hit <Enter> at above textbox");
    Command3 = Named(new QPushButton("?", this), "Command3");
    Command3->setToolTip("If you want to update an existing language file");
    chkAutoCreate = Named(new QCheckBox("Auto create missing items", this), "chkAutoCreate");
    Label3 = Named(new QLabel("<< Language file for version >>", this), "Label3");
    QFont bold = font();
    bold.setBold(true);
    lblVersion = Named(new Label(this), "lblVersion");
    lblVersion->setFont(bold);
    lblVersionEdit = Named(new Label(this), "lblVersionEdit");
    lblVersionEdit->setFont(bold);
    lblVersionEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCreator = Named(new QLabel("Creator", this), "lblCreator");
    txtCreator = Named(new QLineEdit(this), "txtCreator");
    Command1 = Named(new QPushButton("Save new Language file", this), "Command1");

    Place(*Combo1, 120, 120, 3615, 315);
    Place(*Tree1, 120, 480, 3615, 4335);
    Place(*Label1, 3840, 195, 1755, 195);
    Place(*Text1, 3840, 480, 3855, 975);
    Place(*Command3, 5580, 1680, 465, 285);
    Place(*Label2, 6135, 1740, 1560, 195);
    Place(*Text2, 3840, 1980, 3855, 975);
    Place(*Command2, 6000, 3000, 1695, 375);
    Place(*chkAutoCreate, 5520, 3540, 2175, 255);
    Place(*lblVersion, 3870, 3960, 450, 195);
    Place(*Label3, 5130, 3960, 2190, 195);
    Place(*lblVersionEdit, 7590, 3960, 75, 195);
    Place(*lblCreator, 3870, 4380, 735, 255);
    Place(*txtCreator, 4590, 4320, 1905, 315);
    Place(*Command1, 4920, 4860, 2775, 495);
    Place(*Combo2, 7800, 120, 3615, 315);
    Place(*Tree2, 7800, 480, 3615, 4335);
    for (QLabel* label : {Label1, Label3}) FitLabel(*label, false);
    FitLabel(*Label2, true);
    lblVersion->SetCaption("1.0.0");
    lblVersionEdit->SetCaption("-");

    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmCreateLang::Combo1_Click);
    connect(Combo2, &QComboBox::currentIndexChanged, this, &frmCreateLang::Combo2_Click);
    connect(Tree1, &TreeViewWidget::NodeClick, this, &frmCreateLang::Tree1_NodeClick);
    connect(Tree2, &TreeViewWidget::NodeClick, this, &frmCreateLang::Tree2_NodeClick);
    connect(Command1, &QPushButton::clicked, this, &frmCreateLang::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCreateLang::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmCreateLang::Command3_Click);
    connect(lblVersion, &Label::Change, this, &frmCreateLang::lblVersion_Change);
    connect(lblVersionEdit, &Label::Change, this, &frmCreateLang::lblVersionEdit_Change);
    // The captions were set before the Change signals were connected, so colour and width are
    // brought up to date by hand.
    lblVersion_Change();
    lblVersionEdit_Change();
}

void frmCreateLang::Form_Load() {
    setWindowTitle("Create new language for program " + AppTitle() + " ver. " + AppVersionText());
    // The tag holds the index of the last source that was accepted, to which Combo1_Click goes
    // back when a choice fails; -1 stands for none.
    SetControlTag(*Combo1, "-1");
    QStringList files = FindFiles(AppPath(), LanguageBaseName("*") + ".xml");
    // Names that differ only in letter case compare equal at first; the exact comparison then
    // gives them a fixed order.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    {
        // Filling chooses nothing: a list that fills up would choose its first file.
        const QSignalBlocker quiet1(Combo1);
        const QSignalBlocker quiet2(Combo2);
        Combo1->addItems(files);
        Combo2->addItems(files);
        Combo2->addItem(kCreateNew);
        Combo1->setCurrentIndex(-1);
        Combo2->setCurrentIndex(-1);
    }
    PrevNewLangIndex = -1;
    // Without an English file indexOf gives -1, and the source stays unchosen. Otherwise the
    // change of index runs Combo1_Click through its signal, and a load that fails there puts the
    // index back to -1.
    Combo1->setCurrentIndex(static_cast<int>(files.indexOf(LanguageBaseName("English") + ".xml")));
    if (Combo1->currentIndex() >= 0) Combo1_Click();
}

QString frmCreateLang::ProgramFile(const QString& fileName) const { return JoinPath(AppPath(), fileName); }

// ---- Choosing the files --------------------------------------------------------------

void frmCreateLang::Combo1_Click() {
    if (Combo1->currentIndex() < 0) return;
    const QString chosen = Combo1->currentText();
    if (chosen != SourceLangFile) {
        // The file open as the new file becomes the source only once its changes are dealt with.
        const bool takesNewFile = !NewLangFile.isEmpty() && chosen == NewLangFile;
        const SaveAnswer asked = takesNewFile ? AskToSaveAnswer() : SaveAnswer::NothingToSave;
        // Only the source's tree is kept; its document is dropped on return, since the source is
        // never written.
        pugi::xml_document source;
        TreeView loaded;
        // After Cancelled the load is not even tried, so the choice goes back without a second
        // message.
        if (asked == SaveAnswer::Cancelled || !LoadLanguageFile(ProgramFile(chosen), source, loaded, this)) {
            // The answer No cleared the flag, but the load failed and the edits are still in
            // NewLangDoc, so they count as unsaved again.
            if (asked == SaveAnswer::Dropped) NewLangChanged = true;
            // This runs Combo1_Click once more through the signal. It ends quickly: the index is
            // -1, or the file is the one already loaded and only the tag is stored.
            Combo1->setCurrentIndex(ControlTag(*Combo1).toInt());
            return;
        }
        if (takesNewFile) PutNewFileAway();
        SourceLangFile = chosen;
        tree1_.Swap(loaded);
        // Stands when the file tells no version; set first so that the previous file's version
        // cannot remain.
        lblVersion->SetCaption("?.0.0");
        // Takes the section out of the tree as well, so its values are not offered for
        // translation.
        if (const auto values = TakePrivateSection(tree1_))
            if (const auto version = PrivateValue(*values, "programversion")) lblVersion->SetCaption(*version);
    }
    SetControlTag(*Combo1, QString::number(Combo1->currentIndex()));
}

void frmCreateLang::PutNewFileAway() {
    PrevNewLangIndex = -1;
    tree2_.Clear();
    Combo2->setCurrentIndex(-1);  // a deselection chooses no file
    // An empty name stands for "no new file": SyncNewTreeNode and Command1_Click stop on it,
    // whatever NewLangDoc still holds.
    NewLangFile.clear();
}

void frmCreateLang::Combo2_Click() {
    // The index of Combo2 is changed again further down, and each change signals back to here.
    // InNewLangClick stops those calls, so every way out past this point has to clear it, either
    // at the end or in RestoreNewFileChoice.
    if (InNewLangClick || Combo2->currentIndex() < 0) return;
    InNewLangClick = true;
    const QString chosen = Combo2->currentText();
    const SaveAnswer asked = AskToSaveAnswer();
    if (asked == SaveAnswer::Cancelled) return RestoreNewFileChoice(asked);
    if (chosen == kCreateNew) {
        const QString fileName = NewFileNameAsked();
        if (fileName.isEmpty() || !CreateNewFile(fileName)) return RestoreNewFileChoice(asked);
    } else if (!ChooseNewFile(chosen)) {
        return RestoreNewFileChoice(asked);
    }
    // Read only now, because CreateNewFile moves the choice from "<create new>" to the entry it
    // inserts.
    PrevNewLangIndex = Combo2->currentIndex();
    InNewLangClick = false;
}

// Undoes a choice that was not carried out. Edits given up with No are still loaded and become
// unsaved again, and the index is put back while InNewLangClick is set, since otherwise
// Combo2_Click would load the old file anew and lose them.
void frmCreateLang::RestoreNewFileChoice(SaveAnswer asked) {
    if (asked == SaveAnswer::Dropped) NewLangChanged = true;
    Combo2->setCurrentIndex(PrevNewLangIndex);
    InNewLangClick = false;
}

// An empty result covers a blank, unusable or taken name alike; the caller then puts the earlier
// choice back.
QString frmCreateLang::NewFileNameAsked() {
    const QString name = InputBox("Type the new language name\r\n(New file will be created at program's folder)",
                                  AppTitle(), QString(), this);
    if (name.trimmed().isEmpty()) return QString();
    if (!UsableLanguageName(name)) {
        MsgBox("A language name cannot hold \"/\", \"\\\" or control characters.", vbOKOnly, QString(), this);
        return QString();
    }
    const QString fileName = LanguageBaseName(name) + ".xml";
    if (NameTakenInAnyCase(AppPath(), fileName)) {
        MsgBox("This name exist, just select it from list", vbOKOnly, QString(), this);
        return QString();
    }
    return fileName;
}

// Makes the new file on disk at once as a copy of the source, then loads that copy, so every text
// starts out as the original one. Needs InNewLangClick set by the caller, as inserting and
// choosing the entry would otherwise run Combo2_Click.
bool frmCreateLang::CreateNewFile(const QString& fileName) {
    if (SourceLangFile.isEmpty() || !FileExists(ProgramFile(SourceLangFile))) {
        MsgBox("Can not find original/source language. Select one from combo box", vbOKOnly, QString(), this);
        Combo1->setFocus();
        return false;
    }
    const QString path = ProgramFile(fileName);
    if (const QString reason = CopyToNewFile(ProgramFile(SourceLangFile), path); !reason.isEmpty()) {
        MsgBox("The language file " + path + " could not be made.\r\n" + reason, vbOKOnly | vbExclamation, QString(),
               this);
        return false;
    }
    pugi::xml_document doc;
    TreeView tree;
    if (!LoadLanguageFile(path, doc, tree, this)) return false;
    // Only the tree loses the section. The document keeps the source's creator and version until
    // Command1_Click writes over them.
    TakePrivateSection(tree);
    TakeNewFile(fileName, doc, tree);
    // Goes in just before "<create new>": with 3 entries it is inserted at 2, the count becomes 4,
    // and 4 - 2 chooses it.
    Combo2->insertItem(Combo2->count() - 1, fileName);
    Combo2->setCurrentIndex(Combo2->count() - 2);
    Tree1_NodeClick(tree1_.SelectedItem());
    // Tree1_NodeClick stops early when no value is selected and then leaves Text2 alone; this call
    // empties it in that case.
    SyncNewTreeNode();
    txtCreator->clear();
    lblVersionEdit->SetCaption(lblVersion->Caption());
    return true;
}

bool frmCreateLang::ChooseNewFile(const QString& fileName) {
    if (Combo1->currentText() == fileName) {
        MsgBox("Can not load the same file as the original one", vbOKOnly, QString(), this);
        return false;
    }
    pugi::xml_document doc;
    TreeView tree;
    if (!LoadLanguageFile(ProgramFile(fileName), doc, tree, this)) return false;
    // The defaults come before the section is read, so a file without a creator or version does
    // not show those of the file before it. They also come after the load, so a failure leaves the
    // fields untouched.
    txtCreator->clear();
    lblVersionEdit->SetCaption("?.0.0");
    if (const auto values = TakePrivateSection(tree)) {
        if (const auto creator = PrivateValue(*values, "creator")) txtCreator->setText(*creator);
        if (const auto version = PrivateValue(*values, "programversion")) lblVersionEdit->SetCaption(*version);
    }
    TakeNewFile(fileName, doc, tree);
    Tree1_NodeClick(tree1_.SelectedItem());
    SyncNewTreeNode();
    return true;
}

// Takes over name, tree and document in one go, so that they belong to the same file. The caller's
// tree gets the old nodes in exchange and its document is moved from; neither is to be used as the
// new file afterwards.
void frmCreateLang::TakeNewFile(const QString& fileName, pugi::xml_document& doc, TreeView& tree) {
    NewLangFile = fileName;
    tree2_.Swap(tree);
    NewLangDoc = std::move(doc);
}

// ---- Keeping the trees in step ----------------------------------------------------------

void frmCreateLang::Tree1_NodeClick(TreeNode* Node) {
    // For the root, a section or no node at all only Text1 is emptied; the selection in Tree2 and
    // Text2 keep the item they had, so an update still goes to the item shown.
    if (!IsValueNode(Node)) {
        Text1->clear();
        return;
    }
    Text1->setPlainText(ValueOf(*Node));
    SyncNewTreeNode();
}

void frmCreateLang::SyncNewTreeNode() {
    TreeNode* source = tree1_.SelectedItem();
    if (!IsValueNode(source) || NewLangFile.isEmpty()) {
        Text2->clear();
        return;
    }
    const TreeNode* section = source->Parent();
    // A value's key is its section's key followed by the attribute's name, so the name is cut out
    // by length. With section "Form1", key "Form1Caption" and text "Caption = Open", attribute is
    // "Caption" and the value starts at 7 + 3, giving "Open".
    const QString attribute = source->Key().mid(section->Key().size());
    const QString sourceValue = source->Text().mid(attribute.size() + 3);
    TreeNode* value = nullptr;
    // Three cases: the section is missing, only the value is missing, or both are there and the
    // second condition has already found the value. Each creation puts the source's text into the
    // document and the tree, to be translated from there.
    if (TreeNode* newSection = tree2_.Find(section->Text()); !newSection) {
        Text2->clear();
        if (!AskToCreate("Section/Node " + section->Text() + " not found. Create it?")) return;
        // Item 1 is the root, which has to exist for the section to hang under.
        newSection = AddChild(tree2_, tree2_.Count() > 0 ? tree2_.Item(1) : nullptr, section->Text(), section->Text());
        AddLanguageSection(NewLangDoc, section->Text(), attribute, sourceValue);
        value = AddChild(tree2_, newSection, source->Key(), source->Text());
        NewLangChanged = true;
    } else if (!(value = tree2_.Find(source->Key()))) {
        Text2->clear();
        if (!AskToCreate("Value/Node \"" + source->Text() + "\" not found. Create it?")) return;
        AddLanguageValue(NewLangDoc, section->Text(), attribute, sourceValue);
        value = AddChild(tree2_, newSection, source->Key(), source->Text());
        NewLangChanged = true;
    }
    // There is no node when the joined key already belongs to another section; Text2 then stays
    // empty.
    if (!value) return;
    SelectNewNode(value);
    Text2->setPlainText(ValueOf(*value));
    // With everything selected, typing replaces the copied text.
    Text2->selectAll();
}

// Without auto-create the user is asked; after No nothing in Tree2 is the item in step.
bool frmCreateLang::AskToCreate(const QString& question) {
    if (chkAutoCreate->isChecked()) return true;
    if (MsgBox(question, vbYesNo, QString(), this) == vbYes) {
        Text2->setFocus();
        return true;
    }
    // Command2_Click edits the selected item of Tree2. Without this, text typed after No would go
    // to the item selected before.
    tree2_.SetSelectedItem(nullptr);
    return false;
}

void frmCreateLang::SelectNewNode(TreeNode* node) {
    node->SetSelected(true);
    Tree2->EnsureVisible(node);
}

void frmCreateLang::Tree2_NodeClick(TreeNode* Node) {
    if (!Node) return;
    // The root has no key, so the two roots are matched by their index, 1; all other items are
    // matched by key.
    TreeNode* same = Node->Index() == 1      ? (tree1_.Count() > 0 ? tree1_.Item(1) : nullptr)
                     : Node->Key().isEmpty() ? nullptr
                                             : tree1_.Find(Node->Key());
    if (same || Node->Index() == 1) {
        if (same) {
            same->SetSelected(true);
            Tree1->EnsureVisible(same);
        }
        // Selecting in Tree1 and replaying its click fills both text boxes by the same path as a
        // real click there.
        Tree1_NodeClick(tree1_.SelectedItem());
        return;
    }
    // The item exists only in the new file: the texts show it, so that an update goes to it.
    MsgBox("Original item not found", vbOKOnly, QString(), this);
    Text1->clear();
    Text2->setPlainText(ValueOf(*Node));
}

// ---- Editing and saving -----------------------------------------------------------------

bool frmCreateLang::WriteAttribute(const QString& Section, const QString& AttributeName, const QString& Value) {
    return WriteLanguageAttribute(NewLangDoc, Section, AttributeName, Value);
}

void frmCreateLang::Command2_Click() {
    TreeNode* node = tree2_.SelectedItem();
    if (!IsValueNode(node)) return;
    // Splits at the same separator as ValueOf, so the name is what stands before the first " = ".
    const qsizetype at = node->Text().indexOf(QStringLiteral(" = "));
    if (at < 0) return;
    const QString name = node->Text().left(at);
    const QString text = name + " = " + Text2->toPlainText();
    // An unchanged text stops here and does not mark the file as changed, so Enter can be used
    // just to walk through the items.
    if (node->Text() == text) return;
    // The document is written first, and the tree follows only when that worked; a failure leaves
    // both with the old text.
    if (!WriteAttribute(node->Parent()->Text(), name, Text2->toPlainText())) {
        MsgBox("Error writing text in language file", vbOKOnly, QString(), this);
        return;
    }
    node->SetText(text);
    NewLangChanged = true;
}

// Walks tree1_ by index, from 1 to Count(). An item with children is stepped over once: from value
// 4, with section 5 next, item 6 is selected. At the last item, or when only such a section
// follows, the selection stays.
void frmCreateLang::MoveToNextItem() {
    TreeNode* node = tree1_.SelectedItem();
    if (!node) return;
    const int i = node->Index();
    const int count = tree1_.Count();
    if (i == count) return;
    TreeNode* next = tree1_.Item(i + 1);
    if (next->Children() > 0) {
        if (i + 1 == count) return;
        next = tree1_.Item(i + 2);
    }
    next->SetSelected(true);
    Tree1->EnsureVisible(next);
    Tree1_NodeClick(tree1_.SelectedItem());
}

void frmCreateLang::Command1_Click() {
    if (NewLangFile.isEmpty()) {
        MsgBox("Select or create a new language file first", vbOKOnly, QString(), this);
        Combo2->setFocus();
        return;
    }
    // The "Private" values are not in the tree, so they go straight into the document, just before
    // it is saved. The new file takes over the version shown for the source.
    WritePrivateAttribute(NewLangDoc, "Creator", txtCreator->text());
    lblVersionEdit->SetCaption(lblVersion->Caption());
    WritePrivateAttribute(NewLangDoc, "ProgramVersion", lblVersionEdit->Caption());
    // A failed save leaves the flag as it was, so edits are still asked about later.
    if (SaveLanguageFile(NewLangDoc, ProgramFile(NewLangFile), this)) NewLangChanged = false;
}

bool frmCreateLang::AskToSave() { return AskToSaveAnswer() != SaveAnswer::Cancelled; }

// A file that cannot be written counts as cancelled: its changes are kept unsaved.
frmCreateLang::SaveAnswer frmCreateLang::AskToSaveAnswer() {
    if (!NewLangChanged) return SaveAnswer::NothingToSave;
    switch (MsgBox("Language file " + NewLangFile + " is not saved. Save it now?", vbYesNoCancel, QString(), this)) {
    case vbYes:
        if (!SaveLanguageFile(NewLangDoc, ProgramFile(NewLangFile), this)) return SaveAnswer::Cancelled;
        NewLangChanged = false;
        return SaveAnswer::Saved;
    // No clears the flag although the edits are still loaded. A caller that then does not replace
    // the file must set it again, as Combo1_Click and RestoreNewFileChoice do.
    case vbNo: NewLangChanged = false; return SaveAnswer::Dropped;
    default: return SaveAnswer::Cancelled;
    }
}

void frmCreateLang::Command3_Click() {
    QStringList lines;
    for (const char* line : kHelpLines) lines << line;
    MsgBox(lines.join("\r\n"), vbOKOnly, QString(), this);
}

// QDialog sends both Esc and the close box through here, so the question is asked either way; when
// it is cancelled, the window stays open.
void frmCreateLang::reject() {
    if (AskToSave()) QDialog::reject();
}

bool frmCreateLang::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The update has to come first: moving on changes the selection in Tree2 and the text
            // of Text2, and the edit would be lost.
            Command2_Click();
            MoveToNextItem();
            // Keeps the key from the text box. Modifiers are not looked at, so Shift+Enter makes
            // no line break either.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCreateLang::lblVersion_Change() { ShowVersion(*lblVersion, false); }

void frmCreateLang::lblVersionEdit_Change() { ShowVersion(*lblVersionEdit, true); }

// A file made for another version of the program shows its version in red.
void frmCreateLang::ShowVersion(Label& label, bool keepRightEdge) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText,
                     label.Caption() == AppVersionText() ? SystemColor(SysColor::ButtonText) : ControlColor(kRed));
    label.setPalette(colours);
    // The width follows each new caption. lblVersionEdit keeps its right edge and grows to the
    // left, away from Tree2.
    FitLabel(label, keepRightEdge);
}

// ---- Layout ----------------------------------------------------------------------------

void frmCreateLang::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

// Lays out three columns of equal width with four gaps of 120 twips, hence the 480. For a width of
// 12315 each column gets 3945: they start at 120, 4185 and 8250, and the last ends at 12195. The
// order matters, as each place is computed from those set above it.
void frmCreateLang::Form_Resize() {
    const double CW = width() * double(TwipsPerPixel);
    const double CH = height() * double(TwipsPerPixel);
    SetWidth(*Combo1, (CW - 480) / 3);
    for (QWidget* column : std::initializer_list<QWidget*>{Tree1, Combo2, Tree2, Text1, Text2})
        SetWidth(*column, Width(*Combo1));
    SetLeft(*Label1, Left(*Combo1) + Width(*Combo1) + 120);
    SetLeft(*Text1, Left(*Label1));
    SetLeft(*Text2, Left(*Label1));
    SetLeft(*Label2, Left(*Label1) + Width(*Text1) - Width(*Label2));
    SetLeft(*Command3, Left(*Label2) - Width(*Command3) - 90);
    for (QWidget* control : std::initializer_list<QWidget*>{Command2, Command1, chkAutoCreate})
        SetLeft(*control, Left(*Label1) + Width(*Text1) - Width(*control));
    SetLeft(*Combo2, Left(*Text1) + Width(*Text1) + 120);
    SetLeft(*Tree2, Left(*Combo2));
    SetLeft(*lblCreator, Left(*Label1));
    SetLeft(*txtCreator, Left(*lblCreator) + Width(*lblCreator));
    SetLeft(*lblVersion, Left(*lblCreator));
    SetLeft(*lblVersionEdit, Left(*Tree2) - Width(*lblVersionEdit) - 90);
    const double treeRight = Left(*Tree1) + Width(*Tree1);
    // Centred in the space between the two trees, whatever width FitLabel gave the label.
    SetLeft(*Label3, (Left(*Tree2) - treeRight - Width(*Label3)) / 2 + treeRight);
    SetHeight(*Tree1, CH - Top(*Tree1) - 120);
    SetHeight(*Tree2, Height(*Tree1));
    // Comes after the height of Tree1 is set, so that the button ends level with the bottom of the
    // trees.
    SetTop(*Command1, Top(*Tree1) + Height(*Tree1) - Height(*Command1));
}

// Stores the exact twips while the widget gets whole pixels. Controls must be moved through here,
// or the stored place and the visible one part.
void frmCreateLang::Place(QWidget& control, double left, double top, double width, double height) {
    places_.insert(&control, QRectF(left, top, width, height));
    control.setGeometry(qRound(left / TwipsPerPixel), qRound(top / TwipsPerPixel), qRound(width / TwipsPerPixel),
                        qRound(height / TwipsPerPixel));
}

void frmCreateLang::SetLeft(QWidget& control, double left) {
    Place(control, left, Top(control), Width(control), Height(control));
}

void frmCreateLang::SetTop(QWidget& control, double top) {
    Place(control, Left(control), top, Width(control), Height(control));
}

// A negative width, as a very narrow window would give, is refused and the old one stays;
// SetHeight does the same for the height.
bool frmCreateLang::SetWidth(QWidget& control, double width) {
    if (width < 0) return false;
    Place(control, Left(control), Top(control), width, Height(control));
    return true;
}

bool frmCreateLang::SetHeight(QWidget& control, double height) {
    if (height < 0) return false;
    Place(control, Left(control), Top(control), Width(control), height);
    return true;
}

// Makes the label one pixel wider than its text. With left 7590, width 75 and a needed width of
// 300, keeping the right edge moves left to 7365, so it still ends at 7665.
void frmCreateLang::FitLabel(QLabel& label, bool keepRightEdge) {
    const double width = (label.fontMetrics().horizontalAdvance(label.text()) + 1) * double(TwipsPerPixel);
    const double left = keepRightEdge ? Left(label) + Width(label) - width : Left(label);
    Place(label, left, Top(label), width, Height(label));
}
