// The chapter window's Create: every page made into a menu video and a chapter
// menu of the project with its buttons, highlights, actions and links; moving
// thumbnails; and the bad input that must leave the project as it was.

#include "generators/chaptermenu/ChapterFixture.h"
#include "generators/chaptermenu/ChapterFrames.h"
#include "generators/chaptermenu/ChapterRun.h"
#include "generators/pageeditor/GeneratedMenuFacts.h"
#include "generators/pageeditor/GeneratorRun.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "generators/pageeditor/PageDrawing.h"

#include "canvas/CanvasState.h"
#include "menus/Form2.h"
#include "platform/aviframes.h"
#include "platform/batchrunner.h"
#include "platform/gdi.h"
#include "project/TreeViewToXml.h"
#include "services/LabelEx.h"
#include "services/ProgramSettings.h"
#include "support/MediaProbe.h"
#include "support/SecondCopy.h"
#include "support/TestWindows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ChapterCreateFileTest : public ChapterTest {
public:
    using ChapterTest::Chapters;
    using ChapterTest::ChooseTitle;
    using OpenProjectTest::Open;
    using PageEditorTest::CancelDialog;

protected:
    void SetUp() override {
        ChapterTest::SetUp();
        MakeMenuVideosFromTheStills();
        OpenChapterProject();
        Project().NextObjectID = 1000;
    }

