#pragma once
// The property reply of an existing object (vdl.GetProperty): one data block whose rows,
// after a heading row, read
//   field 1>>>field 2>>>KEY>>>field 4>>>VALUE>>>(more)
// and the definition window filled from it. Inside a value a TAB separates the items of a
// list and the lines of an equation. A row whose value is not followed by ">>>" is not of
// the format and is passed over.
#include <QString>

namespace dfn {

class DfnForm;

// What a property reply is applied to: the definition window, or the formatting formula
// dialog.
class IPropertyTarget {
 public:
  virtual ~IPropertyTarget() = default;
  // key comes in upper case.
  virtual void ApplyProperty(const QString& key, const QString& value) = 0;
};

// Key and value of one row; false for a row that is not of the format.
bool ReadPropertyRow(const QString& row, QString& key, QString& value);
// Applies every row of the reply just received (rows 2 to the last) to the target.
void ApplyPropertyReply(IPropertyTarget& target);

// The definition window as a target.
class DfnPropertyTarget : public IPropertyTarget {
 public:
  explicit DfnPropertyTarget(DfnForm& form) : form_(form) {}
  void ApplyProperty(const QString& key, const QString& value) override;

 private:
  DfnForm& form_;
};

// One property into the window and the hierarchy state: the value converted (an
// equation's TABs become line breaks, every other TAB a comma), then applied by its key.
// In the financial application's mode the number-format keys and the Options do nothing.
void ApplyDfnProperty(DfnForm& form, const QString& key, const QString& value);

// The workstation's currency symbol and separators (WIN.INI [intl] sCurrency, sDecimal,
// sThousand, at most 9 characters), or "$", "." and "," when it gives none.
QString IntlCurrencySymbol();
QString IntlDecimalSeparator();
QString IntlThousandsSeparator();

}  // namespace dfn
