/*
 * Parses help text line by line into topics and answers look-ups by number, by title prefix and
 * for the contents page. The look-ups return pointers into the file's own topic list, so these
 * hold only while that HelpFile lives and its list is unchanged.
 */
#include "HelpFile.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace platform::win {

// When a number occurs twice, the first topic in the file wins.
const HelpTopic* HelpFile::Find(quint32 context) const {
  for (const HelpTopic& t : topics)
    if (t.context == context) return &t;
  return nullptr;
}

const HelpTopic* HelpFile::Contents() const {
  // A contents number that no topic carries falls back to the first topic.
  if (contentsContext)
    if (const HelpTopic* t = Find(*contentsContext)) return t;
  return topics.isEmpty() ? nullptr : &topics.front();
}

QList<const HelpTopic*> HelpFile::Index(const QString& key) const {
  QList<const HelpTopic*> out;
  const QString k = key.trimmed();
  for (const HelpTopic& t : topics)
    if (k.isEmpty() || t.title.startsWith(k, Qt::CaseInsensitive)) out.push_back(&t);
  // Titles that differ only in case compare equal, and the stable sort keeps them in file order.
  std::stable_sort(out.begin(), out.end(), [](const HelpTopic* a, const HelpTopic* b) {
    return a->title.compare(b->title, Qt::CaseInsensitive) < 0;
  });
  return out;
}

HelpFile ParseHelpFile(const QString& text) {
  HelpFile file;
  QString body;
  HelpTopic* current = nullptr;
  auto finish = [&] {
    if (current) {
      while (body.endsWith(QLatin1Char('\n'))) body.chop(1);
      current->text = body;
    }
    body.clear();
  };
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = normalised.split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QStringLiteral(".topic"))) {
      // For ".topic 63 Main window" the rest is "63 Main window", the blank is at 2, and so the
      // number is 63 and the title "Main window". Without a valid number the line falls through
      // and is treated as text.
      const QString rest = line.mid(6).trimmed();
      const qsizetype blank = rest.indexOf(QLatin1Char(' '));
      bool ok = false;
      const quint32 context = rest.left(blank < 0 ? rest.size() : blank).toUInt(&ok);
      if (ok) {
        // The previous topic must get its text before push_back, which may move the list's
        // elements and leave `current` dangling.
        finish();
        file.topics.push_back(HelpTopic{context, blank < 0 ? QString() : rest.mid(blank + 1).trimmed(), {}});
        current = &file.topics.back();
        continue;
      }
    }
    if (line.startsWith(QStringLiteral(".contents"))) {
      bool ok = false;
      const quint32 context = line.mid(9).trimmed().toUInt(&ok);
      if (ok) {
        file.contentsContext = context;
        continue;
      }
    }
    if (current) body += line + QLatin1Char('\n');
  }
  // No further .topic line follows the last topic, so its text is stored here.
  finish();
  return file;
}

std::optional<HelpFile> ReadHelpFile(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return std::nullopt;
  }
  HelpFile file = ParseHelpFile(QString::fromUtf8(f.readAll()));
  file.path = path;
  return file;
}

}  // namespace platform::win
