// The generator windows' dialogs show every text whole, in the program's font
// and in a larger one: no label, option or button is cut off by its own size
// or by the edge of the dialog.

#include "generators/pageeditor/frmSelectColor.h"
#include "generators/pageeditor/frmSelectOverlay.h"
#include "generators/pageeditor/PageEditorFixture.h"
#include "generators/titlemenu/frmManyMovies.h"

#include "support/TestWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The room a button's style leaves its text.
QRect TextRoom(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QRadioButton*>(&button)) element = QStyle::SE_RadioButtonContents;
    if (qobject_cast<const QCheckBox*>(&button)) element = QStyle::SE_CheckBoxContents;
    return button.style()->subElementRect(element, &option, &button);
}

// Whether a label or button shows its text whole within its own size.
bool TextFits(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        const QRect room = label->contentsRect();
        if (label->wordWrap()) return label->heightForWidth(label->width()) <= label->height();
        const QSize text = label->fontMetrics().size(0, label->text());
        return text.width() <= room.width() && text.height() <= room.height();
    }
    const auto& button = static_cast<const QAbstractButton&>(control);
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    const QRect room = TextRoom(button);
    return text.width() <= room.width() && text.height() <= room.height();
}

// The texts of dialog cut off by their control's size or by the dialog's edge, by name.
QStringList CutTexts(QWidget& dialog) {
    QStringList cut;
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const bool hasText = (label && !label->text().isEmpty()) || button;
        if (!control->isVisible() || !hasText) continue;
        const QRect place(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        if (!TextFits(*control) || !dialog.rect().contains(place))
            cut << control->objectName() + " " + (label ? label->text() : button->text());
    }
    return cut;
}

struct GeneratorDialog {
    const char* name;
    std::function<std::unique_ptr<QDialog>(Form1&)> make;
};

class GeneratorDialogsTest : public PageEditorTest, public ::testing::WithParamInterface<GeneratorDialog> {
protected:
    void TearDown() override {
        QApplication::setFont(programFont_);
        PageEditorTest::TearDown();
    }
    const QFont programFont_ = QApplication::font();
};

void PrintTo(const GeneratorDialog& dialog, std::ostream* os) { *os << dialog.name; }

const GeneratorDialog kDialogs[] = {
    {"frmSelectColor",
     [](Form1& form) -> std::unique_ptr<QDialog> {
         auto dialog = std::make_unique<frmSelectColor>(&form);
         dialog->Option2->setChecked(true);  // all five cells and their captions
         dialog->Label2->setText("/home/user/Pictures/Templates/sky.jpg");
         return dialog;
     }},
    {"frmSelectOverlay",
     [](Form1& form) -> std::unique_ptr<QDialog> { return std::make_unique<frmSelectOverlay>(&form); }},
    {"frmManyMovies", [](Form1& form) -> std::unique_ptr<QDialog> { return std::make_unique<frmManyMovies>(form); }},
};

}  // namespace

TEST_P(GeneratorDialogsTest, EveryTextShowsWholeAtTheProgramsFontAndALargerOne) {
    for (const double scale : {1.0, 1.5}) {
        QFont font = programFont_;
        font.setPointSizeF(programFont_.pointSizeF() * scale);
        QApplication::setFont(font);
        const std::unique_ptr<QDialog> dialog = GetParam().make(*form);
        dialog->show();
        ProcessPendingEvents();
        SaveWindowPicture(*dialog, QString("dialog-%1-%2").arg(GetParam().name).arg(scale * 100));
        EXPECT_EQ(CutTexts(*dialog), QStringList()) << "at " << scale * 100 << " %";
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, GeneratorDialogsTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<GeneratorDialog>& info) {
                             return std::string(info.param.name);
                         });
