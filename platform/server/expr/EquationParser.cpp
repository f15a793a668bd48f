/*
 * Builds the syntax tree of an equation by recursive descent over the lexer's tokens. Each level
 * of binding has its method, from Compared through Sum, Product and Unary down to Primary, which
 * goes back to Compared for whatever stands in parentheses or in an if. The methods share one
 * cursor that moves forward only, and look ahead by at most one token. Names are not looked up
 * here; a Name, a Call and a Qualified are told apart by the parenthesis and the function words
 * alone.
 */
#include "EquationParser.h"

#include "EquationLexer.h"
#include "Lexer.h"

namespace divoze::expr {

namespace {

constexpr const char* kTimeSeriesWords[] = {"CUMSUM", "LAG",        "LAGABSPCT",  "LAGDIF",    "LAGPCT", "LEAD",
                                            "MOVINGAVERAGE", "MOVINGMAX", "MOVINGMIN", "MOVINGTOTAL", "QUAL"};

struct Failed {
  ExprError error;
};

// The comparison an operator word spells, as EQ NE LT LE GT GE.
std::optional<std::string> ComparisonOf(const Token& t) {
  if (t.kind == TokenKind::Name) {
    for (const char* k : {"EQ", "NE", "LT", "LE", "GT", "GE"})
      if (SameName(t.word, k)) return std::string(k);
    return std::nullopt;
  }
  if (t.kind != TokenKind::Symbol) return std::nullopt;
  static constexpr std::pair<std::string_view, const char*> kSymbols[] = {
      {"=", "EQ"}, {"<>", "NE"}, {"<", "LT"}, {"<=", "LE"}, {">", "GT"}, {">=", "GE"}};
  for (const auto& [sym, op] : kSymbols)
    if (t.word == sym) return std::string(op);
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  Syntax Equation() {
    if (Peek().kind == TokenKind::End) throw Failed{{1, "", "the equation is empty"}};
    Syntax s = Compared();
    if (Peek().kind != TokenKind::End) {
      // Compared takes one comparison at most, so in a < b < c the second < is left over and gets
      // a message of its own.
      if (ComparisonOf(Peek())) Fail(Peek(), "comparisons cannot be chained; use if ... then ... else");
      Fail(Peek(), "an operator must stand before this");
    }
    return s;
  }

 private:
  // Stops at the End token, so looking past the end is allowed. Next does not move beyond it
  // either, and both need a list that is not empty.
  const Token& Peek(std::size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
  const Token& Next() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
  const Token& Last() const { return i_ > 0 ? t_[i_ - 1] : t_[0]; }
  bool IsSymbol(const char* s) const { return Peek().kind == TokenKind::Symbol && Peek().word == s; }
  bool IsKeyword(const char* k) const { return Peek().kind == TokenKind::Name && SameName(Peek().word, k); }

  [[noreturn]] void Fail(const Token& at, std::string message) const {
    throw Failed{{at.line, at.word, std::move(message)}};
  }
  // Fails at the current word; at the end of the text, at the last word, saying what was due.
  [[noreturn]] void Expected(const std::string& what) const {
    if (Peek().kind == TokenKind::End) Fail(Last(), what + " must follow");
    Fail(Peek(), what + " must stand here");
  }

  struct Depth {
    // Bounds the recursion, and with it the use of the stack. It counts method entries and not
    // parentheses: a parenthesis takes one level for itself and one for the comparison inside it.
    // Each way back into a method passes through such a guard.
    explicit Depth(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxEquationDepth) p_.Fail(p_.Peek(), "the equation is nested too deeply");
    }
    ~Depth() { --p_.depth_; }
    Parser& p_;
  };

  Syntax Comparison(Syntax left, const Token& op, Syntax right) {
    Syntax s;
    s.kind = Syntax::Kind::Compare;
    s.word = op.word;
    s.line = op.line;
    s.args.push_back(std::move(left));
    s.args.push_back(std::move(right));
    return s;
  }

  Syntax Compared() {
    Depth d(*this);
    Syntax left = Sum();
    if (std::optional<std::string> op = ComparisonOf(Peek())) {
      Token t = Next();
      Syntax s = Comparison(std::move(left), t, Sum());
      // Keeps one spelling for the compiler, while word stays as written for messages.
      s.text = *op;
      return s;
    }
    return left;
  }

  // a op b op c ... as one chain, so that a long sum nests no deeper than a short one.
  template <class Operand>
  Syntax Chain(Operand operand, const char* op1, const char* op2) {
    Syntax first = (this->*operand)();
    // A lone operand goes back unwrapped, so a Chain holds at least one operator and one operand
    // more than operators. For a - b + c it gets the operands a, b, c and the operators -, +, to
    // be taken from left to right.
    if (!IsSymbol(op1) && !IsSymbol(op2)) return first;
    Syntax s;
    s.kind = Syntax::Kind::Chain;
    s.word = Peek().word;
    s.line = Peek().line;
    s.args.push_back(std::move(first));
    while (IsSymbol(op1) || IsSymbol(op2)) {
      const Token& t = Next();
      s.ops.push_back({t.word, t.line});
      s.args.push_back((this->*operand)());
    }
    return s;
  }

  Syntax Sum() { return Chain(&Parser::Product, "+", "-"); }
  Syntax Product() { return Chain(&Parser::Unary, "*", "/"); }

  Syntax Unary() {
    // Binds tighter than * and /, so -a * b is (-a) * b. Repeated minus signs nest, one level
    // each.
    if (!IsSymbol("-")) return Primary();
    Depth d(*this);
    Token t = Next();
    Syntax s;
    s.kind = Syntax::Kind::Negate;
    s.word = t.word;
    s.line = t.line;
    s.args.push_back(Unary());
    return s;
  }

  Syntax Primary() {
    const Token& t = Peek();
    Syntax s;
    s.word = t.word;
    s.line = t.line;
    switch (t.kind) {
      case TokenKind::Number:
        s.kind = Syntax::Kind::Number;
        s.number = t.number;
        Next();
        return s;
      case TokenKind::Text:
        s.kind = Syntax::Kind::Text;
        s.text = t.text;
        Next();
        return s;
      case TokenKind::Symbol:
        if (t.word == "(") return Parenthesised();
        Expected("an operand");
      case TokenKind::End: Expected("an operand");
      case TokenKind::Name: break;
    }
    // The words tested from here to the Booleans are taken before names, so an object called NA or
    // YES cannot be reached by its bare name.
    if (IsJoiningKeyword(t.word)) Expected("an operand");
    if (SameName(t.word, "IF")) return If();
    if (SameName(t.word, "NA")) {
      s.kind = Syntax::Kind::NA;
      Next();
      return s;
    }
    for (const char* b : {"YES", "TRUE", "NO", "FALSE"}) {
      if (SameName(t.word, b)) {
        s.kind = Syntax::Kind::Boolean;
        s.boolean = b[0] == 'Y' || b[0] == 'T';
        Next();
        return s;
      }
    }
    Next();
    s.kind = Syntax::Kind::Name;
    if (!IsSymbol("(")) return s;
    // With a parenthesis after it a function word is a call, even if an object has the same name;
    // without one it stays a Name.
    if (IsFunctionName(s.word)) return Call(std::move(s));
    return Qualified(std::move(s));
  }

  Syntax Parenthesised() {
    Depth d(*this);
    Token open = Next();
    // The parentheses leave no node of their own; the grouping shows in the shape of the tree.
    Syntax inner = Compared();
    Close(open);
    return inner;
  }

  void Close(const Token& open) {
    if (IsSymbol(")")) {
      Next();
      return;
    }
    if (Peek().kind == TokenKind::End)
      Fail(Last(), "the equation ends before the ')' of the '(' on line " + std::to_string(open.line));
    Fail(Peek(), "a ')' or an operator must stand here");
  }

  Syntax If() {
    Depth d(*this);
    Syntax s;
    const Token& t = Next();
    s.kind = Syntax::Kind::If;
    s.word = t.word;
    s.line = t.line;
    s.args.push_back(Compared());
    if (!IsKeyword("THEN")) Expected("'then'");
    Next();
    s.args.push_back(Compared());
    if (!IsKeyword("ELSE")) Expected("'else'");
    Next();
    // The else part reaches as far right as it can: if c then 1 else 2 + 3 gives 5 when c is
    // false, not 2 with 3 added to the whole.
    s.args.push_back(Compared());
    return s;
  }

  Syntax Call(Syntax s) {
    Depth d(*this);
    Token open = Next();
    s.kind = Syntax::Kind::Call;
    do {
      // From the second round on, the loop's condition has seen the comma. The first round runs in
      // any case, so empty parentheses fail for want of an operand.
      if (!s.args.empty()) Next();  // the comma
      const Token& a = Peek();
      if (a.kind == TokenKind::Name && !IsJoiningKeyword(a.word) &&
          (Peek(1).kind == TokenKind::Text || Peek(1).kind == TokenKind::Number)) {
        Syntax pair;
        pair.kind = Syntax::Kind::Pair;
        pair.word = a.word;
        pair.line = a.line;
        Next();
        const Token& v = Next();
        pair.text = v.kind == TokenKind::Text ? v.text : v.word;
        s.args.push_back(std::move(pair));
      } else {
        s.args.push_back(Compared());
      }
    } while (IsSymbol(","));
    Close(open);
    return s;
  }

  Syntax Qualified(Syntax s) {
    Depth d(*this);
    Token open = Next();
    s.kind = Syntax::Kind::Qualified;
    do {
      if (!s.qualifiers.empty()) Next();  // the comma
      if (Peek().kind != TokenKind::Name || IsJoiningKeyword(Peek().word)) Expected("a dimension");
      Qualifier q;
      q.dimension = Next().word;
      q.line = Peek().line;
      // The lexer gives the sign as a token of its own, so it is joined to the number here: TIME
      // -5 yields the value -5. The number's text is kept as written, so 1.50 does not turn into
      // 1.5.
      bool negative = IsSymbol("-") && Peek(1).kind == TokenKind::Number;
      if (negative) Next();
      const Token& v = Peek();
      if (v.kind == TokenKind::Text) {
        q.value = v.text;
      } else if (v.kind == TokenKind::Number) {
        q.value = (negative ? "-" : "") + v.word;
      } else {
        Expected("a value of " + q.dimension + " (quoted, or a number)");
      }
      q.word = (negative ? "-" : "") + v.word;
      Next();
      s.qualifiers.push_back(std::move(q));
    } while (IsSymbol(","));
    Close(open);
    return s;
  }

  // Not changed after construction, so references to tokens stay good while the cursor moves on.
  std::vector<Token> t_;
  std::size_t i_ = 0;
  int depth_ = 0;
};

}  // namespace

bool IsTimeSeriesWord(std::string_view name) {
  for (const char* w : kTimeSeriesWords)
    if (SameName(name, w)) return true;
  return false;
}

bool IsFunctionName(std::string_view name) {
  return SameName(name, "CONVERT") || SameName(name, "NAFILL") || IsTimeSeriesWord(name);
}

ParsedEquation ParseEquation(std::string_view text) {
  ParsedEquation out;
  LexedEquation lexed = LexEquation(text);
  if (lexed.error) {
    out.error = lexed.error;
    return out;
  }
  // The syntax is set when the whole text has been read, so a result holds either a full tree or
  // an error, not part of a tree.
  try {
    out.syntax = Parser(std::move(lexed.tokens)).Equation();
  } catch (const Failed& f) {
    out.error = f.error;
  }
  return out;
}

}  // namespace divoze::expr
