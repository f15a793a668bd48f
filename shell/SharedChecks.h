#pragma once
// Two checks that the definition window asks of the server before it offers something.
#include <QString>
#include <functional>

// Warns (exclamation icon, string 7430) when a formula defined in the packaged
// application's database uses a function that looks at dimension values that may not be
// in status (CUMSUM, LAG, LAGABSPCT, LAGDIF, LAGPCT, LEAD, MOVINGAVERAGE, MOVINGMAX,
// MOVINGMIN, MOVINGTOTAL, QUAL). The warning never stops the caller.
void WarnFormulaDependencies(const QString& formula);

// Whether the relational options are available: not on the personal server when the ODBC
// driver manager cannot be found; else as the server's ENABLESQL says (0 or no answer: no).
// `odbcPresent` tells whether the driver manager is found (the default looks for it).
bool IsSqlEnabled(const std::function<bool()>& odbcPresent = {});
// Whether the ODBC driver manager library can be found through the standard search path.
bool OdbcDriverManagerPresent();
