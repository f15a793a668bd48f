/*
 * Builds the path for a server command: JoinServerPath has ServerDirectory cut a drive root,
 * strips the ending separators and appends the file name.
 */
#include "ServerDirectory.h"

#include <QRegularExpression>

QString ServerDirectory(const QString& directory) {
  static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:\\\\$"));
  return driveRoot.match(directory).hasMatch() ? directory.left(2) : directory;
}

QString JoinServerPath(const QString& directory, const QString& fileName) {
  QString dir = ServerDirectory(directory);
  while (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  QString path = dir + QLatin1Char('/') + fileName;
  // Runs on the joined text, so backslashes in the file name change too: SUB\SALES becomes
  // SUB/SALES.
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return path;
}
