#pragma once
// A check box whose caption names a folder between double quotes (the last
// quoted part of its caption): the caption, as the window designs it and a
// language file gives it, keeps its words, and the box shows the folder it is
// given between the quotes. The language routine reads and writes the caption
// (the property "Caption"), never the folder shown.
//
// The whole caption shows, whatever the folder's length: it wraps onto the
// lines it needs at the box's width, between words where it can and within a
// folder's name where one is longer than a line; heightForWidth says how tall
// the box must be for that.

#include <QCheckBox>
#include <QString>

class QTextLayout;

class FolderCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // Where folder is empty, the caption is shown as it is.
    FolderCheckBox(const QString& caption, QString folder, QWidget* parent);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The whole caption is the box's, as a click on its text checks it.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    // Where the caption begins, right of the box itself.
    int TextIndent() const;
    // Lays the shown caption out in lines of width; the height they take.
    int LayOut(QTextLayout& layout, int width) const;

    QString caption_;
    QString folder_;
};
