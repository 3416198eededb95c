#pragma once
// The answers of the generator windows' input boxes: a box under the program's
// title that proposes the current value, where Cancel is no answer at all and
// an empty field is an answer. A number is the one the answer starts with (0
// when it starts with none), taken to the nearest whole number, halves to even.

#include <cstdint>
#include <optional>
#include <QString>

class QWidget;

// Nothing when the user cancels.
std::optional<QString> AskPageValue(const QString& prompt, const QString& proposal, QWidget* owner);

// The file chosen in the open-file dialog of the generator windows (explorer
// style, the file must exist); nothing when the user cancels.
std::optional<QString> ChooseExistingFile(QWidget* owner, const QString& initDir, const QString& title,
                                          const QString& filter);

// The whole number of an answer; one beyond 32 bits is held at the nearest end.
int32_t WholeAnswer(const QString& answer);

// The largest page side the size commands accept.
constexpr int32_t kLargestPageSide = 4096;

// A page width or height: nothing below 100 or above kLargestPageSide, else
// lowered to a multiple of 4 (103 gives 100).
std::optional<int32_t> PageSideAnswer(const QString& answer);

// A menu name: the answer with one blank appended unless it ends in one.
QString MenuNameAnswer(const QString& answer);
