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
// have. Every failure is told to the user (messages 1 and 2 of Module1, or the
// tool-path dialog left unconfirmed) and gives false. Either way the temporary
// AVI, the encoders' scripts, batch and side files are gone afterwards.
//
// The encoders' scripts, batch and picture copies have fixed names in the
// program and work folders: an encoder runs while the builder holds the work
// folder (HoldWorkFolder), and while another copy of the program holds it the
// builder says so at once, with the build's message, and gives false. What an
// encoder stopped part way left for the output goes before the video is made.

#include <functional>
#include <QImage>
#include <QString>
#include <QStringList>

// A series of video frames made one at a time, so that none waits on disk.
struct MenuFrames {
    int count = 0;
    std::function<QImage(int index)> frame;  // a null picture stops the video with an error
};

bool BuildAviFromPic(const QString& temporaryAvi, const QString& output, const QString& picture, double frameRate,
                     const QString& soundPath);
bool BuildAviFromPics(const QString& temporaryAvi, const QString& output, const QStringList& pictures, double frameRate,
                      const QString& soundPath);

// The same from frames in memory: they go into the temporary AVI (also with
// UseOnlyVD, which then encodes that AVI), never into picture files.
bool BuildAviFromFrames(const QString& temporaryAvi, const QString& output, const MenuFrames& frames, double frameRate,
                        const QString& soundPath);

// The command line that has cli.exe encode the temporary AVI into the output.
QString CliCommandLine(const QString& cliPath, const QString& temporaryAvi, const QString& output);
