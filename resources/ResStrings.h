#pragma once
// The string table: every caption, label, menu text, message and title of the
// administrator, loaded by number.
#include <QString>
#include <vector>

// The text of string id; "" when the table has no such id.
QString GetResString(int id);
// Whether the table holds id (a text may be empty on purpose).
bool HasResString(int id);
// Every id in the table, ascending.
std::vector<int> ResStringIds();
