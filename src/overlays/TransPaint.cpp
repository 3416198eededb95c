/*
 * Builds a control's overlay picture from a generator or a bitmap file and shows it through a
 * window mask. The setters store the source and call Rebuild, which draws at once through
 * RebuildNow or, for a generated picture inside a DeferredRebuilds scope, only notes it as owed.
 * RebuildNow fills picture_, and ShowPicture copies its visible pixels to surface_, which
 * paintEvent puts on the screen. builtSize_ keeps one size from being built twice, and rebuilding_
 * keeps a rebuild from starting inside another. Code that reads picture_ or surface_ must call
 * BuildOwed first.
 */
#include "overlays/TransPaint.h"

#include "overlays/OverlayGenerators.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gdi.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScopedValueRollback>

namespace {

constexpr QRgb kSeeThroughPixel = 0xFF0000FF;  // the see-through colour in a shown picture
constexpr int B = 15;                          // the side of a frame corner and of a side mark

// One stretch copy: from is measured in the file's picture, into in the control's.
struct Piece {
    QRect into;
    QRect from;
};

// The pieces of the file (w x h) copied into the picture (W x H) by a stretch
// rule (0 whole picture, 1 frame, 2 side marks), in copying order.
std::vector<Piece> Pieces(int rule, int W, int H, int w, int h) {
    // Corners keep their size and edges stretch along one direction only. From a 45 x 45 file to a
    // 100 x 60 control, the top edge grows from 15 to 70 pixels wide and stays 15 high. The middle
    // is not copied and stays see-through.
    if (rule == 1)
        return {{{B, 0, W - 2 * B, B}, {B, 0, w - 2 * B, B}},
                {{B, H - B, W - 2 * B, B}, {B, h - B, w - 2 * B, B}},
                {{0, B, B, H - 2 * B}, {0, B, B, h - 2 * B}},
                {{W - B, B, B, H - 2 * B}, {w - B, B, B, h - 2 * B}},
                {{0, 0, B, B}, {0, 0, B, B}},
                {{W - B, 0, B, B}, {w - B, 0, B, B}},
                {{W - B, H - B, B, B}, {w - B, h - B, B, B}},
                {{0, H - B, B, B}, {0, h - B, B, B}}};
    // Both marks are copied unscaled and centred in height: with H 60 and h 45 they move from y 15
    // to y 22.
    if (rule == 2)
        return {{{0, (H - B) / 2, B, B}, {0, (h - B) / 2, B, B}},
                {{W - B, (H - B) / 2, B, B}, {w - B, (h - B) / 2, B, B}}};
    return {{{0, 0, W, H}, {0, 0, w, h}}};
}

// The controls owing a picture while rebuilds are deferred; none outside such a scope.
std::optional<std::vector<QPointer<TransPaint>>>& OwingControls() {
    // An engaged optional means that a scope is open. QPointer turns null when its control is
    // destroyed, so the list can outlast the controls in it.
    static std::optional<std::vector<QPointer<TransPaint>>> owing;
    return owing;
}

}  // namespace

TransPaint::DeferredRebuilds::DeferredRebuilds() : owner_(!OwingControls()) {
    if (owner_) OwingControls().emplace();
}

TransPaint::DeferredRebuilds::~DeferredRebuilds() {
    if (!owner_) return;
    // The list is taken out and the scope closed before anything is drawn; a rebuild started by
    // the drawing then runs at once instead of growing the list being walked.
    const std::vector<QPointer<TransPaint>> owing = std::move(*OwingControls());
    OwingControls().reset();
    for (const QPointer<TransPaint>& control : owing)
        if (control) control->BuildOwed();
}

TransPaint::TransPaint(QWidget* parent) : QWidget(parent) {}

// The reference holds only until the next rebuild, which replaces the picture object.
cDIB& TransPaint::GetDib() {
    BuildOwed();
    if (!picture_) picture_ = std::make_unique<cDIB>();
    return *picture_;
}

void TransPaint::SetDIBFromFunc(const QString& funcToCall, int32_t LineWidthToThisFunc, const QString& aTextToDraw,
                                int32_t aOutLineWidth, const QString& aShadowBevel,
                                const std::optional<QFont>& aFontFromThisLabel) {
    // Everything is stored because later resizes and colour changes draw from it again; arguments
    // left out overwrite an earlier text, shadow and font with the defaults.
    generatorMode_ = true;
    funcToCall_ = funcToCall;
    lineWidth_ = LineWidthToThisFunc;
    text_ = aTextToDraw;
    outlineWidth_ = aOutLineWidth;
    shadow_ = aShadowBevel;
    font_ = aFontFromThisLabel;
    Rebuild();
}