public:
    QString Create(QString name, bool message = false) {
        menus.clear();
        mains.clear();
        setupID = "as passed";
        return Chapters().CreateFile(name, &mains, &menus, setupID, message);
    }
    static QString Value(const QString& objectID, const char* name) {
        return Project().GetPropertyInNode(Project().Tree().Find("k" + objectID), name);
    }
    static QString ProjectXml() { return TreeToXmlString(Project().Tree().Item(1)); }
    static QStringList ButtonsOf(const QString& menuID) {
        return Project().GetAllNodesInNode(Project().Tree().Find("k" + menuID), "ButtonMenu");
    }
    static QStringList WorkFiles() {
        return QDir(AppPath() + "/tmp").entryList({"picformenu*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QStringList menus;
    QStringList mains;
    QString setupID;
};

QString Rectangle(const QWidget& label, int dx = 0) {
    return QString("%1 %2 %3 %4").arg(label.x() + dx).arg(label.y()).arg(label.width()).arg(label.height());
}

}  // namespace

TEST(ChapterRunTest, PageVideosAndMotionLengths) {
    EXPECT_EQ(PageMenuVideo("/m/chap.avi", 1), "/m/chap.avi");
    EXPECT_EQ(PageMenuVideo("/m/chap.avi", 2), "/m/chap_2.avi");
    EXPECT_EQ(PageMenuVideo("D:\\x\\c.AVI", 13), "D:\\x\\c_13.avi");
    const struct {
        const char* text;
        std::optional<int32_t> seconds;
    } lengths[] = {{"0", 0},
                   {"", 0},
                   {"-3", 0},
                   {"0.4", 0},
                   {"2.5", 2},
                   {"3.5", 4},
                   {"60", 60},
                   {"61", 61},
                   {"1e300", 61},
                   {"abc", std::nullopt},
                   {"2s", std::nullopt},
                   {"nan", std::nullopt}};
    for (const auto& length : lengths) EXPECT_EQ(MotionSeconds(length.text), length.seconds) << length.text;
    EXPECT_EQ(MotionFrameCount(2, 25), 50);
    EXPECT_EQ(MotionFrameCount(1, 29.97), 30);
}

// Ten chapters at eight a page: two menus, each with its buttons, their
// highlights, the chapters they play and the ring of links, Next and Previous
// leading to the other page; the run's state put back (the second page shown
// again, before the closing message), and the button property window showing
// what was written.
TEST_F(ChapterCreateFileTest, EveryPageBecomesAChapterMenuWithItsButtonsActionsAndLinks) {
    ChooseTitle(0);
    frmVisualMenuForChapters& window = Chapters();
    window.SetPage(2);
    ASSERT_EQ(window.NumOfChapters, 10);
    ASSERT_FALSE(window.Label7->isHidden());
    const QString video = TestProgramFolder() + "/chap.avi";
    QImage behindTheMessage;
    Dialogs().ExpectMessage("Creating menu for chapters done", [&] {
        EXPECT_EQ(window.Label8->Caption(), "2/2");
        EXPECT_TRUE(window.lbl[9]->isVisible() && window.lbl[1]->isHidden());
        behindTheMessage = window.Editor->PicCon->Image().copy();
    });
    const QString first = Create(TestProgramFolder() + "/chap", true);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(window.CurrentPage, 2) << "the page shown is put back";
    EXPECT_TRUE(window.lbl[9]->isVisible());
    window.Form_Resize();
    EXPECT_EQ(behindTheMessage, window.Editor->PicCon->Image()) << "the page was drawn again before the message";
    const SelectedButtonValues selected = SelectedButtonValuesOf(*form);
    ASSERT_FALSE(selected.held.isEmpty());
    EXPECT_FALSE(selected.held.join("").isEmpty());
    EXPECT_EQ(selected.shown, selected.held);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(first, menus[0]);
    EXPECT_TRUE(QFile::exists(video));
    EXPECT_TRUE(QFile::exists(TestProgramFolder() + "/chap_2.avi"));
    EXPECT_EQ(WorkFiles(), QStringList());

    const QStringList page1 = ButtonsOf(menus[0]);
    const QStringList page2 = ButtonsOf(menus[1]);
    ASSERT_EQ(page1.size(), 11);  // eight chapters, Next, Main, Setup
    ASSERT_EQ(page2.size(), 4);   // two chapters, Previous, Main
    EXPECT_EQ(mains, QStringList({page1[9], page2[3]}));
    EXPECT_EQ(setupID, page1[10]);
    QMap<QString, QString> names = {{"3", "T"}, {menus[0], "menu1"}, {menus[1], "menu2"}};
    for (int c = 1; c <= 10; ++c) names[QString::number(100 + c * 10)] = "ch" + QString::number(c);
    for (int b = 0; b < 8; ++b) names[page1[b]] = "c" + QString::number(b + 1);
    names[page1[8]] = "N";
    names[page1[9]] = "M";
    names[page1[10]] = "S";
    names[page2[0]] = "c9";
    names[page2[1]] = "c10";
    names[page2[2]] = "P";
    names[page2[3]] = "M2";

    // Buttons are placed as on the page they were laid out on.
    window.SetPage(1);
    QList<ButtonFacts> expected;
    for (int c = 1; c <= 8; ++c)
        expected << ButtonFacts{Rectangle(*window.lbl[c], 1),
                                QString("- %1 %2 %3")
                                    .arg(c == 8 ? "M" : "-", c == 1 ? "N" : "c" + QString::number(c - 1),
                                         c == 8 ? "M" : "c" + QString::number(c + 1)),
                                // the chapter without a video track plays the whole title
                                {c == 7 ? "PlayAction titleID=T mediaObjectID=T"
                                        : QString("PlayAction titleID=T mediaObjectID=ch%1").arg(c)},
                                "*Text"};
    expected << ButtonFacts{Rectangle(*window.Label6), "- - S c1", {"MenuTransitionAction menuID=menu2"}, ""};
    expected << ButtonFacts{Rectangle(*window.Label7), "- - c8 S", {}, "*Oval"};
    expected << ButtonFacts{Rectangle(*window.Label11), "- - M N", {}, "*Oval"};
    window.SetPage(2);
    for (int c = 9; c <= 10; ++c)
        expected << ButtonFacts{Rectangle(*window.lbl[c], 1),
                                c == 9 ? "- - M2 c10" : "- M2 c9 P",
                                {QString("PlayAction titleID=T mediaObjectID=ch%1").arg(c)},
                                "*Text"};
    expected << ButtonFacts{Rectangle(*window.Label5), "- - c10 M2", {"MenuTransitionAction menuID=menu1"}, ""};
    expected << ButtonFacts{Rectangle(*window.Label7), "- - P c9", {}, "*Oval"};
    const QStringList all = page1 + page2;
    for (int b = 0; b < all.size(); ++b) {
        SCOPED_TRACE(names[all[b]].toStdString());
        const ButtonFacts facts = FactsOf(all[b], names);
        EXPECT_EQ(facts.rectangle, expected[b].rectangle);
        EXPECT_EQ(facts.links, expected[b].links);
        EXPECT_EQ(facts.actions, expected[b].actions);
        if (!expected[b].shape.isEmpty()) { EXPECT_EQ(facts.shape, expected[b].shape); }
    }
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(Value(menus[p], "menuType"), "chapter");
        EXPECT_EQ(Value(menus[p], "menuName"), "Chapter " + QString::number(p + 1));
    }
    // A text highlight of the captions' font over the caption printed under the button.
    const ExtraInfo caption(Project().Tree().Find("k" + page1[0])->Tag());
    EXPECT_EQ(caption.Attr("Text"), window.Chapters[1].Caption);
    EXPECT_EQ(caption.Attr("Outline"), "2");

    EXPECT_EQ(Settings().DefOverlayPos, 0) << "the overlay position is put back";
    EXPECT_TRUE(window.picMsg->isHidden());
    EXPECT_TRUE(form->findChildren<Form2*>().isEmpty() || form->findChildren<Form2*>().first()->Unloaded());
    form->resize(1400, 900);
    ProcessPendingEvents();
    SaveWindowPicture(*form, "chapter-menu-page-2-on-the-canvas");
}

