/*
 * Loads records into a database one at a time, each one applied or rejected as a whole. RunLoad
 * takes records from a RecordSource, applies the run's limits, counts and logs, and commits at
 * intervals and at the end. For each readable record, RecordLoader::Load first lets Dimensions and
 * then Value check and convert the fields into dimTexts_, dimIds_, variables_ and writes_, and
 * after that writes them in one batch. Those members belong to the current record and depend on
 * that order, while known_ and marks_ carry over from record to record.
 */
#include "RecordLoad.h"

#include <cmath>

#include "AttachedStores.h"
#include "CellTable.h"
#include "CommandError.h"
#include "Evaluator.h"
#include "FieldEquation.h"
#include "Lexer.h"
#include "Values.h"

namespace divoze::loader {

namespace {

// Past this many, a dimension's remembered values are forgotten, so that a run's memory
// does not grow with a file of ever new values.
constexpr std::size_t kRememberedValues = 65536;

// Keeps messages short: a text of more than 60 bytes is cut there and marked with dots inside the
// quotes.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 60;
  if (text.size() <= kShown) return "'" + std::string(text) + "'";
  return "'" + std::string(text.substr(0, kShown)) + "...'";
}

// Affixes are added to an empty text too, so with the prefix P an empty dimension field becomes
// the value P and passes the test for empty values.
std::string Affixed(const std::optional<std::string>& prefix, std::string text, const std::optional<std::string>& suffix) {
  if (prefix) text.insert(0, *prefix);
  if (suffix) text += *suffix;
  return text;
}

// Gives no value for a division by zero or a result that is not finite, such as 1e308 * 10. Number
// then leaves the cell NA. An operator other than +, - and * is taken as division.
std::optional<double> Apply(char op, double a, double b) {
  double r = 0;
  switch (op) {
    case '+': r = a + b; break;
    case '-': r = a - b; break;
    case '*': r = a * b; break;
    default:
      if (b == 0) return std::nullopt;
      r = a / b;
  }
  if (!std::isfinite(r)) return std::nullopt;
  return r;
}

}  // namespace

TextFileRecords::TextFileRecords(const std::filesystem::path& file, Layout layout, Delimiters delimiters)
    : reader_(file), layout_(layout), delimiters_(std::move(delimiters)) {}

// The record points at this object's fields_, which a later call fills again, so it must be used
// up before the next call. A bad record still returns true with unreadable set, so the run can
// count it and go on.
bool TextFileRecords::Next(SourceRecord& r) {
  bool tooLong = false;
  if (!reader_.Next(line_, tooLong)) return false;
  r.number = reader_.number();
  r.text = line_;
  // Null tells RecordLoader::Read to cut the text by columns. It stays null for a ruled file and
  // for a record that is too long.
  r.fields = nullptr;
  r.unreadable.clear();
  if (tooLong) {
    r.unreadable = "the record is longer than 1 MiB";
  } else if (layout_ == Layout::Structured) {
    if (std::optional<std::string> e = SplitRecord(line_, delimiters_, fields_)) r.unreadable = *e;
    r.fields = &fields_;
  }
  return true;
}

RecordLoader::RecordLoader(const LoadPlan& plan, Database& db, std::vector<store::Store*> stores)
    : plan_(plan), db_(db), stores_(std::move(stores)) {}

// Finds a value's id, first among those remembered under their upper-case spelling, then in the
// store. A value that is not found is not remembered, because a later record may add it.
std::optional<store::ValueId> RecordLoader::Lookup(store::ObjectId dimension, const std::string& value) {
  auto& known = known_[dimension];
  const std::string key = UpperCase(value);
  if (auto it = known.find(key); it != known.end()) return it->second;
  std::optional<store::ValueId> id = db_.store().ValueIdOf(dimension, value);
  if (id) {
    // Forgetting costs just new lookups, since the store is asked again for whatever is missing.
    // The other dimensions keep theirs.
    if (known.size() >= kRememberedValues) known.clear();
    known.emplace(key, *id);
  }
  return id;
}

