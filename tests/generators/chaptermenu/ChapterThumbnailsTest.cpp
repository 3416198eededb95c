// The chapter thumbnails of a made page video: each is FFmpeg's own decode of
// its chapter's frame, whatever order the frames were asked in, on key frames
// and just after them, and a movie's pure red shows as red, not as the page;
// of movies with B-frames too, and none of a movie damaged over a chapter; the
// video's frames where a subtitle stream stands before it.

#include "generators/chaptermenu/ChapterFixture.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "platform/avifile.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaProbe.h"

#include <algorithm>
#include <QColor>
#include <QLineEdit>
#include <utility>
#include <vector>

namespace {

constexpr int kKeyInterval = 5;
constexpr int kFrames = 32;

class ChapterThumbnailsTest : public ChapterTest {
protected:
    void SetUp() override {
        ChapterTest::SetUp();
        MakeMenuVideosFromTheStills();
        movie_ = TestProgramFolder() + "/red.avi";
        MediaFixture fixture;
        fixture.frames = kFrames;
        fixture.keyInterval = kKeyInterval;
        fixture.numberedFrames = true;
        fixture.redBar = true;
        fixture.audioNames = {};
        ASSERT_TRUE(MakeAviFixture(movie_, fixture));
        reference_ = DecodedFrames(movie_);
        ASSERT_EQ(reference_.size(), size_t(kFrames));
    }

    // One title per list of chapter starts, in the order given, on the movie of that name.
    void OpenTitles(const std::vector<std::vector<int>>& titles, const QString& movie = "red.avi") {
        std::vector<std::pair<QString, std::vector<int>>> onMovies;
        for (const std::vector<int>& starts : titles) onMovies.emplace_back(movie, starts);
        OpenTitles(onMovies);
    }
    // One title per movie named, with its list of chapter starts, in the order given.
    void OpenTitles(const std::vector<std::pair<QString, std::vector<int>>>& titles) {
        QString media;
        int id = 100;
        for (const auto& [movie, starts] : titles) {
            media +=
                QString(R"(<Title objectID="%1"><MediaSource objectID="%2" mediaType="featureAvi" location="%3"/>)")
                    .arg(id)
                    .arg(id + 1)
                    .arg(movie);
            for (const int start : starts) {
                id += 2;
                media += QString(R"(<Chapter objectID="%1">)").arg(id) + VideoTrack(id + 1, start) + "</Chapter>";
            }
            media += "</Title>";
            id = (id / 100 + 1) * 100;
        }
        Open((R"(<RidUZazadOdorezi objectID="1"><Media objectID="7">)" + media + "</Media></RidUZazadOdorezi>")
                 .toUtf8());
        Shared().ProjectPath = TestProgramFolder() + "/project.xml";
    }

