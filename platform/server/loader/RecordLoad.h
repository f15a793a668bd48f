#pragma once
// The loading of records into a database, as a text loader's run does it; a loader that
// reads rows from elsewhere gives its own RecordSource.
//
// Each record loads whole or not at all: every field is read and checked first, then its
// new dimension values and its cells are written as one batch. A rejected record is
// counted, its reason reported (the first 100) and its text written to the reject file as
// it was read. The database is committed every n records read and at the end of the run,
// whether it finished or stopped at the error limit.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LoadPlan.h"
#include "RunMarks.h"

namespace divoze::loader {

// One record as its source gives it.
struct SourceRecord {
  std::int64_t number = 0;
  std::string_view text;                             // as read, for the reject file
  const std::vector<std::string>* fields = nullptr;  // its fields; none: fields are columns of text
  const std::vector<bool>* nulls = nullptr;          // per field: NULL (a relational source's row)
  std::string unreadable;                            // why it cannot be read at all ("" when it can)
};

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual bool Next(SourceRecord& record) = 0;
  // Why the source could not be read to its end ("" when it was): "the file ... ".
  virtual std::string Failure() const { return {}; }
};

// The records of a text file, split as the layout says.
class TextFileRecords : public RecordSource {
 public:
  TextFileRecords(const std::filesystem::path& file, Layout layout, Delimiters delimiters);
  bool Next(SourceRecord& record) override;
  std::string Failure() const override { return reader_.error() ? "the file " + *reader_.error() : std::string(); }

 private:
  LineReader reader_;
  Layout layout_;
  Delimiters delimiters_;
  std::string line_;
  std::vector<std::string> fields_;
};

// Loads one record at a time into the plan's database.
class RecordLoader {
 public:
  RecordLoader(const LoadPlan& plan, Database& db, std::vector<store::Store*> stores);
  // False, with why ("Field 2 (sales): 'x' is not a number"), when the record is rejected;
  // then nothing of it is written.
  bool Load(const SourceRecord& record, std::string& why);

 private:
  struct Write {
    const DataLoad* data;
    std::size_t member;
    wire::Value value;
    std::optional<store::ValueId> target;
  };
  std::optional<store::ValueId> Lookup(store::ObjectId dimension, const std::string& value);
  bool Read(const SourceRecord& r, const Place& p, std::string_view& text, std::string& why) const;
  static bool IsNull(const SourceRecord& r, const Place& p);
  // The value a summed cell takes; nothing when it keeps its value.
  std::optional<wire::Value> Summed(const Write& w, const store::Coordinates& at);
  bool Dimensions(const SourceRecord& r, std::string& why);
  bool Value(const SourceRecord& r, const DataLoad& d, std::size_t member, std::string& why);
  bool Number(const DataLoad& d, std::size_t member, std::string_view raw, wire::Value& out, std::string& why);
  store::Coordinates At(const DataLoad& d, std::size_t member) const;

  const LoadPlan& plan_;
  Database& db_;
  std::vector<store::Store*> stores_;
  std::unordered_map<store::ObjectId, std::unordered_map<std::string, store::ValueId>> known_;
  // The record being loaded.
  std::vector<std::string> variables_;
  std::vector<std::string> dimTexts_;
  std::vector<store::ValueId> dimIds_;  // 0: a new value, added when the record is written
  std::vector<Write> writes_;
  // The summed cells the run has written (made at the first), and those the record marked.
  std::unique_ptr<store::RunMarks> marks_;
  std::vector<std::pair<store::ObjectId, store::Blob>> marked_;
};

struct RunOptions {
  std::int64_t start = 1;
  std::int64_t end = -1;         // -1: to the end of the file
  std::int64_t errorLimit = -1;  // -1: never stop
  std::int64_t saveEvery = -1;   // -1: only at the end
};

// Where a run reports: the reply's log, and the log and reject files when they are open.
struct RunOutput {
  std::string log;
  std::FILE* logFile = nullptr;
  std::FILE* rejectFile = nullptr;
  void Line(const std::string& text);
};

struct RunCounts {
  std::int64_t read = 0, loaded = 0, rejected = 0;
  bool stopped = false;  // at the error limit
};

// How many rejections the log lists; the rest are counted.
inline constexpr int kListedRejections = 100;

RunCounts RunLoad(const LoadPlan& plan, Database& db, const std::vector<store::Store*>& stores, RecordSource& source,
                  const RunOptions& options, RunOutput& out);

}  // namespace divoze::loader
