/*
 * Builds a dialog from a wrapped text label, which takes the spare height, and a button at the
 * lower right that closes it.
 */
#include "divxbuild/frmInfo.h"

#include "services/LangDoc.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmInfo::frmInfo(QWidget* parent)
    : QDialog(parent), Label1(new QLabel("Label1", this)), OKButton(new QPushButton("Close", this)) {
    setObjectName("frmInfo");
    setWindowTitle("Information");
    Label1->setObjectName("Label1");
    OKButton->setObjectName("OKButton");
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1, 1);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    resize(520, 360);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);
    // Comes last, when the controls already have their names and English texts.
    LoadTextForDesign(*this);
}
