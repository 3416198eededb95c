/*
 * Checks the window that lists a movie's streams for a new title: its layout and texts, renaming a
 * stream, and how it closes. Each test builds its own window on the stack, and those that need
 * streams make a small movie and have ListMovieInNewTitleWindow fill the window from it. Selecting
 * a row copies its name to the edit field, and the update button writes the field back to that
 * row. The outcome is reported both in Shared().DialogOK and in the dialog's result code.
 */
#include "NewTitleSupport.h"
#include "services/LangDoc.h"
#include "services/SharedState.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>

// Compares positions without showing the window, so the controls must already have their places
// when the constructor returns.
TEST(frmNewTitle, ControlsFromTopToBottom) {
    frmNewTitle window;
    EXPECT_EQ(window.windowTitle(), "Add new Title");
    const QList<QWidget*> order = {window.Label1, window.lblFileName, window.Label2, window.lstTracks,
                                   window.Text1,  window.Combo1,      window.Combo2, window.Command1};
    // Comparing neighbours is enough to prove the whole order. bottom() must lie strictly above
    // the next top(), so touching or overlapping controls fail too.
    for (qsizetype i = 1; i < order.size(); ++i)
        EXPECT_LT(order[i - 1]->geometry().bottom(), order[i]->geometry().top())
            << order[i]->objectName().toStdString();
    // Each label has to end before its field begins, so a wider label must not run into the field.
    for (const auto& [label, field] : {std::pair<QWidget*, QWidget*>{window.Label3, window.Text1},
                                       {window.Label4, window.Combo1},
                                       {window.Label5, window.Combo2}})
        EXPECT_LT(label->geometry().right(), field->geometry().left()) << label->objectName().toStdString();
    EXPECT_LT(window.Text1->geometry().right(), window.Command2->geometry().left());
    EXPECT_LT(window.Command1->geometry().right(), window.Command3->geometry().left());
    EXPECT_EQ(window.Label1->text(), "File name");
    EXPECT_EQ(window.lblFileName->text(), "");
    EXPECT_TRUE(window.Label2->text().contains("Subtitle - el-GR;02"));
    EXPECT_EQ(window.Label3->text(), "New Name-Language");
    EXPECT_EQ(window.Command2->text(), "Update");
    EXPECT_EQ(window.Label4->text(), "Default audio track");
    EXPECT_EQ(window.Label5->text(), "Default subtitle track");
    EXPECT_EQ(window.Command1->text(), "Ok");
    EXPECT_EQ(window.Command3->text(), "Cancel");
    QStringList headers;
    for (int i = 0; i < window.lstTracks->columnCount(); ++i) headers << window.lstTracks->headerItem()->text(i);
    EXPECT_EQ(headers, (QStringList{"Track", "Name-Language", "Info", "TrackID", "startFrame", "endFrame"}));
    EXPECT_TRUE(window.lstTracks->FullRowSelect());
    for (QComboBox* choices : {window.Combo1, window.Combo2}) {
        EXPECT_FALSE(choices->isEditable()) << "pick-only";
        // This is the width of the drop-down list, not of the closed box.
        EXPECT_EQ(choices->view()->minimumWidth(), 160);
    }
}

// Each attribute is a control's name, with _ToolTipText added for its tool tip or a column number
// counted from 1 for a header, so lstTracks_6 is the column at index 5.
TEST(frmNewTitle, TakesItsTextsAndColumnHeadersFromTheLanguageFile) {
    WriteProgramFile("German.Orvelline.exe.xml",
                     R"(<Lang><frmNewTitle_Design frmNewTitle="Neuer Titel" Label1="Dateiname" Command1="OK"
                         Command2="Ersetzen" Command2_ToolTipText="Name der Zeile ersetzen" Command3="Abbrechen"
                         lstTracks_1="Spur" lstTracks_2="Name-Sprache" lstTracks_3="Info" lstTracks_4="Spur-ID"
                         lstTracks_5="Anfang" lstTracks_6="Ende"/></Lang>)");
    // Has to come before the window is constructed, which is when the texts are taken over.
    ASSERT_TRUE(LoadNewLang("German.Orvelline.exe", nullptr));
    frmNewTitle window;
    EXPECT_EQ(window.windowTitle(), "Neuer Titel");
    EXPECT_EQ(window.Label1->text(), "Dateiname");
    EXPECT_EQ(window.Command2->text(), "Ersetzen");
    EXPECT_EQ(window.Command2->toolTip(), "Name der Zeile ersetzen");
    EXPECT_EQ(window.Command3->text(), "Abbrechen");
    EXPECT_EQ(window.Label3->text(), "New Name-Language") << "a text the file lacks stays";
    QStringList headers;
    for (int i = 0; i < window.lstTracks->columnCount(); ++i) headers << window.lstTracks->headerItem()->text(i);
    EXPECT_EQ(headers, (QStringList{"Spur", "Name-Sprache", "Info", "Spur-ID", "Anfang", "Ende"}));
}

