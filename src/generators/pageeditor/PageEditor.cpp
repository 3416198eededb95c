/*
 * Turns mouse presses on a page's canvas, elements and rulers into changes of one shared state:
 * Page for the settings, the labels for captions, picture paths, fonts and colours, and Guides for
 * the guide lines. A press on an element records the grab point, frames the element and makes it
 * SelectedLabel; the element commands, font, colour and shadow choices then work from that
 * selection. Commands ask through a dialog, leave everything as it was when it is cancelled, and
 * otherwise store the answer and call the window's repaint callback where the picture of the page
 * changes. The constructor builds the widgets, but the window must still call SetHeadingGroup
 * before ReadTextGroups, and PlaceRulers before FitCanvas.
 */
#include "generators/pageeditor/PageEditor.h"

#include "canvas/GuideSnap.h"
#include "canvas/ResizeBorder.h"
#include "canvas/Ruler.h"
#include "generators/pageeditor/frmSelectColor.h"
#include "generators/pageeditor/PageAnswers.h"
#include "generators/pageeditor/PageControls.h"
#include "generators/pageeditor/PageLabel.h"
#include "generators/pageeditor/PageSettings.h"
#include "generators/pageeditor/PagesMenu.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/sound.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"
#include "services/ProgramSettings.h"
#include "services/SharedState.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <utility>

namespace {

const QString kPictureFilter = QStringLiteral("*.bmp;*.jpg;*.gif|*.bmp;*.jpg;*.gif");

// The guide array counts from 1, so index 0 is never read and an UBound of 0 gives an empty list.
QList<float> Positions(const GuideLineArray& lines) {
    QList<float> positions;
    for (int i = 1; i <= lines.UBound(); ++i) positions << lines.Position(i);
    return positions;
}

// Hands the bare canvas's presses and clicks to the editor: a click is a
// press on it and the release of that press over it. A popup menu the press
// opens (the page menu) takes that release, so the press makes no click; a
// later release that an element passes on is not the canvas's either. The
// page's elements keep their own presses and releases.
class CanvasMouse : public QObject {
public:
    // The editor is the parent, so the filter is deleted with the editor that editor_ refers to.
    explicit CanvasMouse(PageEditor& editor) : QObject(&editor), editor_(editor) {}

protected:
    // Returns false for every event, so PicCon still handles its own mouse events after the editor
    // has seen them.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            editor_.PicCon_MouseDown(ButtonNumber(*static_cast<QMouseEvent*>(event)));
            // Read after PicCon_MouseDown on purpose: QMenu::popup returns at once, so a page menu
            // opened by that call already shows up here as the active popup.
            pressed_ = !QApplication::activePopupWidget();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // The exchange clears the flag on any release, inside the canvas or not. A press
            // released outside PicCon therefore makes no click and leaves nothing behind for the
            // next release.
            if (std::exchange(pressed_, false) && editor_.PicCon->rect().contains(at)) editor_.PicCon_Click();
        }
        return false;
    }

private:
    PageEditor& editor_;
    bool pressed_ = false;
};

}  // namespace

