/*
 * Checks a loader description against its database and builds the plan of what it loads. Planner
 * first sorts the fields into joins, dimensions and data loads, then applies the APPEND list and
 * checks the text variables, and last gives the data loads their coordinates, members and
 * modifications. These stages share plan_, and the later ones search what the earlier ones put
 * there, so their order matters. A problem ends planning through Refuse, mostly by way of Fail,
 * which puts the field's name before the reason.
 */
#include "LoadPlan.h"

#include <map>
#include <set>

#include "AttachedStores.h"
#include "CommandError.h"
#include "Compiler.h"
#include "FieldEquation.h"
#include "Lexer.h"
#include "SeriesValues.h"

namespace divoze::loader {

namespace {

// One bit for each attribute, so that a caller of CheckAttributes can combine the ones its target
// allows.
enum Attr : unsigned { kAppend = 1, kStrip = 2, kPrefix = 4, kSuffix = 8, kNa = 16, kZero = 32, kYes = 64, kNo = 128, kSum = 256 };

// Holds references only, and spec_ refers to the spec inside plan_. The spec must therefore be in
// the plan before a Planner is made, and the plan must outlive it.
class Planner {
 public:
  Planner(LoadPlan& plan, Database& db, const std::vector<store::Store*>& stores)
      : plan_(plan), spec_(plan.spec), db_(db), s_(db.store()), stores_(stores) {}

  void Run() {
    if (db_.readOnly()) Refuse("database " + db_.name() + " is attached read-only: nothing can be loaded into it");
    // The whole list of fields is sorted before Data runs, so a variable's field may come before
    // the fields that load its dimensions.
    for (std::size_t i = 0; i < spec_.fields.size(); ++i) Field(i);
    for (const std::string& name : spec_.appends) {
      DimensionLoad* d = nullptr;
      // Only dimensions already planned by Field can match. A name in the list has the same effect
      // as APPEND on the field itself.
      for (DimensionLoad& dl : plan_.dimensions)
        if (SameName(dl.name, name)) d = &dl;
      if (!d) Refuse("the APPEND list names " + name + ", which no field loads as a dimension");
      d->append = true;
    }
    CheckVariables();
    for (DataLoad& d : plan_.data) Data(d);
  }

 private:
  [[noreturn]] void Fail(const FieldSpec& f, const std::string& why) const { Refuse(f.Name() + ": " + why); }

  void CheckPlace(const FieldSpec& f) const {
    const Place& p = f.place;
    // Structured layouts address a field by number and the others by column, so exactly one form
    // of place is valid for each loader.
    if (spec_.layout == Layout::Structured) {
      if (p.ruled()) Fail(f, "a delimited loader reads fields by number (Field <n>), not by column");
      if (p.field < 1) Fail(f, "fields are numbered from 1");
    } else {
      if (!p.ruled()) Fail(f, "a fixed-width loader reads fields by column (Col <s> Width <w>)");
      if (p.width < 1) Fail(f, "its width must be above 0");
      if (p.spacing < 0) Fail(f, "its spacing cannot be below 0");
    }
  }

  void CheckAttributes(const FieldSpec& f, unsigned allowed, const std::string& what) const {
    const Attributes& a = f.attributes;
    // Pairs whether the field carries an attribute with its bit and the word shown in a refusal.
    // An attribute added to Attributes needs a row here, or it would be accepted on targets where
    // it has no effect.
    const std::pair<bool, std::pair<unsigned, const char*>> present[] = {
        {a.append, {kAppend, "APPEND"}},         {a.strip, {kStrip, "STRIP"}},
        {a.prefix.has_value(), {kPrefix, "LSET"}}, {a.suffix.has_value(), {kSuffix, "RSET"}},
        {!a.naSpell.empty(), {kNa, "NASPELL"}},  {!a.zeroSpell.empty(), {kZero, "ZSPELL"}},
        {!a.yesSpell.empty(), {kYes, "YESSPELL"}}, {!a.noSpell.empty(), {kNo, "NOSPELL"}},
        {a.sum, {kSum, "a sum"}}};
    for (const auto& [on, attr] : present)
      if (on && !(allowed & attr.first)) Fail(f, std::string(attr.second) + " does not apply to " + what);
  }

  TextTerm Term(const FieldSpec& f) const {
    std::string why;
    std::optional<TextTerm> t = ReadTextTerm(f.expression, spec_.declarations, why);
    if (!t) Fail(f, why);
    return *t;
  }

