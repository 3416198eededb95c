#pragma once
// The windows whose menus run over pages, each filled with two pages and
// made into menus, for the tests of what a window shows while its page 2 is
// made: the chapter window's moving menu and the title window's still one.

#include "generators/chaptermenu/ChapterFixture.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/titlemenu/TitleMenuFixture.h"

#include <QLineEdit>
#include <string>

class ChapterPagesMade : public ChapterTest {
public:
    static constexpr char kName[] = "chapter";
    // The progress text once page 2 is laid out; the next one comes once the
    // windows have painted what waited.
    static constexpr char kPage2LaidOut[] = "Creating menu/movie for chapters... 2";

protected:
    // Ten chapters, eight on page 1 and two on page 2, moving for a second.
    PagedButtonsWindow& TwoPages() {
        MakeMenuVideosFromTheStills();
        OpenChapterProject();
        ChooseTitle(0);
        Chapters().Text1->setText("1");
        return Chapters();
    }
    bool Create(QString name) {
        QString setupButton;
        return !Chapters().CreateFile(name, nullptr, nullptr, setupButton, false).isEmpty();
    }
};

class TitlePagesMade : public TitleMenuTest {
public:
    static constexpr char kName[] = "title";
    static constexpr char kPage2LaidOut[] = "Creating menu movie... 2";

protected:
    // Ten movies, eight on page 1 and two on page 2.
    PagedButtonsWindow& TwoPages() {
        MakeMenuVideosFromTheStills();
        return Filled(10);
    }
    bool Create(QString name) {
        QStringList pages;
        Window().CreateFile(name, nullptr, &pages, false);
        return pages.size() == 3;
    }
};

using PagedWindows = ::testing::Types<ChapterPagesMade, TitlePagesMade>;

// The window's name in the test's name.
struct PagedWindowName {
    template <typename Pages>
    static std::string GetName(int) {
        return Pages::kName;
    }
};