// Two seconds of motion at 25 fps: 51 frames a page, each chapter's thumbnail
// moving on from its own frame and staying on the last frame of the movie,
// every button of every page frame by frame, so that chapters shown in each
// other's places would show; the frames never touch the disk.
TEST_F(ChapterCreateFileTest, AMotionPageMovesEveryThumbnailFromItsOwnFrame) {
    ChooseTitle(3);  // fourteen chapters from frame 1 on
    frmVisualMenuForChapters& window = Chapters();
    window.Option1->click();    // six a page
    window.picTemp = QImage();  // no border: the whole frame shows
    window.Text1->setText("2");
    window.Chapters[6].FrameTag = "30";  // ends 29 frames before the motion does
    QStringList progress;
    QObject::connect(window.lblMsg, &Label::Change, [&](const QString& text) {
        if (text.startsWith("Getting frames") && !progress.contains(text)) progress << text;
        if (text.startsWith("Getting frames")) { EXPECT_EQ(WorkFiles(), QStringList()); }
        if (text == "Getting frames for motion chapter menu 2... 25/50")
            SaveWindowPicture(window, "chapter-progress-during-motion");
    });
    const QString first = Create(TestProgramFolder() + "/moving");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(menus.size(), 3);
    EXPECT_EQ(progress.first(), "Getting frames for motion chapter menu 1... 0/50");
    EXPECT_TRUE(progress.contains("Getting frames for motion chapter menu 3... 50/50"));
    EXPECT_EQ(WorkFiles(), QStringList());

    for (int page = 1; page <= 3; ++page) {
        const QString video = PageMenuVideo(TestProgramFolder() + "/moving.avi", page);
        const auto file = AviFile::Open(video);
        ASSERT_TRUE(file) << video.toStdString();
        EXPECT_EQ(file->StreamInfo(0).length, 52u) << "51 frames, the first twice";
        window.SetPage(page);
        const AviRect size = file->StreamInfo(0).frame;
        const auto decoder = AviFrameDecoder::Open(video, 0, size.right - size.left, size.bottom - size.top);
        ASSERT_TRUE(decoder);
        for (int k = 0; k <= 50; ++k) {
            const QImage frame = DibToImage(*decoder->Frame(k + 1));
            for (int i = 1; i <= window.NumOfChapters; ++i) {
                if (window.lbl[i]->isHidden()) continue;
                const QRect button = window.lbl[i]->geometry().adjusted(2, 2, -2, -2);
                const int start = i == 6 ? 30 : i;
                EXPECT_EQ(FrameNumberOf(frame.copy(button)), std::min(start + k, 59))
                    << "page " << page << " chapter " << i << " frame " << k;
            }
            if (page == 1 && k == 25) {
                QLabel shot;
                shot.setPixmap(QPixmap::fromImage(frame));
                shot.resize(frame.size());
                SaveWindowPicture(shot, "chapter-motion-frame-25");
            }
        }
    }
}