  void Field(std::size_t i) {
    const FieldSpec& f = spec_.fields[i];
    CheckPlace(f);
    // Declarations are searched before the database, so a text variable hides an object of the
    // same name.
    for (std::size_t v = 0; v < spec_.declarations.size(); ++v) {
      if (!SameName(spec_.declarations[v], f.target)) continue;
      if (f.series) Fail(f, "a text variable cannot be loaded from a series");
      CheckAttributes(f, kPrefix | kSuffix, "a text variable");
      JoinLoad j{i, v, Term(f), f.attributes.prefix, f.attributes.suffix};
      std::vector<std::size_t> read;
      TermVariables(j.term, read);
      // Because a joined variable cannot read another one, the text variables do not depend on the
      // order in which they are loaded.
      if (!read.empty()) Fail(f, "a text variable is loaded from its field alone");
      for (const JoinLoad& other : plan_.joins)
        if (other.variable == v) Fail(f, f.target + " is loaded by " + spec_.fields[other.field].Name() + " already");
      plan_.joins.push_back(std::move(j));
      return;
    }
    std::optional<store::ObjectInfo> o = s_.Object(f.target);
    if (!o) Fail(f, f.target + " is not an object of database " + db_.name());
    const std::string& kind = o->definition.kind;
    if (kind == "DIMENSION") {
      if (f.series) Fail(f, "a dimension cannot be loaded from a series");
      CheckAttributes(f, kAppend | kPrefix | kSuffix, "a dimension");
      // Two fields loading one dimension would leave a record with two values for it, while Data
      // looks for a single source. Comparing ids finds the clash however the target was written.
      for (const DimensionLoad& d : plan_.dimensions)
        if (d.dimension == o->id) Fail(f, "dimension " + o->name + " is loaded by " + spec_.fields[d.field].Name() + " already");
      plan_.dimensions.push_back(DimensionLoad{i, o->id, o->name, f.attributes.append, SameName(o->definition.dataType, "INTEGER"),
                                               Term(f), f.attributes.prefix, f.attributes.suffix});
      return;
    }
    if (kind != "VARIABLE" && kind != "RELATION")
      Fail(f, o->name + " is a " + kind + ": a field loads a dimension, a variable or a relation");
    // Only what the field and its object tell is filled in here; coordinates, members and
    // modification wait for Data.
    DataLoad d;
    d.field = i;
    d.object = o->id;
    d.name = o->name;
    d.dimensionNames = o->dimensionNames;
    if (kind == "RELATION") {
      d.kind = DataKind::Relation;
      // A relation keeps the name of its related dimension where a variable keeps its data type.
      std::optional<store::ObjectInfo> related = s_.Object(o->definition.dataType);
      if (!related || related->definition.kind != "DIMENSION")
        Fail(f, "the dimension of relation " + o->name + " is not in database " + db_.name());
      d.relatedDimension = related->id;
      CheckAttributes(f, 0, "a relation");
      Plain(f);
    } else if (std::optional<NumberType> n = NumberTypeNamed(o->definition.dataType)) {
      d.kind = DataKind::Number;
      d.numberType = *n;
      d.sum = f.attributes.sum;
      // The expression of a number field is not read as a text term; Modify interprets it later.
      CheckAttributes(f, kNa | kZero | kSum, "a number variable");
    } else if (SameName(o->definition.dataType, "BOOLEAN")) {
      d.kind = DataKind::Boolean;
      CheckAttributes(f, kNa | kYes | kNo, "a Boolean variable");
      Plain(f);
    } else if (SameName(o->definition.dataType, "TEXT") || SameName(o->definition.dataType, "ID")) {
      d.kind = DataKind::Text;
      CheckAttributes(f, kStrip | kPrefix | kSuffix | kNa, "a text variable");
      d.term = Term(f);
    } else {
      Fail(f, "variable " + o->name + " is of type " + o->definition.dataType + ", which a text loader does not read");
    }
    plan_.data.push_back(std::move(d));
  }

  void Plain(const FieldSpec& f) const {
    // Two entries are the word value and the End token.
    if (f.expression.size() != 2 || !f.expression[0].Is("value")) Fail(f, "its expression can only be value");
  }

  // Every text variable a term reads is loaded by a field.
  void CheckVariables() const {
    // Joins are left out because Field already refuses a join whose term reads a variable.
    std::vector<std::size_t> read;
    for (const DimensionLoad& d : plan_.dimensions) TermVariables(d.term, read);
    for (const DataLoad& d : plan_.data)
      if (d.kind == DataKind::Text) TermVariables(d.term, read);
    for (std::size_t v : read) {
      bool loaded = false;
      for (const JoinLoad& j : plan_.joins) loaded = loaded || j.variable == v;
      if (!loaded) Refuse("no field loads the text variable " + spec_.declarations[v]);
    }
  }

  SeriesEntries SeriesValues(const FieldSpec& f, const store::ObjectInfo& dim) {
    std::string why;
    std::optional<SeriesEntries> picked = PickSeriesValues(f.series->values, s_, dim, why);
    if (!picked) Fail(f, why);
    return std::move(*picked);
  }

