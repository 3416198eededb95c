/*
 * Writes small AVI movies into the test program folder, grabs frames out of them again and checks
 * which picture came back. The colour of a frame is computed from its number, so one pixel tells
 * which frame was shown. A test writes its movie and closes the writer before it opens the file,
 * and some tests then change bytes of the finished file to get a damaged or unusual one. Colours
 * that went through the codec are compared with a tolerance, while two ways of decoding the same
 * movie must agree exactly. The last tests turn from painting into a box to the decoder and the
 * writer themselves.
 */
#include "divxbuild/cAVICreator.h"
#include "divxbuild/cBmp.h"
#include "media/mAVIDecs.h"
#include "overlays/cDIB.h"
#include "platform/avifile.h"
#include "platform/avifilewriter.h"
#include "platform/aviframes.h"
#include "platform/gdi.h"
#include "platform/picturebox.h"
#include "support/DialogScript.h"
#include "support/EndTest.h"
#include "support/MediaChunkEdits.h"
#include "support/MediaFixtures.h"
#include "support/TestFiles.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

QString ProgramFile(const QString& name) { return TestProgramFolder() + "/" + name; }

// Neighbouring frames differ by 23, 19 and 71 in red, green and blue, or by 256 less that amount
// where a channel wraps, so a frame off by one falls outside the tolerance of 12 in ExpectFrame.
// Frame 0 is (0, 255, 0) and frame 6 is (138, 141, 170): 6 * 71 is 426, which wraps to 170.
QRgb FrameColor(int i) { return qRgb(i * 23 % 256, 255 - i * 19 % 256, i * 71 % 256); }

