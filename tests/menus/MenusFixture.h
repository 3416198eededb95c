#pragma once
// A started main window with a small project of menus open, its menu-track list
// rebuilt, and helpers for AVI backgrounds made at test time.

#include "mainwindow/OpenProjectFixture.h"
#include "mainwindow/ProjectFile.h"
#include "menus/MenusState.h"
#include "menus/MenuTracks.h"
#include "platform/xml.h"
#include "project/TreeViewToXml.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"

#include <QDir>

// Two languages with a menu each, one language without a code, and the menu
// background "menus\intro.avi", relative to the project's folder.
inline QByteArray MenusProject() {
    return R"(<RidUZazadOdorezi objectID="1">)"
           R"(<Media objectID="2"><MenuTracks objectID="3">)"
           R"(<MediaSource objectID="4" mediaType="menuAvi" location="menus\intro.avi"/>)"
           R"(<MediaTrack objectID="5" mediaSourceID="4" sourceTrackID="none" trackID="00dc" startFrame="0" endFrame="10" type="video"/>)"
           R"(</MenuTracks></Media>)"
           R"(<LanguageMenus objectID="6" languageCode="en" startingMenuID="7" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="7" backgroundVideoID="5" backgroundAudioID="none" menuType="title" menuName="Main"/>)"
           R"(</LanguageMenus>)"
           R"(<LanguageMenus objectID="8" languageCode="" startingMenuID="none" rootMenuID="none"/>)"
           R"(<LanguageMenus objectID="9" languageCode="fr" startingMenuID="10" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="10" backgroundVideoID="5" backgroundAudioID="none" menuType="other" menuName="">)"
           R"(<ButtonMenu objectID="11" overlayID="none"/></DivXMediaMenu>)"
           R"(</LanguageMenus>)"
           R"(</RidUZazadOdorezi>)";
}

class MenusTest : public OpenProjectTest {
protected:
    // Opens xml as the project "project.xml" of the program folder; the test
    // ends where it does not open.
    void OpenProject(const QByteArray& xml = MenusProject()) {
        EndTestOnFatalFailure([&] {
            OpenFile(*form, WriteProgramFile("project.xml", xml));
            ASSERT_EQ(Shared().ProjectPath, TestProgramFolder() + "/project.xml");
        });
    }

    // An AVI below the program folder; path relative to it.
    static QString MakeVideo(const QString& relativePath, const MediaFixture& fixture = MediaFixture()) {
        const QString path = TestProgramFolder() + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        EndTestUnless(MakeAviFixture(path, fixture), relativePath.toStdString() + " was not made");
        return path;
    }

    static QStringList ListEntries() {
        QStringList entries;
        const MenuTrackList& list = Menus().MenuTrackItems;
        for (int position = 1; position <= list.Count(); ++position) entries << *list.ItemAt(position);
        return entries;
    }

    // An element as the project file holds it: with its comments and the ExtraInfo of its children.
    static QString Xml(int objectID) {
        TreeNode* node = Element(objectID);
        pugi::xml_document doc;
        AddTreeChildrenToXml(node, doc.append_child(node->Text().toUtf8().constData()), true);
        return XmlText(doc);
    }
};