  // Finds for each dimension of the object where its value comes from. With dimensions month and
  // product, a series over month and product loaded by the first DimensionLoad, coordinates
  // becomes -1, 0.
  void Data(DataLoad& d) {
    const FieldSpec& f = spec_.fields[d.field];
    const std::optional<store::ObjectInfo> o = s_.Object(d.object);
    bool seriesUsed = false;
    for (std::size_t k = 0; k < d.dimensionNames.size(); ++k) {
      const std::string& name = d.dimensionNames[k];
      if (f.series && SameName(f.series->dimension, name)) {
        d.coordinates.push_back(-1);
        seriesUsed = true;
        continue;
      }
      int from = -1;
      // The match is by object id, in the order of the object's own dimensions. The index stays
      // valid because plan_.dimensions no longer grows once Data runs.
      for (std::size_t x = 0; x < plan_.dimensions.size(); ++x)
        if (plan_.dimensions[x].dimension == o->definition.dimensions[k]) from = static_cast<int>(x);
      if (from < 0) Fail(f, std::string(f.source.empty() ? "no field" : "no column") + " loads dimension " + name + " of " + d.name);
      d.coordinates.push_back(from);
    }
    if (f.series) {
      // This comes before the lookup of dim, which is dereferenced without a test: past this point
      // the name is known to be one of the object's dimensions.
      if (!seriesUsed) Fail(f, f.series->dimension + " is not a dimension of " + d.name);
      const std::optional<store::ObjectInfo> dim = s_.Object(f.series->dimension);
      int k = 0;
      for (auto& [id, text] : SeriesValues(f, *dim)) {
        Member m{f.place, id, text};
        // Members lie side by side in the record. With column 10, width 8 and spacing 2 they start
        // at columns 10, 20 and 30; in a delimited record a series at field 5 takes fields 5, 6
        // and 7.
        if (f.place.ruled()) m.place.column = f.place.column + k * (f.place.width + f.place.spacing);
        else m.place.field = f.place.field + k;
        d.members.push_back(std::move(m));
        ++k;
      }
    } else {
      // A field without a series gets one member too, so code using the plan can go through
      // members in both cases.
      d.members.push_back(Member{f.place, 0, {}});
    }
    if (d.kind == DataKind::Number) d.modification = Modify(f, d);
  }

  // Tries the cheapest form first: plain value stays Unchanged, one operator between two simple
  // sides becomes Simple, and anything else is compiled as an equation.
  Modification Modify(const FieldSpec& f, const DataLoad& d) const {
    Modification m;
    const std::vector<Token>& e = f.expression;
    if (e.size() == 2 && e[0].Is("value")) return m;
    auto side = [&](const Token& t) -> std::optional<Modification::Side> {
      if (t.Is("value")) return Modification::Side{};
      if (t.kind == Token::Kind::Word && SameName(t.text, d.name)) return Modification::Side{Modification::Side::What::Cell, 0};
      if (t.kind != Token::Kind::Word) return std::nullopt;
      std::optional<double> n = ReadNumber(t.text);
      if (!n) return std::nullopt;
      return Modification::Side{Modification::Side::What::Number, *n};
    };
    // Four entries are a side, an operator, a side and End. "sales + Value" in a field loading
    // sales gives Cell, + and Value. "Value * -2" has five, since the minus is a mark of its own,
    // and so is compiled.
    if (e.size() == 4 && e[1].kind == Token::Kind::Mark && e[1].text.size() == 1 &&
        std::string_view("+-*/").find(e[1].text[0]) != std::string_view::npos) {
      std::optional<Modification::Side> l = side(e[0]), r = side(e[2]);
      // At least one side must be the field's value. "sales + 1" is left to the compiler, as is a
      // side naming another object, for which side returns nothing.
      if (l && r && (l->what == Modification::Side::What::Value || r->what == Modification::Side::What::Value)) {
        m.kind = Modification::Kind::Simple;
        m.left = *l;
        m.right = *r;
        m.op = e[1].text[0];
        return m;
      }
    }
    // The compiler takes text, so the tokens are written back; JoinTokens stops at End, which
    // keeps that token out of the result.
    const std::string text = JoinTokens(e, 0, e.size());
    expr::AttachedStores attached(stores_);
    // The wrapper makes Value known to the compiler beside the objects of the attached databases.
    FieldValueNames names(attached);
    expr::Scope scope;
    scope.dimensions = d.dimensionNames;
    expr::Compiled c = expr::Compile(text, scope, names);
    if (c.error) Fail(f, "its modification '" + text + "' is not an equation: " + c.error->Text());
    // Kind Any is let through along with Number; an equation of another kind, such as text, is
    // refused while planning.
    if (c.equation->root.kind != expr::Kind::Number && c.equation->root.kind != expr::Kind::Any)
      Fail(f, "its modification '" + text + "' does not give a number");
    m.kind = Modification::Kind::Equation;
    m.equation = std::move(c.equation);
    return m;
  }

  LoadPlan& plan_;
  const LoaderSpec& spec_;
  Database& db_;
  store::Store& s_;
  const std::vector<store::Store*>& stores_;
};

}  // namespace

LoadPlan PlanLoad(LoaderSpec spec, Database& db, const std::vector<store::Store*>& stores) {
  LoadPlan plan;
  plan.spec = std::move(spec);
  // The spec has to be moved in first, since Run reads it through the plan. A refusal leaves from
  // here, so the caller never receives a half-built plan.
  Planner(plan, db, stores).Run();
  return plan;
}

}  // namespace divoze::loader
