#pragma once
// A Create of one of the three generator windows on the project's first title,
// as the window's command runs it, with the name given for the menu video; and
// the project such tests open.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"
#include "support/EndTest.h"
#include "support/MediaFixtures.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <QComboBox>

enum class Generator { Setup, Chapters, Titles };

// The first page's menu; "" when the run made none. With closing, the window
// tells at the end that it is done, as its command has it.
inline QString CreateWith(Generator window, Form1& form, frmSetup& setup, QString name, bool closing = false) {
    switch (window) {
    case Generator::Setup: {
        setup.Combo1->setCurrentIndex(0);
        QString mainMenu;
        return setup.CreateFile(name, mainMenu, closing);
    }
    case Generator::Chapters: {
        frmVisualMenuForChapters chapters(form);
        chapters.show();
        chapters.Combo1->setCurrentIndex(0);
        chapters.CompleteThumbnails();
        QString setupButton;
        return chapters.CreateFile(name, nullptr, nullptr, setupButton, closing);
    }
    case Generator::Titles: {
        frmManyMovies& movies = LoadManyMovies(form);
        for (int k = 0; k < movies.Movies().size(); ++k) movies.SetMovieFrame(k, 1);  // the movies are short
        frmPreviewMenu& titles = LoadPreviewMenu(form);
        titles.show();
        titles.LoadImages();
        QStringList pages;
        titles.CreateFile(name, nullptr, &pages, closing);
        return pages.value(1);
    }
    }
    return QString();
}

// Titles of the movie at location, objectIDs from firstID to lastID by two
// (each with its MediaSource one above), for CreateTestProject's otherTitles.
inline QByteArray TitlesOf(const QString& location, int firstID, int lastID) {
    QByteArray titles;
    for (int id = firstID; id <= lastID; id += 2)
        titles += QString(R"(<Title objectID="%1"><MediaSource objectID="%2" mediaType="featureAvi" )"
                          R"(location="%3"/></Title>)")
                      .arg(id)
                      .arg(id + 1)
                      .arg(location)
                      .toUtf8();
    return titles;
}

// Writes movie.avi (ten frames, one audio track) and the background menu.avi in
// the program folder, and returns a project of them: title 3 of movie.avi with
// nine chapters (two pages of them), then otherTitles, and menu 30 of
// LanguageMenus 40 on menu.avi, which plays itself again: a project whose
// check finds nothing wrong.
inline QByteArray CreateTestProject(const QByteArray& otherTitles = {}) {
    const QString folder = TestProgramFolder();
    MediaFixture movie;
    movie.frames = 10;
    movie.keyInterval = 1;
    movie.audioNames = {"Audio - en"};
    EndTestUnless(MakeAviFixture(folder + "/movie.avi", movie), "movie.avi was not made");
    WriteTestFile(folder + "/menu.avi", "the menu's background");
    QByteArray chapters;
    for (int i = 1; i <= 9; ++i)
        chapters += QString(R"(<Chapter objectID="%1"><MediaTrack objectID="%2" mediaSourceID="4" trackID="00dc" )"
                            R"(startFrame="%3" type="video"/></Chapter>)")
                        .arg(100 + 2 * i)
                        .arg(101 + 2 * i)
                        .arg(i)
                        .toUtf8();
    return R"(<RidUZazadOdorezi objectID="1"><Media objectID="2">)"
           R"(<Title objectID="3"><MediaSource objectID="4" mediaType="featureAvi" location="movie.avi"/>)" +
           chapters + "</Title>" + otherTitles +
           R"(<MenuTracks objectID="20"><MediaSource objectID="21" mediaType="menuAvi" location=")" +
           (folder + "/menu.avi").toUtf8() +
           R"("/><MediaTrack objectID="22" mediaSourceID="21" trackID="00dc" startFrame="0" endFrame="0" )"
           R"(type="video"><!--<Orvelline Buttons="0" menuID="30"/>--></MediaTrack></MenuTracks></Media>)"
           R"(<LanguageMenus objectID="40" languageCode="en" startingMenuID="30" rootMenuID="none">)"
           R"(<DivXMediaMenu objectID="30" backgroundVideoID="22" backgroundAudioID="none" menuType="title" )"
           R"(menuName="Titles" exitAction="31"><Action objectID="31"><MenuTransitionAction objectID="32" menuID="30"/>)"
           R"(</Action></DivXMediaMenu></LanguageMenus></RidUZazadOdorezi>)";
}

// The same project with no menu yet: its LanguageMenus 40 names none as its
// startingMenuID, and its MenuTracks 20 holds nothing, so that the first menu a
// Create makes becomes the starting menu.
inline QByteArray WithoutMenus(QByteArray project) {
    const qsizetype tracks = project.indexOf("<MenuTracks"), tracksEnd = project.indexOf("</MenuTracks>") + 13;
    project.replace(tracks, tracksEnd - tracks, R"(<MenuTracks objectID="20"/>)");
    const qsizetype menu = project.indexOf("<DivXMediaMenu"), menuEnd = project.indexOf("</DivXMediaMenu>") + 16;
    project.remove(menu, menuEnd - menu);
    return project.replace(R"(startingMenuID="30")", R"(startingMenuID="none")");
}
