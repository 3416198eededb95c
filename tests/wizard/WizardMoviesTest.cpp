// The wizard's movies page: adding movies (the first makes the project),
// chapters by list entry, and the details of a movie's streams.

#include "WizardFixture.h"

#include "media/ChapterSupport.h"
#include "media/mAVIDecs.h"
#include "media/NewTitleSupport.h"
#include "platform/avifile.h"
#include "project/ProjectTree.h"
#include "services/ProgramSettings.h"
#include "support/CommaLocale.h"
#include "support/MediaChunkEdits.h"
#include "wizard/Info.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// A click on Command1 opens the new-title window while the click is still being handled, so each
// test queues its answers first and clicks afterwards. Queued answers are used up in order.
class WizardMoviesTest : public WizardTest {
protected:
    static void ConfirmNewTitle() { ExpectNewTitleWindow(PressOk); }
    static void DeclineNewTitle() {
        ExpectNewTitleWindow([](frmNewTitle& window) { window.Command3->click(); });
    }
    QStringList Listed() {
        QStringList paths;
        for (int i = 0; i < Wizard().List1->count(); ++i) paths << Wizard().List1->item(i)->text();
        return paths;
    }
    // The mark kept beside an entry's path: 0 without chapters, 1 once chapters were made. An
    // entry with no value stored reads as 0 too, since toInt() on an empty QVariant gives 0.
    QList<int> ItemValues() {
        QList<int> values;
        for (int i = 0; i < Wizard().List1->count(); ++i) values << Wizard().List1->item(i)->data(Qt::UserRole).toInt();
        return values;
    }
    static int TitleCount() {
        int titles = 0;
        const TreeView& tree = Project().Tree();
        for (int i = 1; i <= tree.Count(); ++i)
            if (tree.Item(i)->Text() == "Title") ++titles;
        return titles;
    }
};

TEST_F(WizardMoviesTest, TheFirstMovieMakesTheProject) {
    const QString movie = MakeMovie("trip.avi", {"Audio - en"});
    ChooseMovies({movie});
    ConfirmNewTitle();
    Wizard().Command1->click();
    EXPECT_EQ(Listed(), QStringList{movie});
    EXPECT_EQ(ItemValues(), QList<int>{0});
    EXPECT_TRUE(Wizard().ProjectCreated);
    EXPECT_EQ(Wizard().ChaptersMade, QList<bool>{false});
    EXPECT_EQ(Settings().LastFolderUsed, movie);  // the file, not its folder
    EXPECT_TRUE(Wizard().btnNext->isEnabled());
    EXPECT_EQ(TitleCount(), 1);
}

// b.avi is chosen before a.avi, so a list sorted by name would fail here. With several files the
// remembered place is the folder with a closing slash, where a single file leaves its own path.
TEST_F(WizardMoviesTest, SeveralMoviesAtOnceBecomeTitlesInTheirOrder) {
    const QString first = MakeMovie("b.avi", {"Audio"});
    const QString second = MakeMovie("a.avi", {"Audio"});
    ChooseMovies({first, second});
    ConfirmNewTitle();
    ConfirmNewTitle();
    Wizard().Command1->click();
    EXPECT_EQ(Listed(), (QStringList{first, second}));
    EXPECT_EQ(Settings().LastFolderUsed, TestProgramFolder() + "/");
    EXPECT_EQ(TitleCount(), 2);
    EXPECT_EQ(Wizard().ChaptersMade, (QList<bool>{false, false}));
}

// Three answers meet three movies in turn: 1.avi is declined, so 2.avi makes the project instead
// and 3.avi joins it. mid(1) drops the first path, leaving two entries and two titles.
TEST_F(WizardMoviesTest, ADeclinedProjectIsTriedAgainWithTheNextMovie) {
    const QStringList movies = {MakeMovie("1.avi", {"Audio"}), MakeMovie("2.avi", {"Audio"}),
                                MakeMovie("3.avi", {"Audio"})};
    ChooseMovies(movies);
    DeclineNewTitle();
    ConfirmNewTitle();
    ConfirmNewTitle();
    Wizard().Command1->click();
    EXPECT_EQ(Listed(), movies.mid(1));
    EXPECT_EQ(TitleCount(), 2);
    EXPECT_TRUE(Wizard().btnNext->isEnabled());
}