QImage Solid(QRgb color, QSize size = QSize(kWidth, kHeight)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

// A movie written by cAVICreator whose frame i has colour FrameColor(i); the
// test ends where it is not written whole.
QString ColouredMovie(const QString& name, int frames) {
    cAVICreator writer;
    writer.Filename = ProgramFile(name);
    writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
    writer.bitsPerPixel = 24;
    writer.dwRate = 25000;
    for (int i = 0; i < frames; ++i) {
        cBmp frame;
        frame.Init(RegisterBitmapHandle(Solid(FrameColor(i))));
        // The first frame goes in with StreamCreate and the others with StreamAdd, so a call with
        // 10 frames gives positions 0 to 9. With no frames the stream would never be created
        // before StreamClose.
        EndTestUnless(i == 0 ? writer.StreamCreate(frame) : writer.StreamAdd(frame),
                      name.toStdString() + ": frame " + std::to_string(i) + " was not written");
    }
    EndTestUnless(writer.StreamClose(), name.toStdString() + " was not written");
    return writer.Filename;
}

// A movie with a key frame every keyInterval frames; the positions listed get
// their frame, the others are left as empty chunks of dropped frames; the test
// ends where it is not written whole.
QString MovieWithPositions(const QString& name, const std::vector<int>& positions, int keyInterval) {
    AviFileWriter writer(keyInterval);
    const QString path = ProgramFile(name);
    // The calls build on each other in this order, and the && chain stops at the first that fails,
    // so no later step runs on a stream that was not set up.
    EndTestUnless(writer.OpenFile(path) && writer.CreateStream(1, 25, kWidth, kHeight, "Video") &&
                      writer.CreateCompressor(cAVICreator::FourCCFromString("DIVX")) && writer.SetFormat(),
                  name.toStdString() + " was not begun");
    // The last position listed sets the length: a list that ends at 11 makes 12 positions, however
    // many are left out before it.
    for (const int position : positions)
        EndTestUnless(writer.WriteFrame(position, Solid(FrameColor(position))),
                      name.toStdString() + ": frame " + std::to_string(position) + " was not written");
    EndTestUnless(writer.Close(), name.toStdString() + " was not written");
    return path;
}

// Replaces every occurrence in the whole file, not just the first. Both texts must have the same
// length, as "vids" and "txts" do, because the chunk sizes and offsets stored in an AVI file would
// no longer fit if bytes moved. The match is case-sensitive, and where nothing matches the file is
// written back unchanged.
void ReplaceInFile(const QString& path, const QByteArray& from, const QByteArray& to) {
    WriteTestFile(path, ReadTestFile(path).replace(from, to));
}

// Looks only at the pixel in the middle, which is enough for frames of one colour. The codec is
// lossy, so each channel may be off by up to 12. The box must have a picture of its own size, or
// the pixel asked for would lie outside the image.
void ExpectFrame(const PictureBox& box, QRgb color, const std::string& what) {
    const QRgb shown = box.Image().pixel(box.Width() / 2, box.Height() / 2);
    EXPECT_NEAR(qRed(shown), qRed(color), 12) << what;
    EXPECT_NEAR(qGreen(shown), qGreen(color), 12) << what;
    EXPECT_NEAR(qBlue(shown), qBlue(color), 12) << what;
}

// The comparison is exact, since clearing involves no codec. An image without pixels also counts
// as cleared, so a caller that cares about the size has to check it separately.
bool Cleared(const PictureBox& box) {
    const QImage& image = box.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

}  // namespace

TEST(GetFrameFromAvi, PaintsTheFrameAtItsSizeOrOverTheBox) {
    const QString movie = ColouredMovie("menu.avi", 10);
    PictureBox box;
    box.SetSize(160, 120);
    int32_t frame = -1;
    // The frame number is passed by reference and written back: -1 goes in and 0 comes out. That
    // is why the tests hand over a variable and set it anew before each grab.
    GetFrameFromAvi(movie, box, frame, false);
    EXPECT_EQ(frame, 0) << "-1 stands for the first frame";
    EXPECT_EQ(box.Image().size(), QSize(160, 120));
    for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 119), QPoint(159, 119)})
        EXPECT_NEAR(qGreen(box.Image().pixel(corner)), qGreen(FrameColor(0)), 12) << "stretched over the box";

    frame = 6;
    // With the last argument true the box takes the size of the frame, so the 160 by 120 set above
    // must give way to 64 by 48.
    GetFrameFromAvi(movie, box, frame, true);
    EXPECT_EQ(box.Width(), kWidth);
    EXPECT_EQ(box.Height(), kHeight);
    ExpectFrame(box, FrameColor(6), "frame 6 at its size");
    frame = 9;
    GetFrameFromAvi(movie, box, frame, true);
    ExpectFrame(box, FrameColor(9), "the last frame");
}

// A DivX subtitle stands before the video, as a video-typed stream named
// "SUBTITLE…": the frame painted is the video's, at the video's size.
TEST(GetFrameFromAvi, TakesTheVideoWhereASubtitleStreamStandsBeforeIt) {
    MediaFixture fixture;
    fixture.numberedFrames = true;
    fixture.audioNames = {};
    fixture.subtitleNames = {"Subtitle - en"};
    fixture.subtitlesFirst = true;
    const QString movie = ProgramFile("subtitled.avi");
    ASSERT_TRUE(MakeAviFixture(movie, fixture));
    const std::unique_ptr<AviFile> file = AviFile::Open(movie);
    ASSERT_TRUE(file);
    // These two checks secure the premise of the test: stream 0 has the type of a video and yet
    // counts as a subtitle, so picking the first stream typed "vids" would paint the wrong one.
    ASSERT_EQ(file->StreamInfo(0).type, "vids");
    ASSERT_EQ(StreamKindOf(file->StreamInfo(0)), AviStreamKind::Subtitle);
    for (const int asked : {-1, 6}) {
        PictureBox box;
        int32_t frame = asked;
        GetFrameFromAvi(movie, box, frame, true);
        EXPECT_EQ(box.Image().size(), QSize(kWidth, kHeight));
        // The fixture's pictures carry their frame number, which is read back from the painted
        // image. Asking for -1 must give number 0, the first frame of the video.
        EXPECT_EQ(FrameNumberOf(box.Image()), asked < 0 ? 0 : asked);
    }
}

