/*
 * Checks the overlay control in its two modes: a picture scaled from a 4-bit file by the rule its
 * name selects, and one drawn by a named generator at the control's size. Small zoned files are
 * written, loaded into hidden controls and compared index by index, so a wrong copy shows as a
 * wrong zone number. Setting a file, a generator, a colour or a size leads to a rebuild, and the
 * tests follow what each failure leaves behind: the picture, the stored name and whether presses
 * are taken. Messages are announced before the step that shows them. The last tests cover presses
 * passing through the mask and rebuilds put off by a scope.
 */
#include "overlays/TransPaint.h"
#include "support/DialogScript.h"
#include "support/OverlayPixels.h"
#include "support/TestFiles.h"
#include "support/TestInput.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

namespace {

// A 60 x 60 overlay file in zones: corners 1, edges 2, centre 3.
QString ZonedFile(const QString& name) {
    const QString path = ProgramFilePath(name);
    WriteOverlayFile(path, 60, 60, [](int x, int y) {
        // The borders lie 15 pixels in from each side, the corner size of the frame rule, so each
        // zone matches one part that the rule copies.
        const bool sideX = x < 15 || x >= 45;
        const bool sideY = y < 15 || y >= 45;
        return sideX && sideY ? 1 : sideX || sideY ? 2 : 3;
    });
    return path;
}

// The zone an index-exact copy by the frame rule gives pixel (x, y) of a W x H picture.
int FrameZone(int W, int H, int x, int y) {
    // Corners keep their 15 pixels at any size and the edges fill what lies between. The centre is
    // 0, not the file's 3, because the frame rule leaves it uncopied. With W = 31 the sides are
    // columns 0 to 14 and 16 to 30, so column 15 alone is the stretched part.
    const bool sideX = x < 15 || x >= W - 15;
    const bool sideY = y < 15 || y >= H - 15;
    return sideX && sideY ? 1 : sideX || sideY ? 2 : 0;
}

// Makes a control without a parent, never shown, and sizes it first so that a picture set
// afterwards is built at that size.
std::unique_ptr<TransPaint> Overlay(int width, int height) {
    auto overlay = std::make_unique<TransPaint>();
    overlay->Move(0, 0, width, height);
    return overlay;
}

// Stands beneath an overlay and counts the presses that get through to it.
class PressedLabel : public QLabel {
public:
    using QLabel::QLabel;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

}  // namespace

TEST(TransPaint, FrameRuleKeepsTheCornersAndStretchesTheEdges) {
    const QString file = ZonedFile("box_.bmp");
    // One size is wider than the file, one equal to it, and one leaves a single column between the
    // corners.
    for (const auto& [W, H] : {std::pair{100, 40}, std::pair{60, 60}, std::pair{31, 200}}) {
        auto overlay = Overlay(W, H);
        overlay->SetFilename(file);
        cDIB& dib = overlay->GetDib();
        ASSERT_EQ(dib.Width(), W);
        ASSERT_EQ(dib.BPP(), 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(IndexAt(dib, x, y), FrameZone(W, H, x, y)) << W << "x" << H << " at " << x << "," << y;
    }
}

TEST(TransPaint, TheCharacterBeforeTheLastDotChoosesTheRule) {
    const QString zoned = ZonedFile("zones.bmp");
    // The number is the index expected at the centre: 3 where the whole picture is stretched, 0
    // where the frame or side-mark rule leaves the middle empty. The underscore in
    // "under_score.bmp" is not next to the dot, so it does not count.
    const std::pair<const char*, int> names[] = {
        {"plain.bmp", 3}, {"under_score.bmp", 3}, {"frame_.bmp", 0}, {"marks}.bmp", 0}, {"nodot", 3}};
    for (const auto& [name, centre] : names) {
        QFile::copy(zoned, ProgramFilePath(name));
        auto overlay = Overlay(100, 100);
        // The spaces around the path test the trimming, which has to happen before the file is
        // opened.
        overlay->SetFilename(" " + ProgramFilePath(name) + " ");
        EXPECT_EQ(overlay->Filename(), ProgramFilePath(name)) << "stored trimmed";
        EXPECT_EQ(IndexAt(overlay->GetDib(), 50, 50), centre)
            << name << ": the centre is copied by the whole-picture rule only";
    }
}

TEST(TransPaint, SideMarksSitUnscaledAtTheMiddleOfBothSides) {
    const QString path = ProgramFilePath("pointer}.bmp");
    // 40 high: the marks are rows 12 to 26 of columns 0-14 (index 1) and 25-39 (index 2).
    WriteOverlayFile(path, 40, 40, [](int x, int y) { return y < 12 || y > 26 ? 3 : x < 15 ? 1 : x >= 25 ? 2 : 3; });
    auto overlay = Overlay(100, 200);
    overlay->SetFilename(path);
    cDIB& dib = overlay->GetDib();
    // The marks are 15 pixels high and centred: (200 - 15) / 2 is 92 rounded down, so they cover
    // rows 92 to 106. The right one ends at the last column, 85 to 99.
    EXPECT_EQ(BoxOfIndex(dib, 1), QRect(QPoint(0, 92), QPoint(14, 106)));
    EXPECT_EQ(BoxOfIndex(dib, 2), QRect(QPoint(85, 92), QPoint(99, 106)));
    // Two boxes of 15 x 15 filled without gaps make 450 pixels; the bounding boxes alone would not
    // show a hole.
    EXPECT_EQ(PixelsOfIndex(dib, 1).size() + PixelsOfIndex(dib, 2).size(), 2 * 15 * 15);
    // The file's index 3 around the marks must not be carried over.
    EXPECT_EQ(IndexSet(dib), QSet<int>({0, 1, 2}));
}

TEST(TransPaint, PicturesOrFilesSmallerThanTheRulesCopyWhatFits) {
    const QString big = ZonedFile("big_.bmp");
    const QString tiny = ProgramFilePath("tiny_.bmp");
    WriteOverlayFile(tiny, 10, 8, [](int, int) { return 1; });
    const QString tinyMarks = ProgramFilePath("tiny}.bmp");
    WriteOverlayFile(tinyMarks, 10, 8, [](int, int) { return 1; });
    // Covers targets narrower than two corners (20), smaller than one corner (10 x 6, 5 x 5) and a
    // single pixel, and files of 10 x 8 that cannot supply a 15-pixel corner or mark.
    const std::tuple<QString, int, int> cases[] = {{big, 20, 20},    {big, 10, 6},   {big, 1, 1},
                                                   {tiny, 100, 40},  {tiny, 20, 12}, {tinyMarks, 100, 40},
                                                   {tinyMarks, 5, 5}};
    for (const auto& [file, W, H] : cases) {
        auto overlay = Overlay(W, H);
        overlay->SetFilename(file);
        cDIB& dib = overlay->GetDib();
        ASSERT_EQ(dib.Width(), W);
        EXPECT_TRUE(IndexSet(dib).contains(1)) << file.toStdString() << " " << W << "x" << H;
    }
    // 20 x 20 from the big frame: the four corners overlap and cover it all.
    auto overlay = Overlay(20, 20);
    // The left corners cover columns 0 to 14 and the right ones 5 to 19, and the rows do likewise,
    // so neither edge nor centre is left.
    overlay->SetFilename(big);
    EXPECT_EQ(IndexSet(overlay->GetDib()), QSet<int>({1}));
}

TEST(TransPaint, ColoursReplaceEntriesOneToThreeAndPureBlueIsSeeThrough) {
    auto overlay = Overlay(40, 20);
    overlay->SetDIBFromFunc("CreateRect", 3);
    overlay->SetRGBColor(1, 10, 20, 30);
    overlay->SetRGBColor(2, 40, 50, 60);
    overlay->SetRGBColor(7, 70, 80, 90);
    std::vector<uint32_t> table;
    overlay->GetDib().GetColorTable(table);
    // Table entries are red * 65536 + green * 256 + blue, so 10, 20, 30 becomes 0x0A141E. Entry 0
    // is the pure blue of the background, which the mask leaves out.
    EXPECT_EQ(table[0], 0x0000FFu);
    EXPECT_EQ(table[1], 0x0A141Eu);
    EXPECT_EQ(table[2], 0x28323Cu);
    EXPECT_EQ(table[3], 0x46505Au) << "any number but 1 and 2 sets colour 3";
    EXPECT_EQ(table[4], 0u);

    EXPECT_TRUE(overlay->mask().contains(QPoint(0, 0))) << "the outer ring";
    EXPECT_TRUE(overlay->mask().contains(QPoint(2, 2))) << "the pen's ring";
    EXPECT_FALSE(overlay->mask().contains(QPoint(20, 10))) << "the see-through middle";
    // Setting a colour has to renew the mask too. The corner pixel stays in it because the outer
    // ring does not use index 1.
    overlay->SetRGBColor(1, 0, 0, 255);
    EXPECT_TRUE(overlay->mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(overlay->mask().contains(QPoint(2, 2))) << "a pure-blue highlight colour is see-through";
}

TEST(TransPaint, GeneratorModeRebuildsAtEveryNewSizeWithTheSameLineWidth) {
    TransPaint overlay;  // hidden: Qt holds its resize events back
    overlay.SetDIBFromFunc("CreateRect", 2);
    overlay.Move(5, 5, 50, 30);
    EXPECT_EQ(overlay.GetDib().Width(), 50) << "rebuilt by Move at once, not at the held-back resize";
    EXPECT_EQ(overlay.GetDib().Height(), 30);
    // Column 0 is the outer ring and a pen of 2 fills columns 1 and 2, so column 3 is already the
    // hollow middle.
    EXPECT_EQ(IndexAt(overlay.GetDib(), 2, 15), 1);
    EXPECT_EQ(IndexAt(overlay.GetDib(), 3, 15), 0) << "pen 2";
    overlay.Move(5, 5, 70, 30);
    EXPECT_EQ(overlay.GetDib().Width(), 70);
    // At width 70 the right-hand pen has moved along to end at column 68, just inside the outer
    // ring at 69.
    EXPECT_EQ(IndexAt(overlay.GetDib(), 68, 15), 1);

    // An empty name drops the picture but not the generator, so the next Move can draw again;
    // naming a real path, in contrast, switches to file mode.
    overlay.SetFilename("");
    EXPECT_EQ(overlay.GetDib().hdc(), nullptr) << "an empty name releases the picture";
    overlay.Move(5, 5, 60, 30);
    EXPECT_EQ(overlay.GetDib().Width(), 60) << "and the generator draws again at the next resize";
}

TEST(TransPaint, UnknownGeneratorShowsNothingAndTakesNoPresses) {
    auto overlay = Overlay(40, 20);
    // With no picture there is nothing to press, so the control lets the mouse through.
    overlay->SetDIBFromFunc("CreateStar", 3);
    EXPECT_EQ(overlay->GetDib().hdc(), nullptr);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
    overlay->SetDIBFromFunc("createrect", 3);
    EXPECT_EQ(overlay->GetDib().hdc(), nullptr) << "names match exactly";
    overlay->SetDIBFromFunc("CreateOval", 3);
    EXPECT_NE(overlay->GetDib().hdc(), nullptr);
    // A later picture has to take that setting back, or the overlay could no longer be clicked.
    EXPECT_FALSE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(TransPaint, FilesThatAreNotFourBitOverlaysAreRefused) {
    const QString truecolour = ProgramFilePath("photo.bmp");
    std::optional<DibImage> dib = NewDib(8, 8, 24);
    ASSERT_TRUE(WriteBmpFile(truecolour, *dib));
    const QString good = ZonedFile("good.bmp");
    const QByteArray bytes = ReadTestFile(good);
    // Half the bytes keep the header but lose part of the pixels, so reading the header alone
    // would not reveal the damage.
    const QString truncated = WriteProgramFile("truncated.bmp", bytes.left(bytes.size() / 2));
    const QString text = WriteProgramFile("text.bmp", "not a picture");

    for (const QString& file : {truecolour, truncated, text}) {
        auto overlay = Overlay(40, 20);
        // A valid picture is shown first, so the empty handle below proves that the refusal
        // removed it.
        overlay->SetDIBFromFunc("CreateRect", 3);
        Dialogs().ExpectMessage("Not valid (4 bits per pixel) file\r\n" + file);
        overlay->SetFilename(file);
        // A refused file is forgotten along with the generator before it, unlike a missing file,
        // whose name is kept.
        EXPECT_EQ(overlay->Filename(), "") << file.toStdString();
        EXPECT_EQ(overlay->GetDib().hdc(), nullptr);
        EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
        overlay->Move(0, 0, 50, 20);  // nothing to rebuild from: no further message
        Dialogs().VerifyAllShown();
    }
}

TEST(TransPaint, AMissingFileIsReportedAtEveryRebuildAndKeepsThePicture) {
    const QString missing = ProgramFilePath("gone.bmp");
    auto overlay = Overlay(40, 20);
    overlay->SetDIBFromFunc("CreateRect", 3);
    // Two messages are announced, one for setting the name and one for the Move that tries the
    // file again.
    Dialogs().ExpectMessage("File '" + missing + "' not found").ExpectMessage("File '" + missing + "' not found");
    overlay->SetFilename(missing);
    // A missing file leaves the generated picture at its old width, as nothing new could be built.
    EXPECT_EQ(overlay->GetDib().Width(), 40) << "the old picture stays";
    overlay->Move(0, 0, 50, 20);
    EXPECT_EQ(overlay->Filename(), missing);
    // The generator's name is cleared although its picture still shows, while the line width of 3
    // is remembered.
    EXPECT_EQ(overlay->FuncToCall(), "") << "file mode";
    EXPECT_EQ(overlay->LineWidth(), 3);
}

// While a message of the control is open, the control is resized (as a window
// manager may do while the modal box runs).
class ResizeDuringMessage : public DialogResponder {
public:
    // Takes over the answers to dialogs while it lives, and its destructor hands them back to the
    // test script. The overlay is held by reference and so must outlive it.
    explicit ResizeDuringMessage(TransPaint& overlay) : overlay_(overlay) { SetDialogResponder(this); }
    ~ResizeDuringMessage() override { SetDialogResponder(&Dialogs()); }
    DialogAnswer Answer(const DialogRequest&) override {
        ++messages;
        // The control grows by 10 at each message. If the resize began a rebuild, the missing file
        // would bring up another message, then another resize, without end.
        overlay_.Move(0, 0, overlay_.width() + 10, 20);
        DialogAnswer answer;
        answer.accepted = true;
        answer.button = vbOK;
        return answer;
    }
    int messages = 0;

private:
    TransPaint& overlay_;
};

TEST(TransPaint, ARebuildDoesNotStartAgainWhileItsMessageIsOpen) {
    auto overlay = Overlay(40, 20);
    ResizeDuringMessage resizing(*overlay);
    overlay->SetFilename(ProgramFilePath("gone.bmp"));
    // One message and a width of 40 + 10 show that the resize took place once and started no
    // second rebuild.
    EXPECT_EQ(resizing.messages, 1);
    EXPECT_EQ(overlay->width(), 50);
}

TEST(TransPaint, SaveFileWritesThePictureOverAnExistingFile) {
    auto overlay = Overlay(30, 20);
    overlay->SetDIBFromFunc("CreateOval", 2);
    // The file already exists with other content, so a successful load afterwards proves that it
    // was replaced.
    const QString path = WriteProgramFile("saved.bmp", "old");
    EXPECT_TRUE(overlay->SaveFile(" " + path + " "));
    cDIB saved;
    ASSERT_EQ(saved.CreateFromBitmapFile(path), 4);
    EXPECT_EQ(PixelsOfIndex(saved, 1), PixelsOfIndex(overlay->GetDib(), 1));
    // A name of blanks is empty once trimmed, and the save reports failure.
    EXPECT_FALSE(overlay->SaveFile("   "));
}

TEST(TransPaint, PressesOnSeeThroughPixelsReachWhatLiesBeneath) {
    auto window = MakeShownWindow<QWidget>(200, 120);
    auto* label = new PressedLabel("Play", window.get());
    label->setGeometry(20, 20, 100, 50);
    label->show();
    // Owned by the window and created after the label, so it lies above it.
    auto* overlay = new TransPaint(window.get());
    overlay->SetDIBFromFunc("CreateRect", 3);
    // Reaches 6 pixels beyond the label on each side, so the pen's ring runs outside the label and
    // the hollow middle lies over it.
    overlay->Move(14, 14, 112, 62);
    overlay->show();
    // The widgets must be shown and laid out before clicks are sent to points in the window.
    ProcessPendingEvents();
    int downs = 0, ups = 0, clicks = 0;
    QObject::connect(overlay, &TransPaint::MouseDown, [&](int16_t button, int16_t shift, float x, float y) {
        ++downs;
        EXPECT_EQ(button, 1);
        EXPECT_EQ(shift, 0);
        // The position is relative to the overlay: (15, 44) in the window less its corner (14, 14)
        // gives (1, 30).
        EXPECT_EQ(QPointF(x, y), QPointF(1, 30));
    });
    QObject::connect(overlay, &TransPaint::MouseUp, [&] { ++ups; });
    QObject::connect(overlay, &TransPaint::Click, [&] { ++clicks; });

    WindowClick(*window, QPoint(70, 45));  // inside the hollow rectangle: see-through
    EXPECT_EQ(label->presses, 1);
    EXPECT_EQ(downs, 0);
    WindowClick(*window, QPoint(15, 44));  // on the pen's ring
    EXPECT_EQ(label->presses, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
}

// Under deferred rebuilds a generated picture is drawn when asked for, or when
// the scope ends, and is then what the same changes made at once draw; a file
// still rebuilds at once, over the generated picture owed so far.
TEST(TransPaint, DeferredRebuildsEndWithWhatTheChangesMadeAtOnceDraw) {
    // The generator, the size and two colours change in turn, so the end result is an oval of pen
    // 2 at 50 x 24. Whoever puts off the work must keep the last of each setting, not the first.
    const auto change = [](TransPaint& overlay) {
        overlay.SetDIBFromFunc("CreateRect", 3);
        overlay.SetRGBColor(1, 10, 20, 30);
        overlay.Move(0, 0, 50, 24);
        overlay.SetDIBFromFunc("CreateOval", 2);
        overlay.SetRGBColor(2, 40, 50, 60);
    };
    auto atOnce = Overlay(40, 20);
    change(*atOnce);
    auto kept = Overlay(40, 20);
    auto asked = Overlay(40, 20);
    auto failing = Overlay(40, 20);
    const QString missing = ProgramFilePath("gone.bmp");
    {
        // Both scopes need names: an unnamed one would end at once and put off nothing.
        const TransPaint::DeferredRebuilds deferred;
        const TransPaint::DeferredRebuilds inner;  // an enclosing scope stays in charge
        auto unloaded = Overlay(40, 20);
        for (TransPaint* overlay : {kept.get(), asked.get(), failing.get(), unloaded.get()}) change(*overlay);
        // Destroyed while a rebuild is still owed, so the end of the scope must not reach for it.
        unloaded.reset();
        EXPECT_TRUE(kept->mask().isEmpty()) << "not drawn yet";
        // Asking for the bitmap makes the owed drawing happen now, inside the scope.
        EXPECT_EQ(PixelsOfIndex(asked->GetDib(), 1), PixelsOfIndex(atOnce->GetDib(), 1));
        // A change after that drawing owes a new one, which the scope's end pays.
        asked->Move(0, 0, 30, 30);
        Dialogs().ExpectMessage("File '" + missing + "' not found");
        failing->SetFilename(missing);
        Dialogs().VerifyAllShown();
        EXPECT_EQ(failing->mask(), atOnce->mask()) << "the file's failure leaves the owed picture shown";
    }
    EXPECT_EQ(kept->mask(), atOnce->mask());
    EXPECT_EQ(PixelsOfIndex(kept->GetDib(), 2), PixelsOfIndex(atOnce->GetDib(), 2));
    std::vector<uint32_t> keptTable, atOnceTable;
    kept->GetDib().GetColorTable(keptTable);
    atOnce->GetDib().GetColorTable(atOnceTable);
    EXPECT_EQ(keptTable, atOnceTable);
    // The control that was never deferred is brought to the same last size before the masks are
    // compared.
    atOnce->Move(0, 0, 30, 30);
    EXPECT_EQ(asked->mask(), atOnce->mask()) << "drawn again at its last size";
}
