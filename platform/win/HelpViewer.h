#pragma once
// The help window: shows a topic of a help file (platform/win/HelpFile.h), the file's
// contents topic, or its index with a search box. There is one help window; a new request
// replaces what it shows.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace platform::win {

struct HelpFile;

inline constexpr unsigned HELP_CONTEXT = 0x0001;
inline constexpr unsigned HELP_QUIT = 0x0002;
inline constexpr unsigned HELP_CONTENTS = 0x0003;
inline constexpr unsigned HELP_PARTIALKEY = 0x0105;

// Opens `helpFile` in the help window: HELP_CONTEXT at topic `context`, HELP_CONTENTS at
// the contents topic, HELP_PARTIALKEY at the index searched for `key`; HELP_QUIT closes
// the window. A file that cannot be read is reported in a message box over `owner`
// ("Cannot open help file " and its path, the exclamation icon, no title) and
// gives false.
bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, quint32 context = 0,
             const QString& key = QString());

// The help window while it is open (for tests), else null.
class HelpWindow;
HelpWindow* CurrentHelpWindow();

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  void ShowFile(const HelpFile& file);
  void ShowTopic(quint32 context);
  void ShowContents();
  void ShowIndex(const QString& key);

  QString FilePath() const { return m_path; }
  QString TopicTitle() const;
  QString TopicText() const;
  QStringList IndexEntries() const;
  QString SearchKey() const;

 private:
  void FillIndex(const QString& key);

  QString m_path;
  QLineEdit* m_key;
  QListWidget* m_index;
  QLabel* m_title;
  QTextBrowser* m_text;
};

}  // namespace platform::win
