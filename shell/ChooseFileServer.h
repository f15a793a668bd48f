#pragma once
// What the server file and directory choosers ask the server, through the Director with
// the context "LOCAL" (listings, drives, the server's current directory) and through value
// fetches (what a path names). Directories and paths go out with slashes, quoted at the
// level where they stand. A listing that answers a log shows it (exclamation icon, the
// program's title) and fails.
#include <QList>
#include <QString>
#include <QStringList>

#include "ChooseFileRules.h"

// The command texts.
QString DirectoryListingCommand(const QString& dir);
QString FileListingCommand(const QString& dir, const QString& pattern);
QString ChdirCommand(const QString& dir);
QString FileQuery(const QString& path, bool directoryQuestion);

// The directory outline's rows of dir (sent as ListingDirectory(dir)); false when the
// listing failed (its log shown).
bool ListRemoteDirectory(const QString& dir, QList<DirectoryRow>& rows);
// The names of the files of dir that match the pattern; false when the listing failed.
bool ListRemoteFileNames(const QString& dir, const QString& pattern, QStringList& names);
// The server's own current directory and drive follow dir.
void ServerChdir(const QString& dir);
// The server's drives, lower-cased, in its order (none when it answers none).
QStringList ServerDrives();

enum class PathAnswer { Yes, No, Failed };
// Whether the path is a directory (directoryQuestion) or names anything at all. Failed:
// the question itself failed (the server's message is in g_Session.strLogText).
PathAnswer AskRemotePath(const QString& path, bool directoryQuestion);
// Shows why a question failed: the server's message, else the channel's.
void ShowRemoteFailure();

// The directory chooser's start when it has none: the server's path variable (ltvpath) on
// a server other than UNIX, its HOME on a UNIX server, "/" when that is empty too.
QString ServerStartDirectory(bool unixServer);
