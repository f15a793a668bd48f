#pragma once
// The program-wide state the definition window owns. Each opening sets again what it reads;
// the values stay after the window has closed.
#include <QString>
#include <QStringList>
#include <initializer_list>

// The dimension open on the Values tab and its hierarchy view (filled by the property
// reply and the values tab; cleared when the window unloads).
struct DimHierarchyState {
  bool bChanged = false;     // values, parents or the drill direction changed since the last calculation
  QString strHierarchy;
  QString strDimension;
  QString strViewObjects;
  QString strHierDim;
  QString strViewKind;
  QString strLongLabelVar;
  int iLayout = 0;
  int iViewColumns = 0;
  QString strOrderVar;
  QString strParentRel;
  QString strShortLabelVar;
  int iSortField = 0;
  QString strSortOrder = QStringLiteral("A");  // "A" ascending or "D" descending
};

extern QString g_strDfnObjType;          // the kind of the object in the window, upper case
extern bool g_bDefineMode;               // true DEFINE, false EDIT
extern bool g_bDfnLoading;               // code is filling controls: change handlers send nothing
extern bool g_bDfnChanged;               // the window holds input not yet sent
extern bool g_bRecalcAllHierarchies;     // a change requires calculating all hierarchies
extern bool g_bCalcAllHierarchies;       // the calculation dialog's answer: all hierarchies (else the current one)
extern QStringList g_astrSortFields;     // captions of the sort fields (empty while no window is loaded)
extern QString g_strDefaultFmtFormula;   // the default formatting formula last applied or chosen
extern DimHierarchyState g_HierState;

// The kind text of a kind number 0-6 (DIMENSION, FORMULA, MODEL, PROGRAM, RELATION,
// VALUESET, VARIABLE); "" for any other number.
QString DfnKindText(int kind);

// Whether text equals one of the words (whole items, exact case).
bool IsOneOf(const QString& text, std::initializer_list<const char*> words);