// The new name belongs to the list row alone: the other row, the two choice lists and the movie on
// disk must stay as they were.
TEST(frmNewTitle, UpdateRenamesTheSelectedRowOnly) {
    const QString movie = MakeMovie("two audio.avi", {"Audio - en-US;01", "Audio - de-DE;02"});
    // Read before the movie is listed, so the comparison at the end covers listing as well as
    // renaming.
    const QByteArray before = ReadTestFile(movie);
    frmNewTitle window;
    double frameRate = 0;
    ListMovieInNewTitleWindow(window, movie, frameRate);
    // Two audio streams make three rows, with the audio in rows 2 and 3. Item() counts from 1, so
    // a wrong count would make the calls below pick the wrong row or none.
    ASSERT_EQ(window.lstTracks->ItemCount(), 3);

    window.lstTracks->setCurrentItem(window.lstTracks->Item(3));
    EXPECT_EQ(window.Text1->text(), "Audio - de-DE;02");
    // Mixes markup characters, both kinds of quote, accented letters and 70 more characters, so
    // escaping, a wrong encoding or a length limit would show up as a difference. fromUtf8 is
    // needed for the accents.
    const QString renamed = QString::fromUtf8("Audio - fr-FR;01 & <\"Ton\"> 'été' ") + QString(70, 'x');
    window.Text1->setText(renamed);
    window.Command2->click();
    EXPECT_EQ(window.lstTracks->Item(3)->text(1), renamed);
    EXPECT_EQ(window.lstTracks->Item(2)->text(1), "Audio - en-US;01");
    EXPECT_EQ(Entries(*window.Combo1), (QStringList{"<none>", "Audio - en-US;01 | 1", "Audio - de-DE;02 | 2"}))
        << "the choice lists keep their texts";
    EXPECT_EQ(ReadTestFile(movie), before) << "the media file keeps its stream names";
}

// Runs the same checks for the one way to accept and the three ways to leave, with a new window
// for each so that no result code carries over.
TEST(frmNewTitle, OkHidesWithDialogOkAndEveryWayOutClearsIt) {
    const struct {
        const char* way;
        bool ok;
        std::function<void(frmNewTitle&)> act;
    } cases[] = {
        {"Ok", true, [](frmNewTitle& w) { w.Command1->click(); }},
        {"Cancel", false, [](frmNewTitle& w) { w.Command3->click(); }},
        {"Esc", false, [](frmNewTitle& w) { PressKey(&w, Qt::Key_Escape); }},
        {"close box", false, [](frmNewTitle& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        frmNewTitle window;
        window.show();
        // Starts from the opposite of the expected value, so a way out that never touches the flag
        // fails.
        Shared().DialogOK = !c.ok;
        c.act(window);
        EXPECT_EQ(Shared().DialogOK, c.ok);
        // The window was shown above, so this proves that the action hid it.
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Fills the window with audio and subtitle streams and saves a picture for a person to judge.
TEST(frmNewTitle, PictureFilledFromAMovie) {
    const QString movie = MakeMovie("feature.avi", {"Audio - en-US;01", "Audio - de-DE;02"}, {"Subtitle - ro-RO;03"});
    frmNewTitle window;
    double frameRate = 0;
    ListMovieInNewTitleWindow(window, movie, frameRate);
    // Selects the first audio row, so that the picture also shows a highlighted row and its name
    // in the edit field.
    window.lstTracks->setCurrentItem(window.lstTracks->Item(2));
    window.show();
    ProcessPendingEvents();
    SaveWindowPicture(window, "frmNewTitle_filled");
}