// The two layouts treat short records differently. A delimited record with too few fields is
// rejected, while a fixed-width one that ends early gives what is there or an empty text.
bool RecordLoader::Read(const SourceRecord& r, const Place& p, std::string_view& text, std::string& why) const {
  if (r.fields) {
    const std::size_t i = static_cast<std::size_t>(p.field - 1);
    if (i >= r.fields->size()) {
      why = "the record has " + std::to_string(r.fields->size()) + " field" + (r.fields->size() == 1 ? "" : "s") +
            ", too few for " + PlaceText(p);
      return false;
    }
    text = (*r.fields)[i];
    return true;
  }
  const std::size_t from = static_cast<std::size_t>(p.column - 1);
  // With column 10 and width 6, a record of 12 characters gives its last three, as substr stops at
  // the end. The start must be tested first, because substr throws when it lies past the end.
  text = from < r.text.size() ? r.text.substr(from, static_cast<std::size_t>(p.width)) : std::string_view();
  return true;
}

bool RecordLoader::IsNull(const SourceRecord& r, const Place& p) {
  const std::size_t i = static_cast<std::size_t>(p.field - 1);
  return r.nulls && !p.ruled() && i < r.nulls->size() && (*r.nulls)[i];
}

// Fills variables_, then a text and an id for each dimension of the plan. The joins run first
// because the dimensions' text terms are given the variables. The variables are emptied for each
// record, so nothing is left over from the one before.
bool RecordLoader::Dimensions(const SourceRecord& r, std::string& why) {
  const LoaderSpec& spec = plan_.spec;
  variables_.assign(spec.declarations.size(), std::string());
  for (const JoinLoad& j : plan_.joins) {
    std::string_view raw;
    if (!Read(r, spec.fields[j.field].place, raw, why)) return false;
    variables_[j.variable] = Affixed(j.prefix, ApplyTextTerm(j.term, TrimBlanks(raw), variables_), j.suffix);
  }
  dimTexts_.resize(plan_.dimensions.size());
  // An id of 0 stands for a value that is not in the store yet. It survives this method just for
  // dimensions that may append, and Load replaces it with the id of the added value.
  dimIds_.assign(plan_.dimensions.size(), 0);
  for (std::size_t k = 0; k < plan_.dimensions.size(); ++k) {
    const DimensionLoad& d = plan_.dimensions[k];
    const FieldSpec& f = spec.fields[d.field];
    std::string_view raw;
    if (!Read(r, f.place, raw, why)) return false;
    if (IsNull(r, f.place)) {
      why = f.Name() + ": NULL is no value of dimension " + d.name;
      return false;
    }
    std::string value = Affixed(d.prefix, ApplyTextTerm(d.term, TrimBlanks(raw), variables_), d.suffix);
    if (value.empty()) {
      why = f.Name() + ": dimension " + d.name + " takes no empty value";
      return false;
    }
    if (d.integer) {
      std::optional<double> n = ReadNumber(value);
      // The limit is the same on both sides: 2147483647 and -2147483647 pass, while 2147483648,
      // -2147483648 and 12.5 are rejected. The number is read after the affixes are added.
      if (!n || *n != std::floor(*n) || std::fabs(*n) > 2147483647.0) {
        why = f.Name() + ": " + Quoted(value) + " is not a whole number, as INTEGER dimension " + d.name + " takes";
        return false;
      }
    }
    if (std::optional<store::ValueId> id = Lookup(d.dimension, value)) {
      dimIds_[k] = *id;
    } else if (!d.append) {
      why = f.Name() + ": " + Quoted(value) + " is not a value of dimension " + d.name;
      return false;
    }
    dimTexts_[k] = std::move(value);
  }
  return true;
}

// A negative entry takes the value of the series member, and any other is an index into dimIds_.
// With entries 0, -1, 2 the result is dimIds_[0], the member's value, dimIds_[2]. Before the batch
// has added new values the result may contain 0, so Load calls this after that step.
store::Coordinates RecordLoader::At(const DataLoad& d, std::size_t member) const {
  store::Coordinates at;
  at.reserve(d.coordinates.size());
  for (int c : d.coordinates) at.push_back(c < 0 ? d.members[member].value : dimIds_[static_cast<std::size_t>(c)]);
  return at;
}

