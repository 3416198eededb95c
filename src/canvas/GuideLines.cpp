#include "canvas/GuideLines.h"

#include "mainwindow/Form1.h"
#include "platform/picturebox.h"

#include <algorithm>
#include <utility>

QList<int> GuidePositions(const Form1& form, bool horizontal) {
    QList<std::pair<int, int>> guides;  // index, position
    const char* name = horizontal ? "lineH" : "lineV";
    for (const QWidget* line : form.Picture1->findChildren<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
        const int index = line->property("Index").toInt();
        if (index > 0) guides.append({index, horizontal ? line->y() : line->x()});
    }
    std::sort(guides.begin(), guides.end());
    QList<int> positions;
    for (const auto& [index, position] : guides) positions << position;
    return positions;
}
