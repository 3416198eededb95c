#include "Form1Fixture.h"

#include "properties/frmProp.h"
#include "properties/frmPropMenu.h"
#include "properties/frmPropText.h"
#include "properties/Properties.h"
#include "support/ProgramState.h"

#include <sys/stat.h>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

namespace {

QByteArray LanguageFile(const QByteArray& privateElement, const QByteArray& texts = QByteArray()) {
    return "<Language>" + privateElement + texts + "</Language>";
}

}  // namespace

class Form1LanguagesTest : public Form1Test {
protected:
    QStringList Captions() const {
        QStringList captions;
        for (QAction* item : form->ItemArray("mnuLangDef"))
            if (item->isVisible()) captions << item->text();
        return captions;
    }

    QStringList Ticked() const {
        QStringList ticked;
        for (QAction* item : form->ItemArray("mnuLangDef"))
            if (item->isChecked()) ticked << item->text();
        return ticked;
    }

    QAction* ItemOf(const QString& caption) const {
        for (QAction* item : form->ItemArray("mnuLangDef"))
            if (item->text() == caption) return item;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }

    // A click on the item as the user makes it.
    void Choose(const QString& caption) { ItemOf(caption)->trigger(); }

    StatusPanel* Credit() const { return form->Status1->Panel("last"); }

    std::unique_ptr<Form1> form;
};

// The character before the program name is always cut, whatever it is.
TEST_F(Form1LanguagesTest, OneItemPerLanguageFileNamedBeforeTheProgramsName) {
    for (const char* name : {"English.Orvelline.exe.xml", "Deutsch.Orvelline.exe.xml", "Dansk.Orvelline.exe.xml.New",
                             "DeutschOrvelline.exe.xml", "pt.BR.Orvelline.exe.xml", ".Orvelline.exe.xml",
                             "Orvelline.exe.xml", "Notes.xml"})
        WriteProgramFile(name, LanguageFile("<Private/>"));
    form = Start();
    QStringList captions = Captions();
    captions.sort();
    EXPECT_EQ(captions, QStringList({"Deutsc", "Deutsch", "English", "pt.BR"}));
    EXPECT_FALSE(form->Item("mnuLangDef", 0)->isVisible());
    EXPECT_EQ(form->ItemArray("mnuLangDef").size(), 5);
}

TEST_F(Form1LanguagesTest, ChoosingALanguageSwitchesEveryTextAndTheCredit) {
    WriteProgramFile("English.Orvelline.exe.xml", LanguageFile(R"(<Private Creator="Ann" ProgramVersion="4.2.0"/>)"));
    WriteProgramFile(
        "Deutsch.Orvelline.exe.xml",
        LanguageFile(R"(<Private Creator="Bernd" ProgramVersion="4.1.0"/>)",
                     R"(<Form1_Design mnuFile="Datei"/><frmProp_Design frmProp="Schaltfläche"/>)"
                     R"(<frmPropMenu_Design Label1="Eintritt"/><frmPropText_Design frmPropText="Text"/>)"));
    // The new file is preferred to the old one of the same language.
    WriteProgramFile(
        "Deutsch.Orvelline.exe.xml.New",
        LanguageFile(R"(<Private Creator="Bernd" ProgramVersion="4.1.0"/>)",
                     R"(<Form1_Design mnuFile="Datei neu"/><frmProp_Design frmProp="Schaltfläche"/>)"
                     R"(<frmPropMenu_Design Label1="Eintritt"/><frmPropText_Design frmPropText="Text"/>)"));
    form = Start();
    EXPECT_EQ(Ticked(), QStringList{"English"});
    EXPECT_EQ(Credit()->Text(), "Language by Ann (4.2.0)");

    Choose("Deutsch");
    EXPECT_EQ(Ticked(), QStringList{"Deutsch"});
    EXPECT_EQ(CurrentLang(), "Deutsch.Orvelline.exe");
    EXPECT_EQ(form->Item("mnuFile")->text(), "Datei neu");
    EXPECT_EQ(form->frmProp->windowTitle(), QString::fromUtf8("Schaltfläche"));
    EXPECT_EQ(form->frmPropMenu->Label1->text(), "Eintritt");
    EXPECT_EQ(form->frmPropText->windowTitle(), "Text");
    EXPECT_EQ(Credit()->Text(), "Language by Bernd (4.1.0)");
    EXPECT_TRUE(Credit()->HasPicture());

    Choose("Deutsch");  // the ticked one again: reloaded, still ticked
    EXPECT_EQ(Ticked(), QStringList{"Deutsch"});

    Choose("English");
    EXPECT_EQ(Ticked(), QStringList{"English"});
    EXPECT_EQ(Credit()->Text(), "Language by Ann (4.2.0)");
    EXPECT_FALSE(Credit()->HasPicture());
}

