/*
 * Turns a command text into a Script by recursive descent over the tokens that Lex makes of it.
 * Parse runs the lexer and then Parser::Run, which collects one Statement after another;
 * expressions and call arguments recurse into each other through ParseExpr and ParseArgs. The
 * parsing methods share one cursor into the token list and report a syntax error by throwing
 * Failed, which Parse turns into the error of its result. ParseNumber stands apart from the cursor
 * and decides whether a word is a number.
 */
#include "Parser.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

#include "Lexer.h"

namespace divoze {

namespace {

// Carries a syntax error from any depth of the descent straight to Parse, so the methods between
// need no error returns.
struct Failed {
  SyntaxError error;
};

std::string Describe(const Token& t) {
  switch (t.kind) {
    case TokenKind::End: return "the end of the text";
    case TokenKind::Separator: return t.text == ";" ? "';'" : "the line end";
    case TokenKind::Literal: return "a quoted text";
    default: return "'" + t.text + "'";
  }
}

// The token list must not be empty and must finish with an End token: Peek falls back on the last
// token, and the loops here stop on End.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  // Empty statements are skipped, so ";;" gives an empty script. The separator after a statement
  // is left for the next round to skip.
  Script Run() {
    Script script;
    while (Peek().kind != TokenKind::End) {
      if (Peek().kind == TokenKind::Separator) {
        ++i_;
        continue;
      }
      script.statements.push_back(ParseStatement());
      const Token& next = Peek();
      if (next.kind == TokenKind::Separator || next.kind == TokenKind::End) continue;
      // A complete statement followed, after a continuation, by more words: the next one.
      if (next.continued) continue;
      // In "show 1 2" the expression ends after 1, so the 2 on the same line is refused here.
      Fail("unexpected " + Describe(next), next.line);
    }
    return script;
  }

 private:
  const Token& Peek(std::size_t ahead = 0) const {
    std::size_t k = i_ + ahead;
    return k < t_.size() ? t_[k] : t_.back();
  }
  // The cursor stops at the last token, so taking at the end returns that token again. The
  // returned reference stays valid because t_ is not changed while parsing.
  const Token& Take() {
    const Token& t = Peek();
    if (i_ < t_.size() - 1) ++i_;
    return t;
  }
  [[noreturn]] static void Fail(std::string message, int line) { throw Failed{SyntaxError{std::move(message), line}}; }

  static bool IsNameToken(const Token& t) { return t.kind == TokenKind::Word && IsName(t.text); }
  // A token that follows a continuation counts as an end here, so the expression of fetch, show, &
  // or an assignment has to begin before the continuation.
  static bool EndsStatement(const Token& t) {
    return t.kind == TokenKind::Separator || t.kind == TokenKind::End || t.continued;
  }

  // The order of the tests matters: the keywords come before the assignment, so "call = 1" is
  // refused as a call without a program name. What fits no other form becomes a command.
  Statement ParseStatement() {
    const Token& first = Peek();
    Statement st;
    st.line = first.line;
    if (first.kind != TokenKind::Word) Fail("a statement cannot start with " + Describe(first), first.line);
    if (first.kind == TokenKind::Word && first.text.front() == '&') {
      st.kind = Statement::Kind::Substitute;
      st.expr = ParseSubstitution();
      return st;
    }
    if (SameName(first.text, "call")) {
      Take();
      const Token& name = Peek();
      if (!IsNameToken(name)) Fail("call needs the name of a program", name.line);
      st.kind = Statement::Kind::Call;
      st.expr = ParseNameOrCall(0);
      return st;
    }
    if (SameName(first.text, "fetch") || SameName(first.text, "show")) {
      Take();
      st.kind = SameName(first.text, "fetch") ? Statement::Kind::Fetch : Statement::Kind::Show;
      if (EndsStatement(Peek())) Fail(UpperCase(first.text) + " needs an expression", first.line);
      st.expr = ParseExpr(0);
      return st;
    }
    // Looks one token ahead, so a name followed by '(' is taken as an assignment target such as
    // X(1) = 2. Without the '=' it is an error and does not fall through to the command form.
    if (IsNameToken(first) && (Peek(1).kind == TokenKind::Equals || Peek(1).kind == TokenKind::LParen)) {
      st.kind = Statement::Kind::Assign;
      st.target = ParseNameOrCall(0);
      const Token& eq = Peek();
      if (eq.kind != TokenKind::Equals) Fail("expected '=' after " + st.target.text + "(...); run a program with call", eq.line);
      Take();
      if (EndsStatement(Peek())) Fail("nothing to assign to " + st.target.text, eq.line);
      st.expr = ParseExpr(0);
      return st;
    }
    st.kind = Statement::Kind::Command;
    st.command = Take().text;
    // Unlike the other forms, a command runs on across continuations up to a separator or the end.
    // Its words are kept unparsed, with a flag that tells a quoted text from a bare word.
    while (Peek().kind != TokenKind::Separator && Peek().kind != TokenKind::End) {
      const Token& w = Take();
      st.words.push_back(Word{w.text, w.kind == TokenKind::Literal});
    }
    return st;
  }

  // &NAME, &NAME(args) or & EXPR.
  Expr ParseSubstitution() {
    // The lexer delivers '&' and a name directly after it as one word, so the name is cut out of
    // the token; a bare '&' leaves an empty name, and the expression follows as tokens of its own.
    const Token& amp = Take();
    const std::string name = amp.text.substr(1);
    if (name.empty()) {
      if (EndsStatement(Peek())) Fail("& needs an expression", amp.line);
      return ParseExpr(0);
    }
    if (!IsName(name)) Fail("& needs an expression, not " + Describe(amp), amp.line);
    Expr e;
    e.line = amp.line;
    e.text = name;
    e.kind = Expr::Kind::Name;
    if (Peek().kind == TokenKind::LParen) {
      e.kind = Expr::Kind::Call;
      ParseArgs(e, 1);
    }
    return e;
  }

