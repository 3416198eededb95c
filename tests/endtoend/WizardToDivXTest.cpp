// The new-project wizard to the DivX file: two movies added on its first page
// with chapters for both, a title menu, a chapter menu and a setup menu per
// movie made and linked by the wizard, a save, and Create DivX with our own
// tool programs. The built file plays, and in its menu structure each title
// button opens its movie's chapter menu, each chapter page's Main-menu button
// the title menu, its Setup button the movie's setup menu and the setup menu's
// Main-menu button the chapter menu again.

#include "EndToEndFixture.h"

#include "media/ChapterSupport.h"
#include "media/NewTitleSupport.h"
#include "project/ProjectTree.h"
#include "services/Module1.h"
#include "wizard/frmWizard.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class WizardToDivXTest : public EndToEndTest {
protected:
    // The menus of the project by the file name of their video.
    static QMap<QString, QString> MenusByVideo() {
        ProjectTree& project = Project();
        QMap<QString, QString> menus;
        const TreeView& tree = project.Tree();
        for (int i = 1; i <= tree.Count(); ++i) {
            const TreeNode* menu = tree.Item(i);
            if (menu->Text() != "DivXMediaMenu") continue;
            const TreeNode* video = Element(project.GetPropertyInNode(menu, "backgroundVideoID").toInt());
            const TreeNode* source =
                video ? Element(project.GetPropertyInNode(video, "mediaSourceID").toInt()) : nullptr;
            if (source) menus[GetFileNameOfPath(project.GetPropertyInNode(source, "location"))] = menu->Key().mid(1);
        }
        return menus;
    }
    // Where each button of the built file leads: the menu of its select action, by button.
    static QMap<QString, QString> ButtonTargets(const QString& structure) {
        QMap<QString, QString> selects, moves, targets;
        static const QRegularExpression button(R"(^\s*button (\d+) at .*select (\d+)$)");
        static const QRegularExpression action(R"(^\s*action (\d+): menu (\d+)$)");
        for (const QString& line : structure.split('\n')) {
            if (const auto match = button.match(line); match.hasMatch()) selects[match.captured(1)] = match.captured(2);
            if (const auto match = action.match(line); match.hasMatch()) moves[match.captured(1)] = match.captured(2);
        }
        for (auto select = selects.cbegin(); select != selects.cend(); ++select)
            targets[select.key()] = moves.value(select.value());
        return targets;
    }
    static QStringList ButtonsOf(const QString& menuID) {
        return Project().GetAllNodesInNode(Element(menuID.toInt()), "ButtonMenu");
    }
    // The menus the buttons of a menu lead to in the built file.
    static QStringList TargetsOf(const QMap<QString, QString>& targets, const QString& menuID) {
        QStringList menus;
        for (const QString& button : ButtonsOf(menuID)) menus << targets.value(button);
        return menus;
    }
};

}  // namespace

TEST_F(WizardToDivXTest, TheWizardsMenusReachEachOtherInTheDivXFile) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");  // the chapter buttons' default border
    QStringList movies;
    for (const auto& [name, audio, subtitles] :
         {std::tuple<QString, QStringList, QStringList>{"a.avi", {"Audio - en", "Audio - de"}, {}},
          {"b.avi", {"Audio - en"}, {"Subtitle - en"}}}) {
        MediaFixture fixture;
        fixture.frames = 101;  // the title menu shows frame 100 of each
        fixture.keyInterval = 10;
        fixture.numberedFrames = true;
        fixture.audioNames = audio;
        fixture.subtitleNames = subtitles;
        movies << AppPath() + "/My Disc/" + name;
        ASSERT_TRUE(MakeAviFixture(movies.last(), fixture));
    }

    // A new user's way through the wizard: Add both movies, chapters for all,
    // Next with the menus it proposes, Create, Close.
    Dialogs().ExpectWindow("frmWizard", [](QDialog& window) {
        auto& wizard = static_cast<frmWizard&>(window);
        wizard.Command1->click();
        wizard.List1->setCurrentRow(0);
        wizard.Command3->click();
        for (int page = 1; page <= 4; ++page) wizard.btnNext->click();
    });
    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = movies;
    Dialogs().Expect(DialogKind::OpenFile, QString(), chosen);
    ExpectNewTitleWindow(PressOk);
    ExpectNewTitleWindow(PressOk);
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.chkAll->setChecked(true);
        CountChapters(0, "2")(dialog);
    });
    Dialogs().ExpectMessage("Menu creation finished");
    form->Item("mnuNewWizard")->trigger();
    Dialogs().VerifyAllShown();
    EXPECT_EQ(LoadedWizard(), nullptr);

    const QString output = SaveAndCreateDivX();
    ASSERT_TRUE(QFile::exists(output));
    ExpectPlayable(output);
    const QMap<QString, QString> menus = MenusByVideo();
    const QString title = menus.value("a.avi_Title.avi");
    const QStringList chapters = {menus.value("a.avi_Chapter.avi"), menus.value("b.avi_Chapter.avi")};
    const QStringList setups = {menus.value("a.avi_Setup.avi"), menus.value("b.avi_Setup.avi")};
    ASSERT_FALSE(title.isEmpty() || chapters.contains(QString()) || setups.contains(QString()))
        << QStringList(menus.keys()).join(",").toStdString();

    const QMap<QString, QString> targets = ButtonTargets(Inspect(output).structure);
    EXPECT_EQ(TargetsOf(targets, title), chapters);  // two titles on one page: no page buttons
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const QStringList fromChapters = TargetsOf(targets, chapters[t]);
        EXPECT_TRUE(fromChapters.contains(title));
        EXPECT_TRUE(fromChapters.contains(setups[t]));
        EXPECT_TRUE(TargetsOf(targets, setups[t]).contains(chapters[t]));
    }
}
