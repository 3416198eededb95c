/*
 * Checks the editor that translates one language file into another. Combo1 loads the source into
 * Tree1 and Combo2 the new file into Tree2; clicking a source item selects its counterpart, or
 * offers to create it, and shows both texts in Text1 and Text2. Command2 puts Text2 into the new
 * tree and its document and sets NewLangChanged, and Command1 writes the document to disk. A
 * failed load or a cancelled switch has to put the lists back. Expected messages are queued before
 * the action that shows them.
 */
#include "options/frmCreateLang.h"
#include "options/LanguageFixtures.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/regularfile.h"
#include "platform/xml.h"
#include "support/DialogScript.h"
#include "support/FileFaults.h"
#include "support/SecondCopy.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QString ProgramPath(const QString& name) { return AppPath() + '/' + name; }

QStringList Items(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
    return items;
}

void Choose(QComboBox& list, const QString& text) {
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // Qt signals a change of index only when the index really changes, so choosing the entry that
    // is already current loads nothing again.
    list.setCurrentIndex(index);
}

// The source node with that key becomes the selected one, as a click makes it.
void ClickSource(frmCreateLang& editor, const QString& key) {
    TreeNode* node = editor.SourceTree().Find(key);
    ASSERT_NE(node, nullptr) << key.toStdString();
    // Selecting comes first because Enter later moves on from the source tree's selection; the
    // handler then brings the new tree and the two texts in line.
    node->SetSelected(true);
    editor.Tree1_NodeClick(node);
}

void PressEnter(frmCreateLang& editor, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The key carries its carriage return, as a real one does, so a handler that let it through
    // would leave a line break in Text2.
    PressKey(editor.Text2, Qt::Key_Return, "\r", modifiers);
}

// "none" cannot be confused with the root, whose key is an empty text.
QString SelectedKey(const TreeView& tree) { return tree.SelectedItem() ? tree.SelectedItem()->Key() : "none"; }

// A null answer stands for Cancel. An empty or blank text that is not null is an accepted answer,
// which the editor has to refuse by itself.
void ExpectName(const QString& answer) {
    DialogAnswer typed;
    typed.accepted = !answer.isNull();
    typed.text = answer;
    Dialogs().Expect(DialogKind::Input, "Type the new language name\r\n(New file will be created at program's folder)",
                     typed);
}

const QString kUnsavedGerman = "Language file " + LanguageFile("German") + " is not saved. Save it now?";

class frmCreateLangTest : public ::testing::Test {
protected:
    // The files are written before a test makes its editor, because the lists are filled when the
    // window is constructed.
    void SetUp() override { WriteEnglishAndGerman(); }

    // A fresh editor with the older German file as the new file.
    std::unique_ptr<frmCreateLang> OpenOnGerman() {
        // The older German file lacks mnuOpen and all of frmOptions_Design, so a walk through the
        // source meets a missing value and a missing section. Each closing of the window is
        // counted in closed.
        auto editor = std::make_unique<frmCreateLang>();
        Choose(*editor->Combo2, LanguageFile("German"));
        QObject::connect(editor.get(), &QDialog::finished, [this] { ++closed; });
        return editor;
    }

    // The German file open with "mnuFile" translated anew and not saved.
    std::unique_ptr<frmCreateLang> OpenWithUnsavedChange() {
        // The change is in the tree and the document but not on disk, and mnuFile stays selected
        // in both trees.
        auto editor = OpenOnGerman();
        ClickSource(*editor, "Form1_DesignmnuFile");
        editor->Text2->setPlainText("Akte");
        editor->Command2_Click();
        EXPECT_TRUE(editor->NewLangChanged);
        return editor;
    }

    // A count and not a flag, so that a refused close shows as 0 and a second closing would show
    // as 2.
    int closed = 0;
};

}  // namespace

