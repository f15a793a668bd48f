/*
 * Starts a program detached from this process, with standard input on the null device, and reports
 * the error text or process id through pointers that may be null.
 */
#include "ProgramStart.h"

#include <QFileInfo>
#include <QProcess>

namespace platform::win {

bool StartProgram(const QString& program, const QStringList& arguments, QString* error, qint64* pid) {
  if (program.trimmed().isEmpty()) {
    if (error) *error = QStringLiteral("no program named");
    return false;
  }
  // Only a path is checked here, to give a clearer error; a bare name is left for startDetached to
  // find or refuse.
  if (program.contains(QLatin1Char('/'))) {
    const QFileInfo info(program);
    if (!info.exists()) {
      if (error) *error = QStringLiteral("no such file");
      return false;
    }
    if (!info.isFile() || !info.isExecutable()) {
      if (error) *error = QStringLiteral("not an executable file");
      return false;
    }
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setStandardInputFile(QProcess::nullDevice());
  qint64 started = 0;
  if (!process.startDetached(&started)) {
    if (error) *error = process.errorString();
    return false;
  }
  if (pid) *pid = started;
  return true;
}

}  // namespace platform::win
