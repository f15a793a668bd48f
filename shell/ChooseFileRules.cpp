/*
 * Works out paths, patterns and outline contents for the server file choosers. The directory and
 * rows of a listing go through ShownDirectory and FillDirectoryOutline into the outline; a chosen
 * item comes back as a path through OutlineItemPath, and typed text through ResolveTypedFileName.
 * Functions that depend on the kind of server take it as an argument; only IsUnixServer reads it
 * from g_Session.
 */
#include "ChooseFileRules.h"


#include "CommandText.h"
#include "OutlineItems.h"
#include "SessionState.h"
#include "TextHelpers.h"

QString g_strRemoteFileMode;
QString g_strRemoteFileChoice;

namespace {

const QString kSlash = QStringLiteral("/");
const QString kBackslash = QStringLiteral("\\");

QString Slashes(QString s) { return s.replace(QLatin1Char('\\'), QLatin1Char('/')); }
QString Backslashes(QString s) { return s.replace(QLatin1Char('/'), QLatin1Char('\\')); }

// Every run of the separator as one.
QString CollapseRuns(const QString& s, QChar separator) {
  QString out;
  out.reserve(s.size());
  for (const QChar c : s)
    if (!(c == separator && out.endsWith(separator))) out += c;
  return out;
}

}  // namespace

bool IsUnixServer() { return g_Session.strServerSystem == QLatin1String("UNIX"); }

QList<RemoteFileType> RemoteFileTypes(bool unixServer) {
  if (unixServer)
    return {{"All Files (*)", "*"}, {"Databases (*.DB, *.db)", "*.DB, *.db"}, {"JXF Files (*.JXF, *.jxf)", "*.JXF, *.jxf"}};
  return {{"All Files (*.*)", "*.*"}, {"Databases (*.db)", "*.db"}, {"JXF Files (*.jxf)", "*.jxf"}};
}

QString PatternOfType(const QString& entry, bool unixServer) {
  for (const RemoteFileType& t : RemoteFileTypes(unixServer))
    if (t.entry == entry) return t.pattern;
  return QString();
}

// The numbers are positions in the lists of RemoteFileTypes, so the two must change together.
int FileTypeIndexForMode(const QString& mode) {
  if (mode == QLatin1String("OPEN_DATABASE_FILE")) return 1;
  if (mode == QLatin1String("OPEN_JXF_FILE")) return 2;
  return 0;
}

QString ListingDirectory(const QString& dir) { return dir.isEmpty() ? kSlash : Slashes(dir); }

QString ShownDirectory(const QString& dir, bool unixServer) {
  return unixServer ? CollapseRuns(dir, QLatin1Char('/')) : CollapseRuns(Backslashes(dir), QLatin1Char('\\'));
}

void FillDirectoryOutline(controls::OutlineItems& outline, const QList<DirectoryRow>& rows, const QString& shownDir,
                          bool unixServer) {
  outline.Clear();
  outline.SetReDraw(false);
  int deepest = 0;
  int parent = 0;
  for (const DirectoryRow& row : rows) {
    if (row.level <= 0) {
      outline.AddItem(row.name);
      deepest = 0;
      continue;
    }
    if (deepest < row.level) {
      parent = outline.ListCount() - 1;
      outline.SetExpand(parent, true);
      deepest = row.level;
    }
    outline.AddItem(row.name, parent);
  }
  const int n = static_cast<int>(rows.size());
  if (n > 0) {
    outline.SetExpand(parent, true);
    int selected;
    if (n == deepest + 1) {
      const int s = CountOccurrences(shownDir, unixServer ? kSlash : kBackslash);
      selected = deepest == 0 ? s - 1 : s;
    } else {
      selected = deepest - 1;
    }
    // A directory written with a separator at its end (or any other surprise) must not
    // select past the items: the directory's own item is then the last item of its path.
    if (selected < 0 || selected >= outline.ListCount()) selected = n == deepest + 1 ? deepest : deepest - 1;
    outline.SetListIndex(qBound(0, selected, outline.ListCount() - 1));
  }
  outline.SetReDraw(true);
}

QString OutlineItemPath(const controls::OutlineItems& outline, int index, bool unixServer) {
  if (index < 0 || index >= outline.ListCount()) return QString();
  QStringList parts;
  for (int i = index; i >= 0; i = outline.Parent(i)) parts.prepend(outline.List(i));
  QString path = kSlash + parts.join(kSlash);
  path = ReplaceAll(path, QStringLiteral("///"), kSlash);
  path = ReplaceAll(path, QStringLiteral("//"), kSlash);
  path = ReplaceAll(path, QStringLiteral("\\/"), kSlash);
  path = ReplaceAll(path, QStringLiteral("/\\"), kSlash);
  if (!unixServer) path.remove(0, 1);
  return path;
}

int MatchingDriveIndex(const QStringList& entries, const QString& currentDir) {
  const QString head = Backslashes(currentDir).left(2);
  for (int i = 0; i < entries.size(); ++i)
    if (entries[i].left(2) == head) return i;
  return -1;
}

TypedFileName ResolveTypedFileName(const QString& typed, const QString& currentDir, const QString& driveRoot,
                                   bool unixServer) {
  TypedFileName out;
  // This also catches ../, which ends in the same two characters.
  if (InStrNoCase(typed, QStringLiteral("./")) > 0) {
    out.kind = TypedFileName::Kind::Unsupported;
    return out;
  }
  if (typed.contains(QLatin1Char('*'))) {
    out.text = Slashes(typed);
    out.kind = out.text.contains(QLatin1Char('/')) ? TypedFileName::Kind::PatternWithDirectory
                                                    : TypedFileName::Kind::Pattern;
    if (out.kind == TypedFileName::Kind::Pattern) out.text = typed;
    return out;
  }
  QString path = typed;
  if (!unixServer) {
    if (path.startsWith(QLatin1Char('\\')))
      path = CollapseRuns(Backslashes(driveRoot + path), QLatin1Char('\\'));
    // The length is tested first because path[1] needs two characters. A relative x.db in c:\data
    // becomes c:\data\x.db.
    if (path.size() < 2 || path[1] != QLatin1Char(':')) {
      const bool ends = currentDir.endsWith(QLatin1Char('\\')) || currentDir.endsWith(QLatin1Char('/'));
      path = currentDir + (ends ? QString() : kBackslash) + path;
    }
    if (path.size() == 2) path += kBackslash;
  } else if (!path.startsWith(QLatin1Char('/'))) {
    path = (currentDir == kSlash ? QString() : currentDir) + kSlash + path;
  }
  out.text = CollapseRuns(Slashes(path), QLatin1Char('/'));
  return out;
}