// The window becomes the QObject parent and so deletes the editor. The repaint callback is only
// stored; nothing here calls it, so the window may still be under construction.
PageEditor::PageEditor(QWidget& window, PageEditorParams params, std::function<void()> repaint)
    : QObject(&window), window_(window), params_(std::move(params)), repaint_(std::move(repaint)) {
    Page.NameForMenu = params_.MenuName;
    Page.Background.UseFourColors = params_.UseFourColors;

    rullerL = Named(new Ruler(QPalette::Base, &window), "rullerL");
    rullerL->setToolTip(QStringLiteral(
        "Left click and drag on the ruler to create/move horizontal guide lines. Right click to clear all"));
    rullerT = Named(new Ruler(QPalette::Base, &window), "rullerT");
    rullerT->setToolTip(QStringLiteral(
        "Left click and drag on the ruler to create/move vertical guide lines. Right click to clear all"));
    rullerHide = Named(new Ruler(QPalette::Button, &window), "rullerHide");
    rullerHide->setToolTip(QStringLiteral("Right click to clear all guide lines"));
    PicCon = Named(new PictureBox(&window), "PicCon");
    PicCon->SetBackColor(0xFFFFFF);
    // The window under the canvas has clicks of its own.
    PicCon->setAttribute(Qt::WA_NoMousePropagation);
    PicCon->installEventFilter(new CanvasMouse(*this));
    // Guides gets the same ruler pointers, because the ruler handlers below pass Guides on to the
    // shared guide line functions.
    Guides.rullerL = rullerL;
    Guides.rullerT = rullerT;
    Guides.rullerHide = rullerHide;
    Guides.View = Named(new GuideLinesView(Guides.lineH, Guides.lineV, PicCon), "GuideLines");

    // The frame is a child of PicCon, like the free items, so both are positioned in canvas
    // pixels. Drags begin in ElementMouseMove, through StartActionMove.
    ResizeBorder2 = Named(new ResizeBorder(PicCon), "ResizeBorder2");
    ResizeBorder2->SetAllowMove(false);
    ResizeBorder2->hide();
    txtMenuName = Named(new QLineEdit(&window), "txtMenuName");
    // Set before textChanged is connected at the end of the constructor; after that point this
    // text would overwrite the menu name taken from params_.
    txtMenuName->setText(QStringLiteral("Text1"));
    txtMenuName->hide();

    // Element 0 stays in lNew for the editor's whole life, hidden, so it can't be pressed and
    // removed. Code that reads lNew[0] without checking for an empty list relies on this.
    auto* templ = Indexed(new PageLabel(PicCon), "lNew", 0);
    templ->setGeometry(306, 224, 163, 29);
    templ->hide();
    lNew << templ;

    mnuOtherButtons = Named(new QMenu(params_.OtherButtonsCaption, &window), "mnuOtherButtons");
    // The lambda holds this and the member pointer by value, because the menu item calls it long
    // after the constructor and its locals are gone.
    auto item = [this](const char* name, const char* text, void (PageEditor::*command)()) {
        return AddMenuItem(*mnuOtherButtons, name, text, [this, command] { (this->*command)(); });
    };
    mnuOtherText = item("mnuOtherText", "Select text", &PageEditor::mnuOtherText_Click);
    mnuOtherPicture = item("mnuOtherPicture", "Select picture", &PageEditor::mnuOtherPicture_Click);
    mnuFontOther = item("mnuFontOther", "Set text font", &PageEditor::mnuFontOther_Click);
    mnuColorOther = item("mnuColorOther", "Set text color", &PageEditor::mnuColorOther_Click);
    mnuOtherButtons->addSeparator();
    mnuTextShadowColor = item("mnuTextShadowColor", "Text shadow color", &PageEditor::mnuTextShadowColor_Click);
    mnuTextShadowDepth = item("mnuTextShadowDepth", "Text shadow depth", &PageEditor::mnuTextShadowDepth_Click);
    mnuOtherButtons->addSeparator();
    mnuAddText = item("mnuAddText", "Add text/picture", &PageEditor::mnuAddText_Click);
    mnuRemoveText = item("mnuRemoveText", "Remove text/picture", &PageEditor::mnuRemoveText_Click);

    // The left ruler passes on only y and the top ruler only x: each ruler places guides along its
    // own length.
    connect(rullerL, &Ruler::MouseDown, this, [this](int16_t b, int16_t, float, float y) { rullerL_MouseDown(b, y); });
    connect(rullerL, &Ruler::MouseMove, this, [this](int16_t b, int16_t, float, float y) { rullerL_MouseMove(b, y); });
    connect(rullerL, &Ruler::MouseUp, this, [this](int16_t b, int16_t, float, float y) { rullerL_MouseUp(b, y); });
    connect(rullerT, &Ruler::MouseDown, this, [this](int16_t b, int16_t, float x, float) { rullerT_MouseDown(b, x); });
    connect(rullerT, &Ruler::MouseMove, this, [this](int16_t b, int16_t, float x, float) { rullerT_MouseMove(b, x); });
    connect(rullerT, &Ruler::MouseUp, this, [this](int16_t b, int16_t, float x, float) { rullerT_MouseUp(b, x); });
    connect(rullerL, &Ruler::Paint, this, &PageEditor::rullerL_Paint);
    connect(rullerT, &Ruler::Paint, this, &PageEditor::rullerT_Paint);
    connect(rullerHide, &Ruler::MouseDown, this,
            [this](int16_t b, int16_t, float, float) { rullerHide_MouseDown(Guides, b); });
    connect(ResizeBorder2, &ResizeBorder::BeforeAction, this, &PageEditor::ResizeBorder2_BeforeAction);
    connect(ResizeBorder2, &ResizeBorder::OnAction, this,
            [this](bool IsMove, int32_t, int32_t) { ResizeBorder2_OnAction(IsMove); });
    connect(ResizeBorder2, &ResizeBorder::AfterAction, this, &PageEditor::ResizeBorder2_AfterAction);
    connect(txtMenuName, &QLineEdit::textChanged, this, &PageEditor::txtMenuName_Change);
}

