// Running a relational loader program: call NAME, with no arguments. The rows, the saves
// and the columns are the program's own (SqlLoaderSpec.h); it reads its table through the
// session's connection to its data source with one forward-only SELECT of its columns.
//
// Refused before the first row, with nothing changed: the data source not connected in
// this session, its table or a column gone, the loader's database read-only, an object of
// the loader gone or changed so that the columns no longer load it. Rows from the start to
// the end load as a text loader's records do (RecordLoad.h): each whole or not at all, a
// NULL dimension value rejecting the row, a NULL measure loading NA; a summed variable's
// cell takes the sum of the run's rows at its coordinates, any other the last row's value.
// The database is committed every n rows and at the end; the log counts the rows.
#include "Interpreter.h"
#include "LoaderRooms.h"
#include "RecordLoad.h"
#include "Rooms.h"
#include "Session.h"
#include "SqlLoaderChecks.h"
#include "SqlLoaderSpec.h"

namespace divoze {

namespace {

// The rows of the SELECT as the records of a load: column k is field k.
class TableRecords : public loader::RecordSource {
 public:
  explicit TableRecords(OdbcSource::Rows& rows) : rows_(rows) {}
  bool Next(loader::SourceRecord& r) override {
    if (!rows_.Next(row_, &failure_)) return false;
    values_.resize(row_.size());
    nulls_.resize(row_.size());
    for (std::size_t c = 0; c < row_.size(); ++c) {
      nulls_[c] = !row_[c];
      if (row_[c]) values_[c].swap(*row_[c]);
      else values_[c].clear();
    }
    r.number = ++number_;
    r.text = {};
    r.fields = &values_;
    r.nulls = &nulls_;
    r.unreadable.clear();
    return true;
  }
  std::string Failure() const override {
    return failure_.empty() ? std::string() : "the data source fails to give the next row: " + failure_;
  }

 private:
  OdbcSource::Rows& rows_;
  OdbcSource::Row row_;
  std::vector<std::string> values_;
  std::vector<bool> nulls_;
  std::int64_t number_ = 0;
  std::string failure_;
};

void RunLoader(Exec& x, Database& db, const std::string& name, const std::vector<std::string>& lines, Args& a) {
  if (a.size() > 0) Refuse("loader " + name + " takes no arguments: it loads the rows it was saved with");
  const loader::SqlLoaderSpec spec = loader::ReadSqlProgramText(lines);
  const std::vector<store::Store*> stores = AttachedStoreList(x.session());
  const loader::LoadPlan plan = loader::PlanLoad(loader::AsRecordSpec(spec), db, stores);
  OdbcSource& source = SessionSource(x.session(), spec.dsn);
  const SourceTable table = FindSourceTable(source, spec.dsn, spec.table);
  std::vector<std::string> columns;
  for (const loader::SqlColumnLoad& c : spec.columns) columns.push_back(table.Column(c.column));
  std::string why;
  std::unique_ptr<OdbcSource::Rows> rows = source.Read(table.table, columns, &why);
  if (!rows) Refuse("data source " + spec.dsn + " refuses to give the rows of " + spec.table + ": " + why);

  loader::RunOptions options;
  options.start = spec.start;
  options.end = spec.end;
  options.saveEvery = spec.every;
  loader::RunOutput out;
  TableRecords records(*rows);
  loader::RunLoad(plan, db, stores, records, options, out);
  if (!out.log.empty()) out.log.pop_back();
  x.Log(out.log);
}

bool RunStoredSqlLoader(Exec& x, const Statement& st) {
  if (st.kind != Statement::Kind::Call) return false;
  const std::string& name = st.expr.text;
  std::vector<std::string> lines;
  Database* db = CalledLoader(x, name, loader::IsSqlLoaderText, lines);
  if (!db) return false;
  Args a(x, name, st.expr.kind == Expr::Kind::Call ? &st.expr.args : nullptr);
  RunLoader(x, *db, name, lines, a);
  return true;
}

}  // namespace

void RegisterSqRunRoom(Library& lib) { lib.AddObjectStatements(RunStoredSqlLoader); }

}  // namespace divoze
