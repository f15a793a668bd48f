#pragma once
// A directory as the user wrote it (backslashes or slashes) joined with a file name into
// the path a server command takes, the way the new-database and the export dialogs build
// it. A drive root "X:\" stands for its drive ("X:"); a separator that ends the directory
// is not doubled; every backslash of the result is a slash. "C:\" and SALES give C:/SALES,
// "C:\DATA\" gives C:/DATA/SALES, "/db" gives /db/SALES and "/" gives /SALES.
#include <QString>

// The directory with a drive root cut to its drive ("C:\" is "C:"); anything else as given.
QString ServerDirectory(const QString& directory);
QString JoinServerPath(const QString& directory, const QString& fileName);
