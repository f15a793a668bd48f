/*
 * Turns an equation's text into a tree of typed nodes with its names resolved. Compile parses the
 * text and hands the syntax to a Compiler, whose Build walks it from the top; operands are built
 * before their kinds are checked. A Frame goes down with the walk and says where each dimension's
 * value comes from, and a formula's body gets a Frame of its own. Uses of variables and relations
 * gather in refs_, and nodes point into it by index. A Compiler serves one equation, since its
 * lists and node count carry over.
 */
#include "Compiler.h"

#include <map>

#include "EquationParser.h"
#include "Lexer.h"

namespace divoze::expr {

namespace {

struct Failed {
  ExprError error;
};

// Reads no more of the syntax than its line and word, so callers that want to point at an operator
// or a qualifier pass a blank Syntax with just those two set.
[[noreturn]] void Fail(const Syntax& at, std::string message) { throw Failed{{at.line, at.word, std::move(message)}}; }

// The dimensions an equation (or a formula it names) is evaluated over, and where each
// one's value comes from in the page.
struct Frame {
  std::vector<std::string> dimensions;
  std::vector<Slot> slots;
  bool free = false;

  std::optional<Slot> Find(std::string_view dimension) const {
    for (std::size_t i = 0; i < dimensions.size(); ++i)
      if (SameName(dimensions[i], dimension)) return slots[i];
    return std::nullopt;
  }
};

const char* ObjectWord(ObjectKind k) {
  switch (k) {
    case ObjectKind::Dimension: return "a dimension";
    case ObjectKind::Variable: return "a variable";
    case ObjectKind::Formula: return "a formula";
    case ObjectKind::Relation: return "a relation";
    case ObjectKind::Valueset: return "a valueset";
    case ObjectKind::Program: return "a program";
    case ObjectKind::Model: return "a model";
  }
  return "an object";
}

// The kind both of two operands can be taken as, when there is one.
std::optional<Kind> Unify(Kind a, Kind b) {
  // Any yields to the other side: Any with Number gives Number, and Any with Any stays Any. Number
  // with Text gives nothing, which callers report as a clash.
  if (a == Kind::Any) return b;
  if (b == Kind::Any || a == b) return a;
  return std::nullopt;
}

bool Suits(Kind k, DataType t) { return k == Kind::Any || k == KindOf(t); }

std::string Upper(std::string_view s) { return UpperCase(s); }

class Compiler {
 public:
  explicit Compiler(const NameResolver& names) : names_(names) {}

  // With TIME and PRODUCT in scope, TIME reads place 0 of a page's point and PRODUCT place 1. The
  // formula being defined goes on the stack before the build, so that a use of it further down is
  // found to be circular.
  Node Top(const Syntax& s, const Scope& scope, std::vector<CellRef>& refs) {
    Frame frame;
    frame.free = scope.free;
    frame.dimensions = scope.dimensions;
    for (std::size_t i = 0; i < scope.dimensions.size(); ++i) frame.slots.push_back({Slot::From::Page, i, {}});
    if (!scope.formula.empty()) formulas_.push_back(Upper(scope.formula));
    Node root = Build(s, frame);
    if (scope.result) CheckResult(s, root.kind, *scope.result);
    refs = std::move(refs_);
    return root;
  }

 private:
  static void CheckResult(const Syntax& s, Kind k, DataType t) {
    if (!Suits(k, t))
      Fail(s, std::string("the equation gives ") + KindName(k) + ", which a " + DataTypeName(t) +
                  " formula cannot hold; convert it");
  }

  // A node of the operation over its operands.
  template <class... Operands>
  Node Make(Node::Op op, Kind kind, Operands&&... operands) {
    // The count covers formulas once for each use. The depth limit alone would not hold the size
    // down: a formula that names another twice doubles the tree, and eight such levels already
    // give 256 copies of the innermost body.
    if (++nodes_ > kMaxEquationNodes) throw Failed{{1, "", "the equation and the formulas it names are too large"}};
    Node n;
    n.op = op;
    n.kind = kind;
    (n.args.push_back(std::forward<Operands>(operands)), ...);
    return n;
  }

  Node Constant(Scalar v) {
    Node n = Make(Node::Op::Constant, v.kind);
    n.constant = std::move(v);
    return n;
  }

