/*
 * Lets the user set the text, font, outline and shadow of the selected text overlay, and applies
 * each change at once. The controls' signals lead to ApplyPalette, which gathers all the settings,
 * and ApplyTextProps writes them into the button's record and redraws the overlay. The text itself
 * is held in caption_, not in the box: SetText stores it there, FillBox copies it into the box
 * once the palette is visible, and TakeBoxEdit brings the user's typing back. boxHoldsText_ tells
 * whether the box has caught up with caption_, and changedFrom_ where an edit began.
 */
#include "properties/frmPropText.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "canvas/LabelExBorder.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/app.h"
#include "platform/colors.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "project/ProjectTree.h"
#include "services/CdlgEx.h"
#include "services/LangDoc.h"
#include "services/SharedState.h"

#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <utility>

namespace {

// The record's FontSize: the size to four decimals, "." whatever the locale.
QString FontSizeText(double size) { return NumberText(std::round(size * 10000) / 10000); }

// What the box holds, each line break a "\n".
QString BoxText(const QPlainTextEdit& box) {
    // Raw text has one paragraph separator between blocks, and each is replaced by one character,
    // so positions reported by the document remain valid as indexes into this string.
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

}  // namespace

frmPropText::frmPropText(QWidget* parent, MakingControls making)
    : QFrame(parent), ControlsOnDemand(static_cast<QWidget&>(*this)) {
    setObjectName("frmPropText");
    setWindowTitle("Form3");
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    resize(186, 189);
    // The design's 8-point sans, which the design places fit: set before the
    // controls are made, they take it at once instead of through a change passed
    // down to each of them.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    Form_Load();
    if (making == MakingControls::AtOnce) MakeControls();
}

void frmPropText::Make() {
    Label2 = Placed(new QLabel(QStringLiteral(" Text Overlay Propepties"), this), "Label2", 1, 1, 184, 16);
    Command1 = Placed(new QPushButton(QStringLiteral("Font..."), this), "Command1", 6, 32, 55, 29);
    lblFont = Placed(new QLabel(QStringLiteral("Arial"), this), "lblFont", 66, 16, 115, 61);
    Label5 = Placed(new QLabel(QStringLiteral("Outline width"), this), "Label5", 6, 80, 104, 13);
    Combo1 = Placed(new QComboBox(this), "Combo1", 114, 76, 67, 21);
    Label6 = Placed(new QLabel(QStringLiteral("Shadow bevel"), this), "Label6", 6, 120, 76, 13);
    txt3D = Placed(new QLineEdit(QStringLiteral("2"), this), "txt3D", 84, 116, 37, 21);
    // The order runs clockwise from left-top: left-top, right-top, right-bottom, left-bottom. The
    // tips below and the codes in Corner() use the same indexes, so all three have to stay in
    // step.
    Check1 = {Placed(new QRadioButton(QStringLiteral("'   "), this), "Check1", 126, 108, 25, 17),
              Placed(new QRadioButton(QStringLiteral("   '"), this), "Check1", 156, 108, 25, 17),
              Placed(new QRadioButton(QStringLiteral("   ."), this), "Check1", 156, 128, 25, 17),
              Placed(new QRadioButton(QStringLiteral(".   "), this), "Check1", 126, 128, 25, 17)};
    Label1 = Placed(new QLabel(QStringLiteral("Text"), this), "Label1", 6, 160, 21, 13);
    Text1 = Placed(new QPlainTextEdit(this), "Text1", 48, 148, 133, 37);
    QFont caption = font();  // the design's bold 8.25-point sans
    caption.setBold(true);
    Label2->setFont(caption);
    Label2->setAutoFillBackground(true);
    QPalette titleBar = Label2->palette();
    titleBar.setColor(QPalette::Window, SystemColor(SysColor::ActiveCaption));
    titleBar.setColor(QPalette::WindowText, SystemColor(SysColor::CaptionText));
    Label2->setPalette(titleBar);
    lblFont->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblFont->setFont(QFont(QStringLiteral("Arial"), 8));
    const char* tips[] = {"Shadow Position: Left-Top", "Shadow Position: Right-Top", "Shadow Position: Right-Bottom",
                          "Shadow Position: Left-Bottom"};
    for (int i = 0; i < 4; ++i) {
        Check1[size_t(i)]->setProperty("Index", i);
        Check1[size_t(i)]->setToolTip(QLatin1String(tips[i]));
    }
    // Right-bottom is the starting corner, which with the "2" in txt3D makes the shadow "2RB". It
    // is set before the signals are connected, so it does not apply anything to an overlay.
    Check1[2]->setChecked(true);
    // Each entry stands at the index equal to its width, which is why ApplyPalette can pass
    // currentIndex() as the outline width.
    for (int width = 0; width <= 7; ++width) Combo1->addItem(QString::number(width));
    Combo1->setCurrentIndex(-1);
    Label2->resize(width() - 3 * Label2->x(), Label2->height());
    // Made while the palette is shown, they are shown with it.
    if (isVisible())
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) control->show();

