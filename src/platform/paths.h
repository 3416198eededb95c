#pragma once
// One path policy for the whole program. Two kinds of text name a file:
//
// - A path: what the system gave (a file dialog's choice, a folder listed on
//   disk, the program's arguments, a line of the auto-save copies' list, the
//   settings file) and what the program joins from paths. It is a Linux path,
//   used as it stands: "/" alone separates, and "\" is a character of a name.
// - A location: a file's name as a document stores it (a project file, a menu
//   template, the muxer's copy of the project, the overlay named in a button).
//   Documents from elsewhere separate folders with "\". The project tree keeps
//   a location as its file has it, so that open then save gives the same
//   bytes; a location is turned into a path by PathFromLocation where it is
//   used as one (project/MediaSources.h: PathOfLocation, FileNameOfLocation).
//
// So a path holding "\" cannot be stored as a location: it would be read back
// as another file. Where the program would make such a path a location (a
// movie or background chosen, a Save As rewriting locations for another
// folder, the muxer's copy, a template's background), it refuses with
// a message naming the character (LocationCannotHold) and writes nothing.
//
// A path is absolute when it starts with "/" or has ":" as its second
// character (a drive path, as a location from elsewhere may give).

#include <QString>

bool IsPathSeparator(QChar c);
// Index of the last "/", or -1.
qsizetype LastSeparatorIndex(const QString& path);
bool EndsWithSeparator(const QString& path);

bool IsAbsolutePath(const QString& path);

// folder + "/" + name, without doubling a separator the folder already ends in.
QString JoinPath(const QString& folder, const QString& name);

// A location read from a document as a path: its "\" separators become "/".
QString PathFromLocation(const QString& location);

// The character a stored location cannot keep, "\": it reads back as "/".
inline constexpr char16_t kLocationSeparator = u'\\';
// Whether path, stored as a location, would read back as another path.
bool LocationCannotHold(const QString& path);

// The path as a message shows it on one line of its own: a line break ("\n",
// "\r") as "↵", any other control character but TAB as the replacement
// character U+FFFD.
QString PathOnOneLine(const QString& path);

// An absolute path as it stands; a relative one below baseFolder.
QString ResolvePath(const QString& baseFolder, const QString& path);

// The file a path reaches as the file system resolves it, links and ".." taken
// in the order they stand: an existing file's own canonical path, else its
// existing folder's followed by its name, else the path cleaned as text. A
// link leading nowhere reaches the file it names, which a write through it
// makes; links in a loop reach the path's own name.
QString ReachedPath(const QString& path);

// The path with its folder named where the file system reaches it (links and
// ".." taken in the order they stand) and its own name as it stands, so that a
// link there stays the link: what a file written beside it, or renamed onto it,
// must be named by. Cleaned as text when the folder is not there.
QString InReachedFolder(const QString& path);

// The location that names file from folder, both as the file system resolves
// them (links and ".." taken in the order they stand on either side): relative
// from the folder's real place where a path from there reaches the file, else
// absolute. A link to the file itself stays named as it is.
QString LocationFrom(const QString& folder, const QString& file);

// Whether a file's name (without its folder) is no longer than a name may be
// (255 bytes as the file system takes it).
bool NameFits(const QString& name);
// The name of a file of the program's own beside the file name: name followed by
// ending, name cut short between characters where the whole would be longer
// than a file's name may be (255 bytes as the file system takes it).
QString NameWithEnding(const QString& name, const QString& ending);

// The path with the extension of its file name (the text from the name's last ".")
// replaced by extension, which starts with "."; a name without one gets it added.
QString ReplaceExtension(const QString& path, const QString& extension);

// Where the muxer leaves its messages for an output file: beside it, with the
// extension replaced by ".log". The build and the muxer both name it this way.
QString LogPathFor(const QString& outputPath);

// True for a path that names a JPEG picture by its ".jpg" extension, in any
// letter case ("MENU.JPG" too); the path itself is left as it stands.
bool IsJpegPath(const QString& path);
