/*
 * Decides key by key what a typing box accepts; the filters keep no state and return an accepted
 * key unchanged.
 */
#include "KeyFilters.h"

#include <QChar>
#include <QString>

namespace {

bool InSet(int key, const char* allowed) {
  // Checked before upper-casing, because some letters beyond this range, such as the dotless i,
  // have an ASCII capital and would pass.
  if (key <= 0 || key >= 128) return false;  // letters of other alphabets are not name characters
  const QChar upper = QChar(static_cast<char16_t>(key)).toUpper();
  return QString::fromLatin1(allowed).contains(upper);
}

bool IsDigit(int key) { return key >= '0' && key <= '9'; }

}  // namespace

KeyFilterResult DigitKeyFilter(int key) {
  if (IsDigit(key) || key == kBackspace) return {key, false};
  return {0, true};
}

KeyFilterResult FileNameKeyFilter(int key) {
  if (key == kBackspace || InSet(key, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_^$~!#%&-{}@`'().")) return {key, false};
  return {0, false};
}

KeyFilterResult ObjectNameKeyFilter(int key, bool emptyTextBox) {
  // Must come first, since the set below accepts digits.
  if (emptyTextBox && IsDigit(key)) return {0, true};
  if (key == kBackspace || InSet(key, "_.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) return {key, false};
  return {0, true};
}
