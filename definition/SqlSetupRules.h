#pragma once
// The server's relational options dialog's work (frmSQLSetup shows it): the value that
// stands for NA in relational data (the server option TV_NULL) and the most records one
// relational fetch selects (MAXFETCH of the relational catalogue), read at the opening and
// set by OK in one command of two statements.
#include <QString>

#include "KeyFilters.h"

namespace dfn {

// frmSQLSetup's boxes: txtSQL(1) the NA value, txtSQL(0) the maximum of records.
struct SqlSetupForm {
  QString naValue;
  QString maxRecords;
  bool okEnabled = true;
};

// "Fetch TV_NULL-⏎Fetch TV_SQLCAT(TV_SQLPROP 'MAXFETCH')".
QString SqlSetupFetchCommand();
// The assignments of OK, joined by "-" CR LF: "TV_NULL=<na>" and
// "TV_SQLCAT(TV_SQLPROP 'MAXFETCH') = <n>", each only for a box that is not empty.
QString SqlSetupAssignCommand(const SqlSetupForm& form);
// Why the boxes cannot be sent ("" when they can): an NA value that is neither NA nor a whole
// number, a maximum that is not a whole number above 0.
QString SqlSetupProblem(const SqlSetupForm& form);

// The opening: both values fetched, each as its shortest decimal text ("NA" for NA).
void LoadSqlSetup(SqlSetupForm& form);
// Keys: the NA box takes N and A in either case, "-", digits and Backspace; the maximum box
// digits and Backspace. Others are refused with a beep.
KeyFilterResult SqlNaValueKey(int key);
KeyFilterResult SqlMaxRecordsKey(int key);
// A change of a box (0 the maximum, 1 the NA value): OK follows the box just changed.
void SqlSetupChanged(SqlSetupForm& form, int box, const QString& text);
// OK: true when the options were set (the dialog unloads); false with the reason shown
// (titled "Error Setting SQL Options").
bool AcceptSqlSetup(SqlSetupForm& form);

}  // namespace dfn
