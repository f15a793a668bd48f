/*
 * Evaluates a compiled equation over a page in two passes: first the cells its references need are
 * fetched, grouped by object, then the node tree is walked once per point over those cells. For
 * each reference and page point, at_ holds a position in the cell list that values_ points to, so
 * the second pass makes no calls to the CellSource. A missing cell, a zero divisor or operands of
 * the wrong kind come back as NA and not as an error.
 */
#include "Evaluator.h"

#include <string_view>
#include <unordered_map>

#include "Lexer.h"

namespace divoze::expr {

namespace {

constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);

class PageEvaluator {
 public:
  // Only references are kept, so the equation and the page must outlive the evaluator. Fetch has
  // to run before At, which indexes the tables it fills.
  PageEvaluator(const Equation& eq, const std::vector<Point>& page) : eq_(eq), page_(page) {}

  // Reads every object the equation names: the points of all its uses, each point once, in
  // one call.
  void Fetch(CellSource& cells) {
    struct Group {
      std::vector<Point> points;
      std::unordered_map<std::string, std::size_t> index;
      std::vector<std::size_t> refs;
    };
    std::unordered_map<std::string, Group> groups;
    std::vector<std::string> order;
    at_.assign(eq_.refs.size(), std::vector<std::size_t>(page_.size(), kNoCell));
    for (std::size_t r = 0; r < eq_.refs.size(); ++r) {
      // Spellings that differ only in case fall into one group and so share one call.
      const std::string object = UpperCase(eq_.refs[r].object);
      auto [it, added] = groups.try_emplace(object);
      if (added) order.push_back(object);
      Group& g = it->second;
      g.refs.push_back(r);
      for (std::size_t i = 0; i < page_.size(); ++i) {
        std::optional<Point> p = PointOf(eq_.refs[r], i);
        if (!p) continue;
        std::string key;
        // Ending each value with a separator keeps points such as {a, bc} and {ab, c} apart; plain
        // joining would give both the key abc.
        for (const std::string& v : *p) key.append(v).push_back('\x1f');
        // The size before the push is the index the new point will get, and its cell takes the
        // same index in fetched_. A point seen before yields the index it already has.
        auto [pos, fresh] = g.index.try_emplace(key, g.points.size());
        if (fresh) g.points.push_back(std::move(*p));
        at_[r][i] = pos->second;
      }
    }
    values_.assign(eq_.refs.size(), nullptr);
    // Sized once, before the loop, because values_ keeps pointers to the elements; growing the
    // vector later would leave them dangling.
    fetched_.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      Group& g = groups[order[k]];
      const CellRef& first = eq_.refs[g.refs.front()];
      std::vector<wire::Value> got = g.points.empty() ? std::vector<wire::Value>() : cells.Cells(first.object, g.points);
      std::vector<Scalar>& vals = fetched_[k];
      vals.reserve(g.points.size());
      for (std::size_t i = 0; i < g.points.size(); ++i) {
        // An answer shorter than the list of points leaves the remaining cells NA. The conversion
        // type of the object's first use is applied for all its uses, as they share these cells.
        Scalar v = i < got.size() ? FromWire(got[i]) : Scalar::NA();
        vals.push_back(first.as ? Convert(v, *first.as) : std::move(v));
      }
      for (std::size_t r : g.refs) values_[r] = &vals;
    }
  }

  Scalar At(std::size_t i) const { return Eval(eq_.root, i); }

 private:
  const std::string* SlotValue(const Slot& s, std::size_t i) const {
    switch (s.from) {
      case Slot::From::Page: return s.index < page_[i].size() ? &page_[i][s.index] : nullptr;
      case Slot::From::Fixed: return &s.value;
      case Slot::From::None: return nullptr;
    }
    return nullptr;
  }

  // A reference without slots gives an empty point, not nullopt, so such an object is read as one
  // cell that the whole page shares.
  std::optional<Point> PointOf(const CellRef& ref, std::size_t i) const {
    Point p;
    p.reserve(ref.slots.size());
    for (const Slot& s : ref.slots) {
      const std::string* v = SlotValue(s, i);
      if (!v) return std::nullopt;
      p.push_back(*v);
    }
    return p;
  }

  // Expects two values of one kind, neither of them NA. Texts compare with regard to case, NO
  // sorts before YES, and dates go by day number.
  static int Order(const Scalar& a, const Scalar& b) {
    if (a.kind == Kind::Text) return a.text < b.text ? -1 : a.text == b.text ? 0 : 1;
    if (a.kind == Kind::Boolean) return a.boolean == b.boolean ? 0 : a.boolean ? 1 : -1;
    return a.number < b.number ? -1 : a.number == b.number ? 0 : 1;
  }

