/*
 * Checks the window that picks a language for a new menu, on a main window started afresh for each
 * test. The window takes its default from Settings().defLang when it is constructed, so the tests
 * set the default first and build the window afterwards. Its outcome is read from
 * Shared().DialogOK, and Combo1 is read after OK while the hidden window still exists.
 */
#include "mainwindow/Form1Fixture.h"
#include "menus/frmNewLang.h"
#include "menus/MenuLanguages.h"
#include "support/TestInput.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

class frmNewLangTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        form = Start();
    }

    // DialogOK after key is pressed in the shown window's list, starting from before.
    bool DialogOKAfterKey(Qt::Key key, bool before) {
        frmNewLang window(*form);
        // Callers pass the opposite of the result they expect, so a key that leaves the flag alone
        // fails the check: Return starts from false, Escape from true.
        Shared().DialogOK = before;
        window.show();
        PressKey(window.Combo1, key);
        EXPECT_TRUE(window.isHidden());
        return Shared().DialogOK;
    }

    std::unique_ptr<Form1> form;
};

TEST_F(frmNewLangTest, ListsTheMenuLanguagesWithTheDefaultChosen) {
    for (const char* defLang : {"en", "ab", "zu", "rn"}) {
        Settings().defLang = defLang;
        frmNewLang window(*form);
        QStringList entries;
        for (int i = 0; i < window.Combo1->count(); ++i) entries << window.Combo1->itemText(i);
        EXPECT_EQ(entries, LanguageCodeList());
        // An entry begins with its two-letter code, as in "de GERMAN", so two characters are
        // enough to recognise the default.
        EXPECT_EQ(window.Combo1->currentText().left(2), defLang);
        EXPECT_FALSE(window.Combo1->isEditable());
    }
    EXPECT_EQ(frmNewLang(*form).windowTitle(), "Add Language Menu");
}

TEST_F(frmNewLangTest, ADefaultOutsideTheListChoosesNothing) {
    // "EN" finds no entry although "en" does, so the match is by exact case. OK still gives true
    // with nothing chosen, and whoever opened the window then reads an empty text.
    for (const char* defLang : {"xx", "EN", ""}) {
        Settings().defLang = defLang;
        frmNewLang window(*form);
        EXPECT_EQ(window.Combo1->currentIndex(), -1) << defLang;
        window.Command1->click();
        EXPECT_TRUE(Shared().DialogOK);
        EXPECT_EQ(window.Combo1->currentText(), "");
    }
}

TEST_F(frmNewLangTest, OkHidesTheWindowForItsOwnerAndCancelClosesIt) {
    frmNewLang window(*form);
    window.show();
    window.Combo1->setCurrentIndex(40);
    window.Command1->click();
    EXPECT_TRUE(Shared().DialogOK);
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.Combo1->currentText(), "de GERMAN");

    window.show();
    window.Command2->click();
    EXPECT_FALSE(Shared().DialogOK);
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(frmNewLangTest, EnterPressesOkAndEscPressesCancel) {
    EXPECT_TRUE(DialogOKAfterKey(Qt::Key_Return, false));
    EXPECT_FALSE(DialogOKAfterKey(Qt::Key_Escape, true));
}

TEST_F(frmNewLangTest, TextsComeFromTheLanguageFile) {
    WriteProgramFile("Deutsch.Orvelline.exe.xml",
                     R"(<L><frmNewLang_Design frmNewLang="Sprachmenü" Label1="Sprachcode" Command2="Abbrechen"/></L>)");
    ASSERT_TRUE(LoadNewLang("Deutsch.Orvelline.exe", nullptr));
    frmNewLang window(*form);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Sprachmenü"));
    EXPECT_EQ(window.Label1->text(), "Sprachcode");
    EXPECT_EQ(window.Command1->text(), "Ok");
    EXPECT_EQ(window.Command2->text(), "Abbrechen");
}