PageEditor::~PageEditor() = default;

// Keeps bare pointers and owns none of the labels, so they must stay alive as long as the commands
// can reach them. Two lists are kept because a label may follow the font without the colour, or
// the other way round.
void PageEditor::SetHeadingGroup(PageLabel* holder, QList<PageLabel*> fontFollowers, QList<PageLabel*> colorFollowers) {
    heading_ = holder;
    headingFont_ = std::move(fontFollowers);
    headingColor_ = std::move(colorFollowers);
}

// Dereferences heading_ without a check, so SetHeadingGroup has to come first. Of the free items
// only the template takes set "3"; items already in lNew keep their look.
void PageEditor::ReadTextGroups(PageSection& section) {
    ReadFontSet(section, *heading_, QStringLiteral("2"), {true, 18});
    for (PageLabel* follower : headingFont_) follower->TakeFont(*heading_);
    for (PageLabel* follower : headingColor_) follower->SetForeColor(heading_->ForeColor());
    ReadFontSet(section, *lNew[0], QStringLiteral("3"), {true, 18});
    ReadTextShadows(section, Page);
}

// Writing the template is enough for the free items, since ChooseFont and ChooseColor give the
// template and all the items the same values.
void PageEditor::WriteTextGroups(PageSection& section, const PageLabel& heading) const {
    WriteFontSet(section, heading, QStringLiteral("2"));
    WriteFontSet(section, *lNew[0], QStringLiteral("3"));
    WriteTextShadows(section, Page);
}

// The captured element pointer can't go stale: Qt drops the connection when the element, its
// sender, is destroyed. An empty doubleClick leaves double clicks unconnected.
void PageEditor::ConnectElement(PageLabel& element, QMenu* menu, std::function<void()> doubleClick) {
    PageLabel* pressed = &element;
    connect(&element, &PageLabel::MouseDown, this, [this, pressed, menu](int Button, int, float X, float Y) {
        ElementMouseDown(*pressed, Button, X, Y, menu);
    });
    connect(&element, &PageLabel::MouseMove, this, [this](int Button, int, float, float) { ElementMouseMove(Button); });
    if (doubleClick) connect(&element, &PageLabel::DblClick, this, doubleClick);
}

// ---- Layout ----------------------------------------------------------------

void PageEditor::PlaceRulers(int top) {
    // Sets only the rulers' position and thickness; their length is left for FitCanvas. With
    // RulerSize 27 and top 30, the corner piece covers 28 x 28 pixels at (0, 30) and the canvas
    // starts at (27, 57).
    rullerL->setGeometry(0, top, RulerSize, rullerL->height());
    rullerT->setGeometry(0, top, rullerT->width(), RulerSize);
    rullerHide->setGeometry(0, top, RulerSize + 1, RulerSize + 1);
    rullerHide->raise();
    PicCon->move(rullerL->width(), rullerT->y() + rullerT->height());
}

// Works from the canvas's current corner, so PlaceRulers must have run. With the corner at (27,
// 57), a window of 1000 x 700 gives a canvas of 973 x 643.
QSize PageEditor::FitCanvas() {
    PicCon->SetSize(window_.width() - PicCon->x(), window_.height() - PicCon->y());
    rullerL->resize(rullerL->width(), window_.height() - rullerL->y());
    rullerT->resize(window_.width() - rullerT->x(), rullerT->height());
    Guides.View->resize(PicCon->size());
    // The order matters: the guide lines go above the page's elements, and then the frame above
    // the guide lines.
    Guides.View->raise();
    ResizeBorder2->raise();
    return PicCon->size();
}

void PageEditor::ResizeWindowBy(int dWidth, int dHeight) {
    window_.resize(window_.width() + dWidth, window_.height() + dHeight);
    // A hidden window gets no resize event: lay it out here.
    Repaint();
}

// ---- Elements and the frame ------------------------------------------------

