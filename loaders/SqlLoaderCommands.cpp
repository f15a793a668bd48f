/*
 * Composes the server commands of the relational loader designer as plain text; nothing is sent
 * from here. A save consists of SaveLoaderColumnCommand for the mapped columns and
 * SaveLoaderEndCommand to close, both calling the same server program with arguments told apart by
 * position.
 */
#include "SqlLoaderCommands.h"

#include "CommandText.h"

QString ObjectTypeQuery(const QString& name) {
  return QStringLiteral("Obj(type '") + QuoteLiteral(name) + QStringLiteral("')");
}

QString CheckTypeCommand(const QString& object, const QString& typeCode, const QString& column) {
  // The code comes from the grid's hidden column, which only the layout fills with a number.
  bool number = false;
  const int code = typeCode.toInt(&number);
  return QStringLiteral("call sq.CheckType(") + QuoteNestedArgument(object) + QStringLiteral(", ") +
         QString::number(number ? code : 0) + QStringLiteral(", ") + QuoteNestedArgument(column) + QStringLiteral(")");
}

QString BareTargetName(const QString& target) {
  if (target.startsWith(QLatin1String("Sum(")) && target.endsWith(QLatin1Char(')')))
    return target.mid(4, target.size() - 5);
  for (const QLatin1String head : {QLatin1String("APPEND "), QLatin1String("MATCH ")})
    if (target.startsWith(head)) return target.mid(head.size());
  return target;
}

QString SqlSumCommand(bool sum) { return sum ? QStringLiteral("sq.Sum = Yes") : QStringLiteral("sq.Sum = No"); }

QString SetMoreCommand(const QString& start, const QString& end, const QString& every) {
  return QStringLiteral("call DL.SetMore(") + QuoteNestedArgument(start) + QLatin1Char(',') + QuoteNestedArgument(end) +
         QLatin1Char(',') + QuoteNestedArgument(every) + QLatin1Char(')');
}

QString SaveLoaderColumnCommand(const QString& name, const SqlColumnMapping& column, const QString& database,
                                const SqlLoaderSource& source, int index) {
  const QString text = QStringLiteral("TEXT");
  QString list;
  // The order is the call's argument order: loader name, table, column, target, database, data
  // source. Reordering the list would put values into the wrong parameters.
  for (const QString* value : {&name, &column.vTable, &column.vColumn, &column.vTarget, &database, &source.dsn})
    list = AppendCallArgument(list, *value, nullptr, text);
  list = AppendCallArgument(list, QString::number(index), nullptr, QStringLiteral("INTEGER"));
  list = AppendCallArgument(list, source.dbmsName, nullptr, text);
  list = AppendCallArgument(list, source.databaseName, nullptr, text);
  return QStringLiteral("Call SQ.SaveLoader") + list;
}

QString SaveLoaderEndCommand(const QString& name, const QString& table, const QString& database) {
  // The marker stands where a column call has its column name, followed by an empty target, so the
  // database still lands in fifth place.
  return QStringLiteral("Call SQ.SaveLoader(") + QuoteNestedArgument(name) + QStringLiteral(", ") +
         QuoteNestedArgument(table) + QStringLiteral(", '** END FILEREAD **', '', ") + QuoteNestedArgument(database) +
         QStringLiteral(",'')");
}
