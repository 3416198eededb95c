/*
 * Registers a callback that puts the text it is given into a warning box with a single OK button;
 * no box appears until that callback is run.
 */
#include "platform/ffmpegnotice.h"

#include "platform/dialogs.h"
#include "platform/ffmpeg.h"

void InstallFfmpegMissingNotice() {
    SetFfmpegMissingNotice([](const QString& missing) {
        MsgBox(QStringLiteral("Movies cannot be decoded or made: FFmpeg could not be loaded.\r\n%1\r\n\r\n"
                              "Everything else works as before. To work with movies, install FFmpeg's "
                              "libraries and start the program again.")
                   .arg(missing),
               vbOKOnly | vbExclamation);
    });
}