    // FFmpeg's decode of the frame at a position, stretched as a button stretches it.
    QImage Expected(int position, const QSize& size) const {
        return reference_.at(size_t(position)).picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    QString movie_;
    std::vector<DecodedFrame> reference_;
};

}  // namespace

// Eight chapters a page; no border, so each button is its whole thumbnail. The
// page video is decoded by FFmpeg too: its encoding blurs the edges, and its
// half-height colour the red bar's edge on an odd row (about 29 dB there, 44
// elsewhere); a wrong frame or the page through the red gives 6 to 13.
TEST_F(ChapterThumbnailsTest, EveryThumbnailOfAPageIsFFmpegsDecodeOfItsFrame) {
    struct Case {
        const char* asked;
        std::vector<int> starts;
    };
    const std::vector<Case> cases = {
        {"in order, on and just after key frames, going on within a group", {0, 1, 4, 5, 6, 9, 10, 12}},
        {"out of order, backwards over key frames", {31, 30, 26, 25, 20, 14, 3, 0}},
        {"in order across groups, the last frame twice", {2, 11, 16, 21, 24, 29, 31, 31}},
    };
    std::vector<std::vector<int>> titles;
    for (const Case& c : cases) titles.push_back(c.starts);
    OpenTitles(titles);
    for (size_t t = 0; t < cases.size(); ++t) {
        SCOPED_TRACE(cases[t].asked);
        ChooseTitle(int(t));
        frmVisualMenuForChapters& window = Chapters();
        ASSERT_EQ(window.NumOfChapters, 8);
        window.picTemp = QImage();
        FlatBackground(0x808080);
        QString name = TestProgramFolder() + "/thumbs" + QString::number(t);
        QString setupID;
        ASSERT_FALSE(window.CreateFile(name, nullptr, nullptr, setupID, false).isEmpty());
        const std::vector<DecodedFrame> page = DecodedFrames(name + ".avi");
        ASSERT_FALSE(page.empty());
        for (int i = 1; i <= 8; ++i) {
            const QRect button = window.lbl[i]->geometry();
            const QRect inner(QPoint(4, 4), button.size() - QSize(8, 8));
            const QImage shown = page.front().picture.copy(button).copy(inner);
            const QImage expected = Expected(cases[t].starts[size_t(i - 1)], button.size()).copy(inner);
            EXPECT_GT(Psnr(expected, shown), 25.0) << "chapter " << i << " at " << cases[t].starts[size_t(i - 1)];
        }
    }
}

namespace {

// A movie of numbered frames with B-frames, a key frame every keyInterval frames.
MediaFixture MovieWithBFrames(int frames, int keyInterval, bool packed) {
    MediaFixture fixture;
    fixture.frames = frames;
    fixture.keyInterval = keyInterval;
    fixture.numberedFrames = true;
    fixture.bFrames = 2;
    fixture.packedBFrames = packed;
    return fixture;
}

}  // namespace

// A movie with B-frames, stored as encoders write them and packed: the
// thumbnails at frame 0, at every key frame (each but the first opening its
// group of pictures, so that its first frames show before it) and between them
// are FFmpeg's own frames there, and no box tells of a frame not got.
TEST_F(ChapterThumbnailsTest, ThumbnailsOfAMovieWithBFramesAreItsFramesAtTheChapterStarts) {
    for (const bool packed : {false, true}) {
        SCOPED_TRACE(packed ? "packed" : "in decoding order");
        const QString movie = TestProgramFolder() + "/bframes.avi";
        ASSERT_TRUE(MakeAviFixture(movie, MovieWithBFrames(40, 8, packed)));
        const std::vector<DecodedFrame> whole = DecodedFrames(movie);
        ASSERT_EQ(whole.size(), 40u);
        std::vector<int> starts = KeyFramesOf(movie);
        ASSERT_EQ(starts.size(), 5u);
        starts.insert(starts.end(), {1, 8, 39});
        OpenTitles({starts}, "bframes.avi");
        ChooseTitle(0);
        ASSERT_EQ(Chapters().NumOfChapters, 8);
        for (int i = 1; i <= 8; ++i) {
            const int start = starts[size_t(i - 1)];
            EXPECT_EQ(Chapters().Chapters[i].Frame, whole[size_t(start)].picture) << "chapter " << i << " at " << start;
        }
        if (!packed) SaveWindowPicture(Chapters(), "chapter-thumbnails-of-a-movie-with-b-frames");
        CloseChapters();
    }
}

// A movie whose first video-typed stream is a DivX subtitle ("vids", handler
// "DXSB", named "SUBTITLE…"): each chapter shows its frame of the video, and no
// box tells of a frame or a decompressor not found.
TEST_F(ChapterThumbnailsTest, AMovieWithASubtitleStreamBeforeItsVideoShowsTheVideosFrames) {
    MediaFixture fixture;
    fixture.frames = kFrames;
    fixture.keyInterval = kKeyInterval;
    fixture.numberedFrames = true;
    fixture.audioNames = {};
    fixture.subtitleNames = {"Subtitle - en"};
    fixture.subtitlesFirst = true;
    ASSERT_TRUE(MakeAviFixture(TestProgramFolder() + "/subtitled.avi", fixture));
    const std::unique_ptr<AviFile> file = AviFile::Open(TestProgramFolder() + "/subtitled.avi");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->StreamInfo(0).handler, "DXSB");
    ASSERT_EQ(StreamKindOf(file->StreamInfo(0)), AviStreamKind::Subtitle);
    const std::vector<int> starts = {0, 7, 13, 31};
    OpenTitles({starts}, "subtitled.avi");
    ChooseTitle(0);
    ASSERT_EQ(Chapters().NumOfChapters, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(ThumbnailOf(i), starts[size_t(i - 1)]) << "chapter " << i;
}

namespace {

// A movie with B-frames and sound, a key frame every second, of three chapters
// two seconds apart; the second's span zeroed from the key frame it starts on
// past the key frame after, chunk headers included, as a disk error leaves it.
// The frames of the movie before the damage.
struct DamagedMovie {
    QString path;
    std::vector<int> starts;
    std::vector<DecodedFrame> intact;
};
DamagedMovie MakeDamagedMovie() {
    DamagedMovie made;
    made.path = TestProgramFolder() + "/damaged.avi";
    MediaFixture fixture = MovieWithBFrames(150, 25, false);
    fixture.audioNames = {"Audio"};
    if (!MakeAviFixture(made.path, fixture)) return {};
    made.intact = DecodedFrames(made.path);
    const std::vector<int> keys = KeyFramesOf(made.path);
    if (keys.size() != 6 || !ZeroVideoChunks(made.path, keys[2], keys[3] + 5)) return {};
    made.starts = {keys[0], keys[2], keys[4]};
    return made;
}

}  // namespace

// The chapter damaged tells in one box that its frame cannot be got and shows
// no thumbnail, never the picture the decoder would draw from what follows the
// span on a grey one; the others show their frames.
TEST_F(ChapterThumbnailsTest, AChapterOfAMovieZeroedOverItsSpanTellsOnceAndShowsNoPicture) {
    const DamagedMovie movie = MakeDamagedMovie();
    ASSERT_EQ(movie.starts.size(), 3u);
    OpenTitles({movie.starts}, "damaged.avi");
    Dialogs().ExpectMessage(QString("Can not get frame of file '%1' (%2)").arg(movie.path).arg(movie.starts[1]));
    ChooseTitle(0);
    Dialogs().VerifyAllShown();
    for (int i = 1; i <= 3; ++i) {
        const int start = movie.starts[size_t(i - 1)];
        EXPECT_EQ(Chapters().Chapters[i].Frame, i == 2 ? QImage() : movie.intact[size_t(start)].picture)
            << "chapter " << i << " at " << start;
    }
}

// A movie whose idx1 names the chunks of its first half only, its movie list
// damaged right after them: the chapters whose frames lie past the data that
// can be read each tell that their frame cannot be got and show none, rather
// than the last picture before them; the chapter before shows its frame.
TEST_F(ChapterThumbnailsTest, ChaptersPastTheDataAShortIndexAndItsMovieListHoldTellOfIt) {
    const QString movie = TestProgramFolder() + "/half indexed.avi";
    QFile::remove(movie);
    ASSERT_TRUE(QFile::copy(movie_, movie) && CutIdx1ToHalf(movie));
    const Idx1Entry last = NthIdx1Entry(movie, "00dc", kFrames / 2 - 1);
    const qint64 next = last.ChunkAt() + 8 + last.size + (last.size & 1);
    ASSERT_EQ(ReadTestFile(movie).mid(next, 4), "00dc");
    ASSERT_TRUE(PatchFileUint32(movie, next, 0x01020304));
    OpenTitles({{3, 20, 28}}, "half indexed.avi");
    for (const int start : {20, 28})
        Dialogs().ExpectMessage(QString("Can not get frame of file '%1' (%2)").arg(movie).arg(start));
    ChooseTitle(0);
    Dialogs().VerifyAllShown();
    EXPECT_EQ(Chapters().Chapters[1].Frame, reference_[3].picture);
    EXPECT_TRUE(Chapters().Chapters[2].Frame.isNull());
    EXPECT_TRUE(Chapters().Chapters[3].Frame.isNull());
}

// A moving page of it: the chapter damaged tells once, with its first frame
// not got and how many more, and its button keeps the one picture it had all
// through the motion; the others move through their own frames.
TEST_F(ChapterThumbnailsTest, AMovingPageOfAMovieZeroedOverAChapterTellsOnceForIt) {
    const DamagedMovie movie = MakeDamagedMovie();
    ASSERT_EQ(movie.starts.size(), 3u);
    OpenTitles({movie.starts}, "damaged.avi");
    const QString notGot = QString("Can not get frame of file '%1' (%2)").arg(movie.path).arg(movie.starts[1]);
    Dialogs().ExpectMessage(notGot);
    ChooseTitle(0);
    frmVisualMenuForChapters& window = Chapters();
    window.picTemp = QImage();
    window.Text1->setText("1");
    Dialogs().ExpectMessage(notGot + "\r\nFurther frames of this chapter that can not be got: 25");
    QString name = TestProgramFolder() + "/moving";
    QString setupID;
    ASSERT_FALSE(window.CreateFile(name, nullptr, nullptr, setupID, false).isEmpty());
    Dialogs().VerifyAllShown();
    const std::vector<DecodedFrame> page = DecodedFrames(TestProgramFolder() + "/moving.avi");
    ASSERT_EQ(page.size(), 27u) << "26 frames, the first twice";
    const QRect damaged = window.lbl[2]->geometry().adjusted(4, 4, -4, -4);
    for (int k = 0; k <= 25; ++k) {
        const QImage& frame = page[size_t(k + 1)].picture;
        for (const int i : {1, 3})
            EXPECT_EQ(FrameNumberOf(frame.copy(window.lbl[i]->geometry().adjusted(4, 4, -4, -4))),
                      movie.starts[size_t(i - 1)] + k)
                << "chapter " << i << " frame " << k;
        EXPECT_GT(Psnr(page[1].picture.copy(damaged), frame.copy(damaged)), 40.0) << "frame " << k;
    }
}

// ffmpeg's movie of B-frames with 22,050 Hz sound, whose video starts a frame
// time late: the first chapter, at frame 0, shows the movie's first picture,
// not black, and no box tells of a frame not got; the others show the
// pictures of their frames on the file's timeline, one before.
TEST_F(ChapterThumbnailsTest, AFirstChapterOfAMovieStartingAFrameLateShowsTheFirstPicture) {
    FfmpegMovie late;
    late.soundRate = 22050;
    const QString movie = TestProgramFolder() + "/late.avi";
    ASSERT_TRUE(MakeFfmpegMovie(movie, late));
    const std::vector<DecodedFrame> whole = DecodedFrames(movie);
    ASSERT_EQ(whole.size(), 50u);
    const std::vector<int> starts = {0, 1, 10, 50};
    OpenTitles({starts}, "late.avi");
    ChooseTitle(0);
    for (int i = 1; i <= 4; ++i) {
        const int start = starts[size_t(i - 1)];
        EXPECT_EQ(Chapters().Chapters[i].Frame, whole[size_t(std::max(start - 1, 0))].picture)
            << "chapter " << i << " at " << start;
    }
    const QImage& first = Chapters().Chapters[1].Frame;
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(QColor(first.pixel(first.width() / 2, first.height() * 7 / 8)), QColor(Qt::red));
}

// ffmpeg's movie of B-frames zeroed over a span from inside a group of
// pictures, headers and all: the chapters before the damage show their frames,
// the B-frame shown last before it and the key picture the decoder held back
// when the data was lost included; a chapter in the span shows no picture and
// tells once; one on the next intact group's key picture shows it.
TEST_F(ChapterThumbnailsTest, ThumbnailsOfAMovieDamagedInsideAGroupAreTheirFramesOrNoneWithABox) {
    using Movie = DamagedInsideAGroup;
    const QString movie = TestProgramFolder() + "/inside.avi";
    ASSERT_TRUE(MakeMovieDamagedInsideAGroup(movie));
    const std::vector<int> starts = {50, 98, 99, 110, 147};
    OpenTitles({starts}, "inside.avi");
    Dialogs().ExpectMessage(QString("Can not get frame of file '%1' (110)").arg(movie));
    ChooseTitle(0);
    Dialogs().VerifyAllShown();
    for (int i = 1; i <= 5; ++i) {
        const int start = starts[size_t(i - 1)];
        const QImage& frame = Chapters().Chapters[i].Frame;
        EXPECT_EQ(frame.isNull() ? -1 : FrameNumberOf(frame, Movie::kBars), Movie::Had(start) ? start : -1)
            << "chapter " << i << " at " << start;
    }
}

// A moving page of it, of two seconds: each chapter moves through its own
// frames up to the damage, then keeps the last picture it had, and tells once
// of its first frame not got and how many more; the chapter that starts in the
// span keeps no picture until the next intact group's key picture, from where
// it moves through its own frames.
TEST_F(ChapterThumbnailsTest, AMovingPageOfAMovieDamagedInsideAGroupTellsOnceForEachChapterInTheSpan) {
    using Movie = DamagedInsideAGroup;
    const QString movie = TestProgramFolder() + "/inside.avi";
    ASSERT_TRUE(MakeMovieDamagedInsideAGroup(movie));
    const std::vector<int> starts = {40, 60, 98, 110};
    OpenTitles({starts}, "inside.avi");
    const QString notGot = QString("Can not get frame of file '%1' (%2)").arg(movie);
    Dialogs().ExpectMessage(notGot.arg(110));
    ChooseTitle(0);
    frmVisualMenuForChapters& window = Chapters();
    window.picTemp = QImage();
    window.Text1->setText("2");
    const QString further = "\r\nFurther frames of this chapter that can not be got: %1";
    // The chapters from 60 and 98 lose their frames from the damage to 110 and to the next key picture.
    Dialogs().ExpectMessage(notGot.arg(Movie::kLastWhole + 1) + further.arg(110 - (Movie::kLastWhole + 1)));
    Dialogs().ExpectMessage(notGot.arg(Movie::kLastWhole + 1) + further.arg(Movie::kTakenUp - (Movie::kLastWhole + 2)));
    Dialogs().ExpectMessage(notGot.arg(110) + further.arg(36));
    QString name = TestProgramFolder() + "/moving";
    QString setupID;
    ASSERT_FALSE(window.CreateFile(name, nullptr, nullptr, setupID, false).isEmpty());
    Dialogs().VerifyAllShown();
    const std::vector<DecodedFrame> page = DecodedFrames(TestProgramFolder() + "/moving.avi");
    ASSERT_EQ(page.size(), 52u) << "51 frames, the first twice";
    for (int i = 1; i <= 4; ++i) {
        const QRect button = window.lbl[i]->geometry().adjusted(4, 4, -4, -4);
        const int start = starts[size_t(i - 1)];
        int kept = -1;  // the last picture the chapter had; none before its first
        for (int k = 0; k <= 50; ++k) {
            const QImage shown = page[size_t(k + 1)].picture.copy(button);
            if (Movie::Had(start + k)) kept = start + k;
            if (kept >= 0) {
                EXPECT_EQ(FrameNumberOf(shown, Movie::kBars), kept) << "chapter " << i << " frame " << k;
            } else {
                EXPECT_GT(Psnr(page[1].picture.copy(button), shown), 40.0) << "chapter " << i << " frame " << k;
            }
        }
    }
}

// Movies whose chunks are odd as users meet them (OddChunkMovies). A chapter
// at every frame, asked from the last to the first, shows FFmpeg's picture
// there, or none where none can be had, which a box tells. A moving page of a
// second of two chapters, from the first frame and from the middle, moves
// through FFmpeg's pictures, keeping the last one shown where none can be had
// and past the movie's end, and tells once for each chapter of its frames not
// had: the first, and how many more.
TEST_F(ChapterThumbnailsTest, MoviesWithOddChunksGiveFfmpegsPicturesAsThumbnailsAndOnAMovingPage) {
    // Two titles of each movie: a chapter at every frame, and the moving page's two.
    const std::vector<OddChunkMovie>& movies = OddChunkMovies();
    std::vector<std::vector<QImage>> expected;
    std::vector<std::pair<QString, std::vector<int>>> titles;
    for (size_t m = 0; m < movies.size(); ++m) {
        const QString name = QString("odd%1.avi").arg(m);
        expected.push_back(MakeOddChunkMovie(TestProgramFolder() + "/" + name, movies[m]));
        ASSERT_FALSE(expected.back().empty()) << movies[m].what;
        const int length = int(expected.back().size());
        std::vector<int> every;
        for (int start = length - 1; start >= 0; --start) every.push_back(start);
        titles.emplace_back(name, every);
        titles.emplace_back(name, std::vector<int>{0, length / 2});
    }
    OpenTitles(titles);
    for (size_t m = 0; m < movies.size(); ++m) {
        SCOPED_TRACE(movies[m].what);
        const std::vector<QImage>& pictures = expected[m];
        const int length = int(pictures.size());
        const QString notGot =
            QString("Can not get frame of file '%1/%2' (%3)").arg(TestProgramFolder(), titles[2 * m].first);
        const auto choose = [&](size_t title) {
            for (const int start : titles[title].second)
                if (pictures[size_t(start)].isNull()) Dialogs().ExpectMessage(notGot.arg(start));
            ChooseTitle(int(title));
            Dialogs().VerifyAllShown();
        };

        choose(2 * m);
        for (int i = 1; i <= length; ++i) {
            const int start = titles[2 * m].second[size_t(i - 1)];
            EXPECT_TRUE(Chapters().Chapters[i].Frame == pictures[size_t(start)]) << "chapter at " << start;
        }

        const std::vector<int>& moving = titles[2 * m + 1].second;
        choose(2 * m + 1);
        frmVisualMenuForChapters& window = Chapters();
        window.picTemp = QImage();
        window.Text1->setText("1");
        for (const int start : moving) {
            std::vector<int> lost;
            for (int at = start; at < std::min(start + 26, length); ++at)
                if (pictures[size_t(at)].isNull()) lost.push_back(at);
            if (lost.empty()) continue;
            const QString more = "\r\nFurther frames of this chapter that can not be got: %1";
            Dialogs().ExpectMessage(notGot.arg(lost.front()) + (lost.size() > 1 ? more.arg(lost.size() - 1) : ""));
        }
        QString page = TestProgramFolder() + QString("/moving%1").arg(m);  // each in the project from its Create
        QString setupID;
        ASSERT_FALSE(window.CreateFile(page, nullptr, nullptr, setupID, false).isEmpty());
        Dialogs().VerifyAllShown();
        const std::vector<DecodedFrame> frames = DecodedFrames(page + ".avi");
        ASSERT_EQ(frames.size(), 27u) << "26 frames, the first twice";
        for (int i = 1; i <= 2; ++i) {
            const QRect button = window.lbl[i]->geometry().adjusted(4, 4, -4, -4);
            int kept = -1;  // the number of the picture shown last; none before the first
            for (int k = 0; k <= 25; ++k) {
                const int at = moving[size_t(i - 1)] + k;
                if (at < length && !pictures[size_t(at)].isNull()) kept = FrameNumberOf(pictures[size_t(at)]);
                if (kept >= 0) {
                    EXPECT_EQ(FrameNumberOf(frames[size_t(k + 1)].picture.copy(button)), kept)
                        << "chapter " << i << " frame " << k;
                }
            }
        }
    }
}
