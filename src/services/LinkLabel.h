#pragma once
// A label that is a link: blue text (colour 16711680), the hand cursor while the
// mouse is over it, and a click that opens the address its tooltip holds with
// the default handler. A language file can change the address by giving the
// label another tooltip.

#include <QLabel>

class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& caption, QWidget* parent = nullptr);

    // Opens the tooltip's address, as a click does; where it cannot be opened, tells why.
    void Open() const;

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