// The parts made when first needed take the language in force then: the
// canvas's pop-up menus when first asked for, the canvas toolbar's buttons
// (whose texts go by their places) when the canvas first shows; the overlay
// folders keep their own names.
TEST_F(Form1LanguagesTest, PartsMadeAfterASwitchTakeItsTexts) {
    WriteProgramFile("English.Orvelline.exe.xml", LanguageFile("<Private/>"));
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     LanguageFile("<Private/>", R"(<Form1_Design mnuAlign="Ausrichten" mnuCopyButtons="Kopieren")"
                                                R"( ToolbarPic_2_ToolTipText="Löschen" ToolbarPic_23="Hilfe"/>)"));
    QDir().mkpath(TestProgramFolder() + "/overlays/Pfeile");
    form = Start();
    Choose("Deutsch");
    EXPECT_EQ(form->Item("mnuAlign")->text(), "Ausrichten");
    EXPECT_EQ(form->Item("mnuCopyButtons")->text(), "Kopieren");
    EXPECT_EQ(form->Item("mnuPasteButtons")->text(), "Paste button(s)") << "a text the file lacks";
    EXPECT_EQ(form->Item("mnuoverlaysFolder1")->text(), "Pfeile");
    form->PicCon->show();
    EXPECT_EQ(form->ToolbarPicButton("buttonDel")->toolTip(), QString::fromUtf8("Löschen"));
    EXPECT_EQ(form->ToolbarPicButton("help")->text(), "Hilfe");
    EXPECT_EQ(form->ToolbarPicButton("buttonAdd")->toolTip(), "New button");
}

TEST_F(Form1LanguagesTest, AfterASwitchAMissingCreatorEmptiesTheCredit) {
    WriteProgramFile("English.Orvelline.exe.xml", LanguageFile(R"(<Private Creator="Ann"/>)"));
    const struct {
        const char* language;
        QByteArray privateElement;
        const char* credit;
        bool picture;
    } cases[] = {
        {"Creator", R"(<Private Creator="Cleo"/>)", "Language by Cleo", false},
        {"Current", R"(<Private Creator="Cleo" ProgramVersion="4.2.0"/>)", "Language by Cleo (4.2.0)", false},
        {"NoCreator", R"(<Private ProgramVersion="1.0.0"/>)", "", false},
        {"NoPrivate", "<Other Creator=\"Cleo\" ProgramVersion=\"1.0.0\"/>", "", false},
    };
    for (const auto& c : cases)
        WriteProgramFile(QString(c.language) + ".Orvelline.exe.xml", LanguageFile(c.privateElement));
    form = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Credit()->SetText("previous");
        Credit()->SetPicture(QPixmap(4, 4));
        Choose(c.language);
        EXPECT_EQ(Credit()->Text(), c.credit);
        EXPECT_EQ(Credit()->HasPicture(), c.picture);
    }
}

TEST_F(Form1LanguagesTest, ALanguageFileThatIsGoneOrBrokenChangesNothing) {
    WriteProgramFile("English.Orvelline.exe.xml", LanguageFile(R"(<Private Creator="Ann"/>)"));
    const QString gone = WriteProgramFile("Gone.Orvelline.exe.xml", LanguageFile("<Private/>"));
    WriteProgramFile("Broken.Orvelline.exe.xml", "<Language><Private Creator=\"X\">");
    form = Start();
    QFile::remove(gone);
    for (const char* language : {"Gone", "Broken"}) {
        SCOPED_TRACE(language);
        Choose(language);
        EXPECT_EQ(Ticked(), QStringList{"English"});
        EXPECT_EQ(CurrentLang(), "English.Orvelline.exe");
        EXPECT_EQ(Credit()->Text(), "Language by Ann");
    }
}