// Rows of these widths are no whole number of the scaler's blocks: it writes past
// a row's end, which must never reach past the picture.
TEST(GetFrameFromAvi, FramesOfAnyWidthAreCopiedWhole) {
    for (const QSize size : {QSize(360, 240), QSize(90, 30), QSize(50, 20), QSize(722, 6)}) {
        AviFileWriter writer;
        const QString path = ProgramFile(QString("w%1.avi").arg(size.width()));
        ASSERT_TRUE(writer.OpenFile(path) && writer.CreateStream(1, 25, size.width(), size.height(), "Video") &&
                    writer.CreateCompressor(cAVICreator::FourCCFromString("DIVX")) && writer.SetFormat());
        ASSERT_TRUE(writer.WriteFrame(0, Solid(FrameColor(3), size)));
        ASSERT_TRUE(writer.Close());
        PictureBox box;
        int32_t frame = 0;
        GetFrameFromAvi(path, box, frame, true);
        // The box starts without a size set here, so its size after the grab comes from the frame
        // alone. The colour check that follows reads the middle pixel.
        EXPECT_EQ(box.Image().size(), size);
        ExpectFrame(box, FrameColor(3), std::to_string(size.width()));
    }
}

TEST(GetFrameFromAvi, CountsPositionsFromTheStartAcrossKeyAndDroppedFrames) {
    const QString movie = MovieWithPositions("dropped.avi", {0, 1, 2, 4, 5, 6, 7, 8, 10, 11}, 3);
    ASSERT_EQ(AviFile::Open(movie)->StreamInfo(0).length, 12u) << "positions 3 and 9 are empty chunks";
    PictureBox box;
    struct Case {
        int32_t frame;
        int shows;
    };
    // An empty chunk shows the frame before it, so 3 shows 2 and 9 shows 8, while 4 must still
    // show 4: counting only the written frames would give 5 there. The order jumps forward and
    // back, so a grab can't rely on the one before it.
    for (const Case c : {Case{3, 2}, Case{4, 4}, Case{9, 8}, Case{11, 11}, Case{7, 7}, Case{0, 0}}) {
        int32_t frame = c.frame;
        GetFrameFromAvi(movie, box, frame, true);
        ExpectFrame(box, FrameColor(c.shows), "frame " + std::to_string(c.frame));
    }

    // A stream that starts at 5: frame -1 is 5, and position 7 is its third chunk.
    const qint64 header = FindInFile(movie, "strh");
    ASSERT_GT(header, 0);
    // The stream header's data begins 8 bytes after "strh", past the name and the chunk size, and
    // the start position lies 28 bytes into it. The chunks stay as they are, so only the numbering
    // shifts: position 7 is now chunk 7 - 5 = 2, which has FrameColor(2).
    ASSERT_TRUE(PatchFileUint32(movie, header + 8 + 28, 5));
    int32_t frame = -1;
    GetFrameFromAvi(movie, box, frame, true);
    EXPECT_EQ(frame, 5);
    ExpectFrame(box, FrameColor(0), "the start");
    frame = 7;
    GetFrameFromAvi(movie, box, frame, true);
    ExpectFrame(box, FrameColor(2), "position 7");
}