void PageEditor::ElementMouseDown(PageLabel& element, int Button, float X, float Y, QMenu* menu) {
    // The grab point is kept for the whole drag: StartActionMove takes it at the start and
    // SnapFramedControl at each snapping step.
    GrabX = X;
    GrabY = Y;
    ResizeBorder2->SetToControl(&element);
    ResizeBorder2->show();
    ResizeBorder2->raise();
    ResizeBorder2->setFocus();
    // Set before any menu opens, because the enabled state of the remove command and the commands
    // themselves depend on it.
    SelectedLabel = &element;
    if (Button != 2) return;
    if (!menu) {
        CheckOtherButtonsSubMenu();
        menu = mnuOtherButtons;
    }
    menu->popup(PointerPosition());
}

void PageEditor::ElementMouseMove(int Button) {
    // A drag needs button 1 held. It starts from the point recorded by the press, not from where
    // the pointer has got to by now.
    if (Button == 1) ResizeBorder2->StartActionMove(GrabX, GrabY);
}

void PageEditor::ResizeBorder2_BeforeAction() {
    // A picture item gets a line around it so that it stays visible while it moves.
    auto* element = qobject_cast<PageLabel*>(ResizeBorder2->ToControl());
    // An empty caption is what marks a picture item. The cast gives null for a framed control that
    // isn't a PageLabel, and such a control is left alone.
    if (element && element->Caption().isEmpty()) element->SetBorderStyle(1);
}

void PageEditor::ResizeBorder2_OnAction(bool IsMove) {
    // Resizing through the frame never snaps; moves do so only where the window's parameters ask
    // for it.
    if (IsMove && params_.ElementsSnapToGuides)
        SnapFramedControl(*ResizeBorder2, QPointF(GrabX, GrabY), SnappedLineH, SnappedLineV);
}

void PageEditor::SnapFramedControl(ResizeBorder& frame, const QPointF& grab, int32_t& snappedH, int32_t& snappedV) {
    // SnapAxis dereferences the framed control, so an empty frame has to stop here.
    if (!frame.ToControl()) return;
    // The rows go first. The columns call then reads the pointer again, so it starts from wherever
    // the rows call may have put it. Each axis has its own memory in snappedH or snappedV, so a
    // catch on one doesn't disturb the other.
    SnapAxis(frame, true, float(grab.y()), snappedH);
    SnapAxis(frame, false, float(grab.x()), snappedV);
}

// Here horizontal names the guide lines, not the direction of movement: horizontal lines work on y
// and the element's height, vertical lines on x and its width.
void PageEditor::SnapAxis(ResizeBorder& frame, bool horizontal, float grab, int32_t& snapped) {
    QWidget& element = *frame.ToControl();
    // Taken into canvas pixels, the measure that the element's position and the guides use.
    const QPointF pointer = PicCon->mapFromGlobal(QPointF(PointerPosition()));
    const GuideSnapStep step = SnapToGuides(static_cast<float>(horizontal ? pointer.y() : pointer.x()), grab,
                                            horizontal ? element.height() : element.width(),
                                            Positions(horizontal ? Guides.lineH : Guides.lineV), snapped);
    // The step has two independent results: a new edge for the element and a new place for the
    // pointer. Either may be missing, and then that part stays as it is.
    if (step.edge) {
        if (horizontal) element.move(element.x(), *step.edge);
        else
            element.move(*step.edge, element.y());
        // Set to the same element again so that the frame follows it to the snapped position.
        frame.SetToControl(&element);
    }
    if (step.pointer) {
        const QPointF moved = horizontal ? QPointF(pointer.x(), *step.pointer) : QPointF(*step.pointer, pointer.y());
        // Only the snapped coordinate is replaced, so the pointer keeps its place along the guide.
        // It goes back to screen pixels, rounded to whole ones.
        SetPointerPosition(PicCon->mapToGlobal(QPoint(RoundToWhole(moved.x()), RoundToWhole(moved.y()))));
    }
}

void PageEditor::ResizeBorder2_AfterAction() {
    // Takes the border off whatever the caption is, so it also undoes the line that
    // ResizeBorder2_BeforeAction put round a picture item.
    if (auto* element = qobject_cast<PageLabel*>(ResizeBorder2->ToControl())) element->SetBorderStyle(0);
    // Pictures and text shadows are painted into the page at the labels' positions, so they stay
    // at the old place until the page is drawn again.
    Repaint();
}

