/*
 * Builds the command texts the data table sends and the pair of texts a cell needs, one to show
 * and one to edit. The command builders only join strings: names, values and coordinates pass
 * through QuoteNestedArgument, slots and positions go in as integers. CurrentCellTexts reads the
 * reply cursor in g_Session and picks the cell builder by its type code, so it must run while the
 * cursor stands on the wanted value.
 */
#include "DataTableTexts.h"

#include <array>
#include <charconv>
#include <cmath>

#include "CommandText.h"
#include "SessionState.h"

namespace dfn {

namespace {

// The shortest text that reads back as the same number.
template <class T>
QString Shortest(T value) {
  // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
  // the buffer cannot overflow and result.ec needs no test.
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no closing zero, so the length has to come from result.ptr.
  return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
}

}  // namespace

QString ValidateTableCommand(const QString& name) { return QStringLiteral("Call vt.Validate(") + QuoteNestedArgument(name) + ")"; }

QString InitializeTableCommand(int slot, const QString& name) {
  return QStringLiteral("call vt.initialize(%1,").arg(slot) + QuoteNestedArgument(name) + ")";
}

QString FetchDimValsCommand(int slot, int position) {
  return QStringLiteral("call vt.FetchDimVals(%1,%2)").arg(slot).arg(position);
}

QString FetchPageDataCommand(int slot, const QStringList& pageValues) {
  QString command = QStringLiteral("Call vt.FetchPageData(%1").arg(slot);
  for (const QString& v : pageValues) command += QLatin1Char(',') + QuoteNestedArgument(v);
  return command + QLatin1Char(')');
}

QString RotateTableCommand(int slot, int from, int to) {
  return QStringLiteral("call VT.Rotate(%1,'%2','%3')").arg(slot).arg(from).arg(to);
}

QString ChangeDataCommand(int slot, const QString& object, const QString& value, const QStringList& coordinates) {
  QString command = QStringLiteral("Call vt.ChangeData(%1,").arg(slot) + QuoteNestedArgument(object) + QStringLiteral(", ") +
                    QuoteNestedArgument(value) + QStringLiteral(", ");
  // Six coordinates go out whatever the list holds, as value(i) gives an empty string past its
  // end. Each is followed by a blank, the last one too.
  for (int i = 0; i < 6; ++i) command += QuoteNestedArgument(coordinates.value(i)) + QLatin1Char(' ');
  return command + QLatin1Char(')');
}

QString GroupedNumber(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  // Halves round away from zero on the magnitude. The sign is decided from the rounded number, so
  // -0.004 at two places gives "0.00" without a minus.
  double rounded = std::round(std::fabs(value) * scale) / scale;
  const bool negative = value < 0 && rounded != 0.0;
  QString digits = QString::number(rounded, 'f', decimals);
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  // Commas go in from right to left, so positions still to come do not shift. For "1234567.00" the
  // point is at 7: a comma at 4, then at 1, gives "1,234,567.00". With "123.00" the first position
  // is 0 and the loop ends, so no comma leads the number.
  for (qsizetype at = (point < 0 ? digits.size() : point) - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
  return negative ? QStringLiteral("-") + digits : digits;
}

CellTexts BooleanCell(bool value) {
  const QString text = value ? QStringLiteral("-1") : QStringLiteral("0");
  return {text, text};
}

CellTexts NumberCell(double value) { return {GroupedNumber(value, 2), Shortest(value)}; }
// The edited text is made from the float itself: 0.1f gives "0.1", where the widened double would
// give "0.10000000149011612".
CellTexts SingleCell(float value) { return {GroupedNumber(static_cast<double>(value), 2), Shortest(value)}; }
CellTexts TextCell(const QString& value) { return {value, value}; }

CellTexts CurrentCellTexts() {
  // NA is tested before the type code, so such a cell is empty whatever type the cursor reports.
  if (g_Session.bNA) return {};
  switch (g_Session.iValueType) {
    case 3: return BooleanCell(g_Session.bValue != 0);
    case 4: return NumberCell(g_Session.lValue);
    case 5: return SingleCell(g_Session.sngValue);
    case 6: return NumberCell(g_Session.dblValue);
    case 7: return TextCell(g_Session.strValue);
    default: return {};
  }
}

}  // namespace dfn