// Returns false to reject the record. Returning true with out untouched stores NA.
bool RecordLoader::Number(const DataLoad& d, std::size_t member, std::string_view raw, wire::Value& out,
                          std::string& why) {
  const FieldSpec& f = plan_.spec.fields[d.field];
  const Attributes& a = f.attributes;
  const std::string_view text = TrimBlanks(raw);
  out = wire::Value::NA(wire::FieldType::Double);
  std::optional<double> n;
  // The NA spellings are tested before the zero spellings, so a text listed in both counts as NA.
  // Spelled texts are not parsed, so they need not look like numbers.
  if (IsSpelling(a.naSpell, text) || text.empty()) return true;
  if (IsSpelling(a.zeroSpell, text)) {
    n = 0.0;
  } else {
    n = ReadNumber(text);
    if (!n) {
      why = f.Name() + ": " + Quoted(text) + " is not a number";
      return false;
    }
  }
  const Modification& m = d.modification;
  std::optional<double> result = n;
  if (m.kind == Modification::Kind::Simple) {
    // Gives one side of the operation: the field's number, a constant, or the stored cell. A cell
    // that is NA counts as 0, so adding 5 to it gives 5.
    auto side = [&](const Modification::Side& s) -> std::optional<double> {
      if (s.what == Modification::Side::What::Value) return *n;
      if (s.what == Modification::Side::What::Number) return s.number;
      const store::Coordinates at = At(d, member);
      for (store::ValueId id : at)
        if (id == 0) return 0.0;  // a new value has no cells yet
      // This runs before the record's own batch, so the cell does not yet hold what this record
      // will write.
      const wire::Value cell = db_.store().Cells(d.object, {at}).front();
      if (cell.na) return 0.0;
      if (cell.type == wire::FieldType::Long) return static_cast<double>(cell.integer);
      if (cell.type == wire::FieldType::Double) return cell.dbl;
      if (cell.type == wire::FieldType::Single) return static_cast<double>(cell.single);
      return std::nullopt;
    };
    const std::optional<double> l = side(m.left), r = side(m.right);
    result = l && r ? Apply(m.op, *l, *r) : std::nullopt;
  } else if (m.kind == Modification::Kind::Equation) {
    // The point is made of value texts instead of ids, so it can also name a dimension value that
    // has no id yet.
    expr::Point point;
    for (std::size_t k = 0; k < d.coordinates.size(); ++k) {
      const int c = d.coordinates[k];
      point.push_back(c < 0 ? d.members[member].valueText : dimTexts_[static_cast<std::size_t>(c)]);
    }
    expr::AttachedStores attached(stores_);
    FieldValueCells cells(attached, wire::Value::Double(*n), d.name);
    // One point is passed, so front() is its result. NA and results that are not numbers leave no
    // value.
    const wire::Value v = expr::EvaluatePage(*m.equation, {point}, cells).front();
    if (v.na) result.reset();
    else if (v.type == wire::FieldType::Double) result = v.dbl;
    else if (v.type == wire::FieldType::Single) result = static_cast<double>(v.single);
    else if (v.type == wire::FieldType::Long) result = static_cast<double>(v.integer);
    else result.reset();
  }
  // A calculation without a result stores NA and keeps the record, whereas below a number that the
  // variable's type cannot hold rejects it.
  if (!result) return true;
  std::optional<wire::Value> stored = NumberAs(*result, d.numberType, why);
  if (!stored) {
    why = f.Name() + ": " + why + " of variable " + d.name;
    return false;
  }
  out = std::move(*stored);
  return true;
}