// A moving page of a movie with B-frames, stored as encoders write them and
// packed, a key frame every five frames, each but the first opening its group
// of pictures: every button of every page shows its chapter's frame in its
// place, frame by frame, from starts on key frames and between them; no box.
TEST_F(ChapterCreateFileTest, AMotionPageOfAMovieWithBFramesShowsEveryFrameInItsPlace) {
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "in decoding order");
        MediaFixture movie;
        movie.width = 320;
        movie.height = 240;
        movie.frames = 60;
        movie.keyInterval = 5;
        movie.numberedFrames = true;
        movie.bFrames = 2;
        movie.packedBFrames = packed;
        ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/movie.avi", movie));
        ChooseTitle(3);  // fourteen chapters from frame 1 on
        frmVisualMenuForChapters& window = Chapters();
        window.Option1->click();    // six a page
        window.picTemp = QImage();  // no border: the whole frame shows
        window.Text1->setText("1");
        const QString name = TestProgramFolder() + (packed ? "/packed" : "/moving");
        ASSERT_FALSE(Create(name).isEmpty());
        int wrong = 0;
        for (int page = 1; page <= 3; ++page) {
            window.SetPage(page);
            const std::vector<DecodedFrame> frames = DecodedFrames(PageMenuVideo(name + ".avi", page));
            ASSERT_EQ(frames.size(), 27u) << "26 frames, the first twice";
            for (int k = 0; k <= 25; ++k)
                for (int i = 1; i <= window.NumOfChapters; ++i) {
                    if (window.lbl[i]->isHidden()) continue;
                    const QRect button = window.lbl[i]->geometry().adjusted(2, 2, -2, -2);
                    const int shown = FrameNumberOf(frames[size_t(k + 1)].picture.copy(button));
                    if (shown != i + k) {
                        ++wrong;
                        ADD_FAILURE() << "page " << page << " chapter " << i << " frame " << k << " shows " << shown;
                    }
                }
        }
        EXPECT_EQ(wrong, 0);
        CloseChapters();
    }
}

// A moving page of a title whose frames cannot be decoded: each chapter tells
// in one box the first frame it could not get and how many more (those past the
// movie's end are not tried), and the page is made all the same, every button
// showing the thumbnail it had.
TEST_F(ChapterCreateFileTest, AMovingPageOfUndecodableFramesTellsOnceForEachChapter) {
    ChooseTitle(1);  // title 20: three chapters from frames 41, 42 and 43
    frmVisualMenuForChapters& window = Chapters();
    window.picTemp = QImage();  // no border: the whole thumbnail shows
    window.Text1->setText("2");
    const QString movie = TestProgramFolder() + "/movie.avi";
    MediaFixture damaged;
    damaged.frames = 60;
    damaged.damagedVideo = true;
    ASSERT_TRUE(MakeAviFixture(movie, damaged));
    QStringList expected;
    for (const auto& [first, more] : {std::pair{41, 18}, {42, 17}, {43, 16}})
        expected << QString(
                        "Can not get frame of file '%1' (%2)\r\n"
                        "Further frames of this chapter that can not be got: %3")
                        .arg(movie)
                        .arg(first)
                        .arg(more);
    expected << "Creating menu for chapters done";
    for (const QString& text : expected) Dialogs().ExpectMessage(text);
    ASSERT_FALSE(Create(TestProgramFolder() + "/moving", true).isEmpty());
    Dialogs().VerifyAllShown();
    QStringList shown;
    for (const DialogRequest& box : Dialogs().Shown()) shown << box.text;
    EXPECT_EQ(shown, expected);

    const QString video = TestProgramFolder() + "/moving.avi";
    const auto file = AviFile::Open(video);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->StreamInfo(0).length, 52u) << "51 frames, the first twice";
    const AviRect size = file->StreamInfo(0).frame;
    const auto decoder = AviFrameDecoder::Open(video, 0, size.right - size.left, size.bottom - size.top);
    ASSERT_TRUE(decoder);
    for (int k = 0; k <= 50; ++k) {
        const QImage frame = DibToImage(*decoder->Frame(k + 1));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(FrameNumberOf(frame.copy(window.lbl[i]->geometry().adjusted(2, 2, -2, -2))), 40 + i)
                << "chapter " << i << " frame " << k;
    }
}

