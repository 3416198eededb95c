// The wizard's roads as a user takes them with its own controls, each to a
// saved project that holds the menus chosen exactly once, linked to one
// another: a Create cancelled and made again, Back and Next between, the same
// movie listed more than once, no title menu, a file chosen with "..." and
// then made again by Back and Next, a movie that cannot be decoded, a menu a
// designer does not make, files replaced and given back, Undo after a Create,
// Cancel. Each ends with every menu reached from the starting menu or named on
// the finish page, every button leading somewhere, the project's own check
// clean, and each page's video showing the buttons of its menu.

#include "WizardDesignersFixture.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/PageLabel.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ProjectChecks.h"
#include "media/ChapterSupport.h"
#include "platform/vbcompat.h"
#include "project/ElementNodes.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "support/MediaProbe.h"
#include "wizard/WizardMenus.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>

namespace {

class WizardRoadsTest : public WizardDesignersTest {
protected:
    void SetUp() override {
        WizardDesignersTest::SetUp();
        a = Movie("a.avi", {"Audio - en", "Audio - de"});
        b = Movie("b.avi", {"Audio - en"}, {"Subtitle"});
    }

    // Chapters for movie entry as the movies page makes them: the entry
    // selected, "Create chapters", count chapters in the dialog.
    void MakeChapters(int entry, const QString& count) {
        frmWizard& wizard = Real();
        wizard.List1->setCurrentRow(entry);
        ExpectChapterDialog([&wizard, entry, count](frmChap& dialog) {
            EXPECT_EQ(dialog.Combo1->currentText().section('|', 0, 0), wizard.MovieTitleID(entry));
            EXPECT_FALSE(dialog.Combo1->isEnabled());
            dialog.txtChapters->setText(count);
            dialog.Command2->click();
        });
        wizard.Command3->click();
    }

    // Create on the preview page, through to the Finish page.
    void Create() {
        Dialogs().ExpectMessage("Menu creation finished");
        Real().btnNext->click();
        EXPECT_EQ(Real().WizardPage, 3);
    }

    // A Create whose question about an existing file is answered No and whose
    // file dialog is then cancelled; the box says whether menus made before it
    // were taken out again.
    void CancelledCreate(const QString& existing, const QString& question, bool menusMadeBefore) {
        WriteTestFile(existing, "old");
        Dialogs().ExpectMessage(question, vbNo);
        DialogAnswer cancel;
        Dialogs().Expect(DialogKind::SaveFile, QString(), cancel);
        Dialogs().ExpectMessage("Menu creation was cancelled.");
        Real().btnNext->click();
        EXPECT_EQ(Dialogs().Shown().last().text,
                  menusMadeBefore ? "Menu creation was cancelled.\r\nThe menus made before it were removed again."
                                  : "Menu creation was cancelled.");
    }

    // The name of the menu of the page at path in the tree chosen with "...".
    void ChooseFile(const std::vector<int>& path, const QString& file) {
        Real().TreeView1_NodeClick(NodeAt(path));
        DialogAnswer chosen;
        chosen.accepted = true;
        chosen.files = {file};
        Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
        Real().Command4->click();
    }

    // The message that ended the last Create of the dialogs shown from the
    // one numbered first on, "" when none did.
    static QString ClosingMessage(qsizetype first) {
        const QList<DialogRequest>& shown = Dialogs().Shown();
        for (qsizetype i = shown.size() - 1; i >= first; --i)
            if (shown[i].text.startsWith("Menu creation finished")) return shown[i].text;
        return QString();
    }

    // The lines of a chapter menu of ten chapters of title t whose first page's
    // video is menu.avi: eight on that page, then Next and the others given,
    // two on the second page, then Previous and its others.
    static QString TenChapters(const QString& menu, int t, const QString& firstOthers, const QString& secondOthers) {
        QStringList first;
        for (int c = 1; c <= 8; ++c) first << QString("plays T%1C%2").arg(t).arg(c);
        return QString("%1.avi: %2, > %1_2.avi%3\n%1_2.avi: plays T%4C9, plays T%4C10, > %1.avi%5")
            .arg(menu, first.join(", "), firstOthers, QString::number(t), secondOthers);
    }

