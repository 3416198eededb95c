#pragma once
// Small routines shared by the windows of every subsystem.

#include <cstdint>
#include <optional>
#include <QString>
#include <QStringList>

class QWidget;

// Moves form so that its centre lies on the centre of reference, as far as its
// caption stays on the screen.
void CenterForm(QWidget& form, const QWidget& reference);

// The text before the last separator ("\" or "/"); the whole text when there is none.
QString GetPathOfFile(const QString& path);
// The text after the last separator; the whole text when there is none.
QString GetFileNameOfPath(const QString& path);
// The text before the last "."; the whole text when there is none.
QString RemoveExtension(const QString& fileName);

int32_t MinLong(int32_t a, int32_t b);

// Splits a colour written in hexadecimal (blue, green, red) into its bytes. The
// text is cut to its last six characters and padded with leading zeros; a pair
// that is not hexadecimal leaves its byte unchanged.
void HexToRGB(QString& hex, uint8_t& red, uint8_t& green, uint8_t& blue);
// Splits a colour number blue*65536 + green*256 + red (negative values by their
// two's complement digits) into its bytes.
void ColorToRGB(int32_t color, uint8_t& red, uint8_t& green, uint8_t& blue);

// Message 6 of Module1 ("There was an error working with the file:"), the file
// and, after an empty line, why it could not be used.
QString FileErrorText(const QString& file, const QString& why);

// "hh:mm:ss.mmm"; hours keep all their digits.
QString SecondsToTimecode(float seconds);

// True only in a development build.
bool InIDE();
// Tests give InIDE the answer they need; nothing restores the build's own answer.
void SetInIDEForTests(std::optional<bool> answer);

// The sub-folders of folder at indexes 1..count of list (index 0 empty; an empty
// list when there are none); returns the count. A separator is appended to folder
// when it has none at its end.
int32_t GetSubFolders(QString& folder, QStringList& list);

class PictureBox;
// The auto-hide pin of the property windows' caption bars, drawn in the
// picture's fore colour with one-pixel lines: lying with the needle to the left
// (width x height) when not pinned, upright with the needle down when pinned
// (height wide, width less a quarter high; the size used is written back). It is
// centred in left, top, right, bottom, or in the whole picture when left and top
// are both -1. With fit the size is the picture's less 2 on each axis; with
// clear the picture is cleared to its back colour first. A size below 1 without
// fit beeps, shows message 7 and draws nothing.
void DrawAutoHideGlyph(PictureBox& picture, bool pinned, bool fit, int32_t& width, int32_t& height, int32_t left,
                       int32_t top, int32_t right, int32_t bottom, bool clear);