// Two copies of the program started from one program folder make moving pages
// at once with VirtualDubMod, which runs in the work folder they share: the
// second copy, coming while the first's encoder works, is refused at once and
// touches nothing of the first's run, whose video is whole.
TEST_F(ChapterCreateFileTest, ASecondCopysMovingPageWhileTheFirstEncodesIsRefusedAndTouchesNothingOfIt) {
    ChooseTitle(1);  // title 20: three chapters, one page
    Chapters().Text1->setText("1");
    Settings().MethodForPicToMenu = 0;
    Settings().virtualDubPath = VIRTUALDUBMOD_EXE;
    const QString video = TestProgramFolder() + "/moving.avi";
    if (IsSecondCopy()) {
        UseFirstCopysProgramFolder();
        Dialogs().ExpectMessage("The menu video was not made, so the creation stopped: " + video + "\r\n" +
                                WorkFolderRefusal());
        EXPECT_EQ(Create(video), "");
        Dialogs().VerifyAllShown();
        EXPECT_FALSE(QFile::exists(video));
        return;
    }
    SetRunAndWaitRecorder([&](const QString& commandLine, WindowStyle) {
        const QString script = SplitCommandLine(commandLine).value(1).mid(2);  // -s"script"
        const QByteArray written = ReadTestFile(script);
        EXPECT_TRUE(written.contains("moving.avi")) << written.toStdString();
        ExpectPassed(*StartSecondCopy());
        EXPECT_EQ(ReadTestFile(script), written) << "the script this copy's encoder reads";
        return RunForReal(commandLine);
    });
    ASSERT_FALSE(Create(video).isEmpty());
    const auto file = AviFile::Open(video);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->StreamInfo(0).length, 27u) << "26 frames, the first twice";
}

// The page videos show the page's colours as they are at Create, whatever
// gradient the window drew on its canvas before.
TEST_F(ChapterCreateFileTest, ThePageVideoShowsTheColoursOfTheMomentNotTheCanvasDrawnBefore) {
    ChooseTitle(0);
    frmVisualMenuForChapters& window = Chapters();
    PageBackground& background = ChapterEditor().Page.Background;
    background.BackgroundPicture.clear();
    background.UseFourColors = true;
    auto paint = [&](int32_t grey) {
        background.ColorTopLeft = background.ColorTopRight = background.ColorBottomLeft = background.ColorBottomRight =
            grey;
    };
    paint(0x808080);
    window.Form_Resize();  // the canvas keeps the grey gradient
    // The middle run on a canvas whose sides are no multiples of 4: the video is cut to them.
    const std::pair<int32_t, QSize> runs[] = {{0x303030, {720, 576}}, {0xD0D0D0, {718, 573}}, {0x808080, {720, 576}}};
    for (const auto& [grey, canvas] : runs) {
        paint(grey);  // the canvas is not drawn again
        ChapterEditor().PicCon->resize(canvas);
        const QString name = TestProgramFolder() + "/still" + QString::number(grey);
        ASSERT_FALSE(Create(name).isEmpty()) << grey;
        const QString video = name + ".avi";
        const auto file = AviFile::Open(video);
        ASSERT_TRUE(file);
        const AviRect size = file->StreamInfo(0).frame;
        EXPECT_EQ(QSize(size.right - size.left, size.bottom - size.top), MenuPictureSize(canvas));
        const auto decoder = AviFrameDecoder::Open(video, 0, size.right - size.left, size.bottom - size.top);
        ASSERT_TRUE(decoder);
        const QRgb corner = DibToImage(*decoder->Frame(0)).pixel(4, 4);
        for (const int channel : {qRed(corner), qGreen(corner), qBlue(corner)})
            EXPECT_NEAR(channel, grey & 0xFF, 6) << std::hex << grey << " " << corner;
    }
}