// Turns one member of a data field into a pending entry of writes_. The entry starts as NA without
// a target, so a case that breaks early clears the cell or the relation.
bool RecordLoader::Value(const SourceRecord& r, const DataLoad& d, std::size_t member, std::string& why) {
  const FieldSpec& f = plan_.spec.fields[d.field];
  const Attributes& a = f.attributes;
  std::string_view raw;
  if (!Read(r, d.members[member].place, raw, why)) return false;
  Write w{&d, member, wire::Value::NA(wire::FieldType::String), std::nullopt};
  if (IsNull(r, d.members[member].place)) {  // NA: the cell goes, a relation's value too
    writes_.push_back(std::move(w));
    return true;
  }
  switch (d.kind) {
    case DataKind::Number:
      if (!Number(d, member, raw, w.value, why)) return false;
      break;
    case DataKind::Text: {
      // Blanks around a text are kept unless STRIP is set, but the NA spellings are compared
      // without them. An empty text is not NA by itself, unlike in the other kinds, and still
      // receives its affixes.
      const std::string_view text = a.strip ? TrimBlanks(raw) : raw;
      if (!IsSpelling(a.naSpell, TrimBlanks(text)))
        w.value = wire::Value::String(Affixed(a.prefix, ApplyTextTerm(d.term, text, variables_), a.suffix));
      break;
    }
    case DataKind::Boolean: {
      const std::string_view text = TrimBlanks(raw);
      if (text.empty() || IsSpelling(a.naSpell, text)) break;
      std::optional<bool> b = ReadBoolean(text, a.yesSpell, a.noSpell);
      if (!b) {
        why = f.Name() + ": " + Quoted(text) + " is neither yes nor no";
        return false;
      }
      w.value = wire::Value::Bool(*b);
      break;
    }
    case DataKind::Relation: {
      const std::string_view text = TrimBlanks(raw);
      if (text.empty()) break;
      // An unknown value rejects the record, as relations do not append. The lookup comes before
      // the batch, so a value this same record is about to add is not found either.
      w.target = Lookup(d.relatedDimension, std::string(text));
      if (!w.target) {
        const std::optional<store::ObjectInfo> related = db_.store().Object(d.relatedDimension);
        why = f.Name() + ": " + Quoted(text) + " is not a value of dimension " + (related ? related->name : std::string());
        return false;
      }
      break;
    }
  }
  writes_.push_back(std::move(w));
  return true;
}

bool RecordLoader::Load(const SourceRecord& r, std::string& why) {
  if (!Dimensions(r, why)) return false;
  writes_.clear();
  for (const DataLoad& d : plan_.data)
    for (std::size_t m = 0; m < d.members.size(); ++m)
      if (!Value(r, d, m, why)) return false;
  store::Store& s = db_.store();
  std::vector<std::pair<std::size_t, store::ValueId>> added;
  // Collects the marks that Summed sets for this record, so that they can be taken back if the
  // batch fails.
  marked_.clear();
  try {
    store::Store::RecordWrite batch(s);
    // New values are added before the cells are written, since At needs their real ids.
    for (std::size_t k = 0; k < dimIds_.size(); ++k) {
      if (dimIds_[k] != 0) continue;
      // The same new value may stand in two dimensions' fields of one record, but each
      // dimension is loaded by one field: it is added once.
      dimIds_[k] = batch.AppendValue(plan_.dimensions[k].dimension, dimTexts_[k]);
      added.emplace_back(k, dimIds_[k]);
    }
    for (const Write& w : writes_) {
      const store::Coordinates at = At(*w.data, w.member);
      if (w.data->kind == DataKind::Relation) {
        batch.SetTarget(w.data->object, at, w.target);
      } else if (!w.data->sum) {
        batch.SetCell(w.data->object, at, w.value);
      } else if (std::optional<wire::Value> v = Summed(w, at)) {
        batch.SetCell(w.data->object, at, *v);
      }
    }
    // Reached just when every append and write has gone through. An exception leaves the block
    // without it.
    batch.Done();
  } catch (const CommandError& e) {
    why = e.what();
    // Without this, a later record at the same coordinates would add to what the cell held before
    // the run instead of replacing it.
    for (const auto& [object, key] : marked_) marks_->Unmark(object, key);
    return false;
  }
  // New ids are remembered after the batch is done, so that a failed record leaves none behind in
  // known_.
  for (const auto& [k, id] : added) {
    auto& known = known_[plan_.dimensions[k].dimension];
    if (known.size() >= kRememberedValues) known.clear();
    known.emplace(UpperCase(dimTexts_[k]), id);
  }
  return true;
}