  Node Build(const Syntax& s, const Frame& frame) {
    switch (s.kind) {
      case Syntax::Kind::Number: return Constant(Scalar::Number(s.number));
      case Syntax::Kind::Text: return Constant(Scalar::Text(s.text));
      case Syntax::Kind::NA: return Constant(Scalar::NA());
      case Syntax::Kind::Boolean: return Constant(Scalar::Boolean(s.boolean));
      case Syntax::Kind::Negate: {
        Node a = Build(s.args[0], frame);
        Numeric(s, a.kind, "its operand");
        return Make(Node::Op::Negate, Kind::Number, std::move(a));
      }
      case Syntax::Kind::Chain: return Arithmetic(s, frame);
      case Syntax::Kind::Compare: return Comparison(s, frame);
      case Syntax::Kind::If: return If(s, frame);
      case Syntax::Kind::Call: return Call(s, frame);
      // The parser makes pairs inside any call's parentheses, so one given to nafill, or as the
      // value of convert, is refused here. TimeSeries takes its own before they get this far.
      case Syntax::Kind::Pair: Fail(s, "a dimension and a value cannot stand here");
      case Syntax::Kind::Name:
      case Syntax::Kind::Qualified: return Object(s, frame);
    }
    Fail(s, "this cannot stand in an equation");
  }

  static void Numeric(const Syntax& op, Kind k, const char* which) {
    if (k != Kind::Any && k != Kind::Number)
      Fail(op, "'" + op.word + "' works on numbers, and " + which + " is " + KindName(k));
  }

  Node Arithmetic(const Syntax& s, const Frame& frame) {
    Node n = Make(Node::Op::Chain, Kind::Number);
    for (std::size_t i = 0; i < s.args.size(); ++i) {
      Node a = Build(s.args[i], frame);
      // There is one operator fewer than operands. In a - b + c, a and b are checked against the
      // minus and c against the plus, so an error names the operator beside the bad operand. The
      // parser makes a chain only once it has seen an operator, so ops[0] exists.
      const OperatorWord& op = s.ops[i == 0 ? 0 : i - 1];
      Syntax at;
      at.word = op.word;
      at.line = op.line;
      Numeric(at, a.kind, i == 0 ? "its left operand" : "its right operand");
      if (i > 0)
        n.chain.push_back(op.word == "+" ? Node::Op::Add : op.word == "-" ? Node::Op::Subtract
                          : op.word == "*" ? Node::Op::Multiply : Node::Op::Divide);
      n.args.push_back(std::move(a));
    }
    return n;
  }

  Node Comparison(const Syntax& s, const Frame& frame) {
    Node a = Build(s.args[0], frame);
    Node b = Build(s.args[1], frame);
    std::optional<Kind> k = Unify(a.kind, b.kind);
    if (!k) Fail(s, std::string("cannot compare ") + KindName(a.kind) + " with " + KindName(b.kind));
    // The parser has put the operator's upper-case keyword in text, so <> and ne both arrive as
    // NE. The lookup below relies on this and would throw on anything else.
    bool equality = s.text == "EQ" || s.text == "NE";
    if (*k == Kind::Boolean && !equality) Fail(s, "Booleans compare only with eq and ne");
    static const std::map<std::string, Node::Op> kOps = {{"EQ", Node::Op::Eq}, {"NE", Node::Op::Ne},
                                                         {"LT", Node::Op::Lt}, {"LE", Node::Op::Le},
                                                         {"GT", Node::Op::Gt}, {"GE", Node::Op::Ge}};
    return Make(kOps.at(s.text), Kind::Boolean, std::move(a), std::move(b));
  }

  Node If(const Syntax& s, const Frame& frame) {
    Node c = Build(s.args[0], frame);
    if (c.kind != Kind::Any && c.kind != Kind::Boolean)
      Fail(s, std::string("the condition must be true or false, not ") + KindName(c.kind));
    Node a = Build(s.args[1], frame);
    Node b = Build(s.args[2], frame);
    std::optional<Kind> k = Unify(a.kind, b.kind);
    if (!k) Fail(s, std::string("then gives ") + KindName(a.kind) + " but else gives " + KindName(b.kind));
    return Make(Node::Op::If, *k, std::move(c), std::move(a), std::move(b));
  }

