#pragma once
// A project for the action-list editor, open with its menu 10 laid out on the
// canvas, and helpers to read and drive the editor.
//
// Title 4 plays "movies\a.avi" (relative; streams 00dc "Video", 01wb "Audio - en",
// 02sb "Subtitle - en") and has four chapters: 70 (one video track 0-4, names
// "Intro" then "Début"), 73 (two video tracks, one typed "VIDEO", name "Middle"),
// 76 (audio only) and 78 (video 10-12, a lookup that names nothing). Title 6
// plays a file that is gone, given by an absolute path; title 8 has no source.
// English menus 10 "Main" (buttons 20 -> ButtonTransitionAction, 30 with an empty
// selectAction, 40 with "none"; enter action 15: a button transition to 30, an
// element "Jump" and a play of chapter 70; exit action 16: the menu again) and
// 50 "Empty" (no buttons); the French menu 60 has button 61, whose Action 62
// holds no action. NextObjectID is 95.

#include "menus/Form2.h"
#include "menus/MenusFixture.h"
#include "services/FrameNew.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

inline QByteArray ActionEditorProject() {
    return R"(<RidUZazadOdorezi objectID="1">)"
           R"(<TranslationTable objectID="2">)"
           R"(<TranslationLookup objectID="90"><Translation objectID="91" languageCode="en" value="Intro"/>)"
           R"(<Translation objectID="92" languageCode="fr" value="Début"/></TranslationLookup>)"
           R"(<TranslationLookup objectID="93"><Translation objectID="94" languageCode="en" value="Middle"/></TranslationLookup>)"
           R"(</TranslationTable>)"
           R"(<Media objectID="3">)"
           R"(<Title objectID="4"><MediaSource objectID="5" mediaType="featureAvi" location="movies\a.avi"/>)"
           R"(<Chapter objectID="70" translationLookupID="90">)"
           R"(<MediaTrack objectID="71" mediaSourceID="5" trackID="00dc" startFrame="0" endFrame="4" type="video"/>)"
           R"(<MediaTrack objectID="72" mediaSourceID="5" trackID="01wb" type="audio"/></Chapter>)"
           R"(<Chapter objectID="73" translationLookupID="93">)"
           R"(<MediaTrack objectID="74" mediaSourceID="5" trackID="00dc" startFrame="5" endFrame="6" type="VIDEO"/>)"
           R"(<MediaTrack objectID="75" mediaSourceID="5" trackID="00dc" startFrame="7" endFrame="9" type="video"/></Chapter>)"
           R"(<Chapter objectID="76" translationLookupID="93"><MediaTrack objectID="77" mediaSourceID="5" type="audio"/></Chapter>)"
           R"(<Chapter objectID="78" translationLookupID="99">)"
           R"(<MediaTrack objectID="79" mediaSourceID="5" trackID="00dc" startFrame="10" endFrame="12" type="video"/></Chapter>)"
           R"(</Title>)"
           R"(<Title objectID="6"><MediaSource objectID="7" mediaType="featureAvi" location="/nowhere/gone.avi"/></Title>)"
           R"(<Title objectID="8" translationLookupID="none"/>)"
           R"(<MenuTracks objectID="9"><MediaSource objectID="13" mediaType="menuAvi" location="movies\a.avi"/>)"
           R"(<MediaTrack objectID="14" mediaSourceID="13" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="9" type="video"/>)"
           R"(</MenuTracks></Media>)"
           R"(<LanguageMenus objectID="11" languageCode="en" startingMenuID="10" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="10" backgroundVideoID="14" backgroundAudioID="none" menuType="title" menuName="Main")"
           R"( enterAction="15" exitAction="16">)"
           R"(<ButtonMenu objectID="20" overlayID="none" selectAction="24">)"
           R"(<MenuRectangle objectID="21" left="10" top="20" width="100" height="40"/>)"
           R"(<Action objectID="24"><ButtonTransitionAction objectID="25" buttonMenuID="30"/></Action></ButtonMenu>)"
           R"(<ButtonMenu objectID="30" overlayID="none" selectAction="">)"
           R"(<MenuRectangle objectID="31" left="130" top="20" width="100" height="40"/></ButtonMenu>)"
           R"(<ButtonMenu objectID="40" overlayID="none" selectAction="none">)"
           R"(<MenuRectangle objectID="41" left="250" top="20" width="80" height="40"/></ButtonMenu>)"
           R"(<Action objectID="15"><ButtonTransitionAction objectID="17" buttonMenuID="30"/><Jump objectID="18" to="30"/>)"
           R"(<PlayAction objectID="19" titleID="4" mediaObjectID="70"/></Action>)"
           R"(<Action objectID="16"><MenuTransitionAction objectID="26" menuID="10"/></Action>)"
           R"(</DivXMediaMenu>)"
           R"(<DivXMediaMenu objectID="50" backgroundVideoID="14" backgroundAudioID="none" menuType="other" menuName="Empty"/>)"
           R"(</LanguageMenus>)"
           R"(<LanguageMenus objectID="12" languageCode="fr" startingMenuID="60" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="60" backgroundVideoID="14" backgroundAudioID="none" menuType="chapter" menuName="Chapitres">)"
           R"(<ButtonMenu objectID="61" overlayID="none" selectAction="62">)"
           R"(<MenuRectangle objectID="63" left="10" top="20" width="100" height="40"/><Action objectID="62"/></ButtonMenu>)"
           R"(</DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)";
}

// A row of a list view as "text|sub-item 1|...", one part per column of the list.
inline QString RowText(const QTreeWidgetItem* row) {
    if (!row) return "<none>";
    QStringList texts;
    for (int column = 0; column < row->treeWidget()->columnCount(); ++column) texts << row->text(column);
    return texts.join('|');
}

inline QStringList RowTexts(const ListView& list) {
    QStringList rows;
    for (int i = 1; i <= list.ItemCount(); ++i) rows << RowText(list.Item(i));
    return rows;
}

class ActionEditorTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        MediaFixture movie;
        movie.audioNames = {"Audio - en"};
        movie.subtitleNames = {"Subtitle - en"};
        MakeVideo("movies/a.avi", movie);
        OpenProject(ActionEditorProject());
        Click(Element(10));
        ASSERT_EQ(Canvas().CurrentMenuID, 10);
    }

    Form2& Editor() const { return LoadedForm2(*form); }

    // The editor as a generator uses it: loaded, with the titles and menus listed.
    Form2& ListedEditor() const {
        form->LoadTitlesInForm();
        return Editor();
    }

    // Selects a title row as a generator does and lists its tracks and chapters.
    void PickTitle(int row) const {
        Form2& editor = Editor();
        editor.lstTitles->setCurrentItem(editor.lstTitles->Item(row));
        editor.lstTitles_ItemClick(editor.lstTitles->Item(row));
    }

    // Chooses a kind, selects the target rows, and adds the action.
    void AddAction(int type, ListView* targets = nullptr, int targetRow = 0) const {
        Form2& editor = Editor();
        editor.List1->setCurrentRow(type);
        if (targets) targets->setCurrentItem(targets->Item(targetRow));
        editor.Command1_Click();
    }
};