    // Where a change begins, as the document tells it; the change itself is
    // taken once the box has made it whole (a new text comes in two steps).
    connect(Text1->document(), &QTextDocument::contentsChange, this,
            [this](int at, int, int) { changedFrom_ = std::min(changedFrom_, qsizetype(at)); });
    // The smallest start seen since the last edit was taken is kept, so a change made in several
    // steps is compared from its earliest point. TakeBoxEdit has to come first, because
    // ApplyPalette reads the text from caption_.
    connect(Text1, &QPlainTextEdit::textChanged, this, [this] {
        TakeBoxEdit();
        ApplyPalette();
    });
    connect(txt3D, &QLineEdit::textChanged, this, &frmPropText::ApplyPalette);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmPropText::ApplyPalette);
    // Changing the corner toggles two buttons, one off and one on; reacting only to the one going
    // on applies the change once.
    for (QRadioButton* option : Check1)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ApplyPalette();
        });
    connect(Command1, &QPushButton::clicked, this, &frmPropText::Command1_Click);
    // Both are watched because a scrolling edit box gets its focus events itself, while mouse
    // events go to its viewport.
    Text1->installEventFilter(this);
    Text1->viewport()->installEventFilter(this);
    Label2->installEventFilter(this);
}

void frmPropText::Form_Load() { LoadTextForDesign(*this); }

void frmPropText::showEvent(QShowEvent* event) {
    // The controls must exist before FillBox, which works on Text1 directly.
    MakeControls();
    FillBox();
    QFrame::showEvent(event);
}

TextFont frmPropText::LabelFont() const { return {lblFont->font(), lblFontCharset_}; }

void frmPropText::SetLabelFont(const TextFont& font) {
    lblFont->setFont(font.font);
    lblFontCharset_ = font.charset;
}

QString frmPropText::Text() const { return caption_.Caption(); }

// The change is told here, once, as the box tells a change of its own.
void frmPropText::SetText(const QString& text) {
    caption_ = CaptionInBox(text);
    boxHoldsText_ = false;
    if (isVisible()) FillBox();
    if (!Text1->signalsBlocked()) ApplyPalette();
}

void frmPropText::FillBox() {
    // Returns at once if the box already holds the caption, and otherwise marks it as filled in
    // the same step.
    if (std::exchange(boxHoldsText_, true)) return;
    const QSignalBlocker told(Text1);
    // A box that holds the text already is not laid out anew.
    if (BoxText(*Text1) == caption_.Shown()) Text1->moveCursor(QTextCursor::Start);
    else
        Text1->setPlainText(caption_.Shown());
    // The blocker silences Text1 but not its document, so the refill has moved changedFrom_; left
    // as it is, the next edit would seem to begin too early.
    changedFrom_ = kNoChange;
}

// The box's change found between what it held and what it holds: from where
// the document says it began (or before, where the texts part sooner) to where
// they meet again at their ends.
void frmPropText::TakeBoxEdit() {
    const QString now = BoxText(*Text1);
    const qsizetype from = std::exchange(changedFrom_, kNoChange);
    if (!std::exchange(boxHoldsText_, true)) {  // filled from code: the caption is what it holds
        caption_ = CaptionInBox::HeldWhole(now);
        return;
    }
    const QString& before = caption_.Shown();
    const qsizetype shorter = std::min(before.size(), now.size());
    // Compares no further than the reported start or the shorter text, so neither string is read
    // past its end. The reported start matters with repeated letters: an "a" typed in front of
    // "aa" is placed at 0, not at the end.
    const qsizetype at =
        std::mismatch(before.begin(), before.begin() + std::min(from, shorter), now.begin()).first - before.begin();
    // From "cat" to "cart" with a start of 2, at is 2 and same is 1, so Edit replaces 0 characters
    // at 2 with "r". The limit shorter - at keeps the common end from overlapping the common
    // beginning.
    qsizetype same = 0;  // at the ends
    while (same < shorter - at && before[before.size() - 1 - same] == now[now.size() - 1 - same]) ++same;
    caption_.Edit(at, before.size() - at - same, now.sliced(at, now.size() - at - same));
}

void frmPropText::SelectText() {
    // Filled first, as a later refill would drop the selection.
    FillBox();
    Text1->selectAll();
}

// Only three buttons are tested; "LB" stands for the fourth and also for none being checked.
QString frmPropText::Corner() const {
    static const char* corners[] = {"LT", "RT", "RB"};
    for (size_t i = 0; i < 3; ++i)
        if (Check1[i]->isChecked()) return QLatin1String(corners[i]);
    return QStringLiteral("LB");
}

// The number the text begins with is joined to the corner: "3px" at right-top gives "3RT", an
// empty box "0RT".
QString frmPropText::ShadowText() const { return NumberText(Val(txt3D->text())) + Corner(); }

void frmPropText::ApplyPalette() { ApplyTextProps(Text(), LabelFont(), Combo1->currentIndex(), ShadowText()); }