  Node Call(const Syntax& s, const Frame& frame) {
    const std::string fn = Upper(s.word);
    if (IsTimeSeriesWord(fn)) return TimeSeries(s, frame);
    if (s.args.size() != 2) Fail(s, fn == "CONVERT" ? "convert takes a value and a data type" : "nafill takes two values");
    if (fn == "CONVERT") {
      // The second argument is read as a type word and not built, as Build would look for an
      // object of that name.
      const Syntax& type = s.args[1];
      std::optional<DataType> to =
          type.kind == Syntax::Kind::Name ? DataTypeNamed(type.word) : std::optional<DataType>();
      if (!to) Fail(type, "a data type must stand here (BOOLEAN, DATE, DECIMAL, ID, INTEGER, SHORTDECIMAL, SHORTINTEGER or TEXT)");
      Node a = Build(s.args[0], frame);
      Node n = Make(Node::Op::Convert, KindOf(*to), std::move(a));
      n.to = *to;
      return n;
    }
    Node a = Build(s.args[0], frame);
    Node b = Build(s.args[1], frame);
    std::optional<Kind> k = Unify(a.kind, b.kind);
    if (!k) Fail(s, std::string("nafill gets ") + KindName(a.kind) + " and " + KindName(b.kind));
    return Make(Node::Op::NaFill, *k, std::move(a), std::move(b));
  }

  // A time-series word is checked (its arguments must name objects, and may name any
  // dimension) but gives NA.
  Node TimeSeries(const Syntax& s, const Frame& frame) {
    Frame loose = frame;
    loose.free = true;
    // The arguments are built for their checks alone and their nodes are dropped, so the
    // references they add are cut off again below; otherwise refs_ would keep entries that no node
    // points to.
    std::size_t refs = refs_.size();
    Kind kind = Kind::Any;
    for (std::size_t i = 0; i < s.args.size(); ++i) {
      const Syntax& a = s.args[i];
      if (a.kind == Syntax::Kind::Pair) {
        Resolved(a);
        continue;
      }
      Node n = Build(a, loose);
      // The first argument lends its kind to the result, so a lag of a numeric variable still
      // cannot be compared with a text, although its value is NA. A leading pair leaves the kind
      // at Any.
      if (i == 0) kind = n.kind;
    }
    refs_.resize(refs);
    Node n = Constant(Scalar::NA());
    n.kind = kind;
    return n;
  }

  // Looks each name up once per compile, whatever its letter case. Callers hold the returned
  // reference while formula bodies add more names; a std::map leaves its elements in place on
  // insertion, and a container that moves them would break this.
  const NameInfo& Resolved(const Syntax& s) {
    const std::string key = Upper(s.word);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, names_.Resolve(s.word)).first;
    if (!it->second) {
      if (IsFunctionName(key)) Fail(s, "this function needs its arguments in parentheses");
      Fail(s, "no attached database holds this name");
    }
    return *it->second;
  }

  // The slots of an object's dimensions: a qualifier's value, else the frame's.
  std::vector<Slot> SlotsOf(const Syntax& s, const NameInfo& info, const Frame& frame) {
    // Slots start as None. With SALES dimensioned by TIME and PRODUCT in a frame that has both,
    // SALES(TIME 'JAN') gets a fixed JAN for TIME and the frame's slot for PRODUCT. Qualifiers are
    // matched by name, so their order is free.
    std::vector<Slot> slots(info.dimensions.size());
    std::vector<bool> qualified(info.dimensions.size(), false);
    for (const Qualifier& q : s.qualifiers) {
      std::size_t i = 0;
      while (i < info.dimensions.size() && !SameName(info.dimensions[i], q.dimension)) ++i;
      Syntax at;
      at.line = q.line;
      at.word = q.dimension;
      if (i == info.dimensions.size()) Fail(at, "not a dimension of " + info.name);
      if (qualified[i]) Fail(at, "this dimension is qualified twice");
      at.word = q.word;
      std::optional<std::string> value = names_.ValueOf(info.name, info.dimensions[i], q.value);
      if (!value) Fail(at, "not a value of " + info.dimensions[i]);
      qualified[i] = true;
      slots[i] = {Slot::From::Fixed, 0, *value};
    }
    for (std::size_t i = 0; i < info.dimensions.size(); ++i) {
      if (qualified[i]) continue;
      if (std::optional<Slot> from = frame.Find(info.dimensions[i])) {
        slots[i] = *from;
      } else if (!frame.free) {
        Fail(s, info.name + " is dimensioned by " + info.dimensions[i] + ", which the equation is not; qualify it: " +
                    info.name + "(" + info.dimensions[i] + " 'value')");
      }
    }
    return slots;
  }