// The run's first value at a cell replaces what was there, and later ones are added. If the cell
// holds 100 and the records bring 5, NA and 7, it becomes 5, stays 5, then becomes 12. A first
// value of NA clears the cell, and a following 7 is stored as 7.
std::optional<wire::Value> RecordLoader::Summed(const Write& w, const store::Coordinates& at) {
  const DataLoad& d = *w.data;
  if (!marks_) marks_ = std::make_unique<store::RunMarks>();
  store::Blob key = store::CoordinatesKey(at);
  if (marks_->Mark(d.object, key)) {
    marked_.emplace_back(d.object, std::move(key));
    return w.value;  // the run's first value here: what the cell held before does not count
  }
  if (w.value.na) return std::nullopt;  // a NULL adds nothing
  const wire::Value held = db_.store().Cells(d.object, {at}).front();
  if (held.na) return w.value;
  auto number = [](const wire::Value& v) {
    return v.type == wire::FieldType::Long     ? static_cast<double>(v.integer)
           : v.type == wire::FieldType::Single ? static_cast<double>(v.single)
                                               : v.dbl;
  };
  std::string why;
  std::optional<wire::Value> sum = NumberAs(number(held) + number(w.value), d.numberType, why);
  // Refusing leaves Load's block before Done, so a sum the variable's type cannot hold does not
  // count as loaded.
  if (!sum) Refuse(plan_.spec.fields[d.field].Name() + ": the sum " + why + " of variable " + d.name);
  return sum;
}

void RunOutput::Line(const std::string& text) {
  log += text;
  log += '\n';
  if (logFile) {
    std::fputs(text.c_str(), logFile);
    std::fputc('\n', logFile);
  }
}

RunCounts RunLoad(const LoadPlan& plan, Database& db, const std::vector<store::Store*>& stores, RecordSource& source,
                  const RunOptions& options, RunOutput& out) {
  RunCounts c;
  RecordLoader loader(plan, db, stores);
  SourceRecord r;
  std::int64_t last = 0;
  std::string why;
  while (source.Next(r)) {
    // Records before the start are passed over without being counted. The break below relies on
    // record numbers that rise, and a negative end means there is none.
    if (r.number < options.start) continue;
    if (options.end >= 0 && r.number > options.end) break;
    last = r.number;
    ++c.read;
    why.clear();
    // An unreadable record is rejected with the source's own reason and does not reach Load.
    const bool loaded = r.unreadable.empty() ? loader.Load(r, why) : (why = r.unreadable, false);
    if (loaded) {
      ++c.loaded;
    } else {
      ++c.rejected;
      if (c.rejected <= kListedRejections) out.Line("record " + std::to_string(r.number) + ", " + why);
      // Equality makes this notice appear once, at the first rejection past the listed ones.
      if (c.rejected == kListedRejections + 1) out.Line("(further rejected records are counted, not listed)");
      if (out.rejectFile) {
        std::fwrite(r.text.data(), 1, r.text.size(), out.rejectFile);
        std::fputc('\n', out.rejectFile);
      }
    }
    // Counts the records read, including rejected ones, and not the record number: starting at 101
    // and saving every 50 commits after records 150 and 200 when the numbers are consecutive.
    if (options.saveEvery > 0 && c.read % options.saveEvery == 0) {
      db.Commit();
      out.Line("saved after record " + std::to_string(r.number));
    }
    if (options.errorLimit > 0 && c.rejected >= options.errorLimit) {
      c.stopped = true;
      break;
    }
  }
  // Asked after the loop, because Next returning false does not tell the end of the source from a
  // failure.
  const std::string failure = source.Failure();
  if (!failure.empty()) out.Line(failure + "; the run ends at record " + std::to_string(last));
  if (c.stopped)
    out.Line("stopped after " + std::to_string(c.rejected) + " rejected record" + (c.rejected == 1 ? "" : "s") +
             ", at record " + std::to_string(last));
  // Keeps what was loaded since the last save, also when the error limit or a failing source ended
  // the run early.
  db.Commit();
  out.Line("records read: " + std::to_string(c.read) + ", loaded: " + std::to_string(c.loaded) +
           ", rejected: " + std::to_string(c.rejected));
  out.Line(last > 0 ? "saved at the end of the run, after record " + std::to_string(last) : "saved at the end of the run");
  return c;
}

}  // namespace divoze::loader
