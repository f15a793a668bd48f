// The values of a dimension, as the definition window's values tab adds, renames and
// deletes them:
//   vdl.HierMntDim('ADD', 'DIM', 'COUNT')                 COUNT more whole numbers of an
//                                                          INTEGER dimension, after its highest
//   vdl.HierMntDim('ADD', 'DIM', 'SPEC', BEFORE)          periods of a time dimension: the first
//                                                          period when it has no values, else the
//                                                          number of periods to put before its
//                                                          first value (BEFORE true) or after its
//                                                          last one
//   vdl.HierMntDim('ADD', 'DIM', 'VALUE', 'SHORT', 'LONG') one value with its short and long labels
//   vdl.HierMntDim('DELETE', 'DIM', 'VALUE')              the value with its data, places and labels
//   vdl.HierMntDim('RENAME', 'DIM', 'OLD', 'NEW')         the value's new spelling, everywhere
// The three ADD forms are told apart by their number of arguments. Each call is one write.
// A new value (or a new spelling) is refused when it is empty, is a value of the dimension
// already (in any case), is longer than 8 characters (ID) or than the dimension's width
// (TEXT), is no whole number (INTEGER), is no period of the type's written form (the time
// types, rooms/TimePeriods.h), or is no conjoint value: <V1 V2 ...>, one value of each base
// dimension in their order, kept in the bases' spelling.
#include <algorithm>
#include <cctype>

#include "Database.h"
#include "Interpreter.h"
#include "Lexer.h"
#include "Rooms.h"
#include "Session.h"
#include "Store.h"
#include "TimePeriods.h"
#include "ValueLists.h"
#include "Values.h"
#include "ValuesTabAccess.h"