// One session's grabs reuse the memory of the grab before, across movies of
// other sizes and failed grabs, and still paint what a lone grab paints.
TEST(GetFrameFromAvi, ASessionPaintsWhatLoneGrabsPaint) {
    const QString small = ColouredMovie("small.avi", 10);
    const QString large = ProgramFile("large.avi");
    AviFileWriter writer;
    ASSERT_TRUE(writer.OpenFile(large) && writer.CreateStream(1, 25, 90, 30, "Video") &&
                writer.CreateCompressor(cAVICreator::FourCCFromString("DIVX")) && writer.SetFormat());
    // Colours 20 to 23 occur nowhere in the small movie, which uses 0 to 9, so pixels left over
    // from the other movie would show up in the comparison.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(writer.WriteFrame(i, Solid(FrameColor(i + 20), QSize(90, 30))));
    ASSERT_TRUE(writer.Close());
    struct Case {
        QString path;
        int32_t frame;
        bool fit;
    };
    // The order matters, because the session carries its memory from one case to the next. Sizes
    // alternate, and each failure, position 10 of a ten-frame movie and then a file that does not
    // exist, is followed by a grab that has to succeed.
    const std::vector<Case> cases = {{small, 3, false}, {large, 2, true},  {small, 6, true},
                                     {small, 10, true}, {small, 9, false}, {ProgramFile("none.avi"), 0, true},
                                     {large, -1, false}};
    // The two failing cases show their messages once for the lone grab and once for the session.
    // They are only allowed here; their exact wording is checked in the next test.
    Dialogs().AllowMessage("Can not get frame").AllowMessage("There was an error working with the file");
    FrameGrabSession session;
    for (const Case& c : cases) {
        PictureBox alone;
        PictureBox shared;
        // Both boxes need the same starting size, since without fitting the frame is stretched to
        // it and the images are compared pixel by pixel.
        for (PictureBox* box : {&alone, &shared}) box->SetSize(40, 20);
        int32_t aloneFrame = c.frame;
        int32_t sharedFrame = c.frame;
        GetFrameFromAvi(c.path, alone, aloneFrame, c.fit);
        session.GetFrame(c.path, shared, sharedFrame, c.fit);
        const std::string what = c.path.toStdString() + " " + std::to_string(c.frame);
        EXPECT_EQ(sharedFrame, aloneFrame) << what;
        EXPECT_EQ(shared.Image(), alone.Image()) << what;
    }
}

TEST(GetFrameFromAvi, ShowsWhatWentWrongAndLeavesTheBoxCleared) {
    const QString movie = ColouredMovie("ten.avi", 10);
    const QString notAvi = ProgramFile("text.avi");
    WriteTestFile(notAvi, "This is no movie at all.");
    const QString noVideo = ColouredMovie("novideo.avi", 2);
    // The file stays a readable AVI but no stream is typed as video any more, and that is reported
    // with the same message as a file that can't be opened.
    ReplaceInFile(noVideo, "vids", "txts");
    const QString unknownCodec = ColouredMovie("codec.avi", 2);
    ReplaceInFile(unknownCodec, "divx", "QQQQ");
    const QString absurd = ColouredMovie("absurd.avi", 2);
    const qint64 header = FindInFile(absurd, "strh");
    // The offset skips the 8 bytes of chunk name and size and then 52 bytes of the header, to the
    // last two 16-bit fields of the frame rectangle. One 32-bit write sets both, because each half
    // of 0x7FFF7FFF is 32767.
    ASSERT_TRUE(PatchFileUint32(absurd, header + 8 + 52, 0x7FFF7FFF));  // right and bottom 32767

    struct Case {
        QString path;
        int32_t frame;
        QString message;
    };
    // For a movie of ten frames the position just past the end, 10, and one further, 11, give
    // different messages, and -2 is refused although -1 stands for the first frame. A change to
    // the range checks has to keep these cases apart.
    const std::vector<Case> cases = {
        {ProgramFile("missing.avi"), 0, "There was an error working with the file:\r\n" + ProgramFile("missing.avi")},
        {notAvi, 0, "There was an error working with the file:\r\n" + notAvi},
        {noVideo, 0, "There was an error working with the file:\r\n" + noVideo},
        {unknownCodec, 0, "No suitable decompressor found for this video stream!"},
        {absurd, 0, "No suitable decompressor found for this video stream!"},
        {movie, 11, "Frame not found"},
        {movie, 10, "Can not get frame of file '" + movie + "' (10)"},
        {movie, -2, "Can not get frame of file '" + movie + "' (-2)"},
    };
    for (const Case& c : cases) {
        PictureBox box;
        box.SetSize(20, 10);
        // The box is painted in a colour other than white first, so a grab that fails without
        // clearing it is noticed.
        FillRect(box.hdc(), QRect(0, 0, 20, 10), 0xFF);
        // The message has to be announced before the grab, since it is shown while GetFrameFromAvi
        // runs.
        Dialogs().ExpectMessage(c.message);
        int32_t frame = c.frame;
        GetFrameFromAvi(c.path, box, frame, true);
        Dialogs().VerifyAllShown();
        // Guards the next line, as last() must not be called on an empty list.
        ASSERT_FALSE(Dialogs().Shown().isEmpty());
        EXPECT_EQ(Dialogs().Shown().last().text, c.message);
        EXPECT_TRUE(Cleared(box)) << c.message.toStdString();
        // Fitting was asked for, but without a frame there is no size to take, so the box keeps
        // its 20 by 10.
        EXPECT_EQ(box.Image().size(), QSize(20, 10));
    }
}