void TransPaint::SetRGBColor(int32_t ColorNumber1or2or3, uint8_t ColorRed, uint8_t ColorGreen, uint8_t ColorBlue) {
    const size_t slot = ColorNumber1or2or3 == 1 ? 0 : ColorNumber1or2or3 == 2 ? 1 : 2;
    // Red 255, green 128 and blue 0 give 0xFF8000.
    colors_[slot] = uint32_t(ColorRed) << 16 | uint32_t(ColorGreen) << 8 | ColorBlue;
    Rebuild();
}

bool TransPaint::SaveFile(const QString& saveFileName) {
    const QString name = saveFileName.trimmed();
    if (name.isEmpty()) return false;
    DeleteFile(name);
    return GetDib().Save(name);
}

void TransPaint::SetFilename(const QString& newName, int32_t UsedResizeMethod) {
    // What the generator owes is drawn first: a file that fails leaves it shown.
    BuildOwed();
    filename_ = newName.trimmed();
    if (filename_.isEmpty()) {
        picture_.reset();
        return;
    }
    generatorMode_ = false;
    if (UsedResizeMethod == 3) {
        const qsizetype dot = filename_.lastIndexOf('.');
        // "Gold_.bmp" has its last dot at 5 and "_" at 4, hence rule 1; "Gold.bmp" has "d" there,
        // hence rule 0. A name without a dot, or with only a leading one, has no character to look
        // at and also gets rule 0.
        const QChar mark = dot > 0 ? filename_.at(dot - 1) : QChar();
        rule_ = mark == '_' ? 1 : mark == '}' ? 2 : 0;
    }
    Rebuild();
}

void TransPaint::Move(int left, int top, int width, int height) {
    setGeometry(left, top, std::max(0, width), std::max(0, height));
    // A visible control has had its resize event by now and is already built at this size; a
    // hidden one has not, and is built here.
    if (size() != builtSize_) Rebuild();
}

void TransPaint::Rebuild() {
    // Only generated pictures wait: a file's rebuild may have to tell of the file at once.
    if (generatorMode_ && OwingControls() && !rebuilding_) {
        // The size counts as built although nothing is drawn yet, so a resize event for the same
        // size does not ask again.
        builtSize_ = size();
        // A control that already owes a picture is in the list; its newer settings are picked up
        // when it is drawn.
        if (!owed_) OwingControls()->emplace_back(this);
        owed_ = true;
        update();
        return;
    }
    RebuildNow();
}

void TransPaint::BuildOwed() {
    if (owed_) RebuildNow();
}

void TransPaint::RebuildNow() {
    // Cleared before any return below: whatever was owed is replaced by the current source.
    owed_ = false;
    // A message box of this rebuild may let resizes through; they wait for the next one.
    if (rebuilding_) return;
    // Resets the flag on every way out, including the early returns.
    const QScopedValueRollback guard(rebuilding_, true);
    // Recorded before the file is looked for, so a missing file is not reported again by resize
    // events of the same size.
    builtSize_ = size();
    if (filename_.isEmpty() && !generatorMode_) return;
    // This return comes before the surface is cleared, so the previous picture stays visible.
    if (!generatorMode_ && !FileExists(filename_)) {
        MsgBox("File '" + filename_ + "' not found");
        return;
    }
    surface_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(Qt::transparent);
    if (generatorMode_) RebuildFromGenerator();
    else
        RebuildFromFile();
    update();
}

void TransPaint::RebuildFromGenerator() {
    const int W = width();
    const int H = height();
    // An unmatched name leaves the picture empty, and ShowPicture then shows nothing. A text
    // without a font of its own takes the control's font.
    picture_.reset();
    if (funcToCall_ == QLatin1String("CreateShape1")) picture_ = CreateShape1(lineWidth_, W, H);
    else if (funcToCall_ == QLatin1String("CreateOval"))
        picture_ = CreateOval(lineWidth_, W, H);
    else if (funcToCall_ == QLatin1String("CreateRect"))
        picture_ = CreateRect(lineWidth_, W, H);
    else if (funcToCall_ == QLatin1String("CreateText"))
        picture_ = CreateText(W, H, text_, outlineWidth_, shadow_, font_.value_or(font()));
    if (picture_) picture_->SetColorTable(Recoloured(*picture_));
    ShowPicture();
}

