#pragma once
// The rules of the server file and directory choosers that need no server and no window:
// the file types, the directory forms, the directory outline built from the server's rows,
// the path of an outline item, the drive that matches the current directory, and what a
// typed file name stands for.
//
// A UNIX server is one whose system is exactly "UNIX": its paths use slashes and it has no
// drives. Every other server has drives and backslash paths. Paths always go to the server
// with slashes.
#include <QList>
#include <QString>
#include <QStringList>

namespace controls {
class OutlineItems;
}

// The purpose of the server file chooser, set by the caller just before ChooseFile:
// "OPEN_DATABASE_FILE", "OPEN_JXF_FILE" or "" (all files). "" again after every close.
extern QString g_strRemoteFileMode;
// The path chosen in the server file chooser, slashes as separators; "" when cancelled.
extern QString g_strRemoteFileChoice;

// How far the choosers' directory outlines indent each level, in pixels: little, so that a
// deep current directory still shows in their narrow outlines.
inline constexpr int kChooserOutlineIndentPixels = 6;

// Whether the session's server is a UNIX server.
bool IsUnixServer();

struct RemoteFileType {
  QString entry;    // the text of the type list
  QString pattern;  // what it puts into the file-name box
};
// All files, databases, interchange files, in that order, as the server's system writes them.
QList<RemoteFileType> RemoteFileTypes(bool unixServer);
// The pattern of a type list entry, chosen by its exact text ("" for none).
QString PatternOfType(const QString& entry, bool unixServer);
// The type preselected for a chooser mode: 1 databases, 2 interchange files, else 0.
int FileTypeIndexForMode(const QString& mode);

// A directory as the listing sends it: "/" for an empty one, every backslash a slash.
QString ListingDirectory(const QString& dir);
// The directory as the chooser shows and keeps it after a listing: on a server other than
// UNIX every slash a backslash, and a run of separators one separator.
QString ShownDirectory(const QString& dir, bool unixServer);

// One row of the directory listing: an item's name and its level (0 = the root).
struct DirectoryRow {
  QString name;
  int level = 0;
};
// Fills the (emptied) outline from the rows (the path from the root down to the
// directory, then its subdirectories one level deeper), expands the path and selects the
// directory's own item. shownDir is the directory in its shown form.
void FillDirectoryOutline(controls::OutlineItems& outline, const QList<DirectoryRow>& rows, const QString& shownDir,
                          bool unixServer);
// The directory of an outline item: "/" and the texts from its top-level ancestor down to
// the item joined by "/", separator runs cleaned; on a server other than UNIX without the
// leading "/" (c:\ and data give c:/data).
QString OutlineItemPath(const controls::OutlineItems& outline, int index, bool unixServer);

// The index of the drive entry whose first two characters equal those of the current
// directory (slashes read as backslashes), exactly; -1 when none does.
int MatchingDriveIndex(const QStringList& entries, const QString& currentDir);

// What the text of the file-name box stands for at OK.
struct TypedFileName {
  enum class Kind {
    Unsupported,           // "./" somewhere in it (message 4312)
    PatternWithDirectory,  // a pattern with a directory part (message 4313)
    Pattern,               // list the files that match it
    Path,                  // a directory to descend into, or the file chosen
  };
  Kind kind = Kind::Path;
  QString text;  // the pattern, or the path with slashes as separators
};
// currentDir: the directory listed last (in its shown form); driveRoot: the text of the
// outline's first item.
TypedFileName ResolveTypedFileName(const QString& typed, const QString& currentDir, const QString& driveRoot,
                                   bool unixServer);
