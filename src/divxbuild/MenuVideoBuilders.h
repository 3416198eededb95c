#pragma once
// The menu-video builders of the shared module: a DivX video from one picture
// (a still of five seconds) or from a list of pictures (one frame each, the
// first doubled). Each first writes a temporary AVI with the AVI writer, then
// has the encoder chosen in the options make the output from it: VirtualDubMod
// (with the sound, when one is given), cli.exe, or, with DonNotInvolveCliExe,
// a plain rename. With UseOnlyVD, VirtualDubMod encodes the pictures
// themselves and no temporary AVI is written.
//
// True only when the output was made: a readable AVI with the frames it should
// have. Otherwise false: the user left the tool-path dialog unconfirmed (a
// cancel, which leaves failure empty), or the failure is told (messages 1 and
// 2 of Module1), in a box or, for a caller that words it itself, written to
// failure.
//
// An encoder runs in a folder of the run's own in the work folder
// (platform/runfolder.h), never in the folder the program was started from:
// the temporary AVI, the picture copies, the encoder's script or batch and the
// video it makes are written there, and the folder goes with whatever the run
// left in it, the side files an encoder writes where it runs, beside its input
// or beside its output among them. The video, once checked, takes the output's
// place whole (MoveFile, wholefile.h), also where the work folder lies on
// another file system; the encoder is never handed the output's name. Nothing
// is deleted by its name from a folder of the user's, so a file of the user's
// stays whatever its name and whenever it came. A relative path counts from
// the current folder, and the encoder is given it whole.
//
// Where the temporary AVI itself becomes the output (DonNotInvolveCliExe) it is
// a part of the output's (outputfile.h), named after it with the program's
// mark, a number and ".avi.avi", and locked while the builder lives: one that a
// builder killed part way left is removed when a video is made in that folder
// again, of that name or another, while another copy's, still being written,
// stays.
//
// An encoder runs while the builder holds the work folder (HoldWorkFolder);
// while another copy of the program holds it the builder says so at once, with
// the build's message, and gives false. What an encoder stopped part way left
// for the output goes before the video is made.

#include <functional>
#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// A series of video frames made one at a time, so that none waits on disk.
struct MenuFrames {
    int count = 0;
    std::function<QImage(int index)> frame;  // a null picture stops the video with an error
};

bool BuildAviFromPic(const QString& output, const QString& picture, double frameRate, const QString& soundPath,
                     QString* failure = nullptr);
bool BuildAviFromPics(const QString& output, const QStringList& pictures, double frameRate, const QString& soundPath,
                      QString* failure = nullptr);

// The same from frames in memory: they go into the temporary AVI (also with
// UseOnlyVD, which then encodes that AVI), never into picture files.
bool BuildAviFromFrames(const QString& output, const MenuFrames& frames, double frameRate, const QString& soundPath,
                        QString* failure = nullptr);

// A menu video's failure: told in a box (with style, over owner), or, where
// failure is given, written there for the caller to word.
void TellMenuVideoFailure(const QString& text, int style, QString* failure, QWidget* owner = nullptr);

// The command line that has cli.exe encode the temporary AVI into the output.
QString CliCommandLine(const QString& cliPath, const QString& temporaryAvi, const QString& output);
