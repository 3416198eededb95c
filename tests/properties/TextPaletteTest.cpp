// The text-overlay palette: ApplyTextProps writing a button's record, the
// shadow the controls make, the font dialog, the caption label and the texts.

#include "menus/ButtonsFixture.h"

#include "canvas/ButtonEvents.h"
#include "mainwindow/ProjectFile.h"
#include "platform/gdi.h"
#include "platform/pointer.h"
#include "project/ExtraInfo.h"
#include "properties/frmPropText.h"
#include "services/LangDoc.h"
#include "support/CommaLocale.h"
#include "support/TestInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

namespace {

// Runs on the menu that ButtonsTest opens, with the button at canvas index 2 selected; its record
// is the tag of element 30. A test changes the palette through ApplyTextProps, its controls or its
// handlers, then reads the record back with ExtraInfo or compares it as plain text.
class TextPaletteTest : public ButtonsTest {
protected:
    // The order matters: the menu is opened first, then the button is chosen on it, and
    // FileChanged is cleared last, so that a true flag found later comes from the test's own edit
    // and not from the setup.
    void SetUp() override {
        ButtonsTest::SetUp();
        OpenMenu();
        // The index is set directly, without Label1_Click, so nothing here shows the palette.
        // Tests that need it visible call Label1_Click or show it themselves.
        Canvas().SelectedButtonIndex = 2;  // button 30
        Shared().FileChanged = false;
    }

    frmPropText& Palette() const { return *form->frmPropText; }
    // Reads the tag anew at each call, so a test that wants to compare before and after has to
    // keep the first result in a variable.
    static QString Record(int objectID) { return Element(objectID)->Tag(); }
    // The charset travels beside the QFont in TextFont. The size is set with setPointSizeF because
    // setPointSize takes whole numbers and would lose the half of 10.5.
    static TextFont Font(const char* name, double points, bool bold, int charset) {
        QFont font(QString::fromLatin1(name));
        font.setPointSizeF(points);
        font.setBold(bold);
        return {font, charset};
    }
    // No corner option on, as a caller may leave the palette.
    void NoCorner() const {
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // lifted for the moment of the change. It is put back at once, so that the options exclude
        // one another again in later cases.
        for (QRadioButton* option : Palette().Check1) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
    }
};

}  // namespace

TEST_F(TextPaletteTest, AnEmptyRecordGetsTheSevenAttributesInOrderAndACharsetOfOneFirst) {
    // With an empty tag there is no element to change, so the call has to build the whole record:
    // the element, the shape and the six attributes made from the text, outline, shadow and font.
    Element(30)->SetTag(QString());
    // Bold adds ",B" to the font name. The charset passed is 204, yet the first write gives "1",
    // because the record had no FontCharset before.
    Palette().ApplyTextProps("Play", Font("Arial", 18, true, 204), 2, "2RB");
    EXPECT_EQ(Record(30), R"(<Orvelline Shape="*Text" Text="Play" Outline="2" Shadow="2RB" Font="Arial,B" )"
                          R"(FontSize="18" FontCharset="1"/>)");
    EXPECT_TRUE(Shared().FileChanged);
    EXPECT_EQ(Overlay(2)->FuncToCall(), "CreateText") << "the overlay is drawn again";

    // The same arguments again: the record now holds FontCharset, so this time the 204 of the font
    // is written over the "1".
    Palette().ApplyTextProps("Play", Font("Arial", 18, true, 204), 2, "2RB");
    EXPECT_EQ(ExtraInfo(Record(30)).Attr("FontCharset"), "204") << "the font's own once the attribute is there";

    // Position and Text are there already and keep their places, with Text changed from "old" to
    // "New". The six missing attributes follow in their usual order, and FontCharset, being new,
    // is "1" although the font says 0. The single quotes come back as double ones.
    Element(30)->SetTag("<Orvelline Position='1 2 3 4' Text='old'/>");
    Palette().ApplyTextProps("New", Font("Arial", 18, false, 0), 0, "0LB");
    EXPECT_EQ(Record(30), R"(<Orvelline Position="1 2 3 4" Text="New" Shape="*Text" Outline="0" Shadow="0LB" )"
                          R"(Font="Arial" FontSize="18" FontCharset="1"/>)")
        << "present attributes change in place, missing ones are appended";
}

