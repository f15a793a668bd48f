#include "CommonDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace controls {

namespace {
CommonDialog::OpenHook& Hook() {
  static CommonDialog::OpenHook hook;
  return hook;
}
}  // namespace

CommonDialog::CommonDialog(QObject* parent) : QObject(parent) {}

CommonDialog::OpenHook CommonDialog::SetOpenHook(OpenHook hook) {
  OpenHook old = std::move(Hook());
  Hook() = std::move(hook);
  return old;
}

QStringList CommonDialog::NameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(QLatin1Char('|'));
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(trailingPatterns);
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    out << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

bool CommonDialog::ShowOpen(QWidget* parent) {
  std::optional<QString> chosen;
  if (Hook()) {
    chosen = Hook()(*this);
  } else {
    QFileDialog dialog(parent, DialogTitle.isEmpty() ? tr("Open") : DialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      const int index = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex - 1 : 0;
      dialog.selectNameFilter(filters[index]);
    }
    if (!InitDir.isEmpty()) dialog.setDirectory(InitDir);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().constFirst();
  }
  if (!chosen || chosen->isEmpty()) return false;
  if (MaxFileSize > 0 && chosen->size() >= MaxFileSize) return false;  // does not fit the name buffer
  const QFileInfo info(*chosen);
  if ((Flags & cdlOFNFileMustExist) && !info.isFile()) return false;
  FileName = QDir::toNativeSeparators(info.absoluteFilePath());
  if (!(Flags & cdlOFNNoChangeDir)) QDir::setCurrent(info.absolutePath());
  return true;
}

}  // namespace controls
