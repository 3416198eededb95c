#pragma once
// The help document of the property pane: one section per element of the project
// file, in the help viewer's bracket mark-up, lines separated by CR LF.

#include <QString>

// What the pane puts before every section: the look of the framed attribute rows.
inline constexpr char kHelpBoxPrefix[] = "[am2][amt2][ab3x1][abc16744576]";

const QString& NodeHelpDocument();

// The section of an element: from its heading up to five characters before the
// next heading, or to the end of the document for the last one. The heading is
// found as the element name followed by "[", without regard to case; a null text
// when the document has no such heading.
QString NodeHelpSection(const QString& elementName);
