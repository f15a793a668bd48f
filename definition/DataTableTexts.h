#pragma once
// The data table's command texts and cell texts. Every value that goes into a command is
// nested-quoted (QuoteNestedString): the commands go through the Director.
#include <QString>
#include <QStringList>

namespace dfn {

// "Call vt.Validate('<name>')"
QString ValidateTableCommand(const QString& name);
// "call vt.initialize(<slot>,'<name>')"
QString InitializeTableCommand(int slot, const QString& name);
// "call vt.FetchDimVals(<slot>,<position>)"
QString FetchDimValsCommand(int slot, int position);
// "Call vt.FetchPageData(<slot>,'<page 1>','<page 2>',...)", no blanks; "Call
// vt.FetchPageData(<slot>)" without page values.
QString FetchPageDataCommand(int slot, const QStringList& pageValues);
// "call VT.Rotate(<slot>,'<from>','<to>')"
QString RotateTableCommand(int slot, int from, int to);
// "Call vt.ChangeData(<slot>,'<object>', '<value>', '<d1>' '<d2>' '<d3>' '<d4>' '<d5>' '<d6>' )";
// coordinates past those given are empty.
QString ChangeDataCommand(int slot, const QString& object, const QString& value, const QStringList& coordinates);

// A value as a data cell shows it and as its editor begins with it (a text that reads back
// as the same value).
struct CellTexts {
  QString shown;
  QString edited;
};
// By the value's type code (3 Boolean, 4 Long or Date, 5 Single, 6 Double, 7 String or
// ID): a Boolean as -1 (true) or 0 in "#,##0"; numbers in "#,##0.00"; texts as they
// come; NA empty.
CellTexts BooleanCell(bool value);
CellTexts NumberCell(double value);
CellTexts SingleCell(float value);
CellTexts TextCell(const QString& value);
// The current value of the reply cursor (g_Session) as a cell.
CellTexts CurrentCellTexts();

// A number with thousands separators and `decimals` places: "-1,234.57".
QString GroupedNumber(double value, int decimals);

}  // namespace dfn