void PageEditor::PicCon_Click() {
    // Only the frame lets go. SelectedLabel still points to the element pressed last, so the font,
    // colour and shadow commands keep their group.
    ResizeBorder2->SetToControl(nullptr);
    emit SelectionDropped();
}

void PageEditor::PicCon_MouseDown(int Button) {
    // Runs before the menu opens, so the page menu appears with no element framed. Where
    // DropsSelectionOnPress is set, a left press drops the selection here and its click does so
    // again, which emits SelectionDropped twice.
    if (Button == 2 || params_.DropsSelectionOnPress) PicCon_Click();
    if (Button == 2 && pageMenu_) pageMenu_->popup(PointerPosition());
}

// ---- Rulers ----------------------------------------------------------------

RulerAxis PageEditor::LeftAxis() {
    // Built anew for each ruler event, so it carries the canvas size and origin of that moment.
    // The canvas height comes first and the width second, because horizontal guides are placed
    // along the height and run across the width.
    return {*rullerL,
            Guides.lineH,
            Guides.DragLineH,
            float(PicCon->height()),
            float(PicCon->width()),
            RulerSize,
            PageOrigin(*PicCon, *rullerL, Qt::Vertical)};
}

RulerAxis PageEditor::TopAxis() {
    // The mirror of LeftAxis: the vertical guides, with width and height changing places. A change
    // to one of the two usually needs its counterpart in the other.
    return {*rullerT,
            Guides.lineV,
            Guides.DragLineV,
            float(PicCon->width()),
            float(PicCon->height()),
            RulerSize,
            PageOrigin(*PicCon, *rullerT, Qt::Horizontal)};
}

// These six add nothing but the axis and the narrowing of the button; the guide logic sits in the
// shared ruler functions, which work on Guides.
void PageEditor::rullerL_MouseDown(int Button, float Y) { RulerMouseDown(Guides, LeftAxis(), int16_t(Button), Y); }
void PageEditor::rullerL_MouseMove(int Button, float Y) { RulerMouseMove(Guides, LeftAxis(), int16_t(Button), Y); }
void PageEditor::rullerL_MouseUp(int Button, float Y) { RulerMouseUp(Guides, LeftAxis(), int16_t(Button), Y); }
void PageEditor::rullerT_MouseDown(int Button, float X) { RulerMouseDown(Guides, TopAxis(), int16_t(Button), X); }
void PageEditor::rullerT_MouseMove(int Button, float X) { RulerMouseMove(Guides, TopAxis(), int16_t(Button), X); }
void PageEditor::rullerT_MouseUp(int Button, float X) { RulerMouseUp(Guides, TopAxis(), int16_t(Button), X); }

void PageEditor::PaintRuler(QPainter& painter, const GuideLineArray& lines, const Ruler& ruler) {
    // A ruler stands at right angles to its guides: the horizontal lines belong to the vertical
    // left ruler.
    const bool vertical = lines.Orientation() == Qt::Horizontal;
    RulerScale scale;
    scale.Orientation = vertical ? Qt::Vertical : Qt::Horizontal;
    scale.Thickness = vertical ? ruler.width() : ruler.height();
    scale.RulerSize = RulerSize;
    scale.Origin = int(PageOrigin(*PicCon, ruler, vertical ? Qt::Vertical : Qt::Horizontal));
    // The scale runs on to the ruler's end.
    scale.Extent = vertical ? ruler.height() : ruler.width();
    scale.TextColor = ruler.palette().color(QPalette::ButtonText);
    // The marks are drawn as text, and the offsets below move each character so that its middle
    // meets the guide. With RulerSize 27 the mark lies at 14.5 across the ruler, 5 pixels before
    // the origin along the left ruler and 1 pixel before it along the top one.
    scale.Mark = vertical ? QStringLiteral(">") : QStringLiteral("|");
    // Each mark's middle on its guide.
    scale.MarkAtZero =
        vertical ? QPointF(RulerSize / 2.0 + 1, scale.Origin - 5) : QPointF(scale.Origin - 1, RulerSize / 2.0 + 1);
    scale.MarkColor = ControlColor(lines.Color());
    scale.Guides = Positions(lines);
    PaintRulerScale(painter, scale);
}

