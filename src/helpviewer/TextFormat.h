#pragma once
// The formatted-text help viewer. Stand-in until the viewer is built: an empty
// framed area.

#include <QFrame>

class TextFormat : public QFrame {
    Q_OBJECT

public:
    explicit TextFormat(QWidget* parent = nullptr);
};