// Formatting that followed the locale would give "10,5" here. The test is skipped where no such
// locale can be set, as it would prove nothing there.
TEST_F(TextPaletteTest, AHalfPointSizeIsWrittenWithADotUnderACommaLocale) {
    const CommaLocale comma;
    SKIP_WITHOUT_COMMA_LOCALE(comma);
    Palette().ApplyTextProps("Play", Font("Arial", 10.5, false, 1), 0, "2RB");
    EXPECT_EQ(ExtraInfo(Record(30)).Attr("FontSize"), "10.5");
    // 10.123456 has more digits than the record keeps: the part after the fourth decimal, 56,
    // rounds 10.1234 up to 10.1235. The 10.5 above shows that no zeros are added to fill four
    // places.
    Palette().ApplyTextProps("Play", Font("Arial", 10.123456, false, 1), 0, "2RB");
    EXPECT_EQ(ExtraInfo(Record(30)).Attr("FontSize"), "10.1235") << "four decimals";
}

// The shadow is a number followed by two letters for the corner. The options 0 to 3 give LT, RT,
// RB and LB, and with none on the result is LB as for option 3. The depth is the number the text
// starts with, after blanks: " 4 px" gives 4, "-3" stays negative, and an empty text or "abc"
// gives 0.
TEST_F(TextPaletteTest, TheControlsMakeTheShadowFromTheDepthAndTheCornerOption) {
    struct Case {
        const char* depth;
        int corner;  // -1: none on
        const char* shadow;
    };
    const Case cases[] = {{"", -1, "0LB"}, {"abc", 3, "0LB"}, {"-3", 2, "-3RB"}, {" 4 px", 0, "4LT"}, {"7", 1, "7RT"}};
    for (const Case& c : cases) {
        // A case without a corner has to clear the option that may be on already, since checking
        // another one is the usual way to turn one off.
        if (c.corner < 0) NoCorner();
        else
            Palette().Check1[size_t(c.corner)]->setChecked(true);
        // The depth is set after the corner, so the record written on this text change already
        // carries the corner of the case.
        Palette().txt3D->setText(c.depth);
        EXPECT_EQ(Palette().ShadowText(), c.shadow);
        EXPECT_EQ(ExtraInfo(Record(30)).Attr("Shadow"), c.shadow) << "written by the change handler";
    }
}

// Three selections are tried in turn: none, an index without a label, and an overlay without its
// button. The first two must leave the record and FileChanged alone; the third must write to the
// button that owns the overlay.
TEST_F(TextPaletteTest, WithNothingSelectedTypingWritesNothingAndAnOverlayAloneIsItsButtons) {
    Canvas().SelectedButtonIndex = 0;
    const QString before = Record(30);
    Palette().Text1->setPlainText("typed");
    EXPECT_EQ(Record(30), before);
    EXPECT_FALSE(Shared().FileChanged);
    EXPECT_EQ(Palette().Text(), "typed") << "the palette keeps what was typed";

    // An index other than 0 is not enough to write: the palette must also cope with one that no
    // label answers to, without touching button 30, the one selected before.
    Canvas().SelectedButtonIndex = 9;  // no such label
    Palette().Text1->setPlainText("no label");
    EXPECT_EQ(Record(30), before);
    EXPECT_FALSE(Shared().FileChanged);

    // The button index goes back to 0 so that the overlay alone decides the target. Overlay 3
    // leads to element 40, just as overlay 2 belongs to element 30.
    Canvas().SelectedButtonIndex = 0;
    Canvas().SelectedShapeIndex = 3;  // the overlay of button 40
    Palette().Text1->setPlainText("Menu");
    EXPECT_EQ(ExtraInfo(Record(40)).Attr("Text"), "Menu");
    EXPECT_EQ(Record(30), before);
}