TEST(GetFrameFromAvi, ScreenshotOfAGrabbedFrameBesideADrawnBitmap) {
    QImage picture(320, 240, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 320, 240);
        gradient.setColorAt(0, QColor(20, 40, 120));
        gradient.setColorAt(1, QColor(200, 120, 40));
        painter.fillRect(picture.rect(), gradient);
        painter.setPen(Qt::white);
        painter.setFont(QFont("Arial", 28, QFont::Bold));
        painter.drawText(picture.rect(), Qt::AlignCenter, "Frame 3");
    }
    cAVICreator writer;
    writer.Filename = ProgramFile("shot.avi");
    writer.VideoHandlerFourCC = cAVICreator::FourCCFromString("divx");
    writer.bitsPerPixel = 24;
    cBmp frame;
    frame.Init(RegisterBitmapHandle(picture));
    ASSERT_TRUE(writer.StreamCreate(frame));
    // Together with the frame given to StreamCreate this makes five frames, 0 to 4, so number 3
    // below lies inside the movie.
    for (int i = 0; i < 4; ++i) writer.StreamAdd(frame);
    ASSERT_TRUE(writer.StreamClose());

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* grabbed = new PictureBox;
    auto* drawn = new PictureBox;
    // Adding the boxes to the layout makes the window their parent, so they are deleted with it
    // and need no delete here.
    layout->addWidget(grabbed);
    layout->addWidget(drawn);
    int32_t number = 3;
    GetFrameFromAvi(writer.Filename, *grabbed, number, true);
    // Fixes the size the grab gave the box. Otherwise the layout could resize it when the window
    // is shown.
    grabbed->setFixedSize(grabbed->size());

    cDIB overlay;
    overlay.Create(320, 240, 4);
    overlay.SetColorTable(OverlayBaseTable());
    overlay.Cls(0xFF0000);
    overlay.DrawRect(20, 20, 300, 220, 3, 0x0000FF);
    overlay.DrawLine(20, 120, 300, 120, 1, 0x00FFFF);
    overlay.DrawLine(20, 20, 300, 220, 2, 0xFFFFFF);
    overlay.DrawEllipse(60, 40, 260, 200, 1, 0x00FFFF);
    overlay.DrawFrame(TextRect{100, 150, 220, 190}, 3, 0xFFFFFF);
    QFont font("Arial");
    font.setPointSize(20);
    overlay.SetFont(font);
    overlay.SetTextColor(0x0000FF);
    overlay.DrawOutlinedText("Play movie", TextRect{20, 20, 300, 140}, 1, 1, true, 2, 0x00FFFF);
    // The box gets its size before the overlay is painted into it, so that the whole 320 by 240
    // picture has room.
    drawn->SetSize(320, 240);
    overlay.Paint(drawn->hdc());
    drawn->setFixedSize(320, 240);

    window.show();
    ProcessPendingEvents();
    const QString shot = SaveWindowPicture(window, "GrabbedFrameAndDib");
    EXPECT_FALSE(QImage(shot).isNull());
    // This point lies below the centred text, on the bare gradient. It is 0.62 of the way along
    // it, since (160 * 320 + 200 * 240) / (320 * 320 + 240 * 240) = 0.62, which gives a red of
    // about 132 and a blue of about 70.
    const QRgb shown = grabbed->Image().pixel(160, 200);
    EXPECT_NEAR(qRed(shown), qRed(picture.pixel(160, 200)), 12);
    EXPECT_NEAR(qBlue(shown), qBlue(picture.pixel(160, 200)), 12);
}

