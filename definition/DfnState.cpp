/*
 * Defines the state shared by the definition window's code, with its starting values, and two
 * small text helpers that keep no state.
 */
#include "DfnState.h"

QString g_strDfnObjType;
bool g_bDefineMode = false;
bool g_bDfnLoading = false;
bool g_bDfnChanged = false;
bool g_bRecalcAllHierarchies = false;
bool g_bCalcAllHierarchies = false;
QStringList g_astrSortFields;
QString g_strDefaultFmtFormula;
DimHierarchyState g_HierState;

QString DfnKindText(int kind) {
  static const char* const kKinds[] = {"DIMENSION", "FORMULA", "MODEL", "PROGRAM", "RELATION", "VALUESET", "VARIABLE"};
  // A number outside 0 to 6 gives a null string, for which isEmpty() holds.
  return kind >= 0 && kind < 7 ? QString::fromLatin1(kKinds[kind]) : QString();
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (text == QLatin1String(w)) return true;
  return false;
}
