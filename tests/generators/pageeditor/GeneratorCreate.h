#pragma once
// A Create of one of the three generator windows on the project's first title,
// as the window's command runs it, with the name given for the menu video.

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/setupmenu/frmSetup.h"
#include "generators/titlemenu/frmManyMovies.h"
#include "generators/titlemenu/frmPreviewMenu.h"

#include <QComboBox>

enum class Generator { Setup, Chapters, Titles };

// The first page's menu; "" when the run made none.
inline QString CreateWith(Generator window, Form1& form, frmSetup& setup, QString name) {
    switch (window) {
    case Generator::Setup: {
        setup.Combo1->setCurrentIndex(0);
        QString mainMenu;
        return setup.CreateFile(name, mainMenu, false);
    }
    case Generator::Chapters: {
        frmVisualMenuForChapters chapters(form);
        chapters.show();
        chapters.Combo1->setCurrentIndex(0);
        chapters.CompleteThumbnails();
        QString setupButton;
        return chapters.CreateFile(name, nullptr, nullptr, setupButton, false);
    }
    case Generator::Titles: {
        frmManyMovies& movies = LoadManyMovies(form);
        for (int k = 0; k < movies.Movies().size(); ++k) movies.SetMovieFrame(k, 1);  // the movies are short
        frmPreviewMenu& titles = LoadPreviewMenu(form);
        titles.show();
        titles.LoadImages();
        QStringList pages;
        titles.CreateFile(name, nullptr, &pages, false);
        return pages.value(1);
    }
    }
    return QString();
}
