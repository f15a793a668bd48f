#pragma once
// The common dialog: the Open dialog with the properties the windows set before showing
// it. Filter is written as the windows write it, pairs of description and patterns
// separated by "|" ("Text File (*.txt;*.prn)|*.txt;*.prn|All Files (*.*)|*.*").
//
// After a file was chosen FileName holds its full path and, unless the flags say
// NoChangeDir, the program's current directory is the file's directory. When the user
// cancels, FileName keeps what it held before.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace controls {

// Flags of the Open dialog, with the values the windows pass.
enum OpenFlags : unsigned {
  cdlOFNReadOnly = 0x1,
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNHideReadOnly = 0x4,
  cdlOFNNoChangeDir = 0x8,
  cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000,
  cdlOFNShareAware = 0x4000,
};

class CommonDialog : public QObject {
  Q_OBJECT
 public:
  explicit CommonDialog(QObject* parent = nullptr);

  int MaxFileSize = 260;
  unsigned Flags = 0;
  QString FileName;
  QString DialogTitle;
  QString Filter;
  int FilterIndex = 1;  // 1-based, as the windows count the filter pairs
  QString InitDir;
  int HelpCommand = 0;
  int HelpContext = 0;

  // Shows the Open dialog (Action 1) modally over `parent`. Returns whether a file was chosen.
  bool ShowOpen(QWidget* parent = nullptr);

  // The filter in the form of a Qt name-filter list.
  static QStringList NameFilters(const QString& filter);

  // Tests replace the dialog: the hook gets the dialog's settings and answers the chosen
  // path, or nothing for Cancel. Returns the previous hook.
  using OpenHook = std::function<std::optional<QString>(const CommonDialog&)>;
  static OpenHook SetOpenHook(OpenHook hook);
};

}  // namespace controls