namespace {

// Frame i of a colourful movie: a gradient turning with i, so every frame has
// its own colours in every direction.
QImage GradientFrame(int i, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    // The remainder picks one of three directions: 0 runs level from left to right, 1 runs to the
    // bottom right corner, and 2 aims at twice the height. In the last case the end colour lies
    // outside the picture and is never quite reached.
    QLinearGradient gradient(0, 0, size.width(), size.height() * (i % 3));
    gradient.setColorAt(0, FrameColor(i));
    gradient.setColorAt(1, FrameColor(i + 7));
    painter.fillRect(picture.rect(), gradient);
    return picture;
}

QRgb Centre(const QImage& picture) { return picture.pixel(picture.width() / 2, picture.height() / 2); }

// Twelve gradient frames, a key frame every 4.
QString GradientMovie(const QString& name, QSize size) {
    const QString movie = ProgramFile(name);
    AviFileWriter writer(4);
    // EXPECT is used because the ASSERT macros return without a value and so can't stand in a
    // function that returns a QString. A failed step is reported, but the function goes on and
    // still returns the path.
    EXPECT_TRUE(writer.OpenFile(movie) && writer.CreateStream(1, 25, size.width(), size.height(), "Video") &&
                writer.CreateCompressor(cAVICreator::FourCCFromString("DIVX")) && writer.SetFormat());
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(writer.WriteFrame(i, GradientFrame(i, size)));
    EXPECT_TRUE(writer.Close());
    return movie;
}

}  // namespace

// A box that has the frame's size already shows what a box of another size
// shows once fitted; a frame that cannot be had leaves it cleared.
TEST(GetFrameFromAvi, ABoxOfTheFramesSizeShowsWhatAnyOtherShows) {
    const QSize size(90, 30);
    const QString movie = GradientMovie("gradient.avi", size);
    for (const int32_t position : {5, 0, 11, 12}) {
        if (position == 12)
            for (int box = 0; box < 2; ++box) Dialogs().ExpectMessage("Can not get frame of file '" + movie + "' (12)");
        PictureBox ready;
        PictureBox other;
        ready.SetSize(size.width(), size.height());
        other.SetSize(7, 7);
        int32_t readyFrame = position;
        int32_t otherFrame = position;
        GetFrameFromAvi(movie, ready, readyFrame, true);
        GetFrameFromAvi(movie, other, otherFrame, true);
        EXPECT_EQ(ready.Image().size(), size) << position;
        // Past the end the two images can't be compared, since no frame sets a common size; only
        // the box that had the frame's size is checked to be cleared. Before that, equality is
        // exact, as both grabs decode the same frame.
        if (position < 12) EXPECT_EQ(ready.Image(), other.Image()) << position;
        else
            EXPECT_TRUE(Cleared(ready));
    }
    Dialogs().VerifyAllShown();
}