    // Saves the project as the main window's Save command does, under name in the program folder.
    QString Save(const QString& name) {
        DialogAnswer chosen;
        chosen.accepted = true;
        chosen.files = {TestProgramFolder() + "/" + name};
        Dialogs().Expect(DialogKind::SaveFile, QString(), chosen);
        form->Item("mnuSave")->trigger();
        return chosen.files.first();
    }

    // "start: menu", then per menu where each of its buttons leads: "> menu",
    // "plays T2C1" (the second title's first chapter, of the project's titles
    // in order), or the kind of its action; "?" for a button without one. A
    // menu is named by the file of its video, which each menu has of its own,
    // followed by "(not reached)" when no button leads to it from the start.
    static QString MenuMap() {
        const ProjectTree& project = Project();
        const auto element = [](const QString& id) { return GetNodeByKey("k" + id); };
        const auto property = [&](const QString& id, const char* name) {
            return project.GetPropertyInNode(element(id), name);
        };
        const auto video = [&](const QString& menu) {
            const QString source = property(property(menu, "backgroundVideoID"), "mediaSourceID");
            return GetFileNameOfPath(property(source, "location"));
        };
        const QStringList titles = project.GetAllNodesInNode(FirstChildNamed(ProjectRoot(), "Media"), "Title");
        QStringList lines;
        for (const QString& language : project.GetAllNodesInNode(ProjectRoot(), "LanguageMenus")) {
            const QString start = property(language, "startingMenuID");
            lines << "start: " + video(start);
            const QStringList menus = project.GetAllNodesInNode(element(language), "DivXMediaMenu");
            QHash<QString, QStringList> leadsTo;
            QStringList menuLines;
            for (const QString& menu : menus) {
                QStringList targets;
                for (const QString& button : project.GetAllNodesInNode(element(menu), "ButtonMenu")) {
                    const TreeNode* action = element(property(button, "selectAction"));
                    const TreeNode* step = action ? action->Child() : nullptr;
                    while (step && step->Children() == 0) step = step->Next();
                    const QString id = step ? step->Key().mid(1) : QString();
                    if (!step) {
                        targets << "?";
                    } else if (step->Text() == "MenuTransitionAction") {
                        targets << "> " + video(property(id, "menuID"));
                        leadsTo[menu] << property(id, "menuID");
                    } else if (step->Text() == "PlayAction") {
                        const QString title = property(id, "titleID");
                        const int chapter =
                            project.GetAllNodesInNode(element(title), "Chapter").indexOf(property(id, "mediaObjectID"));
                        targets << QString("plays T%1").arg(titles.indexOf(title) + 1) +
                                       (chapter >= 0 ? QString("C%1").arg(chapter + 1) : QString());
                    } else {
                        targets << step->Text();
                    }
                }
                menuLines << video(menu) + ": " + targets.join(", ");
            }
            QSet<QString> reached;
            for (QStringList pending{start}; !pending.isEmpty();) {
                const QString menu = pending.takeLast();
                if (!reached.contains(menu)) pending << leadsTo.value(menu);
                reached.insert(menu);
            }
            for (qsizetype m = 0; m < menus.size(); ++m)
                lines << (reached.contains(menus[m]) ? menuLines[m] : menuLines[m].replace(":", " (not reached):"));
        }
        return lines.join("\n");
    }

