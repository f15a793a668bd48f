#pragma once
// The Format tab's sends: each box's change marks its number-format key (in EDIT mode the
// marked keys are sent at once, every later send of the same opening repeating them); the
// Define action sends the marks for a new formula or variable; Set Default makes the shown
// format the server's default (TV_MSDEFNUMFMT) and warns of objects it does not reach; Use
// Default shows the default and, in EDIT mode, removes the object's own format.
#include <QString>
#include <QStringList>
#include <QVector>

namespace dfn {

class DfnForm;

inline constexpr const char* kDefaultFormatObject = "TV_MSDEFNUMFMT";

// The tab's boxes as they stand.
struct NumberFormatInputs {
  QString symbol;         // Symbol
  QString digits;         // Decimal Digits ("" for none)
  QString negativeCurrency, negativeNumber, positiveCurrency, positiveNumber;
  bool currency = false, leadingZero = false, thousands = false;
  QString decimalSeparator, thousandsSeparator;
};

NumberFormatInputs ReadNumberFormat(DfnForm& form);
// The value sent for key k of NumberFormatKeys(): the currency patterns with the symbol
// written "$", Booleans True or False, the separators without surrounding blanks,
// USEDECIMALSEP True unless the digits are "0" or none.
QString NumberFormatValue(const NumberFormatInputs& in, int key);
// "KEY,value>>>" for each key taken, in key order: those marked, or, for the default
// object, every key but the symbol and the separators. Values are quoted for a Director
// command. "" when none is taken.
QString NumberFormatEntries(const NumberFormatInputs& in, const QVector<bool>& marks, bool defaultObject);
// The SetProperty of the entries, the recalculation of the object, and for the default
// object the recalculation of all.
QStringList NumberFormatCommands(const QString& object, const QString& entries);

// The marks, the sends and the Set Default and Use Default buttons installed in DfnHooks.
void InstallFormatTab();

void MarkNumberFormatChanged(DfnForm& form, const QString& key);
void SendNumberFormat(DfnForm& form, const QString& object);
void SetDefaultFormat(DfnForm& form);
void UseDefaultFormat(DfnForm& form);

}  // namespace dfn
