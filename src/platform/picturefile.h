#pragma once
// Whether a JPEG, PNG or GIF file holds the whole of its picture. Their
// readers draw what a file cut short leaves out (grey rows, the rows before
// repeated) and call the picture read: the file's own structure tells, from
// its markers, chunks and blocks, without decoding it.

#include <QIODevice>
#include <QString>

// The kind of a JPEG, PNG or GIF file that ends before its picture does
// ("JPEG", "PNG", "GIF"); empty for one that holds it whole, and for a file of
// any other kind, or one too damaged to tell, which its reader judges.
QString CutShortPictureKind(QIODevice& file);
