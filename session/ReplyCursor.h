#pragma once
// The one cursor over the data blocks of the last reply. What it reads lands in g_Session:
// the edge name and edge value texts and the current value with its type.
//
// After a command the first block is already selected, on row 1 with field 1 read. Lists
// are read as: for k = 1 .. g_Session.lEdgeValues: MoveToRow(k), then strEdgeValue and
// strValue (field 1), SelectField(2) and on for further fields.
#include <cstdint>

// Selects block i (from 1) of the last response and positions on row 1.
bool SelectDataBlock(int block);
// Selects edge e and reads its name, value count and first value text.
bool SelectEdge(int edge);
// Reads the text of edge value k (checked against the count) at the current row.
bool ReadEdgeValue(int32_t valueNumber);
// Moves to row r (rewinding for an earlier row), reads the edge value text and the field.
bool MoveToRow(int row);
// Selects field f, reads its value at the current row and its declared type.
bool SelectField(int32_t field);
// Reads the selected field at the current row into the current value (always true).
bool ReadFieldValue();
