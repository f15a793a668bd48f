#pragma once
// Help files: numbered topics, read from a UTF-8 text file.
//
//   # a comment line
//   .contents 50            the contents topic (without it: the first topic)
//   .topic 63 Main window   a topic: its context number and title; the lines after it,
//   text of the topic...    up to the next .topic, are its text
//
// Lines before the first .topic other than .contents and comments are ignored.
#include <QList>
#include <QString>
#include <optional>

namespace platform::win {

struct HelpTopic {
  quint32 context = 0;
  QString title;
  QString text;
};

struct HelpFile {
  QString path;
  QList<HelpTopic> topics;
  std::optional<quint32> contentsContext;

  const HelpTopic* Find(quint32 context) const;
  // The contents topic, or the first topic; null for a file without topics.
  const HelpTopic* Contents() const;
  // Topics whose title begins with `key` (without regard to case), in title order; every
  // topic for an empty key.
  QList<const HelpTopic*> Index(const QString& key) const;
};

// Reads a help file; nothing (and the reason in `error`) when it cannot be read.
std::optional<HelpFile> ReadHelpFile(const QString& path, QString* error = nullptr);
// Parses help-file text.
HelpFile ParseHelpFile(const QString& text);

}  // namespace platform::win
