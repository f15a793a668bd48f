/*
 * Reads the eleven properties of one database from the server, holds them as text, checks edits
 * and writes them all back in one command. Load fills m_values and pads it to eleven entries;
 * Change stores an edit and may then warn, while Edit stores it without a check. Save hands the
 * list to SetPropertiesCommand, which turns the texts into command values through SetPropertyValue
 * and stops at the first one of the wrong form. Load has to run before any edit, because Edit
 * ignores a row that has no entry in the list yet.
 */
#include "frmDBPropRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QVariant>
#include <optional>

#include "CommandChannel.h"
#include "CommandText.h"
#include "ResStrings.h"
#include "ReplyCursor.h"
#include "SessionState.h"
#include "SetupCommands.h"
#include "UserInteraction.h"

namespace {

constexpr int kAttachOrderRow = 2;
constexpr int kLanguageDimensionRow = 5;
constexpr int kPathRow = 6;

// A sign may lead but needs a digit after it: "-1" and "+5" pass, while "1.5", "-" and an empty
// text do not. The size of the number is not limited here.
bool IsWholeNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
  return number.match(text).hasMatch();
}

bool IsYesNo(const QString& text) {
  return text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ||
         text.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0;
}

// One value of SETPROP, or nothing when its text has the wrong form.
std::optional<QString> SetPropertyValue(int row, const QString& text) {
  // The empty test comes first, so an empty cell in any row, ReadOnly included, goes out as NA
  // without quotes and is not refused for its form.
  if (text.isEmpty()) return QStringLiteral("NA");
  if (row == kReadOnlyRow)
    return text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0 ? QStringLiteral("'RO'")
                                                                        : QStringLiteral("'RW'");
  if (PropertyQuoted(row)) return QuoteNestedArgument(text);
  // Only rows 2, 3 and 12 get this far. A text of blanks alone passed the empty test above, so it
  // is trimmed to nothing here and refused.
  const QString typed = text.trimmed();
  if (row == kAttachOrderRow ? IsWholeNumber(typed) : IsYesNo(typed)) return typed;
  return std::nullopt;
}

}  // namespace

// Rows 2 to 12 map to ids 2911 to 2921, so 2910 is skipped after the heading's 2909; a row outside
// the grid gives 0.
int PropertyNameId(int row) {
  if (row == 1) return 2909;
  return row >= 2 && row <= kPropertyRows ? 2909 + row : 0;
}

QString PropertyDescription(int row) {
  return row >= 2 && row <= kPropertyRows ? GetResString(2922 + row) : QString();
}

bool PropertyQuoted(int row) { return row >= 4 && row <= kReadOnlyRow; }

QString ShownPropertyValue(const QString& value) {
  if (value == QLatin1String("RW") || value == QLatin1String("NO")) return GetResString(2922);
  if (value == QLatin1String("YES") || value == QLatin1String("RO")) return GetResString(2923);
  return value;
}

QString GetPropertiesCommand(const QString& database) {
  return QStringLiteral("Call vdl.DBMntProp('GETPROP','") + QuoteNestedString(database) + QStringLiteral("')");
}

// The values go by position, so each row must add exactly one, and a list that is too short is
// filled up with NA. With database DEMO and the values "3" and "Yes", the text is Call
// vdl.DBMntProp('SETPROP','DEMO',3,Yes, followed by nine NA and the closing bracket.
SetPropertiesText SetPropertiesCommand(const QString& database, const QStringList& values) {
  QString command = QStringLiteral("Call vdl.DBMntProp('SETPROP','") + QuoteNestedString(database) +
                    QLatin1Char('\'');
  for (int row = 2; row <= kPropertyRows; ++row) {
    const QString text = row - 2 < values.size() ? values[row - 2] : QString();
    const std::optional<QString> value = SetPropertyValue(row, text);
    if (!value) {
      const QString what = row == kAttachOrderRow ? QStringLiteral(" must be a whole number.")
                                                  : QStringLiteral(" must be Yes or No.");
      return SetPropertiesText{QString(), GetResString(PropertyNameId(row)) + what};
    }
    command += QLatin1Char(',') + *value;
  }
  return SetPropertiesText{command + QLatin1Char(')'), QString()};
}

QString LanguageDimensionQuery(const QString& dimension, const QString& database) {
  return QStringLiteral("VDL.VLDLANGDIM ('") + QuoteLiteral(dimension) + QStringLiteral("', '") +
         QuoteLiteral(database) + QStringLiteral("')");
}

QString PathExistsQuery(const QString& path) {
  return QStringLiteral("filequery('") + QuoteLiteral(path) + QStringLiteral("', exists)");
}

void DatabaseProperties::Load() {
  BusyLevel busy;
  m_values.clear();
  // If the call fails or returns no data, the list still gets its eleven entries, all empty.
  // Fields beyond the eleventh are ignored.
  if (RunDirector(QString(), GetPropertiesCommand(m_database)) && g_Session.iDataBlocks > 0) {
    // Every field is read as text, whatever its type, so that nothing shows empty and goes
    // back as NA.
    for (int32_t f = 1; f <= g_Session.iFields && m_values.size() < kPropertyRows - 1; ++f) {
      SelectField(f);
      m_values << ShownPropertyValue(FieldText());
    }
  }
  while (m_values.size() < kPropertyRows - 1) m_values << QString();
}

void DatabaseProperties::Edit(int row, const QString& value) {
  if (row >= 2 && row <= kPropertyRows && row - 2 < m_values.size()) m_values[row - 2] = value;
}

void DatabaseProperties::Change(int row, const QString& value) {
  if (row < 2 || row > kPropertyRows) return;
  // The value is stored before the checks, so a warning does not undo the edit and Save still
  // sends it.
  Edit(row, value);
  if (row == kLanguageDimensionRow) CheckLanguageDimension(value);
  if (row == kPathRow && !value.isEmpty()) CheckPath(value);
}

void DatabaseProperties::CheckLanguageDimension(const QString& value) {
  const QVariant valid = FetchValue(QString(), LanguageDimensionQuery(value, m_database));
  // No answer, zero and a text that is not a number all count as an unknown dimension.
  if (valid.isValid() && valid.toDouble() != 0.0) return;
  ShowMessage(value + GetResString(2904), QString(), MsgIcon::Information);
}

void DatabaseProperties::CheckPath(const QString& value) {
  bool found = false;
  if (g_Session.iRemote == 1) {
    const QVariant exists = FetchValue(QStringLiteral("REMOTE"), PathExistsQuery(value));
    found = exists.isValid() && exists.toDouble() != 0.0;
  } else {
    // Without a remote session the file is looked up on this machine, and a file of zero length
    // counts as not found.
    const QFileInfo file(value);
    found = file.exists() && file.size() > 0;
  }
  if (found) return;
  ShowMessage(GetResString(2906) + QLatin1Char(' ') + value + QLatin1Char(' ') + GetResString(2907),
              GetResString(2908), MsgIcon::Information);
}

bool DatabaseProperties::Save() {
  const SetPropertiesText text = SetPropertiesCommand(m_database, m_values);
  if (text.command.isEmpty()) {
    ShowMessage(text.problem, GetResString(2903), MsgIcon::Exclamation);
    return false;
  }
  return RunChecked(text.command, 2903, MsgIcon::Exclamation);
}