  Node Object(const Syntax& s, const Frame& frame) {
    const NameInfo& info = Resolved(s);
    switch (info.kind) {
      case ObjectKind::Dimension: {
        if (s.kind == Syntax::Kind::Qualified) Fail(s, "a dimension takes no qualifier");
        Node n = Make(Node::Op::DimensionValue, SameName(info.dataType, "INTEGER") ? Kind::Number : Kind::Text);
        // In the body of a formula used with a qualifier the slot is fixed, so the dimension reads
        // as the qualifier's value there.
        if (std::optional<Slot> from = frame.Find(info.name)) n.slot = *from;
        else if (!frame.free) Fail(s, "the equation is not evaluated over this dimension");
        return n;
      }
      case ObjectKind::Variable:
      case ObjectKind::Relation: {
        CellRef ref;
        ref.object = info.name;
        ref.slots = SlotsOf(s, info, frame);
        ref.as = info.kind == ObjectKind::Relation ? std::optional<DataType>(DataType::Text) : DataTypeNamed(info.dataType);
        Node n = Make(Node::Op::Cell, ref.as ? KindOf(*ref.as) : Kind::Any);
        // Taken before the push, so it is the index of the entry about to be added. Two uses of
        // one object get two entries, since their slots can differ.
        n.ref = refs_.size();
        refs_.push_back(std::move(ref));
        return n;
      }
      case ObjectKind::Formula: return Formula(s, info, frame);
      case ObjectKind::Valueset:
      case ObjectKind::Program:
      case ObjectKind::Model: break;
    }
    Fail(s, std::string(ObjectWord(info.kind)) + " cannot stand in an equation");
  }

  // A formula is compiled in: its equation, evaluated over its own dimensions as this
  // use of it takes them.
  Node Formula(const Syntax& s, const NameInfo& info, const Frame& frame) {
    const std::string key = Upper(info.name);
    for (const std::string& f : formulas_)
      if (f == key) Fail(s, "the formula names itself through the formulas it uses");
    if (formulas_.size() >= static_cast<std::size_t>(kMaxFormulaDepth)) Fail(s, "formulas name formulas too deeply");
    // The body sees just the formula's own dimensions, not the rest of the caller's. For F over
    // TIME, F(TIME 'JAN') makes an inner frame with TIME fixed at JAN, and a SALES by TIME in the
    // body is read at JAN.
    Frame inner;
    inner.dimensions = info.dimensions;
    inner.slots = SlotsOf(s, info, frame);
    inner.free = frame.free;
    ParsedEquation parsed = ParseEquation(info.equation);
    if (!parsed.syntax) Fail(s, "the formula's equation does not parse: " + parsed.error->Text());
    std::optional<DataType> declared = DataTypeNamed(info.dataType);
    formulas_.push_back(key);
    Node body;
    // The line and word of an inner error belong to the formula's own equation, so it is thrown
    // again at the use with the inner text attached. The stack is not popped on this path because
    // the failure ends the whole compile.
    try {
      body = Build(*parsed.syntax, inner);
      if (declared) CheckResult(*parsed.syntax, body.kind, *declared);
    } catch (const Failed& f) {
      Fail(s, "the formula's equation does not compile: " + f.error.Text());
    }
    formulas_.pop_back();
    if (!declared) return body;
    // The use gives the declared type, so an INTEGER formula with a DECIMAL equation is converted
    // before the outer operator takes it.
    Node n = Make(Node::Op::Convert, KindOf(*declared), std::move(body));
    n.to = *declared;
    return n;
  }

  const NameResolver& names_;
  std::map<std::string, std::optional<NameInfo>> cache_;
  std::vector<std::string> formulas_;  // the formulas being compiled, outermost first
  std::vector<CellRef> refs_;
  std::size_t nodes_ = 0;
};

}  // namespace

Compiled Compile(std::string_view text, const Scope& scope, const NameResolver& names) {
  Compiled out;
  ParsedEquation parsed = ParseEquation(text);
  if (!parsed.syntax) {
    out.error = parsed.error;
    return out;
  }
  // The equation moves to the result once the build is done, so a failure leaves just the error
  // and a success just the equation.
  try {
    Equation eq;
    eq.dimensions = scope.dimensions;
    eq.result = scope.result;
    eq.root = Compiler(names).Top(*parsed.syntax, scope, eq.refs);
    out.equation = std::move(eq);
  } catch (const Failed& f) {
    out.error = f.error;
  }
  return out;
}

}  // namespace divoze::expr
