// Chapter menus in the DivX file: a new project from a movie with B-frames,
// nine chapters, and the chapter window's Create made twice, once still and
// once moving, each into two menu pages; then Create DivX with our own tool
// programs. The moving page's buttons show their chapters' frames, the built
// file plays, every chapter button plays its own chapter and Next and Previous
// lead to the other page.

#include "EndToEndFixture.h"

#include "generators/chaptermenu/frmVisualMenuForChapters.h"
#include "generators/pageeditor/PageLabel.h"
#include "media/ChapterSupport.h"
#include "media/NewTitleSupport.h"
#include "platform/aviframes.h"
#include "platform/gdi.h"
#include "project/ProjectTree.h"
#include "support/TestWindows.h"

#include <algorithm>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>

namespace {

class ChapterMenuToDivXTest : public EndToEndTest {};

// The inspector's line of an objectID's button, and of the action it selects.
QString ButtonLine(const QString& structure, const QString& buttonID) {
    const QRegularExpression line("^ *button " + buttonID + " .*$", QRegularExpression::MultilineOption);
    return line.match(structure).captured(0);
}
QString ActionOf(const QString& structure, const QString& buttonID) {
    const QString select = QRegularExpression("select (\\d+)").match(ButtonLine(structure, buttonID)).captured(1);
    const QRegularExpression line("^ *action " + select + ": (.*)$", QRegularExpression::MultilineOption);
    return line.match(structure).captured(1);
}

}  // namespace

TEST_F(ChapterMenuToDivXTest, EveryChapterButtonPlaysItsChapterInTheDivXFile) {
    ASSERT_TRUE(QDir().mkpath(AppPath() + "/My Disc"));
    CopyProgramData("frames");  // the chapter buttons' border picture
    MediaFixture fixture;
    fixture.frames = 90;
    fixture.keyInterval = 5;
    fixture.numberedFrames = true;
    fixture.bFrames = 2;  // each key frame but the first opening its group of pictures
    const QString movie = AppPath() + "/movie.avi";
    ASSERT_TRUE(MakeAviFixture(movie, fixture));
    Dialogs().Expect(DialogKind::OpenFile, QString(), Chosen(movie));
    ExpectNewTitleWindow(PressOk);
    form->Toolbar1Button("newXml")->trigger();
    ExpectChapterDialog(CountChapters(0, "9"));
    form->Item("mnuCreateChapters")->trigger();
    Dialogs().VerifyAllShown();

    frmVisualMenuForChapters chapters(*form);
    chapters.Combo1->setCurrentIndex(0);
    chapters.CompleteThumbnails();
    ASSERT_EQ(chapters.NumOfChapters, 9);
    struct Run {
        const char* name;
        const char* seconds;
        QStringList pages, mains;
        QString setup;
    } runs[] = {{"still", "0", {}, {}, {}}, {"moving", "1", {}, {}, {}}};
    for (Run& run : runs) {
        chapters.Text1->setText(run.seconds);
        QString name = AppPath() + "/My Disc/" + run.name;
        ASSERT_FALSE(chapters.CreateFile(name, &run.mains, &run.pages, run.setup, false).isEmpty()) << run.name;
        ASSERT_EQ(run.pages.size(), 2);
        // The Main and Setup buttons come back for their caller to link, as the wizard does.
        for (const QString& main : run.mains) form->ActionFromButtonToMenu(main, runs[0].pages[0]);
        form->ActionFromButtonToMenu(run.setup, run.pages[0]);
    }

    // The moving page's video, made the default way (the encoder program copies
    // the temporary AVI's frames): one second at 25 fps, the first picture twice,
    // each thumbnail showing its chapter's own frames, each in its place, the
    // last chapter's staying on the movie's last frame.
    const QString moving = AppPath() + "/My Disc/moving.avi";
    const auto file = AviFile::Open(moving);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->StreamInfo(0).handler, "DIVX");
    EXPECT_EQ(file->StreamInfo(0).length, 27u);
    const AviRect size = file->StreamInfo(0).frame;
    const auto decoder = AviFrameDecoder::Open(moving, 0, size.right - size.left, size.bottom - size.top);
    ASSERT_TRUE(decoder);
    for (int k = 0; k <= 25; ++k) {
        const QImage shown = DibToImage(*decoder->Frame(k + 1));
        for (int i = 1; i <= 8; ++i) {
            const QRect button = chapters.lbl[i]->geometry().adjusted(4, 4, -4, -4);
            EXPECT_EQ(FrameNumberOf(shown.copy(button)), std::min(chapters.Chapters[i].FrameTag.toInt() + k, 89))
                << "chapter " << i << " frame " << k;
        }
    }
    const QImage frame = DibToImage(*decoder->Frame(13));
    QLabel shot;
    shot.setPixmap(QPixmap::fromImage(frame));
    shot.resize(frame.size());
    SaveWindowPicture(shot, "chapter-moving-menu-made-the-default-way");

    const QString output = SaveAndCreateDivX();
    ASSERT_TRUE(QFile::exists(output));
    ExpectPlayable(output);
    const Inspection inspection = Inspect(output);
    const QString& structure = inspection.structure;
    const QMap<QString, QString> ids = ProjectIDs(runs[0].pages[0]);
    EXPECT_EQ(inspection.avis.size(), 5) << "the title and four menu pages";
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        QStringList buttons;
        for (const QString& page : run.pages)
            buttons << Project().GetAllNodesInNode(Element(page.toInt()), "ButtonMenu");
        ASSERT_EQ(buttons.size(), 11 + 3);  // 8 chapters, Next, Main, Setup; 1 chapter, Previous, Main
        const QStringList chapterButtons = buttons.mid(0, 8) + buttons.mid(11, 1);
        for (int c = 1; c <= 9; ++c)
            EXPECT_EQ(ActionOf(structure, chapterButtons[c - 1]),
                      Filled(QString("play title {T1} chapter {T1C%1}").arg(c), ids))
                << ButtonLine(structure, chapterButtons[c - 1]).toStdString();
        EXPECT_EQ(ActionOf(structure, buttons[8]), "menu " + run.pages[1]) << "Next";
        EXPECT_EQ(ActionOf(structure, buttons[12]), "menu " + run.pages[0]) << "Previous";
        EXPECT_TRUE(ButtonLine(structure, buttons[11]).contains("left " + buttons[13] + ", right " + buttons[12]))
            << ButtonLine(structure, buttons[11]).toStdString();
    }
}
