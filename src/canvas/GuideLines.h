#pragma once
// The guide lines of the page as the drag reads them: the control arrays lineH
// (horizontal guides) and lineV (vertical guides) on the page, element 0 a
// hidden template, the guides from index 1.

#include <QList>

class Form1;

// The guides' positions in page pixels, in index order from 1: a horizontal
// guide's top for lineH, a vertical guide's left for lineV.
QList<int> GuidePositions(const Form1& form, bool horizontal);
