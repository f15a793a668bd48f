#pragma once
// The command texts of the text loader designer and the run dialog, composed as pure
// functions (RunDirector adds the Director's quoting level when they are sent). Paths go
// with every backslash written as a slash and are quoted for the Director; delimiters go
// through EscapeDelimiter; the user's prefixes, suffixes, replace texts and spellings are
// escaped inside their own quotes before the field text is quoted as a whole, so that a
// quote typed there reaches the server as typed.
#include <QString>
#include <vector>

#include "TextFieldMapping.h"

// The file and delimiter settings of the designer that a loader is generated with.
struct LoaderLayout {
  QString strDatabase;      // the loader's database
  bool fixedWidth = false;  // RULED; else STRUCTURED
  QString strFile;          // the data file as the window shows it
  QString startDelimiter, endDelimiter, fieldDelimiter;  // the three boxes' texts
};

// A delimiter for a quoted argument: \ as four backslashes, ' as \\', anything else as it is.
QString EscapeDelimiter(const QString& ch);
// The first character of a delimiter box, escaped ("" for an empty box).
QString DelimiterArgument(const QString& boxText);
// A path as the server reads it: every backslash written as a slash.
QString ServerPath(const QString& shownPath);

QString FileCheckCommand(const QString& shownPath);
QString RuledSampleCommand(const QString& shownPath, const QString& record);
QString StructuredSampleCommand(const QString& shownPath, const QString& record, const QString& start,
                                const QString& end, const QString& general);

struct GeneratedLoader {
  QString command;                  // Call dl.genload(...)
  std::vector<QString> joinVariables;  // per record: the join variable its row holds, or ""
};
// The dl.genload command for the records (grid rows 2 to the last; index 0 and 1 unused).
GeneratedLoader GenerateLoaderCommand(const QString& name, const LoaderLayout& layout,
                                      const std::vector<TextFieldMapping>& records);
// The rows from 2 on, other than `row`, that map `object` (exact); first is the first of
// them (0 for none).
int GetDimOccurance(const std::vector<TextFieldMapping>& records, const QString& object, int row, int& first);

QString ValidObjCommand(const QString& name);
QString GetPropsCommand(const QString& loader);