    // The places of the navigation items of the wizard's chapter designers
    // (Previous, Next, Main, Setup), by the video file of each page.
    QHash<QString, QList<QRect>> ChapterItemPlaces() {
        QHash<QString, QList<QRect>> places;
        frmWizard& wizard = Real();
        for (qsizetype i = 0; i < wizard.ChapterDesigners.size(); ++i) {
            const frmVisualMenuForChapters* designer = wizard.ChapterDesigners[i];
            if (!designer || wizard.ChapterMenuFiles.value(i).isEmpty()) continue;
            const QList<QRect> items{designer->Label5->geometry(), designer->Label6->geometry(),
                                     designer->Label7->geometry(), designer->Label11->geometry()};
            for (const QString& page :
                 MenuPageFiles(wizard.ChapterMenuFiles[i], PageCountOf(designer->Label8->Caption())))
                places[GetFileNameOfPath(page)] = items;
        }
        return places;
    }

    // Whether the picture shows anything in place beyond the smooth page
    // background: two neighbouring pixels there differ sharply, as at the edge
    // of a text or a frame.
    static bool ShowsSomething(const QImage& picture, const QRect& place) {
        const QRect inside = place.intersected(picture.rect().adjusted(0, 0, -1, 0));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb a = picture.pixel(x, y), b = picture.pixel(x + 1, y);
                if (std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))}) > 64)
                    return true;
            }
        return false;
    }

    // Where a menu's video and its buttons disagree: a button over a part of
    // the page that shows nothing, or a chapter page's navigation item shown
    // without a button there, or a button there without it.
    static QStringList VideosAgainstButtons(const QHash<QString, QList<QRect>>& itemPlaces) {
        const ProjectTree& project = Project();
        const auto element = [](const QString& id) { return GetNodeByKey("k" + id); };
        const auto number = [&](const TreeNode* node, const char* name) {
            return CLng(Val(project.GetPropertyInNode(node, name)));
        };
        QStringList faults;
        for (const QString& language : project.GetAllNodesInNode(ProjectRoot(), "LanguageMenus"))
            for (const QString& menu : project.GetAllNodesInNode(element(language), "DivXMediaMenu")) {
                const TreeNode* track = element(project.GetPropertyInNode(element(menu), "backgroundVideoID"));
                const QString path =
                    project.GetPropertyInNode(element(project.GetPropertyInNode(track, "mediaSourceID")), "location");
                const QString video = GetFileNameOfPath(path);
                const std::vector<DecodedFrame> frames = DecodedFrames(path, 1);
                if (frames.empty()) {
                    faults << video + ": no picture";
                    continue;
                }
                const QImage& page = frames.front().picture;
                QList<QRect> buttons;
                for (const QString& button : project.GetAllNodesInNode(element(menu), "ButtonMenu")) {
                    const TreeNode* place = element(project.Get1NodeInNode(element(button), "MenuRectangle"));
                    buttons << QRect(number(place, "left"), number(place, "top"), number(place, "width"),
                                     number(place, "height"));
                    if (!ShowsSomething(page, buttons.last())) faults << video + ": nothing at a button";
                }
                for (const QRect& item : itemPlaces.value(video))
                    if (ShowsSomething(page, item) != buttons.contains(item))
                        faults << video + (buttons.contains(item) ? ": nothing at the button of an item"
                                                                  : ": an item shown without a button");
            }
        return faults;
    }

    // The menu videos in the program folder, named after a movie (its name cut
    // short where the whole would not fit).
    static QStringList MenuVideos() {
        return QDir(TestProgramFolder())
            .entryList({"*.avi_*", "*_Title*.avi", "*_Chapter*.avi", "*_Setup*.avi"}, QDir::Files, QDir::Name);
    }
    // The menu videos the project's menus play.
    static QStringList VideosOfMenus() {
        const ProjectTree& project = Project();
        QStringList files;
        const TreeView& tree = project.Tree();
        for (int i = 1; i <= tree.Count(); ++i)
            if (tree.Item(i)->Text() == "MediaSource" &&
                project.GetPropertyInNode(tree.Item(i), "mediaType") == "menuAvi")
                files << GetFileNameOfPath(project.GetPropertyInNode(tree.Item(i), "location"));
        files.sort();
        return files;
    }

    QString a, b;
};