namespace divoze {

namespace {

constexpr int kMaxIdLength = 8;
constexpr long kMaxValuesAdded = 1000000;  // by one integer or time ADD

std::optional<long> WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  long n = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -n : n;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// The value as the dimension keeps it (a conjoint value in its bases' spelling), or the
// refusal. `self`: the value being renamed, which may take another case of its own text.
std::string CheckedValue(const DimensionRef& d, const std::string& value, std::optional<store::ValueId> self = {}) {
  const std::string& type = d.info.definition.dataType;
  const std::string& dim = d.info.name;
  if (value.empty()) Refuse("a dimension value cannot be empty");
  std::string kept = value;
  if (type == "ID" && value.size() > static_cast<std::size_t>(kMaxIdLength))
    Refuse("'" + value + "' is longer than the 8 characters of an ID value");
  if (type == "TEXT" && d.info.definition.width && value.size() > static_cast<std::size_t>(*d.info.definition.width))
    Refuse("'" + value + "' is longer than the " + std::to_string(*d.info.definition.width) +
           " characters of dimension " + dim);
  if (type == "INTEGER" && !WholeNumber(value)) Refuse("'" + value + "' is no whole number: " + dim + " is an INTEGER dimension");
  if (const std::optional<PeriodType> period = PeriodTypeOf(type)) {
    const std::optional<std::int64_t> index = PeriodIndex(*period, value);
    if (!index) Refuse("'" + value + "' is no " + type + " period: write it as " + PeriodForm(*period));
    kept = *PeriodText(*period, *index);
  }
  if (type == "CONJOINT") {
    const std::vector<std::string>& bases = d.info.dimensionNames;
    const std::string form = "<" + [&] {
      std::string names;
      for (const std::string& b : bases) names += (names.empty() ? "" : " ") + std::string("value-of-") + b;
      return names;
    }() + ">";
    if (value.size() < 2 || value.front() != '<' || value.back() != '>')
      Refuse("'" + value + "' is no value of the conjoint dimension " + dim + ": write it as " + form);
    const std::vector<std::string> parts = Words(std::string_view(value).substr(1, value.size() - 2));
    if (parts.size() != bases.size())
      Refuse("'" + value + "' needs one value of each of " + std::to_string(bases.size()) + " dimensions: " + form);
    kept = "<";
    for (std::size_t i = 0; i < bases.size(); ++i) {
      const std::vector<std::string> held = d.store().Values(bases[i]);
      auto it = std::find_if(held.begin(), held.end(), [&](const std::string& v) { return SameName(v, parts[i]); });
      if (it == held.end()) Refuse("'" + parts[i] + "' is not a value of dimension " + bases[i]);
      kept += (i ? " " : "") + *it;
    }
    kept += ">";
  }
  if (std::optional<store::ValueId> other = d.store().ValueIdOf(d.info.id, kept); other && other != self)
    Refuse(kept + " is a value of dimension " + dim + " already");
  return kept;
}

std::optional<std::string> Label(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

void AddIntegers(const DimensionRef& d, const std::string& countText) {
  if (d.info.definition.dataType != "INTEGER")
    Refuse("dimension " + d.info.name + " is " + d.info.definition.dataType + ": a number of values is added to an INTEGER dimension");
  const std::optional<long> count = WholeNumber(countText);
  if (!count || *count < 1 || *count > kMaxValuesAdded)
    Refuse("'" + countText + "' is no number of values to add (1 to " + std::to_string(kMaxValuesAdded) + ")");
  long highest = 0;
  for (const std::string& v : d.store().Values(d.info.name))
    if (std::optional<long> n = WholeNumber(v)) highest = std::max(highest, *n);
  std::vector<std::string> values;
  values.reserve(static_cast<std::size_t>(*count));
  for (long i = 1; i <= *count; ++i) values.push_back(std::to_string(highest + i));
  d.store().AddValues(d.info.name, values);
}

void AddPeriods(const DimensionRef& d, const std::string& spec, bool before) {
  const std::string& type = d.info.definition.dataType;
  const std::optional<PeriodType> period = PeriodTypeOf(type);
  if (!period) Refuse("dimension " + d.info.name + " is " + type + ": periods are added to a time dimension");
  store::Store& st = d.store();
  const std::vector<store::ValueId> ids = st.ValueIdsInOrder(d.info.id);
  if (ids.empty()) {
    st.AddValues(d.info.name, {CheckedValue(d, spec)});
    return;
  }
  const std::optional<long> count = WholeNumber(spec);
  if (!count || *count < 1 || *count > kMaxValuesAdded)
    Refuse("'" + spec + "' is no number of periods to add to " + d.info.name + " (1 to " +
           std::to_string(kMaxValuesAdded) + ")");
  const std::string edge = st.ValueText(before ? ids.front() : ids.back()).value_or(std::string());
  const std::optional<std::int64_t> from = PeriodIndex(*period, edge);
  if (!from)
    Refuse("the " + std::string(before ? "first" : "last") + " value of " + d.info.name + ", '" + edge +
           "', is no period written as " + PeriodForm(*period));
  std::vector<std::string> values;
  for (long i = 1; i <= *count; ++i) {
    const std::int64_t at = before ? *from - *count - 1 + i : *from + i;
    const std::optional<std::string> text = PeriodText(*period, at);
    if (!text)
      Refuse("no " + type + " period " + (before ? "before " : "after ") + edge + " can be written as " + PeriodForm(*period));
    if (st.ValueIdOf(d.info.id, *text)) Refuse(*text + " is a value of dimension " + d.info.name + " already");
    values.push_back(*text);
  }
  if (before) st.InsertValuesFirst(d.info.name, values);
  else st.AddValues(d.info.name, values);
}

void AddValue(const DimensionRef& d, const std::string& value, const std::string& shortLabel,
              const std::string& longLabel) {
  const std::string kept = CheckedValue(d, value);
  store::Store::Batch batch(d.store());
  d.store().AddValues(d.info.name, {kept});
  if (!shortLabel.empty() || !longLabel.empty())
    d.store().SetLabels(d.info.name, kept, Label(shortLabel), Label(longLabel));
  batch.Keep();
}

wire::Value MntDim(Exec& x, Args& a) {
  a.Expect(3, 5);
  const std::string op = a.Text(0);
  const DimensionRef d = NeedWritableDimension(x, a.Text(1));
  if (SameName(op, "ADD")) {
    if (a.size() == 3) AddIntegers(d, a.Text(2));
    else if (a.size() == 4) {
      const std::optional<bool> before = AsBoolean(a.Value(3));
      if (!before) CannotRun("argument 4 of vdl.HierMntDim('ADD', ...) must be TRUE or FALSE");
      AddPeriods(d, a.Text(2), *before);
    } else {
      AddValue(d, a.Text(2), a.Text(3), a.Text(4));
    }
    return NA();
  }
  if (SameName(op, "DELETE")) {
    a.Expect(3, 3);
    const std::string value = a.Text(2);
    const std::optional<store::ValueId> id = d.store().ValueIdOf(d.info.id, value);
    if (!id) Refuse("'" + value + "' is not a value of dimension " + d.info.name);
    d.store().DeleteValue(d.info.name, value);
    ValueDeleted(x.session(), d.db->name(), d.info.id, *id);
    return NA();
  }
  if (SameName(op, "RENAME")) {
    a.Expect(4, 4);
    const std::string old = a.Text(2);
    const std::optional<store::ValueId> id = d.store().ValueIdOf(d.info.id, old);
    if (!id) Refuse("'" + old + "' is not a value of dimension " + d.info.name);
    const wire::Value renamed = a.Value(3);
    const std::string kept = CheckedValue(d, renamed.na ? std::string() : ValueText(renamed), id);
    d.store().RenameValue(d.info.name, old, kept);
    ValueRenamed(x.session(), d.store(), d.db->name(), d.info.id, *id);
    return NA();
  }
  CannotRun("vdl.HierMntDim knows no operation " + op);
}

}  // namespace

void RegisterHierMntDimRoom(Library& lib) { lib.AddProgram("vdl.HierMntDim", MntDim); }

}  // namespace divoze