TEST_F(frmCreateLangTest, OpensOnTheEnglishSourceWithNoNewFile) {
    // Alpha sorts before English, so the source is chosen by name and not by being first. The file
    // ending in ".New" must not be listed.
    WriteProgramFile("Alpha.Orvelline.exe.xml", "<L/>");
    WriteProgramFile("German.Orvelline.exe.xml.New", "<L/>");
    frmCreateLang editor;
    EXPECT_EQ(editor.windowTitle(), "Create new language for program Orvelline ver. " + AppVersionText());
    const QStringList files{"Alpha.Orvelline.exe.xml", LanguageFile("English"), LanguageFile("German")};
    EXPECT_EQ(Items(*editor.Combo1), files);
    EXPECT_EQ(Items(*editor.Combo2), files + QStringList{"<create new>"});
    EXPECT_EQ(editor.Combo1->currentText(), LanguageFile("English"));
    // The tag is "1", the position of the English file between Alpha and German, kept as text.
    EXPECT_EQ(ControlTag(*editor.Combo1), "1");
    EXPECT_EQ(editor.Combo2->currentIndex(), -1);
    EXPECT_EQ(editor.NewTree().Count(), 0);
    EXPECT_EQ(editor.SourceLangFile, LanguageFile("English"));
    EXPECT_EQ(editor.PrevNewLangIndex, -1);

    const TreeView& source = editor.SourceTree();
    ASSERT_EQ(source.Count(), 10);
    EXPECT_EQ(source.Item(1)->Text(), "Language");
    EXPECT_EQ(source.Item(2)->Key(), "Form1_Design");
    EXPECT_EQ(source.Item(5)->Text(), "mnuOpen = Open...");
    EXPECT_EQ(source.Item(5)->Key(), "Form1_DesignmnuOpen");
    EXPECT_EQ(source.Item(10)->Key(), "Form1_Modules1");
    EXPECT_EQ(editor.lblVersion->Caption(), AppVersionText());
    // System colour 18 marks a version equal to the program's own. Another version, or "-" while
    // no file is chosen, is shown in red.
    EXPECT_EQ(editor.lblVersion->palette().color(QPalette::WindowText), SystemColor(18));
    EXPECT_EQ(editor.lblVersionEdit->Caption(), "-");
    EXPECT_EQ(editor.lblVersionEdit->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(editor.chkAutoCreate->isChecked());
}

TEST(frmCreateLangFolder, WithoutTheEnglishFileNothingIsLoadedAndNothingCanBeMade) {
    // This suite does not use the fixture, so the program folder has no language files and the
    // list offers nothing but the create entry.
    frmCreateLang empty;
    EXPECT_EQ(Items(*empty.Combo2), QStringList{"<create new>"});
    EXPECT_EQ(empty.SourceTree().Count(), 0);
    // The name is asked for first and the missing source is reported afterwards, so both
    // expectations are needed, in this order.
    ExpectName("Deutsch");
    Dialogs().ExpectMessage("Can not find original/source language. Select one from combo box");
    Choose(*empty.Combo2, "<create new>");
    EXPECT_EQ(empty.Combo2->currentIndex(), -1);
    EXPECT_EQ(empty.focusWidget(), empty.Combo1);
    EXPECT_FALSE(QFile::exists(ProgramPath(LanguageFile("Deutsch"))));

    WriteProgramFile(LanguageFile("German"), OlderGerman());
    frmCreateLang withoutEnglish;
    EXPECT_EQ(withoutEnglish.Combo1->currentIndex(), -1);
    // Shown while no source is loaded. It differs from the "?.0.0" of a loaded file that states no
    // version.
    EXPECT_EQ(withoutEnglish.lblVersion->Caption(), "1.0.0");
}

TEST_F(frmCreateLangTest, ChoosingANewFileShowsItsTranslatorAndVersion) {
    auto editor = OpenOnGerman();
    EXPECT_EQ(editor->NewLangFile, LanguageFile("German"));
    // German stands at 1, after English. The index is remembered so that the list can return to it
    // when a later choice fails.
    EXPECT_EQ(editor->PrevNewLangIndex, 1);
    EXPECT_EQ(editor->txtCreator->text(), "Bernd");
    EXPECT_EQ(editor->lblVersionEdit->Caption(), "4.0.0");
    EXPECT_EQ(editor->lblVersionEdit->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Language, Form1_Design with its three values, and Form1_Module with its one.
    EXPECT_EQ(editor->NewTree().Count(), 7) << "the comment shows nothing, Private is left out";
    EXPECT_EQ(editor->NewTree().Item(2)->Text(), "Form1_Design");
    EXPECT_FALSE(editor->NewLangChanged);

    // The refused choice must leave more than the list as it was: the loaded file stays German
    // too.
    Dialogs().ExpectMessage("Can not load the same file as the original one");
    Choose(*editor->Combo2, LanguageFile("English"));
    EXPECT_EQ(editor->Combo2->currentText(), LanguageFile("German"));
    EXPECT_EQ(editor->NewLangFile, LanguageFile("German"));
}

TEST_F(frmCreateLangTest, WalkingTheSourceAddsWhatTheNewFileLacksAtTheEnds) {
    auto editor = OpenOnGerman();
    ClickSource(*editor, "Form1_DesignmnuFile");
    EXPECT_EQ(editor->Text1->toPlainText(), "File");
    EXPECT_EQ(editor->Text2->toPlainText(), "Datei");
    // The whole translation is selected, so typing replaces it.
    EXPECT_EQ(editor->Text2->textCursor().selectedText(), "Datei");
    EXPECT_EQ(SelectedKey(editor->NewTree()), "Form1_DesignmnuFile");
    EXPECT_FALSE(editor->NewLangChanged);

    // Yes creates the value with the source's text as a first translation, which already counts as
    // an unsaved change.
    Dialogs().ExpectMessage("Value/Node \"mnuOpen = Open...\" not found. Create it?", vbYes);
    ClickSource(*editor, "Form1_DesignmnuOpen");
    EXPECT_EQ(SelectedKey(editor->NewTree()), "Form1_DesignmnuOpen");
    EXPECT_EQ(editor->NewTree().Find("Form1_DesignmnuOpen")->Parent()->Text(), "Form1_Design");
    EXPECT_EQ(editor->Text2->toPlainText(), "Open...");
    EXPECT_TRUE(editor->NewLangChanged);

    // No: nothing added, and nothing in the new tree stands for the source's item.
    Dialogs().ExpectMessage("Section/Node frmOptions_Design not found. Create it?", vbNo);
    // A missing section is asked about before its value. After No there is no second question
    // about Label1, since it would have no section to go into.
    ClickSource(*editor, "frmOptions_DesignLabel1");
    EXPECT_EQ(SelectedKey(editor->NewTree()), "none");
    EXPECT_EQ(editor->Text1->toPlainText(), "Default Language");
    EXPECT_EQ(editor->Text2->toPlainText(), "");
    EXPECT_EQ(editor->NewTree().Find("frmOptions_Design"), nullptr);

    // With the box ticked, the section and its value are created without a question. Label1 is
    // visited before frmOptions on purpose: items are added in the order of the walk, and the
    // saved file below shows them that way round.
    editor->chkAutoCreate->setChecked(true);
    ClickSource(*editor, "frmOptions_DesignLabel1");
    ClickSource(*editor, "frmOptions_DesignfrmOptions");
    EXPECT_EQ(editor->NewTree().Find("frmOptions_Design")->Parent()->Index(), 1);
    ClickSource(*editor, "Form1_Design");  // a section: only the source text goes
    EXPECT_EQ(editor->Text1->toPlainText(), "");
    EXPECT_EQ(editor->Text2->toPlainText(), "Options");

    // The translator's name reaches the document when the file is saved, where the ampersand has
    // to be escaped.
    editor->txtCreator->setText("Anna & Co");
    editor->Command1->click();
    EXPECT_FALSE(editor->NewLangChanged);
    // Saving marks the file with the running program's version, so the label changes from red
    // "4.0.0" to the normal colour.
    EXPECT_EQ(editor->lblVersionEdit->Caption(), AppVersionText());
    EXPECT_EQ(editor->lblVersionEdit->palette().color(QPalette::WindowText), SystemColor(18));
    // The comment and "extra", which the source does not know, survive. mnuOpen stands after the
    // section's older values and frmOptions_Design after the older sections.
    EXPECT_EQ(ReadTestFile(ProgramPath(LanguageFile("German"))),
              "<Language><!-- de --><Private Creator=\"Anna &amp; Co\" ProgramVersion=\"" + AppVersionText().toUtf8() +
                  "\"/><Form1_Design Form1=\"Orvelline\" mnuFile=\"Datei\" extra=\"nur hier\" mnuOpen=\"Open...\"/>"
                  "<Form1_Module s1=\"Datei fehlt\"/><frmOptions_Design Label1=\"Default Language\" "
                  "frmOptions=\"Options\"/></Language>");
}

TEST_F(frmCreateLangTest, EnterWritesTheTextAndMovesOnAcrossSections) {
    auto editor = OpenOnGerman();
    editor->chkAutoCreate->setChecked(true);
    ClickSource(*editor, "Form1_DesignmnuFile");
    // Enter does two things in turn: it stores Text2 as Command2 does, then selects the next value
    // in the source and loads its texts.
    editor->Text2->setPlainText("Datei!");
    PressEnter(*editor, Qt::ShiftModifier);  // any modifier
    EXPECT_EQ(editor->NewTree().Find("Form1_DesignmnuFile")->Text(), "mnuFile = Datei!");
    EXPECT_EQ(XmlAttr(editor->NewLangDoc.document_element().child("Form1_Design"), "mnuFile"), "Datei!");
    EXPECT_TRUE(editor->NewLangChanged);
    EXPECT_EQ(SelectedKey(editor->SourceTree()), "Form1_DesignmnuOpen");
    // mnuOpen was created on the way without a question, as the box is ticked, so Text2 already
    // holds the next item's text.
    EXPECT_EQ(editor->Text2->toPlainText(), "Open...") << "no line break from Enter";

    PressEnter(*editor);  // the last value of its section: on to the next section's first
    EXPECT_EQ(SelectedKey(editor->SourceTree()), "frmOptions_DesignfrmOptions");
    EXPECT_EQ(editor->Text1->toPlainText(), "Options");

    // A translation may have several lines. The line break is kept in the tree's text, while the
    // Enter that stores it adds none.
    ClickSource(*editor, "Form1_Modules1");
    editor->Text2->setPlainText("Zeile 1\nZeile 2");
    PressEnter(*editor, Qt::ControlModifier);  // the last node: written, and the selection stays
    EXPECT_EQ(SelectedKey(editor->SourceTree()), "Form1_Modules1");
    EXPECT_EQ(editor->NewTree().Find("Form1_Modules1")->Text(), "s1 = Zeile 1\nZeile 2");

    // From the root, Enter passes over the section node and goes to the first value below it.
    editor->SourceTree().Item(1)->SetSelected(true);
    PressEnter(*editor);
    EXPECT_EQ(SelectedKey(editor->SourceTree()), "Form1_DesignForm1");
}

TEST_F(frmCreateLangTest, UpdateWritesOnlyAChangedValueNode) {
    auto editor = OpenOnGerman();
    TreeView& tree = editor->NewTree();
    editor->Text2->setPlainText("x");
    // No selection, the root and a section hold no value, so there is nothing to update and no
    // message either.
    for (TreeNode* node : {static_cast<TreeNode*>(nullptr), tree.Item(1), tree.Item(2)}) {
        tree.SetSelectedItem(node);
        editor->Command2_Click();
    }
    EXPECT_FALSE(editor->NewLangChanged);
    tree.Find("Form1_DesignmnuFile")->SetSelected(true);
    editor->Text2->setPlainText("Datei");
    editor->Command2_Click();
    EXPECT_FALSE(editor->NewLangChanged) << "an unchanged text is not written";

    // A node whose value is not in the document cannot be written.
    tree.Find("Form1_DesignmnuFile")->SetText("gone = a = b");
    editor->Text2->setPlainText("c");
    Dialogs().ExpectMessage("Error writing text in language file");
    editor->Command2_Click();
    EXPECT_EQ(tree.Find("Form1_DesignmnuFile")->Text(), "gone = a = b");
    EXPECT_FALSE(editor->NewLangChanged);

    Dialogs().ExpectMessage(
        "If you have create a language file and want to update/add some new strings\r\n\r\n"
        "1. Be sure that the \"Auto create missing items\" is NOT checked.\r\n"
        "2. At left treeview (original language) click/select the root (first) item\r\n"
        "and hit the * key at numpad. This way will be expanded all items there.\r\n"
        "3. Hit and hold the down arrow key. This will parse all items. If a new string is found\r\n"
        "you will see this message \"Section/Node <something> not found. Create it?\".\r\n"
        "Hit Yes and you are ready to translate. Continue until all items parsed.\r\n"
        "4. If you must/want to edit some items you must do it manually, checking\r\n"
        "one by one all items.");
    editor->Command3->click();

    // Saving without a new file explains what is missing and moves the focus to the list where it
    // can be chosen.
    frmCreateLang noNewFile;
    Dialogs().ExpectMessage("Select or create a new language file first");
    noNewFile.Command1->click();
    EXPECT_EQ(noNewFile.focusWidget(), noNewFile.Combo2);
}

TEST_F(frmCreateLangTest, AnItemOnlyTheNewFileHasTakesTheUpdate) {
    auto editor = OpenOnGerman();
    ClickSource(*editor, "Form1_DesignmnuFile");
    // The source tree keeps its selection at mnuFile when the clicked item has no counterpart
    // there.
    Dialogs().ExpectMessage("Original item not found");
    TreeNode* extra = editor->NewTree().Find("Form1_Designextra");
    extra->SetSelected(true);
    editor->Tree2_NodeClick(extra);
    EXPECT_EQ(editor->Text1->toPlainText(), "");
    EXPECT_EQ(editor->Text2->toPlainText(), "nur hier");
    editor->Text2->setPlainText("neu");
    // Enter works on two selections: it writes "neu" to extra, which the new tree selects, and
    // then moves on in the source from mnuFile to mnuOpen. As mnuOpen is missing from the new
    // file, the question about it follows.
    Dialogs().ExpectMessage("Value/Node \"mnuOpen = Open...\" not found. Create it?", vbNo);
    PressEnter(*editor);
    EXPECT_EQ(extra->Text(), "extra = neu");
    // The text goes to the new tree's selected item and not to the one the source last stood on.
    EXPECT_EQ(editor->NewTree().Find("Form1_DesignmnuFile")->Text(), "mnuFile = Datei");

    editor->Tree2_NodeClick(editor->NewTree().Item(2));  // a section: the same section, no text
    EXPECT_EQ(SelectedKey(editor->SourceTree()), "Form1_Design");
    EXPECT_EQ(editor->Text1->toPlainText(), "");
    editor->Tree2_NodeClick(editor->NewTree().Item(1));
    EXPECT_EQ(editor->SourceTree().SelectedItem(), editor->SourceTree().Item(1));
    editor->Tree2_NodeClick(editor->NewTree().Find("Form1_Modules1"));
    EXPECT_EQ(editor->Text1->toPlainText(), "File not found");
    EXPECT_EQ(editor->Text2->toPlainText(), "Datei fehlt");
}

TEST_F(frmCreateLangTest, CreateNewCopiesTheSourceByteForByte) {
    frmCreateLang editor;
    // The leading space is kept: a name is not trimmed on its way into the file name.
    ExpectName(" Deutsch");
    Choose(*editor.Combo2, "<create new>");
    const QString made = LanguageFile(" Deutsch");
    // The file is copied as bytes and not written anew from the document, so the declaration,
    // indentation and line ends stay the same.
    EXPECT_EQ(ReadTestFile(ProgramPath(made)), EnglishSource());
    // The new file is put after the existing ones, just before the create entry, and not sorted
    // in. That gives it index 2.
    EXPECT_EQ(Items(*editor.Combo2),
              (QStringList{LanguageFile("English"), LanguageFile("German"), made, "<create new>"}));
    EXPECT_EQ(editor.Combo2->currentText(), made);
    EXPECT_EQ(editor.PrevNewLangIndex, 2);
    EXPECT_EQ(editor.NewLangFile, made);
    EXPECT_EQ(editor.lblVersionEdit->Caption(), editor.lblVersion->Caption());
    // The copy names "Orvelline team" as its creator, but the box is left empty, since a different
    // translator starts here.
    EXPECT_EQ(editor.txtCreator->text(), "");
    EXPECT_EQ(editor.NewTree().Count(), editor.SourceTree().Count());

    // Starts at 3, the first value, after the root and the first section. A question would bring
    // up a message that nothing here expects.
    for (int i = 3; i <= editor.SourceTree().Count(); ++i) {  // every item is there: no question
        editor.SourceTree().Item(i)->SetSelected(true);
        editor.Tree1_NodeClick(editor.SourceTree().Item(i));
    }
    EXPECT_FALSE(editor.NewLangChanged);
}

// The source put in a named pipe's place between the window's look at it and
// its read: the new file is not made, and the box says what the source is at
// once. In a copy of its own, so that a copy that waits on the pipe fails the
// test rather than holding the run.
TEST_F(frmCreateLangTest, ASourceSwappedForAPipeMakesNothing) {
    // The outer run only starts the copy and judges how it ended; the steps below run inside the
    // copy.
    if (!IsSecondCopy()) return ExpectPassed(*StartSecondCopy());
    frmCreateLang editor;
    const QString source = ProgramPath(LanguageFile("English"));
    // The swap happens right before the file is opened, after earlier looks have found an ordinary
    // file. Opening a pipe for reading normally waits for a writer, so the editor must not rely on
    // what it saw before. The name is captured by value and already encoded for the system calls.
    ASSERT_TRUE(BeforeItIsOpenedToRead(source, [name = QFile::encodeName(source)] {
        ::unlink(name.constData());
        ::mkfifo(name.constData(), 0600);  // no writer comes
    }));
    const QString made = ProgramPath(LanguageFile("Deutsch"));
    ExpectName("Deutsch");
    Dialogs().ExpectMessage("The language file " + made + " could not be made.\r\nIs a named pipe (FIFO)");
    Choose(*editor.Combo2, "<create new>");
    Dialogs().VerifyAllShown();
    EXPECT_EQ(editor.Combo2->currentIndex(), -1);
    // A copy that fails must not leave an empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(frmCreateLangTest, ANewNameThatCannotBeUsedMakesNothing) {
    auto editor = OpenOnGerman();
    struct Case {
        QString answer;
        QString message;  // empty: refused silently
    };
    // "english" differs from an existing name only by case and counts as the same. "../x" would
    // otherwise put the file outside the program folder. The long name passes the editor's own
    // rules, with 243 characters and 18 of ending, and is turned down by the file system, which
    // commonly stops at 255 bytes.
    const Case cases[] = {
        {QString(), ""},  // cancelled
        {"   ", ""},
        {"english", "This name exist, just select it from list"},
        {"../x", "A language name cannot hold \"/\", \"\\\" or control characters."},
        {"a\\b", "A language name cannot hold"},
        {"tab\there", "A language name cannot hold"},
        // 261 bytes with its ending: the system's reason is told.
        {QString(243, 'x'), "The language file " + ProgramPath(LanguageFile(QString(243, 'x'))) +
                                " could not be made.\r\n" + SystemErrorText(ENAMETOOLONG)},
    };
    for (const Case& c : cases) {
        ExpectName(c.answer);
        // Where no message is queued, the refusal has to be silent.
        if (!c.message.isEmpty()) Dialogs().ExpectMessage(c.message);
        Choose(*editor->Combo2, "<create new>");
        EXPECT_EQ(editor->Combo2->currentText(), LanguageFile("German")) << c.answer.toStdString();
        EXPECT_EQ(editor->NewLangFile, LanguageFile("German"));
    }
    // Just the English and the German file are left, so no refused name has created anything.
    EXPECT_EQ(QDir(AppPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_FALSE(QDir(AppPath() + "/..").exists("x.Orvelline.exe.xml"));
}

TEST_F(frmCreateLangTest, UnsavedChangesAreOfferedOnSwitchAndClose) {
    auto editor = OpenWithUnsavedChange();

    // The question comes before the one for a name, so Cancel here means that no name is asked
    // for.
    Dialogs().ExpectMessage(kUnsavedGerman, vbCancel);
    Choose(*editor->Combo2, "<create new>");
    EXPECT_EQ(editor->Combo2->currentText(), LanguageFile("German"));
    EXPECT_TRUE(editor->NewLangChanged);

    // No, then a switch that cannot be made: the changes are unsaved again.
    Dialogs().ExpectMessage(kUnsavedGerman, vbNo).ExpectMessage("Can not load the same file as the original one");
    Choose(*editor->Combo2, LanguageFile("English"));
    EXPECT_TRUE(editor->NewLangChanged);
    Dialogs().ExpectMessage(kUnsavedGerman, vbNo);
    // A cancelled name is one more way for the switch to fail after "No".
    ExpectName(QString());
    Choose(*editor->Combo2, "<create new>");
    EXPECT_TRUE(editor->NewLangChanged);

    Dialogs().ExpectMessage(kUnsavedGerman, vbCancel);
    editor->reject();
    EXPECT_EQ(closed, 0);
    // The cancelled close keeps the edited text along with the window.
    EXPECT_EQ(editor->NewTree().Find("Form1_DesignmnuFile")->Text(), "mnuFile = Akte");

    // Yes saves the document as it is: the translator and version stay as they were.
    Dialogs().ExpectMessage(kUnsavedGerman, vbYes);
    editor->reject();
    EXPECT_EQ(closed, 1);
    // The search text includes the start of the next attribute, so just the value of mnuFile is
    // replaced and "Datei fehlt" stays.
    EXPECT_EQ(ReadTestFile(ProgramPath(LanguageFile("German"))),
              QByteArray(OlderGerman()).replace("Datei\" extra", "Akte\" extra"));
}

TEST_F(frmCreateLangTest, NoDropsTheChangesWhenTheNewFileIsGivenUp) {
    // Written before the editor is made, so that its lists contain the file.
    WriteProgramFile(LanguageFile("French"), "<L><Form1_Design mnuFile=\"Fichier\"/></L>");
    auto editor = OpenWithUnsavedChange();
    Dialogs().ExpectMessage(kUnsavedGerman, vbNo);
    Choose(*editor->Combo2, LanguageFile("French"));
    EXPECT_EQ(editor->NewLangFile, LanguageFile("French"));
    EXPECT_FALSE(editor->NewLangChanged);
    // The changes were dropped, not written on the way out.
    EXPECT_EQ(ReadTestFile(ProgramPath(LanguageFile("German"))), OlderGerman());

    // The new file taken as the source is put away.
    Choose(*editor->Combo1, LanguageFile("French"));
    EXPECT_EQ(editor->SourceLangFile, LanguageFile("French"));
    EXPECT_EQ(editor->NewLangFile, "");
    EXPECT_EQ(editor->Combo2->currentIndex(), -1);
    EXPECT_EQ(editor->NewTree().Count(), 0);
    // The French file has no Private section and so gives no version.
    EXPECT_EQ(editor->lblVersion->Caption(), "?.0.0");
}

TEST_F(frmCreateLangTest, AFileThatDoesNotLoadLeavesEveryChoiceAsItWas) {
    const QString broken = WriteProgramFile("Broken.Orvelline.exe.xml", "<Language><A x=\"1\"></Language>");
    const QString twice = WriteProgramFile("Twice.Orvelline.exe.xml", "<L><A x=\"1\"/><A y=\"2\"/></L>");
    // This file has to exist while the lists are filled and is removed afterwards, so it can be
    // chosen but not read.
    const QString gone = WriteProgramFile("Gone.Orvelline.exe.xml", "<L/>");
    auto editor = OpenWithUnsavedChange();
    QFile::remove(gone);

    for (const QString& path : {broken, twice, gone}) {
        // The question is answered before the file is tried, so the error appears when the changes
        // have already been given up. They must come back, with the list, the tree and the flag.
        Dialogs().ExpectMessage(kUnsavedGerman, vbNo).ExpectMessage("Error loading xml file " + path);
        Choose(*editor->Combo2, QFileInfo(path).fileName());
        EXPECT_EQ(editor->Combo2->currentText(), LanguageFile("German"));
        EXPECT_EQ(editor->NewLangFile, LanguageFile("German"));
        EXPECT_EQ(editor->NewTree().Find("Form1_DesignmnuFile")->Text(), "mnuFile = Akte");
        EXPECT_TRUE(editor->NewLangChanged);

        // Choosing another source does not ask about unsaved changes, as the new file stays open.
        // A failure puts back the list and the source tree with its ten nodes.
        Dialogs().ExpectMessage("Error loading xml file " + path);
        Choose(*editor->Combo1, QFileInfo(path).fileName());
        EXPECT_EQ(editor->Combo1->currentText(), LanguageFile("English"));
        EXPECT_EQ(editor->SourceLangFile, LanguageFile("English"));
        EXPECT_EQ(editor->SourceTree().Count(), 10);
    }
    // Each pass shows three messages: the question, the error for the new file and the error for
    // the source. Indices 0 to 2 belong to the first file, 3 is the second question, and 4 is the
    // first error about the repeated key.
    EXPECT_TRUE(Dialogs().Shown()[4].text.endsWith("The name A is used twice."));

    // After all the failed loads, the document still holds the change and can be saved to the
    // German file.
    Dialogs().ExpectMessage(kUnsavedGerman, vbYes);
    EXPECT_TRUE(editor->AskToSave());
    EXPECT_TRUE(ReadTestFile(ProgramPath(LanguageFile("German"))).contains("mnuFile=\"Akte\""));
}

TEST_F(frmCreateLangTest, AFailedWriteKeepsTheChangesUnsaved) {
    auto editor = OpenWithUnsavedChange();
    const QString path = ProgramPath(LanguageFile("German"));
    // The file can still be read but not written, so the save fails while the editor's own data is
    // intact.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);

    Dialogs().ExpectMessage("The language file " + path + " could not be saved.");
    editor->Command1->click();
    EXPECT_TRUE(editor->NewLangChanged);
    // Yes followed by a failed save must not close the window, or the changes would be lost.
    Dialogs().ExpectMessage(kUnsavedGerman, vbYes).ExpectMessage("could not be saved");
    editor->reject();
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(editor->NewLangChanged);

    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadTestFile(path), OlderGerman());
}

// A translation that takes the file to the most a language file is read is
// saved, and the file loads again; one a character longer is not: the earlier
// file stays, the change unsaved, and the message says how large the file
// would be and what to do.
TEST_F(frmCreateLangTest, AFileIsNeverWrittenLargerThanALanguageFileIsRead) {
    auto editor = OpenOnGerman();
    const QString path = ProgramPath(LanguageFile("German"));
    // The whole way of a translation: select the item, set the text, update the document, save the
    // file.
    const auto translate = [&editor](const QString& text) {
        ClickSource(*editor, "Form1_DesignmnuFile");
        editor->Text2->setPlainText(text);
        editor->Command2_Click();
        editor->Command1->click();
    };
    // Saves the file with an empty value first. That save also brings the version in Private up to
    // date, so the sizes measured from here on differ only by this one value.
    translate("");
    ASSERT_FALSE(editor->NewLangChanged);
    // Lines of text, each line break written as "&#10;", then the rest to the ceiling on the last.
    const QString line = QString(99, 'a') + '\n';
    // A line takes 99 + 5 = 104 bytes on disk. One line fewer than would fit leaves between 104
    // and 207 bytes for the rest: with room for 1050, 1050 / 104 is 10, so 9 lines take 936 and
    // 114 remain.
    QString filling = line.repeated((kLanguageFileCeiling - QFileInfo(path).size()) / (99 + 5) - 1);
    translate(filling);
    // The size is measured again after that save, and each further letter costs exactly one byte,
    // so the file ends precisely at the ceiling.
    filling += QString(kLanguageFileCeiling - QFileInfo(path).size(), 'a');
    translate(filling);
    ASSERT_FALSE(editor->NewLangChanged);
    EXPECT_EQ(QFileInfo(path).size(), kLanguageFileCeiling);
    const QByteArray earlier = ReadTestFile(path);
    // A second editor loads the file as its source, which proves that the largest file that may be
    // written can also be read, line breaks included.
    frmCreateLang reader;
    Choose(*reader.Combo1, LanguageFile("German"));
    EXPECT_EQ(reader.SourceTree().Find("Form1_DesignmnuFile")->Text(), "mnuFile = " + filling);

    const QString told = "The language file " + path + " could not be saved.\r\n" +
                         TooLargeText(kLanguageFileCeiling + 1, kLanguageFileCeiling) +
                         "\n\nThe program reads no language file of that size. Make the file smaller by "
                         "shortening its texts.";
    Dialogs().ExpectMessage(told);
    // One letter more makes the file one byte too large, the size the message names.
    translate(filling + 'a');
    Dialogs().VerifyAllShown();
    ASSERT_FALSE(Dialogs().Shown().isEmpty());
    // Compares the whole text, since an expected message may be just a part of what is shown.
    EXPECT_EQ(Dialogs().Shown().last().text, told);
    EXPECT_TRUE(editor->NewLangChanged);
    // The refused save must not have shortened or replaced the file on disk.
    EXPECT_EQ(ReadTestFile(path), earlier);
}

TEST_F(frmCreateLangTest, ArrowKeysWalkTheSourceAndStarOpensIt) {
    frmCreateLang editor;
    editor.show();
    editor.SourceTree().Item(1)->SetSelected(true);
    // Keys go to the tree widget itself, so they take the same way as a user's and the click
    // handler is not called directly.
    auto press = [&editor](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        PressKey(editor.Tree1, key, {}, modifiers);
    };
    // In a Qt tree the asterisk opens everything below the current item, here the root.
    press(Qt::Key_Asterisk, Qt::KeypadModifier);
    for (int i = 1; i <= editor.SourceTree().Count(); ++i) {
        const TreeNode* node = editor.SourceTree().Item(i);
        EXPECT_TRUE(node->Children() == 0 || node->Expanded()) << i;
    }
    // Once all is open, the first press goes from the root to Form1_Design and the second to its
    // first value. Moving by key fills Text1 as a click does, and as no new file is chosen, no
    // question about missing items comes up.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(editor.Text1->toPlainText(), "Orvelline");
    press(Qt::Key_Down);
    EXPECT_EQ(editor.Text1->toPlainText(), "File");
}

// Three columns of equal width with margins of 120 twips; a size the controls
// cannot take is passed over and the other steps still run.
TEST_F(frmCreateLangTest, LaysOutThreeColumnsForTheWindowSize) {
    frmCreateLang editor;
    editor.resize(821, 362);  // 12315 x 5430 twips
    editor.Form_Resize();
    // The 480 twips are four margins of 120: left, right and two between the columns. The column
    // is 3945 twips wide, so the second starts at 4185 and the third at 8250.
    const double column = (12315.0 - 480) / 3;
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Combo1).width(), column);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Tree2).width(), column);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Text1).left(), 120 + column + 120);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Combo2).left(), 120 + 2 * column + 240);
    const QRectF label2 = editor.PlaceInTwips(*editor.Label2);
    // The right edge of the middle column, 8130: the second column's left edge plus its width.
    // Command1 ends there too, while Command3 stops 90 twips before Label2.
    EXPECT_DOUBLE_EQ(label2.right(), 240 + 2 * column);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Command3).right(), label2.left() - 90);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Command1).right(), 240 + 2 * column);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.lblVersionEdit).right(), 360 + 2 * column - 90);
    const QRectF label3 = editor.PlaceInTwips(*editor.Label3);
    // Label3 is centred between the first column's right edge and the third's left edge, so the
    // gaps on both sides are equal.
    EXPECT_DOUBLE_EQ(label3.left() - (120 + column), (360 + 2 * column) - label3.right());
    // The trees start 480 twips from the top and leave 120 below, which gives 4830.
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Tree1).height(), 5430 - 480 - 120);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Command1).bottom(), 5430 - 120);
    // The same place in pixels at 15 twips each: 8250 / 15 is 550, 480 / 15 is 32, 3945 / 15 is
    // 263 and 4830 / 15 is 322.
    EXPECT_EQ(editor.Tree2->geometry(), QRect(550, 32, 263, 322));

    // A width of 20 pixels is 300 twips, and (300 - 480) / 3 would make the columns -60 wide. Such
    // a width is not applied, so the earlier one remains.
    editor.resize(20, 362);
    editor.Form_Resize();
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Combo1).width(), column);
    // The same for the height: 300 - 600 is negative, so both trees keep the height they had.
    editor.resize(821, 20);
    editor.Form_Resize();
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Tree1).height(), 5430 - 480 - 120);
    EXPECT_DOUBLE_EQ(editor.PlaceInTwips(*editor.Tree2).height(), 5430 - 480 - 120);
}