// The 32-bit pixels of a run of frames are those of the 24-bit bitmaps turned
// into pictures, at the movie's size and scaled, forward, backward, the same
// frame again and past the end.
TEST(AviFrameDecoder, FramePixelsAreTheBitmapsPixels) {
    const QSize size(90, 30);
    const QString movie = GradientMovie("gradient.avi", size);
    for (const QSize decoded : {size, QSize(37, 19)}) {
        // Two decoders are opened so that each goes through the whole run of positions with one
        // kind of output only. A shared one would get every position twice, and the second call
        // could lean on the first.
        const auto bitmaps = AviFrameDecoder::Open(movie, 0, decoded.width(), decoded.height());
        const auto pixels = AviFrameDecoder::Open(movie, 0, decoded.width(), decoded.height());
        ASSERT_TRUE(bitmaps && pixels);
        // After the failed position 12 comes -1, where the two need only agree on whether there is
        // a frame, and then 6, which shows that a decoder still works afterwards.
        for (const int position : {0, 1, 2, 5, 5, 9, 3, 11, 11, 12, -1, 6}) {
            const std::string what = std::to_string(decoded.width()) + " frame " + std::to_string(position);
            const std::optional<DibImage> bitmap = bitmaps->Frame(position);
            QImage picture(decoded, QImage::Format_RGB32);
            // A new QImage holds undefined pixels. Filled with black, any pixel the decoder leaves
            // out has a known value and shows up as a difference.
            picture.fill(Qt::black);
            // The row length is passed along because the two layouts differ: 37 pixels take 111
            // bytes at 24 bits, padded to 112, but 148 bytes at 32 bits.
            ASSERT_EQ(pixels->FramePixels(position, picture.bits(), picture.bytesPerLine()), bitmap.has_value())
                << what;
            if (bitmap) { EXPECT_EQ(picture, DibToImage(*bitmap)) << what; }
        }
    }
}

// A still video gives the one picture to every frame: the frames show it as it
// is at each frame, whether it changed in place, another picture came between
// or a copy of it follows.
TEST(AviFileWriter, EveryFrameShowsThePictureAsItIsThen) {
    const QString movie = ProgramFile("still.avi");
    AviFileWriter writer;
    ASSERT_TRUE(writer.OpenFile(movie) && writer.CreateStream(1, 25, kWidth, kHeight, "Video") &&
                writer.CreateCompressor(cAVICreator::FourCCFromString("DIVX")) && writer.SetFormat());
    QImage still = Solid(FrameColor(1));
    const QImage other = Solid(FrameColor(9));
    ASSERT_TRUE(writer.WriteFrame(0, still) && writer.WriteFrame(1, still));
    // The painter is a temporary that ends with this statement, so the change is complete before
    // the picture is copied and written. It is still the same QImage object that gave frames 0 and
    // 1.
    QPainter(&still).fillRect(still.rect(), QColor(FrameColor(5)));
    const QImage copy = still;
    ASSERT_TRUE(writer.WriteFrame(2, still) && writer.WriteFrame(3, other) && writer.WriteFrame(4, copy));
    // The copy shares its pixels with the still until now. Filling makes the still take memory of
    // its own, so the copy keeps colour 5 and the still alone turns to colour 2.
    still.fill(FrameColor(2));
    ASSERT_TRUE(writer.WriteFrame(5, still) && writer.WriteFrame(6, still));
    ASSERT_TRUE(writer.Close());
    const auto decoder = AviFrameDecoder::Open(movie, 0, kWidth, kHeight);
    ASSERT_TRUE(decoder);
    // The colour number expected at each position: twice the first picture, the repainted one, the
    // other one, the copy with the repainted colour, and twice the refilled one. A stale picture
    // at position 2 would show 1 instead of 5.
    const int shows[] = {1, 1, 5, 9, 5, 2, 2};
    for (int position = 0; position < 7; ++position) {
        const std::optional<DibImage> frame = decoder->Frame(position);
        ASSERT_TRUE(frame) << position;
        const QRgb centre = Centre(DibToImage(*frame));
        const QRgb expected = FrameColor(shows[position]);
        EXPECT_NEAR(qRed(centre), qRed(expected), 12) << position;
        EXPECT_NEAR(qGreen(centre), qGreen(expected), 12) << position;
        EXPECT_NEAR(qBlue(centre), qBlue(expected), 12) << position;
    }
}
