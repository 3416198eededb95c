#pragma once
// "cli.exe": encodes a video again as DivX (MPEG-4 Part 2 tagged "DIVX") at the
// input's size, frame count and rate, without its sound and without side files.
//
//   cli.exe -i IN -o OUT [-q]
//
// Progress goes to out as key=value lines; without -q a closing summary follows.
// A failure's reason goes to err. Exit code 0 on success, 1 when the encoding
// failed, 2 for a command line it does not take (with its usage).

#include <ostream>
#include <QStringList>

int RunCli(const QStringList& arguments, std::ostream& out, std::ostream& err);