// A run's decoders give the pixels of the window's kept thumbnails at the
// movie's size, each going through its own stretch of the movie while the
// others are asked in turn; past the end there is none.
TEST_F(ChapterCreateFileTest, RunDecodersGiveTheThumbnailsPixels) {
    const QString movie = TestProgramFolder() + "/movie.avi";
    ChapterFrames kept;
    ChapterFrames run;
    kept.UseTitle("3|movie", movie);
    run.UseTitle("3|movie", movie);
    ASSERT_EQ(run.OpenMovie(), ChapterFrames::Movie::Open);
    const std::unique_ptr<AviFrameDecoder> readers[] = {run.RunDecoder(), run.RunDecoder(), run.RunDecoder()};
    for (const auto& reader : readers) ASSERT_TRUE(reader);
    const QSize size = kept.Frame(0).size();
    auto frameOf = [&](int reader, int number) {
        QImage frame(size, QImage::Format_RGB32);
        const bool had =
            readers[reader]->ThumbnailPixels(number, size.width(), size.height(), frame.bits(), frame.bytesPerLine());
        return had ? frame : QImage();
    };
    const std::pair<int, int> asked[] = {{0, 0}, {1, 30}, {0, 1}, {1, 31}, {2, 7}, {0, 2}, {1, 59}, {0, 3}};
    for (const auto& [reader, number] : asked) {
        const QImage frame = frameOf(reader, number);
        EXPECT_EQ(frame, kept.Frame(number)) << number;
        EXPECT_EQ(FrameNumberOf(frame), number);
    }
    EXPECT_TRUE(frameOf(0, 60).isNull());
    EXPECT_TRUE(frameOf(1, 60).isNull());
}

// The title's chapters are those of the title chosen, not of the last title
// on the same movie; a still menu needs no decodable movie.
TEST_F(ChapterCreateFileTest, ChaptersOfTheChosenTitleAndAStillMenuWithoutItsMovie) {
    ChooseTitle(0);  // title 3; title 20 shares its movie
    Chapters().Label11->hide();
    Chapters().Label7->hide();
    WriteTestFile(TestProgramFolder() + "/movie.avi", "not a movie any more");
    Dialogs().AllowMessage("Error geting info for file");  // the action editor's listing of the movie
    const QString first = Create(TestProgramFolder() + "/still");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(setupID, "as passed");
    EXPECT_EQ(mains, QStringList({"", ""}));
    const QStringList buttons = ButtonsOf(first);
    ASSERT_EQ(buttons.size(), 9);
    EXPECT_EQ(FactsOf(buttons[0], {{"3", "T"}, {"110", "ch1"}}).actions,
              QStringList({"PlayAction titleID=T mediaObjectID=ch1"}));
    EXPECT_EQ(FactsOf(buttons[7], {{"3", "T"}, {"180", "ch8"}}).actions,
              QStringList({"PlayAction titleID=T mediaObjectID=ch8"}));
    const QStringList second = ButtonsOf(menus[1]);
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(FactsOf(second[1], {{"3", "T"}, {"200", "ch10"}}).actions,
              QStringList({"PlayAction titleID=T mediaObjectID=ch10"}));
}

struct ChapterBadInput {
    const char* what;
    std::function<void(ChapterCreateFileTest&)> arrange;
    QString name;           // given to Create; a leading "@" stands for the program folder
    QString message;        // the start of the message shown, empty for none
    QString lastLine = {};  // the message's last line, when it says more
};