// Each road from the movies page to a saved project, the movies named in its
// first step; then the menus, and that every file and reference is sound.
TEST_F(WizardRoadsTest, EveryRoadEndsInOneLinkedSetOfTheMenusChosen) {
    const QString folder = TestProgramFolder() + "/";
    const QString aSetupQuestion = "The file name for setup menu a.avi_Setup.avi exist. Replace it?";
    const QString bSetupQuestion = "The file name for setup menu b.avi_Setup.avi exist. Replace it?";
    const QString allMenus =
        "start: a.avi_Title.avi\n"
        "a.avi_Title.avi: > a.avi_Chapter.avi, > b.avi_Chapter.avi\n"
        "a.avi_Chapter.avi: plays T1, > a.avi_Title.avi, > a.avi_Setup.avi\n"
        "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
        "b.avi_Chapter.avi: plays T2, > a.avi_Title.avi, > b.avi_Setup.avi\n"
        "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi";
    const QString finished = "Menu creation finished";
    const QString l241(241, 'l');
    struct Road {
        const char* name;
        std::function<void()> walk;  // from a fresh wizard to its Finish page, or closed
        QString menus;
        QString finish;                    // the message that ended the last Create; "" for none
        const char* sameFileAs = nullptr;  // a road before whose saved project this one's equals, byte for byte
        std::function<void()> then = {};   // in the main window, once the wizard is closed
    };
    const Road roads[] = {
        {"one Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Create();
         },
         allMenus, finished},
        {"a Create cancelled after most menus were made, then Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             CancelledCreate(folder + "b.avi_Setup.avi", bSetupQuestion, true);
             EXPECT_EQ(MenuMap(), "");
             EXPECT_EQ(MenuVideos(), QStringList{"b.avi_Setup.avi"});
             Dialogs().ExpectMessage(bSetupQuestion, vbYes);
             Create();
         },
         allMenus, finished, "one Create"},
        {"Back and Next, a Create cancelled at once, Back and Next, Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Real().btnBack->click();
             Real().btnNext->click();
             CancelledCreate(folder + "a.avi_Title.avi", "The file name for title menu a.avi_Title.avi exist.", false);
             Real().btnBack->click();
             Real().btnNext->click();
             Dialogs().ExpectMessage("The file name for title menu a.avi_Title.avi exist.", vbYes);
             Create();
         },
         allMenus, finished, "one Create"},
        {"a name chosen with \"...\", then Back and Next give the default again",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             ChooseFile({2, 0}, folder + "chosen.avi");  // Setup, a.avi
             Real().btnBack->click();
             Real().btnNext->click();
             // No page previewed: no name shown, none to choose.
             EXPECT_EQ(Real().Text1->text(), "");
             EXPECT_FALSE(Real().Text1->isEnabled() || Real().Command4->isEnabled());
             Real().TreeView1_NodeClick(NodeAt({2, 0}));
             EXPECT_EQ(Real().Text1->text(), folder + "a.avi_Setup.avi");
             WriteTestFile(folder + "a.avi_Setup.avi", "old");  // asked about, being no longer chosen
             Dialogs().ExpectMessage(aSetupQuestion, vbYes);
             Create();
         },
         allMenus, finished},
        {"two movies without a title menu",
         [&] {
             AddMovies({a, b});
             ChooseMenus(false, true, true);
             Create();
         },
         "start: a.avi_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1, > a.avi_Setup.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "b.avi_Chapter.avi (not reached): plays T2, > b.avi_Setup.avi\n"
         "b.avi_Setup.avi (not reached): AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, "
         "> b.avi_Chapter.avi",
         finished + "\r\n\r\nNo button leads to these menus from the starting menu:\r\nChapter menu of b.avi\r\n"
                    "Setup menu of b.avi"},
        {"one movie twice, chapters for each its own, the first over two pages",
         [&] {
             AddMovies({a, a});
             MakeChapters(1, "2");
             MakeChapters(0, "9");
             ChooseMenus(true, true, true);
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > a.avi_2_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1C1, plays T1C2, plays T1C3, plays T1C4, plays T1C5, plays T1C6, plays T1C7, "
         "plays T1C8, > a.avi_Chapter_2.avi, > a.avi_Title.avi, > a.avi_Setup.avi\n"
         "a.avi_Chapter_2.avi: plays T1C9, > a.avi_Chapter.avi, > a.avi_Title.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "a.avi_2_Chapter.avi: plays T2C1, plays T2C2, > a.avi_Title.avi, > a.avi_2_Setup.avi\n"
         "a.avi_2_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_2_Chapter.avi",
         finished},
        {"a movie of a name of 245 bytes, its chapter menu over two pages",
         [&] {
             AddMovies({Movie(QString(241, 'l') + ".avi", {"Audio - en", "Audio - de"})});
             MakeChapters(0, "10");
             ChooseMenus(true, true, true);
             // A page title the page can hold, as the user gives it in the designer.
             Real().ChapterDesigners[0]->Label1->SetCaption("Chapters");
             Create();
         },
         // "_Title.avi" and "_Setup.avi" fit; the chapter menu's names are cut
         // to fit its second page's, "_Chapter_2.avi".
         "start: " + QString(241, 'l') + ".avi_Title.avi\n" + QString(241, 'l') + ".avi_Title.avi: > " +
             QString(241, 'l') + "_Chapter.avi\n" +
             TenChapters(QString(241, 'l') + "_Chapter", 1,
                         ", > " + QString(241, 'l') + ".avi_Title.avi, > " + QString(241, 'l') + ".avi_Setup.avi",
                         ", > " + QString(241, 'l') + ".avi_Title.avi") +
             "\n" + QString(241, 'l') + ".avi_Setup.avi: AudioSelectAction, AudioSelectAction, > " + QString(241, 'l') +
             "_Chapter.avi",
         finished},
        {"two movies whose names agree in their first 241 bytes, their chapter menus over two pages",
         [&] {
             AddMovies({Movie(l241 + ".avi", {"Audio - en"}), Movie(l241 + "b.avi", {"Audio - en"})});
             MakeChapters(0, "10");
             MakeChapters(1, "10");
             ChooseMenus(true, true, false);
             for (int i = 0; i < 2; ++i) Real().ChapterDesigners[i]->Label1->SetCaption("Chapters");
             Create();
         },
         // Both names cut to fit "_Chapter_2.avi" agree: the second menu's take a number.
         "start: " + l241 + ".avi_Title.avi\n" + l241 + ".avi_Title.avi: > " + l241 + "_Chapter.avi, > " +
             QString(239, 'l') + "_2_Chapter.avi\n" +
             TenChapters(l241 + "_Chapter", 1, ", > " + l241 + ".avi_Title.avi", ", > " + l241 + ".avi_Title.avi") +
             "\n" +
             TenChapters(QString(239, 'l') + "_2_Chapter", 2, ", > " + l241 + ".avi_Title.avi",
                         ", > " + l241 + ".avi_Title.avi"),
         finished},
        {"one movie three times, the same menus each",
         [&] {
             AddMovies({b, b, b});
             ChooseMenus(false, true, false);
             Create();
         },
         "start: b.avi_Chapter.avi\n"
         "b.avi_Chapter.avi: plays T1\n"
         "b.avi_2_Chapter.avi (not reached): plays T2\n"
         "b.avi_3_Chapter.avi (not reached): plays T3",
         finished +
             "\r\n\r\nNo button leads to these menus from the starting menu:\r\nChapter menu of b.avi (listing 2)\r\n"
             "Chapter menu of b.avi (listing 3)"},
        {"a movie that cannot be decoded between two that can",
         [&] {
             const QString bad = WriteChapterMovie("bad.avi", 101, {0}, {"Audio - en"}, {});
             AddMovies({a, bad, b});
             Dialogs().ExpectMessage("Can not get frame of file '" + bad + "' (0)");    // its chapter picture
             Dialogs().ExpectMessage("Can not get frame of file '" + bad + "' (100)");  // its title picture
             ChooseMenus(true, true, true);
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > bad.avi_Chapter.avi, > b.avi_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1, > a.avi_Title.avi, > a.avi_Setup.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "bad.avi_Chapter.avi: plays T2, > a.avi_Title.avi\n"
         "b.avi_Chapter.avi: plays T3, > a.avi_Title.avi, > b.avi_Setup.avi\n"
         "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi",
         finished},
        {"the setup box unticked after a chapter menu's second page was previewed",
         [&] {
             AddMovies({a, b});
             MakeChapters(0, "10");
             MakeChapters(1, "10");
             ChooseMenus(true, true, true);
             Real().TreeView1_NodeClick(NodeAt({1, 0, 1}));  // Chapters, a.avi, Page 2
             Real().btnBack->click();
             Real().chkCreateSetupMenu->click();
             Real().btnNext->click();
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > b.avi_Chapter.avi\n" +
             TenChapters("a.avi_Chapter", 1, ", > a.avi_Title.avi", ", > a.avi_Title.avi") + "\n" +
             TenChapters("b.avi_Chapter", 2, ", > a.avi_Title.avi", ", > a.avi_Title.avi"),
         finished},
        {"a chapter menu its designer does not make, and so no setup menu",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             ChooseFile({1, 0, 0}, folder + "a \"quoted\" menu.avi");  // Chapters, a.avi, Page 1
             Dialogs().ExpectMessage("can not be made under this name");
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: plays T1, > b.avi_Chapter.avi\n"
         "b.avi_Chapter.avi: plays T2, > a.avi_Title.avi, > b.avi_Setup.avi\n"
         "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi",
         finished + "\r\n\r\nNot made:\r\nChapter menu of a.avi\r\nSetup menu of a.avi"},
        {"a setup menu its designer does not make: the chapter menu without its Setup button",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             ChooseFile({2, 1}, folder + "b \"quoted\" menu.avi");  // Setup, b.avi
             Dialogs().ExpectMessage("can not be made under this name");
             Create();
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > b.avi_Chapter.avi\n"
         "a.avi_Chapter.avi: plays T1, > a.avi_Title.avi, > a.avi_Setup.avi\n"
         "a.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
         "b.avi_Chapter.avi: plays T2, > a.avi_Title.avi",
         finished + "\r\n\r\nNot made:\r\nSetup menu of b.avi"},
        {"a \"...\" name a later listing's second page takes, then a used name typed",
         [&] {
             AddMovies({a, a});
             MakeChapters(1, "9");
             ChooseMenus(false, true, false);
             ChooseFile({1, 0, 0}, folder + "a.avi_2_Chapter_2.avi");  // Chapters, first a.avi, Page 1
             Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + folder +
                                     "a.avi_2_Chapter_2.avi\r\nIs used as MediaSource in menu ");
             DialogAnswer used, free;
             used.accepted = free.accepted = true;
             used.files = {a};
             free.files = {folder + "a.avi_other.avi"};
             Dialogs().Expect(DialogKind::SaveFile, QString(), used);
             Dialogs().ExpectMessage("A menu video may not replace a file the project uses: " + a +
                                     "\r\nIs used as MediaSource in title ");
             Dialogs().Expect(DialogKind::SaveFile, QString(), free);
             Create();
         },
         "start: a.avi_2_Chapter_2.avi\n"
         "a.avi_2_Chapter_2.avi: plays T1\n"
         "a.avi_other.avi (not reached): plays T2C1, plays T2C2, plays T2C3, plays T2C4, plays T2C5, plays T2C6, "
         "plays T2C7, plays T2C8, > a.avi_other_2.avi\n"
         "a.avi_other_2.avi (not reached): plays T2C9, > a.avi_other.avi",
         finished +
             "\r\n\r\nNo button leads to these menus from the starting menu:\r\nChapter menu of a.avi (listing 2)"},
        {"the files a cancelled Create replaced come back as they were",
         [&] {
             AddMovies({a, b});
             MakeChapters(0, "10");
             WriteTestFile(folder + "a.avi_Chapter_2.avi", "an old second page");
             WriteTestFile(folder + "a.avi_Title.avi", "an old title menu");
             ChooseMenus(true, true, true);
             Dialogs().ExpectMessage("The file name for title menu a.avi_Title.avi exist. Replace it?", vbYes);
             Dialogs().ExpectMessage("The file name for chapter menu a.avi_Chapter_2.avi exist. Replace it?", vbYes);
             CancelledCreate(folder + "b.avi_Setup.avi", bSetupQuestion, true);
             EXPECT_EQ(ReadTestFile(folder + "a.avi_Chapter_2.avi"), "an old second page");
             EXPECT_EQ(ReadTestFile(folder + "a.avi_Title.avi"), "an old title menu");
             EXPECT_EQ(ReadTestFile(folder + "b.avi_Setup.avi"), "old");
             EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(".kept-"),
                       QStringList());
             Dialogs().ExpectMessage("The file name for title menu a.avi_Title.avi exist.", vbYes);
             Dialogs().ExpectMessage("The file name for chapter menu a.avi_Chapter_2.avi exist.", vbYes);
             Dialogs().ExpectMessage(bSetupQuestion, vbYes);
             Create();
             EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).filter(".kept-"),
                       QStringList());
         },
         "start: a.avi_Title.avi\n"
         "a.avi_Title.avi: > a.avi_Chapter.avi, > b.avi_Chapter.avi\n" +
             TenChapters("a.avi_Chapter", 1, ", > a.avi_Title.avi, > a.avi_Setup.avi", ", > a.avi_Title.avi") +
             "\na.avi_Setup.avi: AudioSelectAction, AudioSelectAction, > a.avi_Chapter.avi\n"
             "b.avi_Chapter.avi: plays T2, > a.avi_Title.avi, > b.avi_Setup.avi\n"
             "b.avi_Setup.avi: AudioSelectAction, SubtitleSelectAction, SubtitleSelectAction, > b.avi_Chapter.avi",
         finished},
        {"Undo right after a Create",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Create();
         },
         allMenus, finished, "one Create", [&] { form->Item("mnuUndo")->trigger(); }},
        {"Cancel on the preview page",
         [&] {
             AddMovies({a, b});
             ChooseMenus(true, true, true);
             Real().CancelButton->click();
         },
         "", ""},
        {"no menu chosen",
         [&] {
             AddMovies({a, b});
             ChooseMenus(false, false, false);
             Create();
         },
         "", finished},
    };
    QMap<QString, QByteArray> saved;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        for (const QString& file : MenuVideos()) QFile::remove(folder + file);
        const qsizetype dialogs = Dialogs().Shown().size();
        road.walk();
        const QHash<QString, QList<QRect>> itemPlaces = ChapterItemPlaces();
        if (Real().WizardPage == 3) Real().btnNext->click();  // Close
        if (road.then) road.then();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(ClosingMessage(dialogs), road.finish);
        const QString file = Save(QString("road%1.xml").arg(saved.size()));
        EXPECT_EQ(MenuMap(), road.menus);
        EXPECT_FALSE(MenuMap().contains("?"));
        EXPECT_TRUE(CheckForErrors(*form, false));
        EXPECT_EQ(MenuVideos(), VideosOfMenus());
        EXPECT_EQ(VideosAgainstButtons(itemPlaces), QStringList());
        QFile project(file);
        EXPECT_TRUE(project.open(QIODevice::ReadOnly));
        saved[road.name] = project.readAll();
        if (road.sameFileAs) { EXPECT_TRUE(saved[road.name] == saved[road.sameFileAs]); }
        CloseReal();
    }
}

}  // namespace