// A start reads the English file, then the saved language's, English by
// default: an English file that is there but cannot be read (here a named
// pipe) is told once. Choosing a language tells it again (OutsizedDocumentTest).
TEST_F(Form1LanguagesTest, AnEnglishFileThatCannotBeReadIsToldOnceAtTheStart) {
    const QString english = AppPath() + "/English.Orvelline.exe.xml";
    ASSERT_EQ(::mkfifo(QFile::encodeName(english).constData(), 0600), 0);
    Dialogs().ExpectMessage("The language file could not be read:\n" + english + "\n\nIs a named pipe (FIFO)");
    form = Start();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Dialogs().Shown().size(), 1);
    EXPECT_EQ(form->Item("mnuFile")->text(), "File");
}

// The saved language whose file is there but cannot be read at the start is
// written back at the close, so that a start that can read it again takes it;
// a language the user chooses meanwhile takes its place.
TEST_F(Form1LanguagesTest, ASavedLanguageWhoseFileCannotBeReadStaysSavedUntilAnotherIsChosen) {
    WriteProgramFile("English.Orvelline.exe.xml", LanguageFile("<Private/>"));
    const QString deutsch = AppPath() + "/Deutsch.Orvelline.exe.xml";
    ASSERT_EQ(::mkfifo(QFile::encodeName(deutsch).constData(), 0600), 0);
    WriteTestFile(SettingsFilePath(), "[General]\nLang=Deutsch\n");
    Dialogs().AllowMessage("The language file could not be read:\n" + deutsch);
    const struct {
        const char* what;
        const char* chosen;  // none: no choice
        const char* saved;
    } cases[] = {{"no choice", nullptr, "Deutsch"}, {"English chosen", "English", "English"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState();
        form = Start();
        EXPECT_EQ(CurrentLang(), "English.Orvelline.exe");
        if (c.chosen) Choose(c.chosen);
        EXPECT_TRUE(form->close());
        form.reset();
        EXPECT_TRUE(ReadTestFile(SettingsFilePath()).contains(QByteArray("\nLang=") + c.saved + "\n"));
        WriteTestFile(SettingsFilePath(), "[General]\nLang=Deutsch\n");
    }
    QFile::remove(deutsch);
    WriteProgramFile("Deutsch.Orvelline.exe.xml", LanguageFile("<Private/>", R"(<Form1_Design mnuFile="Datei"/>)"));
    ResetProgramState();
    form = Start();
    EXPECT_EQ(form->Item("mnuFile")->text(), "Datei");
}

TEST_F(Form1LanguagesTest, ALanguageNamedWithADotSurvivesARestart) {
    WriteProgramFile("English.Orvelline.exe.xml", LanguageFile("<Private/>"));
    WriteProgramFile("pt.BR.Orvelline.exe.xml",
                     LanguageFile(R"(<Private Creator="Rui"/>)", R"(<Form1_Design mnuFile="Arquivo"/>)"));
    form = Start();
    Choose("pt.BR");
    EXPECT_TRUE(form->close());
    form.reset();
    EXPECT_TRUE(ReadTestFile(SettingsFilePath()).contains("Lang=pt.BR"));

    ResetProgramState();  // a restart
    form = Start();
    EXPECT_EQ(CurrentLang(), "pt.BR.Orvelline.exe");
    EXPECT_EQ(Ticked(), QStringList{"pt.BR"});
    EXPECT_EQ(form->Item("mnuFile")->text(), "Arquivo");
    EXPECT_EQ(Credit()->Text(), "Language by Rui");
}

// A start puts the English texts on, fills in the language items, then puts
// the saved language's texts on: what that language lacks stays English, and
// the items take texts only from the saved language's file.
TEST_F(Form1LanguagesTest, AStartPutsTheEnglishTextsOnAndThenTheSavedLanguages) {
    WriteProgramFile("English.Orvelline.exe.xml",
                     LanguageFile("<Private/>", R"(<Form1_Design mnuFile="File E" mnuAddLang="Add E")"
                                                R"( mnuLangDef_1="First E" mnuLangDef_2="Second E"/>)"));
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     LanguageFile("<Private/>", R"(<Form1_Design mnuFile="Datei" mnuLangDef_2="Zweite"/>)"));
    const struct {
        const char* saved;
        const char* file;
        QStringList items;  // empty: the item keeps its language's name
    } cases[] = {
        {"English", "File E", {"First E", "Second E"}},
        {"Deutsch", "Datei", {QString(), "Zweite"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        ResetProgramState();
        WriteTestFile(SettingsFilePath(), QByteArray("[General]\nLang=") + c.saved + "\n");
        form = Start();
        EXPECT_EQ(form->Item("mnuFile")->text(), c.file);
        EXPECT_EQ(form->Item("mnuAddLang")->text(), "Add E");
        for (int index = 1; index <= 2; ++index) {
            const QString text = form->Item("mnuLangDef", index)->text();
            if (c.items[index - 1].isNull()) EXPECT_TRUE(text == "Deutsch" || text == "English") << text.toStdString();
            else
                EXPECT_EQ(text, c.items[index - 1]);
        }
        form.reset();
    }
}

// A property window makes its inner controls when it is first shown or handed
// out, and they take the texts the rest of the window has. A start with a saved
// language other than English gives the property windows its texts too.
TEST_F(Form1LanguagesTest, PropertyWindowControlsAreMadeWhenFirstNeededWithTheirWindowsTexts) {
    WriteProgramFile("English.Orvelline.exe.xml",
                     LanguageFile("<Private/>", R"(<frmProp_Design Frame1="Action E"/>)"
                                                R"(<frmPropMenu_Design Label1="enter E"/>)"
                                                R"(<frmPropText_Design Label5="Outline E"/>)"));
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     LanguageFile("<Private/>", R"(<frmProp_Design Frame1="Aktion" Label1="Knopf"/>)"
                                                R"(<frmPropMenu_Design Label1="Eintritt" Label3="Menü"/>)"
                                                R"(<frmPropText_Design Label5="Umriss"/>)"));
    const auto made = [this] {
        return QList<bool>{form->frmProp.Unmade()->ControlsMade(), form->frmPropMenu.Unmade()->ControlsMade(),
                           form->frmPropText.Unmade()->ControlsMade()};
    };

    WriteTestFile(SettingsFilePath(), "[General]\nLang=English\n");
    form = Start();
    EXPECT_EQ(made(), QList<bool>({false, false, false}));
    EXPECT_EQ(form->frmPropMenu.Unmade()->findChild<QListWidget*>("lstEnter"), nullptr);
    Choose("Deutsch");
    EXPECT_EQ(made(), QList<bool>({false, false, false}));
    form->frmProp.Unmade()->show();
    form->frmPropText.Unmade()->show();
    EXPECT_EQ(made(), QList<bool>({true, false, true}));
    EXPECT_TRUE(form->frmProp->Frame1->isVisible());
    EXPECT_EQ(form->frmProp->Frame1->title(), "Aktion");
    EXPECT_TRUE(form->frmPropText->Label5->isVisible());
    EXPECT_EQ(form->frmPropText->Label5->text(), "Umriss");
    EXPECT_EQ(form->frmPropMenu->Label1->text(), "Eintritt");
    EXPECT_FALSE(form->frmPropMenu->lstEnter->isEnabled());  // as start-up left the menu's actions
    // The tab key meets the windows' controls in the order the windows were
    // made in (the lines of their property lists are made when needed).
    QList<int> tabOrder;
    const QList<QWidget*> windows = {form->frmProp, form->frmPropMenu, form->frmPropText};
    const auto inLines = [&](QWidget* widget) {
        return form->frmProp->Properties1->isAncestorOf(widget) || form->frmPropMenu->Properties1->isAncestorOf(widget);
    };
    for (QWidget* widget = form->nextInFocusChain(); widget != form.get(); widget = widget->nextInFocusChain())
        for (int i = 0; i < windows.size(); ++i)
            if (widget->focusPolicy() != Qt::NoFocus && windows[i]->isAncestorOf(widget) && !inLines(widget))
                tabOrder << i;
    EXPECT_TRUE(std::is_sorted(tabOrder.begin(), tabOrder.end()));
    EXPECT_TRUE(tabOrder.contains(2));
    form.reset();

    ResetProgramState();
    WriteTestFile(SettingsFilePath(), "[General]\nLang=Deutsch\n");
    form = Start();
    EXPECT_EQ(CurrentLang(), "Deutsch.Orvelline.exe");
    EXPECT_EQ(made(), QList<bool>({false, false, false}));
    EXPECT_EQ(form->frmProp.Unmade()->Label1->text(), "Knopf");  // made at start, before the saved language
    EXPECT_EQ(form->frmPropMenu.Unmade()->Label3->text(), "Menü");
    EXPECT_EQ(form->frmProp->Frame1->title(), "Aktion");
    EXPECT_EQ(form->frmPropMenu->Label1->text(), "Eintritt");
    EXPECT_EQ(form->frmPropText->Label5->text(), "Umriss");
}
