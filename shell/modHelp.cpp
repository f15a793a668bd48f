/*
 * Stores the help file's path and a context id for each window, and opens the file at that id. The
 * id lives in a dynamic property of the widget, so it goes when the widget goes.
 */
#include "modHelp.h"

#include <QFileInfo>
#include <QWidget>

#include "HelpViewer.h"
#include "UserInteraction.h"

namespace {
QString& HelpFile() {
  static QString file;
  return file;
}
constexpr char kHelpContextProperty[] = "HelpContextID";
}  // namespace

void SetAppHelpFile(const QString& path) { HelpFile() = path; }
QString AppHelpFile() { return HelpFile(); }

void SetHelpContextId(QWidget* window, int id) {
  if (window) window->setProperty(kHelpContextProperty, id);
}

// A property that was not set converts to 0, so 0 stands for no context.
int HelpContextId(const QWidget* window) { return window ? window->property(kHelpContextProperty).toInt() : 0; }

// The id, the path and the file are checked in turn; the first that fails gives its message and
// ends the call.
void ShowFormHelp(QWidget* form) {
  const int id = HelpContextId(form);
  if (id == 0) {
    ShowMessage(QStringLiteral("Help for this dialog box does not exist."), QString(), MsgIcon::Exclamation);
    return;
  }
  const QString file = AppHelpFile();
  if (file.isEmpty()) {
    ShowMessage(QStringLiteral("Cannot locate the application help file."), QString(), MsgIcon::Exclamation);
    return;
  }
  if (!QFileInfo(file).isFile()) {
    ShowMessage(QStringLiteral("Cannot open help file ") + file, QString(), MsgIcon::Exclamation);
    return;
  }
  platform::win::WinHelp(nullptr, file, platform::win::HELP_CONTEXT, static_cast<quint32>(id));
}