// The English file the program ships is the source a translator starts from.
TEST(frmCreateLangShipped, TheShippedEnglishFileOffersEveryTextForTranslation) {
    // The file has to be in the program folder before the window is made, as the window looks for
    // its source while it is constructed.
    CopyProgramData(LanguageFile("English"));
    auto editor = MakeShownWindow<frmCreateLang>(1100, 560);
    const TreeView& source = editor->SourceTree();
    EXPECT_EQ(editor->lblVersion->Caption(), AppVersionText());
    EXPECT_EQ(source.Find("Private"), nullptr);
    // A sample of sections from several windows and modules, so a shipped file that lost a whole
    // part is noticed.
    for (const char* section :
         {"Form1_Design", "Form1_Module", "frmChap_Design", "frmOptions_Module", "Module1_Module"})
        EXPECT_NE(source.Find(section), nullptr) << section;
    ASSERT_NE(source.Find("Form1_DesignmnuFile"), nullptr);
    EXPECT_EQ(source.Find("Form1_DesignmnuFile")->Text(), "mnuFile = File");

    ExpectName("Deutsch");
    Choose(*editor->Combo2, "<create new>");
    EXPECT_EQ(editor->NewTree().Count(), source.Count());
    // The new file is a full copy, so the counterpart is found and selected without a question,
    // and both boxes show the same English text.
    ClickSource(*editor, "frmOptions_DesignLabel1");
    EXPECT_EQ(editor->Text1->toPlainText(), "Default Language");
    EXPECT_EQ(SelectedKey(editor->NewTree()), "frmOptions_DesignLabel1");
    EXPECT_EQ(editor->Text2->toPlainText(), "Default Language");
    // Opened in both trees for the picture below; no check depends on it.
    for (const QString& key : {QString("frmOptions_Design"), QString("Form1_Design")}) {
        editor->SourceTree().Find(key)->SetExpanded(true);
        editor->NewTree().Find(key)->SetExpanded(true);
    }
    ProcessPendingEvents();
    SaveWindowPicture(*editor, "frmCreateLang_shipped_English");
}