// Follows a font both ways: from the caption label into the dialog's request, and from the answer
// into the label, its TextFont and the record.
TEST_F(TextPaletteTest, TheFontDialogStartsFromTheLabelsFontAndItsChoiceIsApplied) {
    Palette().SetLabelFont(Font("Arial", 10.5, false, 0));
    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.font = {"Times New Roman", 12, true, true};
    // The answer is queued before the click, because the dialog is asked for and answered inside
    // click(). VerifyAllShown then fails if the dialog did not come up.
    Dialogs().Expect(DialogKind::Font, {}, chosen);
    Palette().Command1->click();
    Dialogs().VerifyAllShown();
    const DialogRequest& asked = Dialogs().Shown().first();
    EXPECT_EQ(asked.font.name, "Arial");
    EXPECT_EQ(asked.font.size, 10) << "a whole number, a half to the even one";
    EXPECT_FALSE(asked.font.bold);

    // The label joins name, style letters and size, with a line break before the size. The record
    // holds the same in two attributes, Font with the letters and FontSize with the 12.
    EXPECT_EQ(Palette().lblFont->text(), "Times New Roman,B,I\r\n12");
    const TextFont font = Palette().LabelFont();
    EXPECT_EQ(font.font.family(), "Times New Roman");
    EXPECT_EQ(font.font.pointSize(), 12);
    EXPECT_TRUE(font.font.bold() && font.font.italic());
    const ExtraInfo record(Record(30));
    EXPECT_EQ(record.Attr("Font"), "Times New Roman,B,I");
    EXPECT_EQ(record.Attr("FontSize"), "12");
    EXPECT_TRUE(Shared().FileChanged);
}

// A default DialogAnswer is not accepted, which stands for Cancel. The record, the caption and
// FileChanged are compared, so a rewrite with equal values would still show in the flag.
TEST_F(TextPaletteTest, CancelInTheFontDialogChangesNothing) {
    const QString record = Record(30);
    const QString caption = Palette().lblFont->text();
    Dialogs().Expect(DialogKind::Font, {}, DialogAnswer());
    Palette().Command1_Click();
    EXPECT_EQ(Record(30), record);
    EXPECT_EQ(Palette().lblFont->text(), caption);
    EXPECT_FALSE(Shared().FileChanged);
}

// The whole text must match for the selection to be made: a trailing blank is enough to count as
// the user's own text, which is then left unselected so that typing does not replace it.
TEST_F(TextPaletteTest, TheNewOverlaysTitleIsSelectedWholeWhenTheTextGetsTheFocus) {
    for (const char* text : {"Orvelline", "Orvelline ", "Play"}) {
        Palette().SetText(text);
        // Moving the cursor drops any selection left from the round before, so a selection found
        // afterwards was made by Text1_GotFocus.
        Palette().Text1->moveCursor(QTextCursor::End);
        Palette().Text1_GotFocus();
        EXPECT_EQ(Palette().Text1->textCursor().selectedText(), QString(text) == "Orvelline" ? "Orvelline" : "")
            << text;
    }
}

// The drag follows the test pointer on the screen, not the coordinates passed to the handlers: the
// move and the release pass 0, 0, and still the palette goes 60 left and 30 down with the pointer.
TEST_F(TextPaletteTest, TheCaptionLabelMovesThePaletteAndStoresItsDistance) {
    form->frmPropText->show();
    const QPoint start = Palette().pos();
    Pointer().position = Palette().mapToGlobal(QPoint(20, 8));
    Palette().Label2_MouseDown(2, 0, 20, 8);  // any button
    Pointer().position += QPoint(-60, 30);
    Palette().Label2_MouseMove(2, 0, 0, 0);
    Palette().Label2_MouseUp(2, 0, 0, 0);
    EXPECT_EQ(Palette().pos(), start + QPoint(-60, 30));
    // The tag is the distance from the palette's left edge to the outer right edge of the main
    // window, in screen pixels, so a palette further left has a larger number.
    const QRect main = form->frameGeometry();
    EXPECT_EQ(ControlTag(Palette()),
              QString::number(main.x() + main.width() - Palette().mapToGlobal(QPoint(0, 0)).x()));
}

