#pragma once
// Pictures that Qt's readers read (JPEG, PNG, GIF and the other kinds), taken
// only where every row came from the file. Their readers draw what a file does
// not give (grey rows, the rows before repeated) and call the picture read:
// what a file cut short lacks is told by its own structure, from its markers,
// chunks and blocks; what a JPEG's data lack inside, by its decoder (libjpeg,
// which Qt's reader runs) taking in every scan, every word of it heard, as it
// makes the picture (jpegpicture.h); what a GIF's coded data lack, by counting
// the pixels they give.

#include <QImage>
#include <QIODevice>
#include <QString>

// The picture of an opened file, read by its content from its start, the file
// read once. A null image, with the reason in why, where a read of the file
// fails (the system's words), where the reader reads none (its words, or a
// JPEG decoder's), where the file ends before its picture does (a JPEG that
// lacks only its end marker does not, where its decoder reads every row and a
// progressive one's scans refine every coefficient to its last bit, but an
// arithmetic-coded one does, whose decoder makes up the rows its data lack
// without a word; one with its end marker does where it is sequential and the
// rows its decoder made after its data ended are not plain, as the zero bytes
// its encoder leaves out code them), where a progressive JPEG's scans, whole as a file, stop before they
// refine every coefficient to its last bit, where a JPEG's decoder says it had
// to make up rows ("The JPEG file is damaged: " and its words; rows it read
// from a run of zero bytes that filled out the file past its data among them),
// where the coded data of a GIF do not fill its picture, where a picture's
// header (a JPEG's, a GIF's screen, or what Qt's reader tells of another kind)
// declares pixels that would take more than the ceiling (PixelCeiling; "Picture
// too large: " with its size and the ceiling), or a JPEG's a side longer than
// its decoder takes (in the same words), refused before anything of its
// size is taken, and where a JPEG has more scans than any picture needs ("The JPEG
// file has more than 100 scans, ..."), refused at the first scan too many. A
// JPEG's decoder's words that leave every row as the file gives it (an unknown
// JFIF revision, bytes passed over between its headers or after its coded
// data) refuse nothing. A JPEG of a kind its decoder makes as Qt's reader does
// (grey or colour) is decoded once, to be judged and shown (JudgedJpeg).
// Readings on several threads go on at once.
QImage ReadWholePicture(QIODevice& file, QString* why);

// The most bytes a picture's pixels may take, of every kind, counted as
// CountedPictureBytes counts them: Qt's readers' allocation limit, past which
// they make no picture, or, where that limit is lifted, the largest pixel
// block of a bitmap.
qint64 PixelCeiling();

// The work the readings of pictures on a thread have done, counted where it is
// done: every byte a walk of a file's structure, a copy of its bytes or its
// decoder passes over (each pass over a byte once more), and every sample of a
// JPEG's blocks and rows its decoder makes, with the most samples one reading
// held (every component's blocks, its picture's rows). It bounds the cost of a
// reading by its bytes and pixels, whatever the machine's load: a part a file
// repeats that costs more the more there are counts more than the bytes do.
struct PictureWork {
    qint64 bytes = 0;
    qint64 samples = 0;
    qint64 samplesHeld = 0;
};
PictureWork& PictureWorkOnThisThread();
