#include "menus/Form2.h"

#include "mainwindow/Form1.h"

Form2::Form2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    lstActions = new ListView(this);
    lstActions->setObjectName(QStringLiteral("lstActions"));
    lstActions->setHeaderLabels({QStringLiteral("Type"), QStringLiteral("ID1"), QStringLiteral("ID2")});
}

Form2& LoadedForm2(Form1& form) {
    if (auto* loaded = form.findChild<Form2*>(QStringLiteral("Form2"), Qt::FindDirectChildrenOnly)) return *loaded;
    return *new Form2(&form);  // owned by the main window
}

void UnloadForm2(Form1& form) { delete form.findChild<Form2*>(QStringLiteral("Form2"), Qt::FindDirectChildrenOnly); }
