#pragma once
// Pictures that Qt's readers read (JPEG, PNG, GIF and the other kinds), taken
// only where every row came from the file. Their readers draw what a file does
// not give (grey rows, the rows before repeated) and call the picture read:
// what a file cut short lacks is told by its own structure, from its markers,
// chunks and blocks; what a JPEG's data lack inside, by the decoder's own
// words; what a GIF's coded data lack, by counting the pixels they give.

#include <QImage>
#include <QIODevice>
#include <QString>

// The picture of an opened file, read by its content from its start. A null
// image, with the reason in why, where the reader reads none (its words), where
// the file ends before its picture does (a baseline JPEG that lacks only its
// end marker does not, where its decoder reads every row), where a JPEG's
// decoder says what leaves it unknown whether every row came from the file
// ("The JPEG file is damaged: " and its words), and where the coded data of a
// GIF do not fill its picture.
QImage ReadWholePicture(QIODevice& file, QString* why);