class ChapterBadInputTest : public ChapterCreateFileTest, public ::testing::WithParamInterface<ChapterBadInput> {
protected:
    void TearDown() override {
        SetRunAndWaitRecorder(nullptr);
        ChapterCreateFileTest::TearDown();
    }
};

TEST_P(ChapterBadInputTest, TellsWhyAndLeavesTheProjectAsItWas) {
    const ChapterBadInput& test = GetParam();
    ChooseTitle(0);
    test.arrange(*this);
    const QString before = ProjectXml();
    ExpectRefusedCreation(test.name, test.message, [this](const QString& name) { return Create(name); });
    EXPECT_EQ(ProjectXml(), before);
    if (!test.lastLine.isEmpty()) { EXPECT_TRUE(Dialogs().Shown().last().text.endsWith("\r\n" + test.lastLine)); }
    EXPECT_FALSE(QFile::exists(TestProgramFolder() + "/c.avi")) << "no page's video stays";
    EXPECT_TRUE(menus.isEmpty());
    EXPECT_EQ(Settings().DefOverlayPos, 0);
    EXPECT_TRUE(Chapters().picMsg->isHidden());
    EXPECT_EQ(Chapters().CurrentPage, 1);
    EXPECT_EQ(WorkFiles(), QStringList());
}

const QString kBadName = "The menu video can not be made under this name";

INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterBadInputTest,
    ::testing::Values(
        ChapterBadInput{"NameDialogCancelled", [](ChapterCreateFileTest& t) { t.CancelDialog(DialogKind::SaveFile); },
                        "", ""},
        ChapterBadInput{"FolderMissing", [](ChapterCreateFileTest&) {}, "@/missing/chap", kBadName},
        ChapterBadInput{"QuoteInTheName", [](ChapterCreateFileTest&) {}, "@/a\"b", kBadName},
        ChapterBadInput{"MotionNotANumber", [](ChapterCreateFileTest& t) { t.Chapters().Text1->setText("two"); }, "@/c",
                        "The motion length must be a number of seconds: two"},
        ChapterBadInput{"MotionTooLong", [](ChapterCreateFileTest& t) { t.Chapters().Text1->setText("61"); }, "@/c",
                        "A motion menu can last 60 seconds at most"},
        ChapterBadInput{"MotionOfAnUndecodableMovie",
                        [](ChapterCreateFileTest& t) {
                            t.Chapters().Text1->setText("1");
                            WriteTestFile(TestProgramFolder() + "/movie.avi", "not a movie");
                        },
                        "@/c", "There was an error working with the file:"},
        ChapterBadInput{"TitleGone",
                        [](ChapterCreateFileTest& t) {
                            t.Open(R"(<RidUZazadOdorezi objectID="1"><Media objectID="2"/></RidUZazadOdorezi>)");
                        },
                        "@/c", "There was an error working with the file:"},
        ChapterBadInput{
            "EncoderFailsOnTheSecondPage",
            [](ChapterCreateFileTest&) {
                // The second page's video name is taken by a folder.
                QDir().mkpath(TestProgramFolder() + "/c_2.avi/inside");
                Dialogs().AllowMessage("An error occurred whilst creating the AVI");  // the video maker's report
            },
            "@/c",
            "The menu video was not made, so the creation stopped: ", "The menus made before it were removed again."},
        ChapterBadInput{"EncoderInterrupted", [](ChapterCreateFileTest&) { UseAFailingEncoder(); }, "@/c",
                        "The menu video was not made, so the creation stopped: "}),
    [](const ::testing::TestParamInfo<ChapterBadInput>& info) { return std::string(info.param.what); });

TEST_F(ChapterCreateFileTest, NoChaptersOnlyBeeps) {
    const QString before = ProjectXml();
    EXPECT_EQ(Create(TestProgramFolder() + "/c"), "");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(ProjectXml(), before);
    EXPECT_TRUE(Dialogs().Shown().isEmpty());
}
