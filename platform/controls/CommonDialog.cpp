/*
 * Runs the colour, font and Open dialogs on the properties of CommonDialog. Each Show method takes
 * its choice from a hook if one is set, else from a Qt dialog, and collects it in an optional. The
 * properties are written only once that optional is filled, and a hook's answer goes through the
 * same final checks as the dialog's.
 */
#include "CommonDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "HookSlot.h"

namespace controls {

namespace {
// Red sits in the lowest byte: red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023.
int ColourRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QColor FromColourRef(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }
}  // namespace

CommonDialog::CommonDialog(QObject* parent) : QObject(parent) {}

CommonDialog::OpenHook CommonDialog::SetOpenHook(OpenHook hook) { return ReplaceHook(std::move(hook)); }

CommonDialog::ColorHook CommonDialog::SetColorHook(ColorHook hook) { return ReplaceHook(std::move(hook)); }

CommonDialog::FontHook CommonDialog::SetFontHook(FontHook hook) { return ReplaceHook(std::move(hook)); }

bool CommonDialog::ShowColor(QWidget* parent) {
  std::optional<int> chosen;
  if (const auto& hook = HookSlot<ColorHook>()) {
    chosen = hook(*this);
  } else {
    QColorDialog dialog(FromColourRef((Flags & cdlCCRGBInit) ? Color : 0), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() == QDialog::Accepted) chosen = ColourRef(dialog.selectedColor());
  }
  if (!chosen) return false;
  // Keeps the 24 colour bits, whatever else a hook answers.
  Color = *chosen & 0xFFFFFF;
  return true;
}

bool CommonDialog::ShowFont(QWidget* parent) {
  std::optional<FontChoice> chosen;
  if (const auto& hook = HookSlot<FontHook>()) {
    chosen = hook(*this);
  } else {
    QFont initial = parent ? parent->font() : QApplication::font();
    // A name or size that is not set leaves the parent's font in force, while bold and italic are
    // applied even when false.
    if (!FontName.isEmpty()) initial.setFamily(FontName);
    if (FontSize > 0) initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    QFontDialog dialog(initial, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (dialog.exec() == QDialog::Accepted) {
      const QFont font = dialog.selectedFont();
      // A font sized in pixels has no point size of its own; at 96 pixels to the inch, 16 pixels
      // become 12 points.
      const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
      chosen = FontChoice{font.family(), points, font.bold(), font.italic()};
    }
  }
  if (!chosen) return false;
  FontName = chosen->name;
  if (chosen->size > 0) FontSize = chosen->size;
  FontBold = chosen->bold;
  FontItalic = chosen->italic;
  return true;
}

// "Text File (*.txt;*.prn)|*.txt;*.prn" becomes "Text File (*.txt *.prn)". The patterns in the
// description are cut off, or they would stand there twice. A last part without a partner is
// dropped.
QStringList CommonDialog::NameFilters(const QString& filter) {
  QStringList out;
  const QStringList parts = filter.split(QLatin1Char('|'));
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i];
    description.remove(trailingPatterns);
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    // A pair without patterns shows every file.
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    out << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

bool CommonDialog::ShowOpen(QWidget* parent) {
  std::optional<QString> chosen;
  if (const auto& hook = HookSlot<OpenHook>()) {
    chosen = hook(*this);
  } else {
    QFileDialog dialog(parent, DialogTitle.isEmpty() ? tr("Open") : DialogTitle);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((Flags & cdlOFNFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      // An index outside the list falls back to the first filter.
      const int index = FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterIndex - 1 : 0;
      dialog.selectNameFilter(filters[index]);
    }
    if (!InitDir.isEmpty()) dialog.setDirectory(InitDir);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().constFirst();
  }
  if (!chosen || chosen->isEmpty()) return false;
  // With the default of 260 the longest path taken has 259 characters; a size of 0 sets no limit.
  if (MaxFileSize > 0 && chosen->size() >= MaxFileSize) return false;  // does not fit the name buffer
  const QFileInfo info(*chosen);
  // Checked again here because a hook's answer has not passed through the dialog.
  if ((Flags & cdlOFNFileMustExist) && !info.isFile()) return false;
  // A relative path depends on the current directory, so it is made absolute before that directory
  // changes.
  FileName = QDir::toNativeSeparators(info.absoluteFilePath());
  if (!(Flags & cdlOFNNoChangeDir)) QDir::setCurrent(info.absolutePath());
  return true;
}

}  // namespace controls
