#pragma once
// The last stage of "Create DivX": the overlay stage's menu files and the project
// copy become the output file through "FinalDivX.bat"; the muxer's log is judged,
// the result opened and the work folder emptied as the options say.

#include <optional>
#include <QString>
#include <QStringList>

class Form1;
class QWidget;

// Runs the overlay stage (unless the menu files an earlier build left are reused,
// see ReusesEarlierOverlays), then makes the output file. Does
// nothing while no project has been opened or created in this run. The canvas's
// highlight colours are put back after the overlay stage.
void CreateDivXwithOverlays(Form1& form);

// Raises the build's stop when a file of the project (the project file, a
// title's movie, a menu's background) or the output, where it is known before the
// build, lies in the work folder, whose files the build writes and deletes, or
// when that output's folder is missing or its name is longer than a name may be.
void RequireUsableBuildPlaces();

// The output file by NewDivXSaveToFolder: 1 beside the project, 2 as chosen in a
// save dialog (nothing when it is cancelled), any other value in the folder it
// names. A name not chosen in the dialog is the project's, without its
// extension, followed by ".divx"; with replaceExistDivX an existing file of that
// name is the output, which the muxer replaces only once it has made the new
// file, else the first free name with "_" and a number is taken. Raises the
// build's stop when the folder is missing, when the output lies in the work
// folder, when it would replace a file the project uses, or when its name is
// longer than a name may be.
std::optional<QString> ChooseOutputFile(Form1& form);

// The lines of "FinalDivX.bat" making output from the project copy.
QStringList FinalDivXLines(const QString& output);

// Deletes the build's files in the work folder (BuildState::WorkFiles) as
// deleteTemp, deleteBmp and deleteDivX say: with deleteTemp all of them, those
// that killed or earlier builds left there by the builds' record
// (RecordedBuildFiles), the parts that stopped muxers noted there and the
// folders of encoders' runs that ended; else this build's ".bmp" and ".divx"
// files. Nothing else of the folder is touched, which may be a folder of the
// user's that "tmp" leads to. After a failed build "divxmux.log" and keptLog
// (the log shown) stay. Files that cannot be deleted are named in one message;
// the others are deleted all the same. The record keeps the files that stay.
void CleanWorkFolder(bool failed, const QString& keptLog, QWidget* parent);
