// The chapter thumbnails of a made page video: each is FFmpeg's own decode of
// its chapter's frame, whatever order the frames were asked in, on key frames
// and just after them, and a movie's pure red shows as red, not as the page.

#include "generators/chaptermenu/ChapterFixture.h"
#include "generators/pageeditor/MenuVideoMaking.h"
#include "support/MediaProbe.h"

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

    // One title per list of chapter starts, in the order given.
    void OpenTitles(const std::vector<std::vector<int>>& titles) {
        QString media;
        int id = 100;
        for (const std::vector<int>& starts : titles) {
            media +=
                QString(
                    R"(<Title objectID="%1"><MediaSource objectID="%2" mediaType="featureAvi" location="red.avi"/>)")
                    .arg(id)
                    .arg(id + 1);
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