void TransPaint::RebuildFromFile() {
    auto picture = std::make_unique<cDIB>();
    picture->Create(width(), height(), 4);
    cDIB file;
    const QImage loaded = LoadPicture(filename_);
    if (loaded.isNull() || file.CreateFromStdPicture(loaded) != 4) {
        picture_.reset();
        MsgBox("Not valid (4 bits per pixel) file\r\n" + filename_);
        // With the name gone, later rebuilds return early instead of repeating the message at each
        // resize.
        filename_.clear();
        ShowPicture();
        return;
    }
    // The file and the picture share one table, so a copied pixel has the same colour in both.
    // Areas that no piece covers keep the see-through fill.
    const std::vector<uint32_t> table = Recoloured(file);
    file.SetColorTable(table);
    picture->SetColorTable(table);
    picture->Cls(kOverlaySeeThrough);
    picture_ = std::move(picture);
    CopyByRule(file);
    ShowPicture();
}

void TransPaint::CopyByRule(cDIB& file) {
    DeviceContext* target = picture_->hdc();
    if (!target) return;
    // A piece of no size, or of a negative one when the control or the file is
    // smaller than the rule's corners, is left out; what lies outside either
    // picture is not copied.
    for (const Piece& piece : Pieces(rule_, picture_->Width(), picture_->Height(), file.Width(), file.Height())) {
        if (piece.into.isEmpty() || piece.from.isEmpty()) continue;
        // COLORONCOLOR drops or repeats whole lines instead of mixing them, so stretching makes no
        // blended shades that would miss the exact see-through colour.
        file.Stretch(*target, piece.into.x(), piece.into.y(), piece.into.width(), piece.into.height(), piece.from.x(),
                     piece.from.y(), piece.from.width(), piece.from.height(), SRCCOPY, COLORONCOLOR);
    }
}

std::vector<uint32_t> TransPaint::Recoloured(const cDIB& dib) const {
    std::vector<uint32_t> table(16, 0);
    dib.GetColorTable(table);
    // Entry 0, the see-through one, and entries 4 to 15 stay as the picture has them.
    std::copy(colors_.begin(), colors_.end(), table.begin() + 1);
    return table;
}

void TransPaint::ShowPicture() {
    // Format_RGB32 makes each pixel opaque, which the exact compare with kSeeThroughPixel relies
    // on.
    const QImage picture = picture_ ? picture_->image().convertToFormat(QImage::Format_RGB32) : QImage();
    if (picture.isNull()) {
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        clearMask();
        return;
    }
    // The blue pixels come out white in the mask, which a QBitmap takes as unset, so shown holds
    // the pixels of all other colours.
    const QBitmap shown = QBitmap::fromImage(picture.createMaskFromColor(kSeeThroughPixel, Qt::MaskInColor));
    QPainter painter(&surface_);
    painter.setClipRegion(QRegion(shown));
    painter.drawImage(0, 0, picture);
    painter.end();
    const QRegion region(shown);
    // A wholly see-through picture gets no mask; the attribute lets the mouse through instead.
    setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
    if (region.isEmpty()) clearMask();
    else
        setMask(region);
}

void TransPaint::paintEvent(QPaintEvent*) {
    // Here a deferred picture is drawn when its control is painted before the scope ends.
    BuildOwed();
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void TransPaint::resizeEvent(QResizeEvent*) {
    if (size() != builtSize_) Rebuild();
}

void TransPaint::mousePressEvent(QMouseEvent* event) {
    emit MouseDown(static_cast<int16_t>(ButtonNumber(*event)), static_cast<int16_t>(ShiftState(event->modifiers())),
                   static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
}

void TransPaint::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(static_cast<int16_t>(ButtonNumber(*event)), static_cast<int16_t>(ShiftState(event->modifiers())),
                 static_cast<float>(event->position().x()), static_cast<float>(event->position().y()));
    // Click follows MouseUp, and only for the left button released inside the control; dragging
    // out before the release cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}
