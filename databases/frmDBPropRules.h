#pragma once
// The work of the database properties dialog frmDBProp without its window: the rows of its
// grid, the values read with GETPROP, the two checks that only warn, and the one SETPROP
// that writes all eleven values back.
//
// Rows 1 (headings) to 12, as the grid numbers them; values[i] belongs to row i + 2.
// SETPROP sends, row by row: NA for an empty cell; for ReadOnly (row 11) 'RO' when the text
// is yes in any case, else 'RW'; the quoted rows (4 to 10) as '<text>' nested in the
// Director's quotes; the others (Attach Order, AutoAttach, User Data) as typed, once their
// form is checked (a whole number; Yes or No), so that what is typed cannot stand for
// more than one value of the command.
#include <QString>
#include <QStringList>

inline constexpr int kPropertyRows = 12;
inline constexpr int kReadOnlyRow = 11;

// The name's string id of a row (row 1: the first heading); its description's ("" for row
// 1); whether its value is sent quoted.
int PropertyNameId(int row);
QString PropertyDescription(int row);
bool PropertyQuoted(int row);

// How a GETPROP value is shown: RW and NO as "No", YES and RO as "Yes", anything else as
// it is.
QString ShownPropertyValue(const QString& value);

QString GetPropertiesCommand(const QString& database);
// The command, or (command empty) the message that says which value has the wrong form.
struct SetPropertiesText {
  QString command;
  QString problem;
};
SetPropertiesText SetPropertiesCommand(const QString& database, const QStringList& values);
QString LanguageDimensionQuery(const QString& dimension, const QString& database);
QString PathExistsQuery(const QString& path);

class DatabaseProperties {
 public:
  explicit DatabaseProperties(QString database) : m_database(std::move(database)) {}
  const QString& Database() const { return m_database; }

  // Reads the eleven values (as shown) with GETPROP.
  void Load();
  const QStringList& Values() const { return m_values; }
  // A cell changed: the value is kept; the Language Dimension and PathName rows warn when
  // the server does not know the dimension or the file.
  void Change(int row, const QString& value);
  // A value put in without the checks (the grid's texts taken at OK).
  void Edit(int row, const QString& value);
  // OK: writes the values; true when the dialog may close. A value of the wrong form and a
  // refusal by the server are shown, and the dialog stays with its edits.
  bool Save();

 private:
  void CheckLanguageDimension(const QString& value);
  void CheckPath(const QString& value);

  QString m_database;
  QStringList m_values;
};
