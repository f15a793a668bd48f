#pragma once
// The Dictionary menu's Define, Edit and Execute on the browser's selection. They hand the
// object to the windows of the definition, editor, formats and loader tools by name and type
// (DictionaryWindows.h) or put it into the command window, and refresh the inspector after
// a window has closed.
//
// Availability follows what stands behind a command: Define needs the definition window's
// define mode; Edit of a DIMENSION, RELATION, VARIABLE or FORMULA needs the definition
// window, of a MODEL or PROGRAM the editor; Edit of a VALUESET (its message) and Execute
// (the command window) are always there.
#include <QString>

// Dictionary > Define > kind: 0 DIMENSION, 1 FORMULA, 2 MODEL, 3 PROGRAM, 4 RELATION,
// 5 VALUESET, 6 VARIABLE.
void DefineNewObject(int kind);
// Dictionary > Edit (also the browser's open gesture and the inspector's Open button).
void EditSelectedObject();
// Dictionary > Execute: a data loader's run window, or the command window with
// "Call NAME" for a program and NAME for a model.
void ExecuteSelectedObject();

bool DefineAvailable();
// type: the selected object's type (any case), "" for a database or folder item.
bool EditAvailable(const QString& type);

// The questions asked of the server (fetches, the name quoted as a literal).
QString FormatForQuestion(const QString& name);  // obj (hasproperty 'FORMATFOR' '<name>')
QString StrippedQuestion(const QString& name);   // obj (stripped '<name>')
QString TypeQuestion(const QString& name);       // Obj(Type '<name>')
QString DataFileQuestion(const QString& name);   // Obj (property 'DLFILE' '<name>')

// The last reply's log as a message shows it: without the line end of its last line.
QString ShownLogText();