void frmPropText::ApplyTextProps(const QString& Text, const TextFont& Font, int32_t Outline, const QString& Shadow) {
    const CanvasState& state = Canvas();
    // A selected button goes before a selected shape, and 0 means neither. The one index then
    // serves to find both the label, whose tag leads to the tree node, and the overlay to draw.
    const int32_t index = state.SelectedButtonIndex > 0  ? state.SelectedButtonIndex
                          : state.SelectedShapeIndex > 0 ? state.SelectedShapeIndex
                                                         : 0;
    Form1* form = MainWindowOf(*this);
    if (index == 0 || !form) return;
    const LabelExBorder* label = CanvasLabel(*form, index);
    TreeNode* button = label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
    TransPaint* overlay = CanvasShape(*form, index);
    // Both are required before anything is written, so that the record and the picture do not
    // part.
    if (!button || !overlay) return;
    // Has to be read before WriteOverlayRecord, which writes a FontCharset itself. A record that
    // had none gets "1", whatever charset the label font carries.
    const bool hasCharset = ExtraInfo(button->Tag()).Has("FontCharset");
    WriteOverlayRecord(*button, {},
                       {{"Shape", QStringLiteral("*Text")},
                        {"Text", Text},
                        {"Outline", QString::number(Outline)},
                        {"Shadow", Shadow},
                        {"Font", FontRecordText(Font.font)},
                        {"FontSize", FontSizeText(Font.font.pointSizeF())},
                        {"FontCharset", hasCharset ? QString::number(Font.charset) : QStringLiteral("1")}});
    overlay->SetDIBFromFunc(QStringLiteral("CreateText"), 0, Text, Outline, Shadow, Font.font);
    Shared().FileChanged = true;
}

void frmPropText::Command1_Click() {
    CdlgEx dialog;
    // Makes a cancelled dialog throw VbError; the catch below then leaves without having changed
    // anything.
    dialog.CancelError = true;
    dialog.hOwner = MainWindowOf(*this);
    const TextFont current = LabelFont();
    // The dialog works in whole points, so a size of 8.25 is offered as 8.
    dialog.FontSize = CLng(current.font.pointSizeF());
    dialog.FontBold = current.font.bold();
    dialog.FontItalic = current.font.italic();
    dialog.FontName = current.font.family();
    dialog.FontCharset = static_cast<uint8_t>(current.charset);
    try {
        dialog.ShowFont();
    } catch (const VbError&) { return; }
    if (dialog.FontSize < 1 || dialog.FontName.isEmpty()) return;
    // Starts from the current font, so that properties not set below carry over.
    QFont chosen = current.font;
    chosen.setBold(dialog.FontBold);
    chosen.setItalic(dialog.FontItalic);
    chosen.setFamily(dialog.FontName);
    chosen.setPointSize(dialog.FontSize);
    SetLabelFont({chosen, dialog.FontCharset});
    lblFont->setText(FontCaption(chosen));
    // Called by hand, because a new font on lblFont raises none of the signals connected in Make.
    ApplyPalette();
}

void frmPropText::Text1_GotFocus() {
    // A text equal to the application's title is selected whole, so that typing replaces it; other
    // text keeps its cursor.
    if (Text() == AppTitle()) SelectText();
}

void frmPropText::Label2_MouseDown(int, int, float, float) { drag_.Begin(*this); }

void frmPropText::Label2_MouseMove(int, int, float, float) {
    if (drag_.Active()) drag_.Follow();
}

void frmPropText::Label2_MouseUp(int, int, float, float) { drag_.End(); }

// A press that brings the focus places the cursor after the focus came: the
// title is selected again once that press is over.
bool frmPropText::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == Text1 && type == QEvent::FocusIn) {
        // Remembered until the button is released, since the press that gave the focus goes on to
        // place the cursor and would undo the selection made here.
        focusedByPress_ = static_cast<const QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        Text1_GotFocus();
    } else if (watched == Text1->viewport() && type == QEvent::MouseButtonRelease && focusedByPress_) {
        // Cleared at the first release, so later clicks in the box place the cursor as usual. A
        // selection the user dragged with that first press is kept.
        focusedByPress_ = false;
        if (!Text1->textCursor().hasSelection()) Text1_GotFocus();
    } else if (watched == Label2 &&
               (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        const int Button = ButtonNumber(mouse);
        const int Shift = ShiftState(mouse.modifiers());
        const auto X = static_cast<float>(mouse.position().x());
        const auto Y = static_cast<float>(mouse.position().y());
        if (type == QEvent::MouseButtonPress) Label2_MouseDown(Button, Shift, X, Y);
        else if (type == QEvent::MouseMove)
            Label2_MouseMove(Button, Shift, X, Y);
        else
            Label2_MouseUp(Button, Shift, X, Y);
    }
    // The events are only observed: the base class's answer is returned, so the box and the title
    // label still handle them.
    return QFrame::eventFilter(watched, event);
}
