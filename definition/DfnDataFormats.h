#pragma once
// The data-driven format tab of an existing formula, variable or relation: the formatting
// formulas available (lstFmtFormula 0, sorted) and selected (lstFmtFormula 1, in selection
// order), the default formula (cboDftFormula: "NONE" first, then the Selected entries in
// their order, so that Default position k + 1 is Selected position k), the move buttons
// (cmdFmtSel 0 ">>", 1 "<<") and Define.../Edit... (cmddefedit 0, 1), which open the
// formatting formula dialog. Every change is sent at once; one the server refuses is shown
// and the lists are put back as they were before it.
#include <QString>

namespace dfn {

class DfnForm;
struct Control;

// key FORMATFOR (add: select the formula, else deselect it) or FORMATFORMULA (the default;
// "NONE" clears it), formula a name or "NONE", any case. Sends nothing in DEFINE mode,
// while the window is being filled or while the program is busy. False when the server
// refused it (its log shown, titled "Error Setting Property") or the command did not go
// through.
bool ApplyFormatFormulaChange(DfnForm& form, const QString& key, bool add, const QString& formula);

// "Call vdl.SetFmtFrm('<name>','ADD'|'DELETE','<FORMULA>')".
QString SetFmtFrmCommand(const QString& name, bool add, const QString& formula);
// "Call vdl.SetProperty('<database>','<name>','FORMATFORMULA,<FORMULA>')", nothing after the
// comma for "NONE".
QString DefaultFormulaCommand(const QString& database, const QString& name, const QString& formula);

// The tab's events: a click (lists, buttons, the default list) and a double-click (lists).
// False for a control that is not the tab's.
bool FormatTabClicked(DfnForm& form, Control& control);
bool FormatTabDoubleClicked(DfnForm& form, Control& control);

// A formula the formatting formula dialog has defined for the object: appended, in lower
// case, to Selected and to the default list.
void AddDefinedFormatFormula(DfnForm& form, const QString& name);

}  // namespace dfn
