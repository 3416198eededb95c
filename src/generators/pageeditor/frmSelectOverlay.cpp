/*
 * Asks whether a button's highlight follows its shape or its text and turns the answer into 0 or
 * 1. ChooseOverlayKind creates the dialog, presets it, runs it modally and looks at DialogOK
 * before it reads the radio buttons. The constructor clears that shared flag, so closing the
 * window without OK keeps the old kind. The dialog is a local object there, so its controls stay
 * readable after it hides.
 */
#include "generators/pageeditor/frmSelectOverlay.h"

#include "generators/pageeditor/PageControls.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "services/LangDoc.h"
#include "services/SharedState.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The controls are created in the order the class declares them, and Qt's tab order follows
// creation, so OK and Cancel come before the radio buttons.
frmSelectOverlay::frmSelectOverlay(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      OKButton(Named(new QPushButton(QStringLiteral("OK"), this), "OKButton")),
      CancelButton(Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton")),
      Option1(Named(new QRadioButton(QStringLiteral("Same shape as the button"), this), "Option1")),
      Label1(Named(new QLabel(this), "Label1")),
      Option2(Named(
          new QRadioButton(QStringLiteral("The overlay will highlight the text (name) of the chapter or title"), this),
          "Option2")),
      Label2(Named(new QLabel(QStringLiteral("All shapes for buttons that comes with the program, support this "
                                             "feature."),
                              this),
                   "Label2")) {
    setObjectName("frmSelectOverlay");
    setWindowTitle(QStringLiteral("Select overlay"));
    Label1->setText(QStringLiteral("This will work if at folder \"") +
                    QDir::toNativeSeparators(JoinPath(AppPath(), QStringLiteral("overlays/frames/"))) +
                    QStringLiteral("\" exist  a bmp file with same name as the shape name for the button."));
    // Without wrapping, the folder path in Label1 would set the width of the whole dialog.
    for (QLabel* label : {Label1, Label2}) label->setWordWrap(true);
    // Option1 with its two notes indented under it, Option2, then OK and Cancel
    // at the right, each as large as its text in the dialog's font asks.
    auto* notes = new QVBoxLayout;
    // The radio button's height serves as the indent, so it grows with the font.
    notes->setContentsMargins(Option1->sizeHint().height(), 0, 0, 0);
    notes->addWidget(Label1);
    notes->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Option1);
    page->addLayout(notes);
    page->addSpacing(Option2->sizeHint().height() / 2);
    page->addWidget(Option2);
    page->addSpacing(Option2->sizeHint().height() / 2);
    page->addLayout(buttons);
    page->setSizeConstraint(QLayout::SetFixedSize);
    OKButton->setAutoDefault(false);
    CancelButton->setAutoDefault(false);
    // The two radio buttons share a parent, so Qt keeps just one checked without a button group.
    // That is why ChooseOverlayKind can judge the answer by Option1 alone.
    Option1->setChecked(true);
    connect(OKButton, &QPushButton::clicked, this, &frmSelectOverlay::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmSelectOverlay::CancelButton_Click);
    Shared().DialogOK = false;
    LoadTextForDesign(*this);
}

void frmSelectOverlay::OKButton_Click() {
    Shared().DialogOK = true;
    accept();  // hidden, for the caller to read
}

void frmSelectOverlay::CancelButton_Click() {
    Shared().DialogOK = false;
    reject();
}

// A kind other than 1 opens on Option1. A kind of 2, for example, comes back as 2 after a cancel
// but as 0 after OK with nothing changed.
int32_t ChooseOverlayKind(int32_t kind, QWidget* owner) {
    frmSelectOverlay dialog(owner);
    if (kind == 1) dialog.Option2->setChecked(true);
    ShowModal(dialog, owner);
    if (!Shared().DialogOK) return kind;
    return dialog.Option1->isChecked() ? 0 : 1;
}
