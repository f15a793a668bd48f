#pragma once
// A relational loader: the data source and table it reads, the rows it loads, how often
// it saves, and each mapped column with its target. SQ.SaveLoader collects it column by
// column; the program keeps it as its text, one item a line, and the run reads it back:
//
//   SQLLOADER
//   SOURCE '<dsn>' DBMS '<dbms>' DATABASE '<database>'
//   TABLE '<table>'
//   SUM YES | NO
//   ROWS <start> TO <end> | EOF EVERY <n>
//   COLUMN '<column>' [APPEND | MATCH | SUM] <object>      (one per column, in load order)
//
// Names are quoted texts ('it\'s'). A column loads a dimension (APPEND adds values the
// dimension lacks, MATCH only finds them), a number variable that it sums (SUM), or a
// variable or relation whose cell takes the row's value.
#include <cstdint>
#include <string>
#include <vector>

#include "LoaderSpec.h"

namespace divoze::loader {

struct SqlTarget {
  enum class Form { Plain, Append, Match, Sum };
  Form form = Form::Plain;
  std::string object;
};

struct SqlColumnLoad {
  std::string column;
  SqlTarget target;
};

struct SqlLoaderSpec {
  std::string dsn, dbms, database;
  std::string table;
  bool sum = false;  // the loader-wide option of its save (sq.Sum)
  std::int64_t start = 1;
  std::int64_t end = -1;  // -1: to the last row
  std::int64_t every = 5000;
  std::vector<SqlColumnLoad> columns;
};

// A target as the designer writes it: "APPEND dim", "MATCH dim", "Sum(var)" or a name.
// Refused when it is none of them.
SqlTarget ReadSqlTarget(const std::string& text);

std::vector<std::string> WriteSqlProgramText(const SqlLoaderSpec& spec);
// Refused (naming the line) when the text is not a relational loader's.
SqlLoaderSpec ReadSqlProgramText(const std::vector<std::string>& lines);
bool IsSqlLoaderText(const std::vector<std::string>& lines);

// The loading of the columns as a delimited loader's: column k of the SELECT is field k.
LoaderSpec AsRecordSpec(const SqlLoaderSpec& spec);

// The processing values of a save as the designer sends them: the starting row ("" and 0
// are 1), the ending row (a number, or EOF) and the rows between saves. Refused when one
// is not of its form.
void ReadRowSettings(const std::string& start, const std::string& end, const std::string& every, SqlLoaderSpec& spec);

}  // namespace divoze::loader
