#pragma once
// A check box whose caption names a folder between double quotes (the last
// quoted part of its caption): the caption, as the window designs it and a
// language file gives it, keeps its words, and the box shows the folder it is
// given between the quotes. The language routine reads and writes the caption
// (the property "Caption"), never the folder shown.

#include <QCheckBox>
#include <QString>

class FolderCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // Where folder is empty, the caption is shown as it is.
    FolderCheckBox(const QString& caption, QString folder, QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

private:
    QString caption_;
    QString folder_;
};
