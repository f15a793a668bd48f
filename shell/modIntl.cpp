/*
 * Wraps QString's own calls and stops negative lengths first, because left() and right() would
 * return the whole text for them.
 */
#include "modIntl.h"

#include "ResStrings.h"
#include "UserInteraction.h"

QString g_strLanguage;

namespace {
void Fail(int id) { ShowMessage(GetResString(id)); }
}  // namespace

int IntlLenB(const QString& text) { return static_cast<int>(text.size()); }

QString IntlLeftB(const QString& text, int length) {
  if (length < 0) {
    Fail(7601);
    return QString();
  }
  return text.left(length);
}

QString IntlRightB(const QString& text, int length) {
  if (length < 0) {
    Fail(7604);
    return QString();
  }
  return text.right(length);
}

QString IntlMidB(const QString& text, int start, int length) {
  if (start < 1 || length < -1) {
    Fail(7603);
    return QString();
  }
  // Position 1 is index 0: start 2 and length 3 turn "ABCDE" into "BCD".
  return text.mid(start - 1, length);
}
