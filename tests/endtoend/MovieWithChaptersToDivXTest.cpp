// One movie with chapters, from the Tools menu to the DivX file: the assistant
// makes the project, three chapters and the intro menu from "black.avi", and
// Yes to its last question runs Create DivX with the default settings and our
// own tool programs. The intro menu has no buttons: it plays the movie when it ends.

#include "EndToEndFixture.h"

#include "media/BlackAvi.h"
#include "media/ChapterSupport.h"
#include "media/MovieWithChapters.h"
#include "media/NewTitleSupport.h"

namespace {

// The menu structure the inspector reads from the built file; {name} stands for
// an objectID of the project (ProjectIDs).
const QString kExpectedStructure =
    "version 1\n"
    "title {T1} \"Main Feature\": source {S1}, audio 01wb, subtitle none\n"
    "  chapter {T1C1} \"1\": frames 0-4\n"
    "  chapter {T1C2} \"2\": frames 5-9\n"
    "  chapter {T1C3} \"3\": frames 10-14\n"
    "language en: starting menu {M}, root menu none\n"
    "  menu {M} \"\" (other): source {Sm} video 00dc frames 0-75, audio none, highlights none, enter none, exit {E}, "
    "first button "
    "none\n"
    "    action {E}: play title {T1} chapter none\n";

class MovieWithChaptersToDivXTest : public EndToEndTest {};

}  // namespace

TEST_F(MovieWithChaptersToDivXTest, TheAssistantsProjectBecomesADivXFileWithItsIntroMenu) {
    ASSERT_TRUE(WriteBlackAvi(IntroVideoPath()));
    MediaFixture fixture;  // 23.976 frames per second, a key frame every 5
    fixture.rateNumerator = 24000;
    fixture.rateDenominator = 1001;
    fixture.frames = 15;
    fixture.numberedFrames = true;
    fixture.audioNames = {"Audio - en"};
    const QString movie = AppPath() + "/movie.avi";
    ASSERT_TRUE(MakeAviFixture(movie, fixture));

    DialogAnswer chosen;
    chosen.accepted = true;
    chosen.files = {movie};
    Dialogs().Expect(DialogKind::OpenFile, "", chosen);
    ExpectNewTitleWindow(PressOk);
    ExpectChapterDialog([](frmChap& dialog) {
        dialog.txtChapters->setText("3");
        EXPECT_TRUE(dialog.lblCountTime->text().startsWith("every ")) << dialog.lblCountTime->text().toStdString();
        dialog.Command2->click();
    });
    Dialogs().ExpectMessage("You want to create the movie now?", vbYes);
    ExpectPauses(2);
    form->Item("mnuMovieWithChaps")->trigger();
    Dialogs().VerifyAllShown();

    const QString output = AppPath() + "/Untitled.divx";
    ASSERT_TRUE(QFile::exists(output));
    EXPECT_EQ(opened, QStringList{output}) << "the result is opened";
    ExpectPlayable(output);
    const QMap<QString, QString> ids = ProjectIDs(QString::number(Canvas().CurrentMenuID));
    const Inspection inspection = Inspect(output);
    EXPECT_EQ(inspection.structure, Filled(kExpectedStructure, ids));
    EXPECT_EQ(inspection.avis.size(), 2) << "the title and the intro menu";
    ExpectPacketsOf(output, ids["S1"], movie, 2);
}