TEST_F(WizardMoviesTest, NothingChangesWhenTheUserCancelsOrDeclines) {
    const QString movie = MakeMovie("trip.avi", {"Audio"});
    const QString before = Settings().LastFolderUsed;
    // A default DialogAnswer is not accepted, which stands for Cancel. This covers leaving the
    // file dialog; the second click covers choosing a file and then declining its title.
    Dialogs().Expect(DialogKind::OpenFile, QString(), DialogAnswer());
    Wizard().Command1->click();
    ChooseMovies({movie});
    DeclineNewTitle();
    Wizard().Command1->click();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(Wizard().ProjectCreated);
    EXPECT_EQ(Settings().LastFolderUsed, before);
    EXPECT_FALSE(Wizard().btnNext->isEnabled());
}

// The same movie twice is two titles: chapters made for the second entry mark
// that entry, by its place in the list.
TEST_F(WizardMoviesTest, ChaptersAreMarkedByListEntryNeverByFile) {
    const QString movie = MakeMovie("trip.avi", {"Audio"});
    ChooseMovies({movie});
    ConfirmNewTitle();
    Wizard().Command1->click();
    ChooseMovies({movie});
    ConfirmNewTitle();
    Wizard().Command1->click();
    ASSERT_EQ(Listed(), (QStringList{movie, movie}));
    EXPECT_EQ(TitleCount(), 2);

    Wizard().Command3->click();  // nothing selected: nothing asked
    Wizard().List1->setCurrentRow(1);
    ExpectChapterDialog([](frmChap& dialog) { dialog.Command1->click(); });  // declined
    Wizard().Command3->click();
    EXPECT_EQ(ItemValues(), (QList<int>{0, 0}));

    ExpectChapterDialog(CountChapters(0, "2"));
    Dialogs().AllowMessage("Seems that this title has chapters");
    Wizard().Command3->click();
    // Both entries hold the same path, so marking by path would give {1, 1}; row 1 alone is marked
    // because the selected entry's place counts.
    EXPECT_EQ(ItemValues(), (QList<int>{0, 1}));
    EXPECT_EQ(Wizard().ChaptersMade, (QList<bool>{false, true}));

    // Adding a movie keeps the marks; the chapters of all titles mark every entry.
    ChooseMovies({movie});
    ConfirmNewTitle();
    Wizard().Command1->click();
    EXPECT_EQ(Wizard().ChaptersMade, (QList<bool>{false, true, false}));
    Wizard().List1->setCurrentRow(0);
    ExpectChapterDialog([](frmChap& dialog) {
        // The box is ticked before the handler from CountChapters runs, because that handler sees
        // the dialog through to its end, as in the step above where it is the whole answer.
        dialog.chkAll->setChecked(true);
        CountChapters(0, "2")(dialog);
    });
    Wizard().Command3->click();
    EXPECT_EQ(ItemValues(), (QList<int>{1, 1, 1}));
    EXPECT_EQ(Wizard().ChaptersMade, (QList<bool>{true, true, true}));
}

TEST_F(WizardMoviesTest, AClickedMovieShowsItsStreams) {
    const QString movie = MakeWizardMovie("pal.avi", 64, 48);
    ListMovies({0});
    Wizard().List1->item(0)->setText(movie);
    Wizard().List1->setCurrentRow(0);
    EXPECT_EQ(Wizard().lblVideo->text(), "Video 64 x 48 - PAL - 25 fps, Length: 00:00:10.000\r\nVideo - en-US;MO");
    // ASSERT, not EXPECT: the captions read below belong to these lines. Caption takes the line,
    // then the column, both from 1: column 1 holds the kind of stream, column 2 its details and
    // name.
    ASSERT_EQ(Wizard().Info1->LineCount(), 2);
    EXPECT_EQ(Wizard().Info1->Caption(1, 1), "Audio");
    EXPECT_TRUE(Wizard().Info1->Caption(2, 2).endsWith("\r\nAudio - de-DE;02"));
    EXPECT_EQ(Wizard().Info1->VerticalAlingment(1, 2), 2);
    ASSERT_EQ(Wizard().Info2->LineCount(), 1);
    EXPECT_EQ(Wizard().Info2->Caption(1, 1), "Subtitle");
    EXPECT_TRUE(Wizard().Info2->Caption(1, 2).contains(" - Lenght: "));

    // A file without video keeps the line shown before; an unreadable one clears the lists.
    const QString noVideo = MakeWizardMovie("novideo.avi", 64, 48, false);
    Wizard().GetInfo(noVideo);
    EXPECT_TRUE(Wizard().lblVideo->text().startsWith("Video 64 x 48"));
    EXPECT_EQ(Wizard().Info2->LineCount(), 1);
    WriteProgramFile("broken.avi", "not a movie");
    Dialogs().ExpectMessage("Error geting info for file");
    Wizard().GetInfo(TestProgramFolder() + "/broken.avi");
    EXPECT_EQ(Wizard().Info1->LineCount(), 0);
    EXPECT_EQ(Wizard().Info2->LineCount(), 0);
    EXPECT_TRUE(Wizard().lblVideo->text().startsWith("Video 64 x 48"));
}