  // The caller has checked that the current token is a name. The depth grows only when arguments
  // follow.
  Expr ParseNameOrCall(int depth) {
    const Token& name = Take();
    Expr e;
    e.line = name.line;
    e.text = name.text;
    e.kind = Expr::Kind::Name;
    if (Peek().kind == TokenKind::LParen) {
      e.kind = Expr::Kind::Call;
      ParseArgs(e, depth + 1);
    }
    return e;
  }

  Expr ParseExpr(int depth) {
    // Bounds the recursion, and with it the stack used: 32 calls nested in one another pass, and
    // the 33rd is refused in ParseArgs.
    if (depth > kMaxExprDepth) Fail("expression nested too deeply", Peek().line);
    const Token& t = Peek();
    if (t.kind == TokenKind::Literal) {
      Take();
      Expr e;
      e.kind = Expr::Kind::Literal;
      e.text = t.text;
      e.line = t.line;
      return e;
    }
    if (t.kind == TokenKind::Word) {
      // Tried before the name test, so a word that spells a number becomes a Number.
      if (auto n = ParseNumber(t.text)) {
        Take();
        Expr e;
        e.kind = Expr::Kind::Number;
        e.number = *n;
        e.text = t.text;
        e.line = t.line;
        return e;
      }
      if (IsName(t.text)) return ParseNameOrCall(depth);
    }
    Fail("unexpected " + Describe(t), t.line);
  }

  // The cursor must be on '('. Left-out arguments are kept as Empty so that the positions of the
  // others hold: F() has none, F(,) has two, and F(1,,2) has three with the middle one Empty.
  void ParseArgs(Expr& call, int depth) {
    if (depth > kMaxExprDepth) Fail("expression nested too deeply", Peek().line);
    int openLine = Take().line;  // '('
    bool expectArg = true;       // just after '(' or ','
    bool afterComma = false;
    for (;;) {
      const Token& t = Peek();
      switch (t.kind) {
        case TokenKind::RParen:
          if (afterComma) call.args.push_back(Expr{Expr::Kind::Empty, "", {}, {}, t.line});
          Take();
          return;
        case TokenKind::Comma:
          if (expectArg) call.args.push_back(Expr{Expr::Kind::Empty, "", {}, {}, t.line});
          Take();
          expectArg = true;
          afterComma = true;
          break;
        case TokenKind::Separator:
        case TokenKind::End:
          // Reports the line of the '(' rather than the line where the text broke off.
          Fail("missing ')' after the arguments of " + call.text, openLine);
        default:
          call.args.push_back(ParseExpr(depth));
          expectArg = false;
          afterComma = false;
          break;
      }
    }
  }

  std::vector<Token> t_;
  std::size_t i_ = 0;
};

}  // namespace

// The scan first fixes the allowed shape, since from_chars would also read words such as "inf" and
// "nan" as a double. At least one digit is needed before any exponent: ".5" and "5." are numbers,
// "." and "1e" are not.
std::optional<wire::Value> ParseNumber(std::string_view w) {
  std::size_t p = 0;
  if (p < w.size() && (w[p] == '+' || w[p] == '-')) ++p;
  std::size_t digits = 0;
  auto isDigit = [&](std::size_t k) { return k < w.size() && std::isdigit(static_cast<unsigned char>(w[k])); };
  while (isDigit(p)) ++p, ++digits;
  bool whole = true;
  if (p < w.size() && w[p] == '.') {
    whole = false;
    ++p;
    while (isDigit(p)) ++p, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (p < w.size() && (w[p] == 'e' || w[p] == 'E')) {
    whole = false;
    ++p;
    if (p < w.size() && (w[p] == '+' || w[p] == '-')) ++p;
    if (!isDigit(p)) return std::nullopt;
    while (isDigit(p)) ++p;
  }
  if (p != w.size()) return std::nullopt;
  // from_chars accepts a leading '-' but no '+', so the plus is dropped.
  std::string_view body = (!w.empty() && w[0] == '+') ? w.substr(1) : w;
  if (whole) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // Parsed in 64 bits and then checked against 32: 2147483647 becomes a Long, while 2147483648
    // falls through to Double, as does a whole number too long for 64 bits.
    if (ec == std::errc() && end == body.data() + body.size() && v >= std::numeric_limits<std::int32_t>::min() &&
        v <= std::numeric_limits<std::int32_t>::max())
      return wire::Value::Long(static_cast<std::int32_t>(v));
  }
  double d = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
  if (end != body.data() + body.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return std::nullopt;
  // A value outside the range of a double, such as 1e999, is no number.
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  return wire::Value::Double(d);
}

// On an error the script is empty, so statements parsed before the error are not handed out. Only
// Failed is caught; other exceptions pass through.
ParseResult Parse(std::string_view text) {
  ParseResult out;
  LexResult lexed = Lex(text);
  if (lexed.error) {
    out.error = SyntaxError{lexed.error->message, lexed.error->line};
    return out;
  }
  try {
    out.script = Parser(std::move(lexed.tokens)).Run();
  } catch (const Failed& f) {
    out.script = Script{};
    out.error = f.error;
  }
  return out;
}

}  // namespace divoze
