/*
 * Decides whether the answers of a data-property dialog can stand, and builds the command texts
 * which that decision needs. CheckDataDialog first asks the server how many values a series
 * covers, then has the operands of a numeric modification parsed, and returns at the first refusal
 * with the message to show. The other functions work from their arguments alone: they pick
 * captions, help contexts and row counts by dialog kind, or compose and compare operand texts.
 */
#include "DataPropertyRules.h"

#include <QVariant>

#include "CommandChannel.h"
#include "CommandText.h"
#include "ResStrings.h"

namespace {

const QString kValueWord = QStringLiteral("Value");

bool HoldsValueWord(const QString& text) { return text.contains(kValueWord, Qt::CaseInsensitive); }

// One operand of the numeric modification: the word Value passes; anything else must
// compile once each Value in it stands for a number.
bool OperandParses(const QString& operand, QString& checked) {
  checked = operand;
  if (operand == kValueWord) return true;
  checked = OperandAsChecked(operand);
  // A parse that did not run leaves the session's answer of the last one: it decides nothing.
  if (!RunDirector(QString(), ParseCommand(checked))) return false;
  // The parse leaves its verdict in the session, so it must be fetched before another parse runs.
  // An invalid reply counts as not parseable.
  const QVariant parsed = FetchValue(QString(), QStringLiteral("info(parse, parseable)"));
  return parsed.isValid() && parsed.toInt() != 0;
}

}  // namespace

int DataDialogCaptionId(DataDialogKind kind) {
  switch (kind) {
    case DataDialogKind::Numeric: return 8301;
    case DataDialogKind::Boolean: return 8401;
    default: return 5601;
  }
}

int DataDialogHelpContext(DataDialogKind kind) {
  switch (kind) {
    case DataDialogKind::Numeric: return 15;
    case DataDialogKind::Boolean: return 14;
    default: return 16;
  }
}

int DataDialogSpellingRows(DataDialogKind kind) {
  switch (kind) {
    case DataDialogKind::Numeric: return 2;
    case DataDialogKind::Boolean: return 3;
    default: return 1;
  }
}

bool DataDialogOkEnabled(bool series, const QString& dimension, const QString& values) {
  return !series || (!dimension.isEmpty() && !values.isEmpty());
}

QString TestLimitCommand(const QString& dimension, const QString& values) {
  return QStringLiteral("dl.testlimit('") + QuoteLiteral(dimension) + QStringLiteral("', '") + QuoteLiteral(values) +
         QStringLiteral("')");
}

QString OperandAsChecked(const QString& operand) {
  QString out = operand;
  return out.replace(kValueWord, QStringLiteral("1"), Qt::CaseInsensitive);
}

QString ParseCommand(const QString& checkedOperand) {
  return QStringLiteral("parse '") + QuoteNestedString(checkedOperand) + QLatin1Char('\'');
}

DataDialogCheck CheckDataDialog(const DataDialogSetup& setup, const DataPropertyValues& v) {
  DataDialogCheck check;
  if (v.series) {
    const QVariant reply = FetchValue(QString(), TestLimitCommand(v.dimension, v.values));
    bool number = false;
    const int count = reply.toInt(&number);
    if (!number || count <= 0) {
      check.message = GetResString(6287) + reply.toString();
      check.icon = setup.kind == DataDialogKind::Text ? MsgIcon::None : MsgIcon::Exclamation;
      return check;
    }
    // A series takes the rows below its first one: it may not run over rows that hold mappings.
    if (setup.nextMappedRow > setup.dropRow && setup.dropRow + count > setup.nextMappedRow) {
      check.message = GetResString(6262) + QString::number(setup.nextMappedRow - 1) + GetResString(6263);
      check.title = GetResString(6253);
      return check;
    }
    check.seriesLength = count;
  }
  if (setup.kind == DataDialogKind::Numeric && v.modify) {
    QString checked;
    // The || stops at the first operand that fails, so checked still holds that one for the
    // message, in its substituted form: Value * 2 appears as 1 * 2.
    if (!OperandParses(v.right, checked) || !OperandParses(v.left, checked)) {
      check.message = GetResString(8311) + checked;
      return check;
    }
  }
  check.accepted = true;
  return check;
}

OtherOperand KeepValueOnOneSide(const QString& changed, const QString& other) {
  const bool a = HoldsValueWord(changed), b = HoldsValueWord(other);
  if (a && b) return OtherOperand::Name;
  if (!a && !b) return OtherOperand::ValueWord;
  return OtherOperand::Keep;
}

QString ValueExpression(const DataPropertyValues& v) {
  if (!v.modify) return QString();
  return v.left + QLatin1Char(' ') + v.op + QLatin1Char(' ') + v.right;
}
