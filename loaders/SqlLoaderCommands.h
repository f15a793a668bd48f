#pragma once
// The command texts of the relational loader designer: the type check of a drop, the
// loader-wide options and the column and closing calls of a save. Every name and text is
// quoted for the level it lands at, so that no table, column or object name changes what
// the server reads.
#include <QString>

// One grid row's mapping: what the column loads and where it comes from.
struct SqlColumnMapping {
  QString vTarget;  // "name", "Sum(name)", "APPEND dim" or "MATCH dim"; "" = not mapped
  QString vTable;
  QString vColumn;
  int bSum = 0;     // -1: the column's values are summed
};

// The object's type as the server says it ("Obj(type 'name')", a fetch).
QString ObjectTypeQuery(const QString& name);
// Whether a column of DAO type code can load object (a Director command).
QString CheckTypeCommand(const QString& object, const QString& typeCode, const QString& column);
// The object a mapping target loads: "Sum(x)", "APPEND x" and "MATCH x" give x.
QString BareTargetName(const QString& target);
QString SqlSumCommand(bool sum);
QString SetMoreCommand(const QString& start, const QString& end, const QString& every);

// The data source a loader reads, as the save names it.
struct SqlLoaderSource {
  QString dsn, dbmsName, databaseName;
};
// One column call of the save: index is the mapping's index (grid row - 1).
QString SaveLoaderColumnCommand(const QString& name, const SqlColumnMapping& column, const QString& database,
                                const SqlLoaderSource& source, int index);
// The closing call that makes the server build the program.
QString SaveLoaderEndCommand(const QString& name, const QString& table, const QString& database);