void PageEditor::rullerL_Paint(QPainter& painter) { PaintRuler(painter, Guides.lineH, *rullerL); }
void PageEditor::rullerT_Paint(QPainter& painter) { PaintRuler(painter, Guides.lineV, *rullerT); }

// ---- Elements' commands ----------------------------------------------------

bool PageEditor::IsFreeItem(const PageLabel* element) {
    // Goes by the object name, not by a search of the list, so each copy made from the template
    // must carry the name "lNew". Null gives false, which covers the time before the first press.
    return element && element->objectName() == QLatin1String("lNew");
}

void PageEditor::CheckOtherButtonsSubMenu() { mnuRemoveText->setEnabled(IsFreeItem(SelectedLabel)); }

void PageEditor::SelectText(PageLabel& element) {
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Type anything you want"), element.Caption(), &window_);
    if (!answer) return;
    // The tag is left in place. If the caption becomes empty on an element that still has a
    // picture's path as its tag, DrawElementPicture draws that picture again.
    element.SetCaption(*answer);
    Repaint();
}

void PageEditor::SelectPicture(PageLabel& element) {
    const std::optional<QString> file =
        ChooseExistingFile(&window_, element.Tag(), QStringLiteral("Select the shape for the buttons"), kPictureFilter);
    // The test for a missing file comes first, so *file is read only when there is one. A
    // cancelled choice or a picture that doesn't load leaves the element unchanged.
    if (!file || !PictureChosenLoads(*file, params_.PictureMessage, &window_)) return;
    // Caption and tag change together: DrawElementPicture draws only when the caption is empty and
    // the tag isn't.
    element.SetCaption(QString());
    element.SetTag(*file);
    Repaint();
}

void PageEditor::mnuOtherText_Click() {
    // SelectedLabel is a QPointer, so it is also null once the selected element has been deleted.
    if (SelectedLabel) SelectText(*SelectedLabel);
}

void PageEditor::mnuOtherPicture_Click() {
    if (SelectedLabel) SelectPicture(*SelectedLabel);
}

bool PageEditor::ChooseFont(PageLabel& holder, const QList<PageLabel*>& followers) {
    CdlgEx dialog;
    dialog.hOwner = &window_;
    // Makes a cancelled dialog throw VbError, which the catch below turns into false before any
    // label is touched.
    dialog.CancelError = true;
    const QFont current = holder.font();
    dialog.FontName = current.family();
    dialog.FontBold = current.bold();
    dialog.FontItalic = current.italic();
    dialog.FontSize = CLng(current.pointSizeF());
    // The character set isn't part of QFont, so it travels as a dynamic property on each label. A
    // label without the property gives 0.
    dialog.FontCharset = static_cast<uint8_t>(holder.property("FontCharSet").toInt());
    try {
        dialog.ShowFont();
    } catch (const VbError&) { return false; }
    // QFont needs a point size above 0, so a smaller size or a missing family counts as no choice.
    if (dialog.FontName.isEmpty() || dialog.FontSize < 1) return false;
    // Starts from the holder's font so that attributes the dialog isn't asked about keep their
    // values.
    QFont chosen = current;
    chosen.setFamily(dialog.FontName);
    chosen.setBold(dialog.FontBold);
    chosen.setItalic(dialog.FontItalic);
    chosen.setPointSize(dialog.FontSize);
    holder.setFont(chosen);
    holder.setProperty("FontCharSet", int(dialog.FontCharset));
    for (PageLabel* follower : followers) {
        follower->setFont(chosen);
        follower->setProperty("FontCharSet", int(dialog.FontCharset));
    }
    Repaint();
    return true;
}

// Follows the pattern of ChooseFont: preset from the holder, false and no change on cancel, then
// holder, followers and repaint.
bool PageEditor::ChooseColor(PageLabel& holder, const QList<PageLabel*>& followers) {
    CdlgEx dialog;
    dialog.hOwner = &window_;
    dialog.CancelError = true;
    dialog.RGBResult = holder.ForeColor();
    try {
        dialog.ShowColor();
    } catch (const VbError&) { return false; }
    holder.SetForeColor(dialog.RGBResult);
    for (PageLabel* follower : followers) follower->SetForeColor(dialog.RGBResult);
    Repaint();
    return true;
}