TEST_F(TextPaletteTest, TheLoadFillsTheOutlineListAndSizesTheCaption) {
    QStringList items;
    for (int i = 0; i < Palette().Combo1->count(); ++i) items << Palette().Combo1->itemText(i);
    EXPECT_EQ(items, QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(Palette().Label2->geometry(), QRect(1, 1, 186 - 3, 16));
    EXPECT_EQ(Palette().Label2->text(), " Text Overlay Propepties");
    EXPECT_EQ(Palette().Command1->geometry(), QRect(6, 32, 55, 29));

    // The window's title is stored under the window's own name, a control's text under the
    // control's name, and the tip of an element of a control array under name, index and property,
    // as in Check1_1_ToolTipText for Check1[1].
    LangDoc().load_string(R"(<Language><frmPropText_Design frmPropText="Texte" Label2="Texte du bouton")"
                          R"( Command1="Police..." Check1_1_ToolTipText="En haut à droite"/></Language>)");
    LoadTextForDesign(Palette());
    EXPECT_EQ(Palette().windowTitle(), "Texte");
    EXPECT_EQ(Palette().Label2->text(), "Texte du bouton");
    EXPECT_EQ(Palette().Command1->text(), "Police...");
    EXPECT_EQ(Palette().Check1[1]->toolTip(), "En haut à droite");
}

// Quotes, "<" and "&" would break the attribute if written raw, and the record sits inside an XML
// comment in the project, where "--" is not allowed. The text also ends in "-", which would run
// into the comment's closing mark.
TEST_F(TextPaletteTest, TextsWithMarkupCharactersAreSavedAndReopenedUnchanged) {
    Label1_Click(*form, 2);
    const QString text = "Tom's \"best\" <b> & a--b-";
    Palette().SetText(text);
    ASSERT_TRUE(SaveFile(*form, false, false, {}));
    // Reopens from the bytes on disk, so the text has gone through both the writing and the
    // reading of the project.
    OpenMenu(ReadTestFile(Shared().ProjectPath));
    EXPECT_EQ(ExtraInfo(Record(30)).Attr("Text"), text);
}

// A caption of any length and shape, up to megabytes in one word: the menu's
// layout leaves the hidden palette's box alone, yet the palette's text is the
// caption whole. Shown with its button, the box holds what it can show of it,
// as drawing lays it out: lines of at most kLongestLine characters, cut where
// no character is cut in two (a surrogate pair, a flag of two letters), and no
// more lines than that, a caption within that whole. The record and the saved
// file keep the caption whole, and an edit in the box changes it where it was
// made: typing at the end of the box, where the box leaves out the rest, types
// after that rest.
TEST_F(TextPaletteTest, ACaptionReachesTheBoxAsFarAsItShowsAndAnEditThereKeepsTheRest) {
    const QString word = QString(3 * kLongestLine, 'x'), words = QString("Menu one ").repeated(kLongestLine);
    // In UTF-16 a face takes two units and a flag four. After "a" the limit falls inside a pair,
    // so the box stops at kLongestLine - 1 units; after "ab" it falls between the two letters of a
    // flag, so it stops at kLongestLine - 2.
    const QString face = QString::fromUtf8("\U0001F600"), flag = QString::fromUtf8("\U0001F1EB\U0001F1F7");
    const struct {
        const char* what;
        QString caption;
        QString shown;  // what the box holds
    } cases[] = {
        {"one word longer than a line", word, word.left(kLongestLine)},
        {"words on one line longer than a line", words, words.left(kLongestLine)},
        {"a paragraph of 2,700 characters of words", words.left(2700), words.left(kLongestLine)},
        {"faces, each a surrogate pair, a line's end falling inside one", "a" + face.repeated(kLongestLine),
         "a" + face.repeated(kLongestLine / 2 - 1)},
        {"flags, each two letters of two units, a line's end falling between the two",
         "ab" + flag.repeated(kLongestLine), "ab" + flag.repeated(kLongestLine / 4 - 1)},
        {"more lines than that", QString("x\n").repeated(kLongestLine + 5),
         QString("x\n").repeated(kLongestLine - 1) + "x"},
        {"a line as long as a line", words.left(kLongestLine), words.left(kLongestLine)},
        {"as many lines", QString("Menu one\r\n").repeated(kLongestLine - 1) + "Menu one",
         QString("Menu one\n").repeated(kLongestLine - 1) + "Menu one"},
        {"one word of 4 MiB", QString(4 << 20, 'x'), QString(kLongestLine, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // replace() changes the string it is called on, so a copy is escaped and c.caption stays
        // as it was for the comparisons below.
        QString record = c.caption;
        QByteArray project = ButtonsProject();
        // Puts the caption into the record of button 30 by swapping a fixed piece of the project's
        // text, which must match it to the letter. The line breaks become character references,
        // because an XML parser turns raw ones in an attribute into blanks.
        project.replace("<Orvelline Shape='*Rect' width='3' Position='0 0 0 0'/> --><MenuRectangle objectID=\"31\"",
                        "<Orvelline Shape='*Text' Position='0 0 0 0' Text='" +
                            record.replace("\r", "&#13;").replace("\n", "&#10;").toUtf8() +
                            "'/> --><MenuRectangle objectID=\"31\"");
        int boxChanges = 0;
        // Counts changes to the box while the menu opens. The connection is cut right after, since
        // showing the palette does fill the box, and since the lambda refers to a variable that
        // ends with this round of the loop.
        const QMetaObject::Connection counting =
            QObject::connect(Palette().Text1->document(), &QTextDocument::contentsChanged, [&] { ++boxChanges; });
        OpenMenu(project);
        QObject::disconnect(counting);
        EXPECT_FALSE(Palette().isVisible());
        EXPECT_EQ(boxChanges, 0) << "the hidden box is not filled";
        // Compared with EXPECT_TRUE and the size printed, as a failing EXPECT_EQ would print
        // captions of up to 4 MiB.
        EXPECT_TRUE(Palette().Text() == c.caption) << Palette().Text().size();

        Label1_Click(*form, 2);
        ASSERT_TRUE(Palette().isVisible());
        // For the caption with "\r\n" the box holds plain "\n", while Text() and the record must
        // still give back the original breaks.
        ASSERT_TRUE(Palette().Text1->toPlainText() == c.shown) << Palette().Text1->toPlainText().size();
        EXPECT_TRUE(Palette().Text() == c.caption);
        EXPECT_TRUE(ExtraInfo(Record(30)).Attr("Text") == c.caption);
        ASSERT_TRUE(SaveFile(*form, false, false, {}));
        OpenMenu(ReadTestFile(Shared().ProjectPath));
        EXPECT_TRUE(ExtraInfo(Record(30)).Attr("Text") == c.caption) << "saved whole";

        // Opening the menu again has hidden the palette, so the button is clicked once more to
        // fill the box before it is edited.
        Label1_Click(*form, 2);
        Palette().Text1->moveCursor(QTextCursor::Start);
        Palette().Text1->insertPlainText("<");
        Palette().Text1->moveCursor(QTextCursor::End);
        // The cursor stands at the end of what the box shows, yet "!" must come after the part
        // left out. With three lines' length of x the result is "<", all of the x and "!".
        Palette().Text1->insertPlainText("!");
        const QString edited = "<" + c.caption + "!";
        EXPECT_TRUE(ExtraInfo(Record(30)).Attr("Text") == edited) << ExtraInfo(Record(30)).Attr("Text").size();
        ASSERT_TRUE(SaveFile(*form, false, false, {}));
        OpenMenu(ReadTestFile(Shared().ProjectPath));
        EXPECT_TRUE(ExtraInfo(Record(30)).Attr("Text") == edited);
    }
}

// What the box leaves out of a line goes with an edit that removes what lies
// on both sides of it, and stays where an edit only begins or ends there.
TEST_F(TextPaletteTest, AnEditAcrossWhatTheBoxLeavesOutTakesItAndOneAtItsEdgeKeepsIt) {
    // A hidden palette does not fill its box, so it is shown before the text is set and positions
    // in the box can be used.
    Palette().show();
    const QString rest = QString(kLongestLine, 'y');
    Palette().SetText(QString(kLongestLine, 'x') + rest + "\nsecond line");
    QPlainTextEdit& box = *Palette().Text1;
    // Positions count the characters in the box, not in the full text: the line break lies at
    // kLongestLine, directly after the last x, although the rest of y stands between them in the
    // text.
    const auto Select = [&](int from, int to) {
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
    };
    Select(kLongestLine - 1, kLongestLine);  // the last x the box holds, the rest of its line after it
    box.textCursor().removeSelectedText();
    EXPECT_TRUE(Palette().Text() == QString(kLongestLine - 1, 'x') + rest + "\nsecond line");
    box.moveCursor(QTextCursor::Start);
    // The box now holds kLongestLine - 2 x in its first line. It is not topped up from the rest,
    // which the positions of the next selection depend on.
    box.textCursor().deleteChar();
    EXPECT_TRUE(Palette().Text() == QString(kLongestLine - 2, 'x') + rest + "\nsecond line");
    // The line break is now at kLongestLine - 2, so these five positions take two x, the break,
    // "s" and "e". The rest lies between the selected x and the break and goes with them, leaving
    // kLongestLine - 4 x before the "-".
    Select(kLongestLine - 4, kLongestLine + 1);  // "xx", the rest, the line break and "se"
    box.insertPlainText("-");
    EXPECT_TRUE(Palette().Text() == QString(kLongestLine - 4, 'x') + "-cond line");
    EXPECT_TRUE(ExtraInfo(Record(30)).Attr("Text") == Palette().Text());
}