  Scalar Eval(const Node& n, std::size_t i) const {
    switch (n.op) {
      case Node::Op::Constant: return n.constant;
      case Node::Op::Cell: {
        std::size_t at = at_[n.ref][i];
        return at == kNoCell ? Scalar::NA() : (*values_[n.ref])[at];
      }
      case Node::Op::DimensionValue: {
        const std::string* v = SlotValue(n.slot, i);
        if (!v) return Scalar::NA();
        return n.kind == Kind::Number ? Convert(Scalar::Text(*v), DataType::Decimal) : Scalar::Text(*v);
      }
      case Node::Op::Negate: {
        Scalar a = Eval(n.args[0], i);
        return a.kind == Kind::Number ? Scalar::Number(-a.number) : Scalar::NA();
      }
      case Node::Op::Chain: return Arithmetic(n, i);
      case Node::Op::If: {
        Scalar c = Eval(n.args[0], i);
        // An NA condition makes the whole if NA instead of choosing else; otherwise only the
        // chosen branch is evaluated.
        if (c.kind != Kind::Boolean) return Scalar::NA();
        return Eval(n.args[c.boolean ? 1 : 2], i);
      }
      case Node::Op::NaFill: {
        Scalar a = Eval(n.args[0], i);
        return a.na() ? Eval(n.args[1], i) : a;
      }
      case Node::Op::Convert: return Convert(Eval(n.args[0], i), n.to);
      default: return Comparison(n, i);
    }
  }

  // Works from left to right in a loop, so a long chain adds no recursion: 10 - 4 + 1 gives 6,
  // then 7. There is one more operand than operators, and the first operand that is no number ends
  // the work with NA.
  Scalar Arithmetic(const Node& n, std::size_t i) const {
    Scalar acc = Eval(n.args[0], i);
    for (std::size_t k = 0; k < n.chain.size() && acc.kind == Kind::Number; ++k) {
      Scalar b = Eval(n.args[k + 1], i);
      if (b.kind != Kind::Number) return Scalar::NA();
      switch (n.chain[k]) {
        case Node::Op::Add: acc = Scalar::Number(acc.number + b.number); break;
        case Node::Op::Subtract: acc = Scalar::Number(acc.number - b.number); break;
        case Node::Op::Multiply: acc = Scalar::Number(acc.number * b.number); break;
        default: acc = b.number == 0 ? Scalar::NA() : Scalar::Number(acc.number / b.number); break;
      }
    }
    return acc.kind == Kind::Number ? acc : Scalar::NA();
  }

  Scalar Comparison(const Node& n, std::size_t i) const {
    Scalar a = Eval(n.args[0], i);
    Scalar b = Eval(n.args[1], i);
    // Kinds that differ give NA even for ne, so Order only meets a matching pair.
    if (a.na() || b.na() || a.kind != b.kind) return Scalar::NA();
    int c = Order(a, b);
    switch (n.op) {
      case Node::Op::Eq: return Scalar::Boolean(c == 0);
      case Node::Op::Ne: return Scalar::Boolean(c != 0);
      case Node::Op::Lt: return Scalar::Boolean(c < 0);
      case Node::Op::Le: return Scalar::Boolean(c <= 0);
      case Node::Op::Gt: return Scalar::Boolean(c > 0);
      case Node::Op::Ge: return Scalar::Boolean(c >= 0);
      default: return Scalar::NA();
    }
  }

  const Equation& eq_;
  const std::vector<Point>& page_;
  std::vector<std::vector<std::size_t>> at_;         // per use, per point: its cell, or kNoCell
  std::vector<const std::vector<Scalar>*> values_;   // per use: the cells read for its object
  std::vector<std::vector<Scalar>> fetched_;
};

}  // namespace

std::vector<wire::Value> EvaluatePage(const Equation& eq, const std::vector<Point>& page, CellSource& cells) {
  PageEvaluator ev(eq, page);
  // An empty page leaves each group without points, so no cells are asked for and the result is
  // empty.
  ev.Fetch(cells);
  std::vector<wire::Value> out;
  out.reserve(page.size());
  for (std::size_t i = 0; i < page.size(); ++i) {
    Scalar v = ev.At(i);
    out.push_back(eq.result ? ToWire(v, *eq.result) : ToWire(v));
  }
  return out;
}

}  // namespace divoze::expr