// Acts on a whole group, even though a single element was pressed. With a free item selected,
// lNew[0] is the holder and mid(1) gives all the visible items; any other selection, or none,
// means the caption group.
void PageEditor::mnuFontOther_Click() {
    if (FreeGroup()) ChooseFont(*lNew[0], lNew.mid(1));
    else if (heading_)
        ChooseFont(*heading_, headingFont_);
}

void PageEditor::mnuColorOther_Click() {
    if (FreeGroup()) ChooseColor(*lNew[0], lNew.mid(1));
    else if (heading_)
        ChooseColor(*heading_, headingColor_);
}

void PageEditor::mnuTextShadowColor_Click() {
    TextShadow& shadow = GroupShadow();
    const PageLabel* holder = FreeGroup() ? lNew[0] : heading_;
    CdlgEx dialog;
    dialog.hOwner = &window_;
    dialog.CancelError = true;
    // The condition groups as (ShadowColorFromShadow || !holder), so the holder is dereferenced
    // only when there is one. Otherwise the dialog starts from the shadow's own colour.
    dialog.RGBResult = params_.ShadowColorFromShadow || !holder ? shadow.Color : holder->ForeColor();
    try {
        dialog.ShowColor();
    } catch (const VbError&) { return; }
    shadow.Color = dialog.RGBResult;
    Repaint();
}

void PageEditor::mnuTextShadowDepth_Click() {
    TextShadow& shadow = GroupShadow();
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Set the depth in pixels. use posotive or negative values"),
                     QString::number(shadow.Depth), &window_);
    if (!answer) return;
    // GroupShadow returned a reference into Page, so this assignment changes the page state
    // itself, and only for the group selected when the command began.
    shadow.Depth = WholeAnswer(*answer);
    Repaint();
}

void PageEditor::mnuAddText_Click() {
    // The size before the append is the new item's index, so index and list position agree: with
    // only the template present, the first item gets 1. mnuRemoveText_Click depends on that.
    PageLabel* item = PageLabel::LoadCopy(*lNew[0], int(lNew.size()));
    item->SetCaption(QStringLiteral("Some text"));
    item->move(0, 0);
    item->SetBorderStyle(0);
    item->AutoSizeOnce();
    // Without a menu argument, a right press on the item opens mnuOtherButtons.
    ConnectElement(*item);
    lNew << item;
    item->show();
    // The new item was created last and so lies on top of its siblings; the guide lines and the
    // frame have to be brought above it again.
    Guides.View->raise();
    ResizeBorder2->raise();
    Repaint();
}

void PageEditor::mnuRemoveText_Click() {
    if (!IsFreeItem(SelectedLabel)) return;
    // Moves the contents down one place and deletes the last label, so that indexes stay without
    // gaps. With items 1, 2 and 3, removing 1 gives label 1 the contents of 2 and label 2 those of
    // 3, and label 3 is deleted. Fonts and colours aren't moved, because the group shares them.
    const int k = SelectedLabel->Index();
    for (int i = k; i < lNew.size() - 1; ++i) {
        PageLabel& item = *lNew[i];
        const PageLabel& next = *lNew[i + 1];
        item.setGeometry(next.geometry());
        item.SetCaption(next.Caption());
        item.SetTag(next.Tag());
    }
    delete lNew.takeLast();
    ResizeBorder2->SetToControl(nullptr);
    Repaint();
}

void PageEditor::DrawElementPicture(QPainter& painter, const PageLabel& element) {
    if (!element.Caption().isEmpty() || element.Tag().isEmpty()) return;
    const QImage picture = Pictures.Stretched(element.Tag(), element.size(), true);
    // A null image means the tag gave no picture, and then nothing is drawn.
    if (!picture.isNull()) painter.drawImage(element.pos(), picture);
}

// ---- Page commands ---------------------------------------------------------

