/*
 * Asks for page values and files, and turns typed text into usable numbers and names. The asking
 * functions return nothing on Cancel, while PageSideAnswer returns nothing for a side out of
 * range, so callers test both in the same way.
 */
#include "generators/pageeditor/PageAnswers.h"

#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/vbcompat.h"
#include "services/CdlgEx.h"

#include <algorithm>
#include <limits>

std::optional<QString> AskPageValue(const QString& prompt, const QString& proposal, QWidget* owner) {
    DialogRequest request;
    request.kind = DialogKind::Input;
    request.text = prompt;
    request.title = AppTitle();
    request.defaultText = proposal;
    const DialogAnswer answer = ShowDialog(request, owner);
    if (!answer.accepted) return std::nullopt;
    return answer.text;
}

std::optional<QString> ChooseExistingFile(QWidget* owner, const QString& initDir, const QString& title,
                                          const QString& filter) {
    CdlgEx dialog;
    dialog.hOwner = owner;
    dialog.InitDir = initDir;
    dialog.CancelError = true;
    dialog.DialogTitle = title;
    dialog.Filter = filter;
    dialog.Flags = cdlOFNExplorer | cdlOFNFileMustExist;
    try {
        dialog.ShowOpen();
    } catch (const VbError&) { return std::nullopt; }
    return dialog.Filename;
}

int32_t WholeAnswer(const QString& answer) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // Clamped while still a double, because converting an out-of-range double to int32_t is
    // undefined. "2.5" gives 2, "3.5" gives 4 and "99999999999" gives 2147483647.
    return static_cast<int32_t>(std::clamp(RoundHalfEven(Val(answer)), lowest, highest));
}

std::optional<int32_t> PageSideAnswer(const QString& answer) {
    const int32_t side = WholeAnswer(answer);
    // Checked before lowering: 4099 is refused although it would lower to 4096. As both limits are
    // multiples of 4, an accepted side stays within them; 719 gives 716.
    if (side < 100 || side > kLargestPageSide) return std::nullopt;
    return side - side % 4;
}

QString MenuNameAnswer(const QString& answer) { return answer.endsWith(' ') ? answer : answer + QLatin1Char(' '); }
