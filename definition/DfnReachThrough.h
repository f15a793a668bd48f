#pragma once
// The relational reach-through of a formula in the definition window: the formula takes its
// data from a table of the current relational data source (the connections of
// SqlConnections.h). The mapping dialog (frmSQL) assigns the table's fields to the
// formula's dimensions and to the data, the script dialog (frmIQSel) holds a selection
// preprocessor script, and the Define action installs the mapping with vdl.SQLInst after
// defining the formula with a placeholder equation.
//
// Both dialogs are hidden, not unloaded, by OK and Cancel: their state below lives on until
// a define succeeds, the window closes, or (the mapping) the dimensions or the source change.
// In EDIT mode the mapping of an existing formula is only shown, and the script can be
// changed.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace dfn {

class DfnForm;

// The generated equation: for salesq over time and product
//   if *CACHE* eq TV_NULL then NA else nafill(*CACHE*, TV_SQLGEN('SALESQ' CONVERT(TIME, TEXT) CONVERT(PRODUCT, TEXT)))
QString SqlFormulaEquation(const QString& name, const QStringList& dimensions);
// The type name column 2 shows for a field type code of the desktop database engine.
QString DaoTypeName(int type);

// One field row of the mapping grid (grid rows 1 to n; the heading row holds the captions).
struct SqlMappingRow {
  QString field;
  QString type;
  QString mapping;  // a dimension's name, "data variable" or empty
};

// frmSQL's state.
struct SqlMapping {
  QString caption;
  QString source;             // lblSQL(0): "SQL Source:  " and the source's name
  QStringList tables;         // cboSQL
  int table = -1;
  bool tableEnabled = true;
  std::vector<SqlMappingRow> rows;
  QStringList choices;        // m_strMapChoices: the Selected dimensions, then "data variable"
  bool gridEnabled = true;
  bool okEnabled = false;
  bool readOnly = false;      // EDIT mode: the mapping is only shown
  // What Cancel puts back: the table chosen and every row as they were at activation.
  int savedTable = -1;
  std::vector<SqlMappingRow> savedRows;
};

// frmIQSel's state.
struct SqlScript {
  QString objectName;  // m_strObjectName
  QString text;        // txtIQ, lines joined by CR LF
  QString saved;       // m_strSavedScript
};

// The dialogs' state while they are loaded (nothing: not loaded).
std::optional<SqlMapping>& LoadedSqlMapping();
std::optional<SqlScript>& LoadedSqlScript();
// Unloads the mapping dialog, and the script dialog too.
void UnloadSqlDialogs(bool scriptToo);

// The mapping dialog's load; false, with the reason shown and g_bDialogCancelled set, when it
// refuses to open (no current source; EDIT: the formula mapped to another source).
bool LoadSqlMapping(DfnForm& form, SqlMapping& mapping);
// Activation: remember the table and the rows for Cancel.
void ActivateSqlMapping(SqlMapping& mapping);
// The Click of cboSQL: the fields of the table listed, column 3 emptied. A table that cannot
// be opened is shown (6409 for the engine's error 3078, else 6410) and the choice goes back.
void ChooseSqlTable(SqlMapping& mapping, int index);
// A change of column 3 of a row, then ValidateMapping.
void SetSqlMapping(DfnForm& form, SqlMapping& mapping, int row, const QString& text);
// Editing a cell disables OK until the change is done.
void SqlMappingEditing(DfnForm& form, SqlMapping& mapping, bool editing);
// OK is enabled exactly when every Selected dimension is named in column 3 of a row and one
// row, and only one, is marked "data variable" (without regard to case); never in EDIT mode.
void ValidateMapping(DfnForm& form, SqlMapping& mapping);
// Cancel: g_bDialogCancelled set, the table and the rows as at activation.
void CancelSqlMapping(SqlMapping& mapping);

// The script dialog's load, OK (EDIT: the script sent at once; false when refused) and Cancel.
void LoadSqlScript(DfnForm& form, SqlScript& script);
bool AcceptSqlScript(DfnForm& form, SqlScript& script);
void CancelSqlScript(SqlScript& script);
// "Call vdl.SetProperty( '<db>'--⏎ '<name>'--⏎ 'SQL_IQSELECT,<script>'--⏎)".
QString SqlScriptCommand(const QString& database, const QString& name, const QString& script);

// What vdl.SQLInst is given.
struct SqlInstall {
  QString name, dsn, dbms, database, table, dataColumn, script;
  QStringList keyColumns;  // one per dimension that has a row, in dimension order
};
// "Call vdl.SQLInst( '<name>'--⏎ ... '<script>'--⏎)", an empty script as ''.
QString SqlInstallCommand(const SqlInstall& install);
// The install from the window and its dialogs; nothing when the mapping marks no data column.
std::optional<SqlInstall> ReadSqlInstall(DfnForm& form);
// The Define action's install (false: not sent, the reason shown, or its command did not go
// through; its log is in g_Session).
bool InstallSqlFormula(DfnForm& form);

// The buttons of the window: SQL Connect (showConnections shows the SQL Connections dialog),
// Map Data (showMapping shows the loaded mapping dialog modally), Sel Script.
void SqlConnectClicked(DfnForm& form, const std::function<void()>& showConnections);
void MapDataClicked(DfnForm& form, const std::function<void(SqlMapping&)>& showMapping);
void SelScriptClicked(DfnForm& form, const std::function<void(SqlScript&)>& showScript);

}  // namespace dfn