void PageEditor::mnuBackground_Click() {
    PageBackground& background = Page.Background;
    frmSelectColor dialog(&window_);
    (background.UseFourColors ? dialog.Option1 : dialog.Option2)->setChecked(true);
    // The order of the cells, four corners and then the middle, must match the CellColor calls at
    // the end of this method, or colours would change places.
    const int32_t colors[5] = {background.ColorTopLeft, background.ColorTopRight, background.ColorBottomLeft,
                               background.ColorBottomRight, background.ColorMiddle};
    for (int i = 0; i < 5; ++i) dialog.SetCellColor(i, colors[i]);
    if (background.BackgroundPicture.isEmpty()) {
        dialog.Option4->setChecked(true);
    } else {
        dialog.Option3->setChecked(true);
        dialog.Label2->setText(background.BackgroundPicture);
    }
    ShowModal(dialog, &window_);
    // The dialog reports its outcome through the shared DialogOK flag, so it is read straight
    // after ShowModal.
    if (!Shared().DialogOK) return;
    if (dialog.Option3->isChecked()) {
        background.BackgroundPicture = dialog.Label2->text();
        const QImage picture = Pictures.Picture(background.BackgroundPicture);
        // The window changes by the difference between the picture and the present canvas. With a
        // 720 wide picture, a 1000 wide window and a 27 wide ruler, the change is 720 - 973 =
        // -253, so the window becomes 747 and the canvas 720.
        if (dialog.Check1->isChecked() && !picture.isNull())
            ResizeWindowBy(picture.width() - (window_.width() - rullerL->width()),
                           picture.height() - (window_.height() - rullerT->y() - rullerT->height()));
    } else {
        background.BackgroundPicture.clear();
    }
    // The colours are stored with a picture background too, because the gradient takes over when
    // the picture doesn't load.
    background.ColorTopLeft = dialog.CellColor(0);
    background.ColorTopRight = dialog.CellColor(1);
    background.ColorBottomLeft = dialog.CellColor(2);
    background.ColorBottomRight = dialog.CellColor(3);
    background.ColorMiddle = dialog.CellColor(4);
    background.UseFourColors = dialog.Option1->isChecked();
    Repaint();
}

void PageEditor::mnuWidth_Click() {
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Set the width for the menu. Must be a multiple of 4."),
                     QString::number(PicCon->width()), &window_);
    if (!answer) return;
    const std::optional<int32_t> width = PageSideAnswer(*answer);
    if (!width) return Beep();
    // Passes a difference, not a size, since the ruler's width belongs to the window but not to
    // the page.
    ResizeWindowBy(*width - (window_.width() - rullerL->width()), 0);
}

void PageEditor::mnuHeight_Click() {
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Set the height for the menu. Must be a multiple of 4."),
                     QString::number(PicCon->height()), &window_);
    if (!answer) return;
    const std::optional<int32_t> height = PageSideAnswer(*answer);
    if (!height) return Beep();
    // With a 700 high window and a 27 high ruler at y 30, the canvas is 643 high. An answer of 480
    // changes the window by -163 to 537, which leaves 480 below the ruler.
    ResizeWindowBy(0, *height - (window_.height() - rullerT->y() - rullerT->height()));
}

void PageEditor::mnuName_Click() {
    const std::optional<QString> answer =
        AskPageValue(QStringLiteral("Set the name for the menu. If there are many pages, program will add a number."),
                     Page.NameForMenu, &window_);
    if (!answer) return;
    Page.NameForMenu = MenuNameAnswer(*answer);
    // A changed text comes back through txtMenuName_Change, which writes the same name to
    // Page.NameForMenu, so field and page state stay equal.
    txtMenuName->setText(Page.NameForMenu);
}

void PageEditor::txtMenuName_Change() { Page.NameForMenu = txtMenuName->text(); }

void PageEditor::SetLoadedMenuName(const QString& name) {
    Page.NameForMenu = MenuNameAnswer(name);
    txtMenuName->setText(Page.NameForMenu);
}

void PageEditor::mnuSound_Click() {
    // A sound can be chosen only while MethodForPicToMenu is 0; with another value the user gets
    // the window's message and the present sound stays.
    if (Settings().MethodForPicToMenu != 0) {
        MsgBox(params_.SoundMessage, vbOKOnly, QString(), &window_);
        return;
    }
    const std::optional<QString> file =
        ChooseExistingFile(&window_, Settings().LastFolderUsed, QStringLiteral("Select the sound file for the menu"),
                           QStringLiteral("*.wav;*.mp?;*.ac3|*.wav;*.mp?;*.ac3"));
    // Cancelling keeps the earlier sound; removing it takes mnuClearSound_Click.
    if (file) Page.SoundForMenu = *file;
}

void PageEditor::mnuClearSound_Click() { Page.SoundForMenu.clear(); }

void PageEditor::mnuHelp_Click() {
    HtmlHelp(Settings().HelpOnTop ? &window_ : nullptr, HelpFile(), HH_HELP_CONTEXT, params_.HelpContext);
}
