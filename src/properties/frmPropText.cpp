#include "properties/frmPropText.h"
#include "canvas/LabelExBorder.h"

#include "canvas/CanvasButtons.h"
#include "canvas/CanvasState.h"
#include "mainwindow/Form1.h"
#include "overlays/OverlayRecord.h"
#include "overlays/TransPaint.h"
#include "platform/controls.h"
#include "platform/treeview.h"
#include "platform/vbcompat.h"
#include "project/ExtraInfo.h"
#include "services/Module1.h"
#include "services/SharedState.h"

#include <cmath>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

template <typename Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(name);
    control->setGeometry(left, top, width, height);
    return control;
}

// The record's FontSize: the size to four decimals, "." whatever the locale.
QString FontSizeText(double size) { return NumberText(std::round(size * 10000) / 10000); }

}  // namespace

frmPropText::frmPropText(QWidget* parent)
    : QFrame(parent),
      Label2(Placed(new QLabel(QStringLiteral(" Text Overlay Propepties"), this), "Label2", 1, 1, 184, 16)),
      lblFont(Placed(new QLabel(QStringLiteral("Arial"), this), "lblFont", 66, 16, 115, 61)),
      Label5(Placed(new QLabel(QStringLiteral("Outline width"), this), "Label5", 6, 80, 104, 13)),
      Combo1(Placed(new QComboBox(this), "Combo1", 114, 76, 67, 21)),
      Label6(Placed(new QLabel(QStringLiteral("Shadow bevel"), this), "Label6", 6, 120, 76, 13)),
      txt3D(Placed(new QLineEdit(QStringLiteral("2"), this), "txt3D", 84, 116, 37, 21)),
      Check1{Placed(new QRadioButton(QStringLiteral("'   "), this), "Check1", 126, 108, 25, 17),
             Placed(new QRadioButton(QStringLiteral("   '"), this), "Check1", 156, 108, 25, 17),
             Placed(new QRadioButton(QStringLiteral("   ."), this), "Check1", 156, 128, 25, 17),
             Placed(new QRadioButton(QStringLiteral(".   "), this), "Check1", 126, 128, 25, 17)},
      Label1(Placed(new QLabel(QStringLiteral("Text"), this), "Label1", 6, 160, 21, 13)),
      Text1(Placed(new QPlainTextEdit(this), "Text1", 48, 148, 133, 37)) {
    setObjectName("frmPropText");
    setWindowTitle("Form3");
    setFrameShape(QFrame::Panel);
    resize(186, 189);
    QFont small = font();  // the design's 8-point sans, which the design places fit
    small.setPixelSize(11);
    setFont(small);
    Label2->setAutoFillBackground(true);
    Label2->setStyleSheet(
        QStringLiteral("background: palette(highlight); color: palette(highlighted-text);"
                       "font-weight: bold;"));
    lblFont->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const char* tips[] = {"Shadow Position: Left-Top", "Shadow Position: Right-Top", "Shadow Position: Right-Bottom",
                          "Shadow Position: Left-Bottom"};
    for (int i = 0; i < 4; ++i) {
        Check1[size_t(i)]->setProperty("Index", i);
        Check1[size_t(i)]->setToolTip(QLatin1String(tips[i]));
    }
    Check1[2]->setChecked(true);
    for (int width = 0; width <= 7; ++width) Combo1->addItem(QString::number(width));
    Combo1->setCurrentIndex(-1);

    connect(Text1, &QPlainTextEdit::textChanged, this, &frmPropText::ApplyPalette);
    connect(txt3D, &QLineEdit::textChanged, this, &frmPropText::ApplyPalette);
    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmPropText::ApplyPalette);
    for (QRadioButton* option : Check1)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ApplyPalette();
        });
}

TextFont frmPropText::LabelFont() const { return {lblFont->font(), lblFontCharset_}; }

void frmPropText::SetLabelFont(const TextFont& font) {
    lblFont->setFont(font.font);
    lblFontCharset_ = font.charset;
}

QString frmPropText::Text() const { return Text1->toPlainText(); }

void frmPropText::SetText(const QString& text) { Text1->setPlainText(text); }

QString frmPropText::Corner() const {
    static const char* corners[] = {"LT", "RT", "RB"};
    for (size_t i = 0; i < 3; ++i)
        if (Check1[i]->isChecked()) return QLatin1String(corners[i]);
    return QStringLiteral("LB");
}

QString frmPropText::ShadowText() const { return NumberText(Val(txt3D->text())) + Corner(); }

void frmPropText::ApplyPalette() { ApplyTextProps(Text(), LabelFont(), Combo1->currentIndex(), ShadowText()); }

Form1* frmPropText::MainWindow() const {
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* form = qobject_cast<Form1*>(ancestor)) return form;
    return nullptr;
}

void frmPropText::ApplyTextProps(const QString& Text, const TextFont& Font, int32_t Outline, const QString& Shadow) {
    const CanvasState& state = Canvas();
    const int32_t index = state.SelectedButtonIndex > 0  ? state.SelectedButtonIndex
                          : state.SelectedShapeIndex > 0 ? state.SelectedShapeIndex
                                                         : 0;
    Form1* form = MainWindow();
    if (index == 0 || !form) return;
    const LabelExBorder* label = CanvasLabel(*form, index);
    TreeNode* button = label ? GetNodeByKey("k" + ControlTag(*label)) : nullptr;
    TransPaint* overlay = CanvasShape(*form, index);
    if (!button || !overlay) return;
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
