#include "ProjectWindowFixture.h"

#include "project/RecentFiles.h"
#include "support/NamesOfNoFile.h"

#include <QMenu>

TEST(RecentFilesWith, PutsTheFileOnTopOnceAndKeepsTen) {
    QStringList ten;
    for (int i = 10; i >= 1; --i) ten << QString("/p/%1.xml").arg(i);
    const struct {
        QStringList before;
        QString file;
        QStringList after;
    } cases[] = {
        {{}, "/p/a.xml", {"/p/a.xml"}},
        {{"/p/a.xml", "/p/b.xml"}, "/p/c.xml", {"/p/c.xml", "/p/a.xml", "/p/b.xml"}},
        // Other capitals: the entry moves up, written as given now.
        {{"/p/a.xml", "/p/b.xml", "/p/c.xml"}, "/P/B.XML", {"/P/B.XML", "/p/a.xml", "/p/c.xml"}},
        {{"/p/a.xml", "/p/b.xml"}, "/p/a.xml", {"/p/a.xml", "/p/b.xml"}},
        // The eleventh drops the oldest.
        {ten, "/p/11.xml", QStringList{"/p/11.xml"} + ten.mid(0, 9)},
        {ten, "/p/1.xml", QStringList{"/p/1.xml"} + ten.mid(0, 9)},
    };
    for (const auto& c : cases) EXPECT_EQ(RecentFilesWith(c.before, c.file), c.after) << qPrintable(c.file);
}

namespace {

class RecentFilesMenu : public ProjectWindowTest {
protected:
    QList<QAction*> VisibleItems() const {
        QList<QAction*> items;
        for (QAction* item : form->Item("mnuRecentFiles")->menu()->actions())
            if (item->isVisible()) items << item;
        return items;
    }
};

}  // namespace

TEST_F(RecentFilesMenu, ListsTheLastTenOpenedNewestFirst) {
    ASSERT_EQ(VisibleItems().size(), 1);
    EXPECT_EQ(VisibleItems().first()->text(), "No files");
    EXPECT_FALSE(VisibleItems().first()->isEnabled());

    QStringList opened;
    for (int i = 1; i <= 11; ++i) {
        opened.prepend(WriteProject(QString("p%1.xml").arg(i)));
        OpenFile(*form, opened.first());
    }
    const QStringList expected = opened.mid(0, 10);
    EXPECT_EQ(form->RecentFiles(), expected);
    const QList<QAction*> items = VisibleItems();
    ASSERT_EQ(items.size(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(items[i]->text(), expected[i]);
        EXPECT_TRUE(items[i]->isEnabled());
    }
}

// A click reopens the entry's file; one whose file is gone says so and leaves the
// list and the open project alone, and so does one that is not a project.
TEST_F(RecentFilesMenu, AClickOpensTheEntryOrSaysWhyNot) {
    const QString first = WriteProject("first.xml");
    const QString gone = WriteProject("gone.xml");
    const QString notProject = WriteProject("notes.xml", "<notes/>");
    for (const QString& path : {gone, notProject, first}) form->AddFileToRecent(path);
    QFile::remove(gone);
    const QStringList listed = form->RecentFiles();

    OpenFile(*form, WriteProject("open.xml"));
    const QString open = Shared().ProjectPath;
    Dialogs().ExpectMessage("File not found");
    form->Item("mnuRecent", 4)->trigger();
    Dialogs().ExpectMessage("not a valid DivX xml file");
    form->Item("mnuRecent", 3)->trigger();
    EXPECT_EQ(Shared().ProjectPath, open);
    EXPECT_EQ(form->RecentFiles(), QStringList{open} + listed);
    const DialogRequest& notFound = Dialogs().Shown().first();
    EXPECT_EQ(notFound.style, vbOKOnly);
    EXPECT_EQ(notFound.title, "Orvelline");

    form->Item("mnuRecent", 2)->trigger();
    EXPECT_EQ(Shared().ProjectPath, first);
    EXPECT_EQ(form->RecentFiles(), (QStringList{first, open, notProject, gone}));
}

// An entry whose name now leads to no file (a named pipe, the device that
// never ends and a link to it, a socket, a folder) is refused by the loader,
// naming it and what it leads to, as one that is no project is; the list and
// the open project stay.
TEST_F(RecentFilesMenu, AnEntryThatLeadsToNoFileIsToldWhatItIs) {
    const std::vector<NameOfNoFile> names = MakeNamesOfNoFile(TestProgramFolder(), "recent");
    for (const NameOfNoFile& name : names) form->AddFileToRecent(name.path);
    OpenFile(*form, WriteProject("open.xml"));
    const QString open = Shared().ProjectPath;
    const QStringList listed = form->RecentFiles();
    for (const NameOfNoFile& name : names) {
        SCOPED_TRACE(name.path.toStdString());
        Dialogs().ExpectMessage("Reason: " + name.path + ": " + name.words + "\r\n");
        form->Item("mnuRecent", int(listed.indexOf(name.path)) + 1)->trigger();
        Dialogs().VerifyAllShown();
        EXPECT_EQ(Dialogs().Shown().last().title, "XML Parse Error");
        EXPECT_EQ(Shared().ProjectPath, open);
        EXPECT_EQ(form->RecentFiles(), listed);
    }
}

TEST_F(RecentFilesMenu, IsKeptInTheSettingsAcrossRuns) {
    const QString path = WriteProject("project.xml");
    OpenFile(*form, path);
    form->close();
    form = Start();
    EXPECT_EQ(form->RecentFiles(), QStringList{path});
    form->AddFileToRecent(TestProgramFolder() + "/second.xml");
    EXPECT_EQ(form->RecentFiles(), (QStringList{TestProgramFolder() + "/second.xml", path}));
}