// A damaged header with a rate or a scale of 0 shows "?" in place of what it leaves unknown.
TEST_F(WizardMoviesTest, AZeroRateOrScaleShowsAQuestionMark) {
    MediaFixture fixture;
    fixture.frames = 25;
    const QString movie = TestProgramFolder() + "/damaged.avi";
    ASSERT_TRUE(MakeAviFixture(movie, fixture));
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The first strh tag heads the video stream and the next one the audio stream; searching from
    // 4 bytes further on steps past the first tag.
    const qint64 videoHeader = bytes.indexOf("strh");
    const qint64 audioHeader = bytes.indexOf("strh", videoHeader + 4);
    // indexOf gives -1 for a missing tag. If even the first is missing, the second search fails
    // too, so this one check covers both.
    ASSERT_GT(audioHeader, 0);
    // "strh", its size, type, handler, flags, priority, language, initial frames: then scale and rate.
    ASSERT_TRUE(PatchFileUint32(movie, videoHeader + 8 + 20, 0));  // video scale
    // 8 skips the tag and the size; type, handler and flags take 4 bytes each, priority and
    // language 2 each, initial frames 4, which puts the scale at 20 and the rate at 24.
    ASSERT_TRUE(PatchFileUint32(movie, audioHeader + 8 + 24, 0));  // audio rate
    ListMovies({0});
    Wizard().GetInfo(movie);
    EXPECT_TRUE(Wizard().lblVideo->text().contains("? fps, Length: ?")) << Wizard().lblVideo->text().toStdString();
    ASSERT_EQ(Wizard().Info1->LineCount(), 1);
    EXPECT_TRUE(Wizard().Info1->Caption(1, 2).startsWith("?\r\n")) << Wizard().Info1->Caption(1, 2).toStdString();
}

// The details by the numbers of the headers.
TEST(WizardStreamDetails, NormRateAndLength) {
    // The stream stays at 25/1 with 250 frames while the file's rate and scale vary, so the
    // changing fps in the results shows that norm and rate come from the file's header. At 25/1,
    // 250 frames last 10 seconds.
    const auto video = [](uint32_t rate, uint32_t scale) {
        AviFileInfo file;
        file.rate = rate;
        file.scale = scale;
        AviStreamInfo stream;
        stream.type = "vids";
        stream.rate = 25;
        stream.scale = 1;
        stream.length = 250;
        stream.frame = {0, 0, 720, 576};
        return DescribeStream(file, stream, "?").details;
    };
    EXPECT_EQ(video(25, 1), "720 x 576 - PAL - 25 fps, Length: 00:00:10.000");
    EXPECT_TRUE(video(2997, 100).contains(InUsersDecimals("NTSC - 29.97 fps")));
    EXPECT_TRUE(video(23976, 1000).contains(InUsersDecimals("NTSC - 23.976 fps")));
    EXPECT_TRUE(video(245, 10).contains(InUsersDecimals("NTSC - 24.5 fps")));
    // 25.4 still counts as PAL while 24.5 counts as NTSC, so the norm does not need exactly 25
    // fps.
    EXPECT_TRUE(video(254, 10).contains(InUsersDecimals("PAL - 25.4 fps")));

    AviFileInfo file;
    file.rate = 25;
    file.scale = 1;
    // 16/1 and 64/4 are the same 16 samples a second, and 160 samples then last 10 seconds. Using
    // the rate without the scale would give 64 and 2.5 seconds for the second pair.
    for (const auto& [rate, scale] : {std::pair{16u, 1u}, std::pair{64u, 4u}}) {
        AviStreamInfo audio;
        audio.type = "auds";
        audio.rate = rate;
        audio.scale = scale;
        audio.length = 160;
        EXPECT_EQ(DescribeStream(file, audio, "?").details, "SamplesPerSec: 16, Length: 00:00:10.000");
    }
    AviStreamInfo subtitle;
    // The stream type is vids, as for the movie's picture; the name is what makes it a subtitle.
    // Its length is printed as the plain number 1500, so no rate or scale is set here.
    subtitle.type = "vids";
    subtitle.name = "subtitle - en";
    subtitle.frame = {0, 0, 720, 576};
    subtitle.length = 1500;
    EXPECT_EQ(DescribeStream(file, subtitle, "?").kind, "Subtitle");
    EXPECT_EQ(DescribeStream(file, subtitle, "?").details, "720 x 576 - Lenght: 1500");
}

}  // namespace
