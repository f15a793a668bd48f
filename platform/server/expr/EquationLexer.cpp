/*
 * Splits an equation into tokens in two passes. Scanner reads the text once from left to right and
 * stops at the first error; a hyphen run that ends a line comes out as one entry with its length
 * noted, as its meaning depends on what follows. LexEquation then goes through the entries, with
 * both neighbours at hand, and keeps or drops each such run. The list it returns ends with an End
 * token even after an error, which the parser relies on.
 */
#include "EquationLexer.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "Lexer.h"

namespace divoze::expr {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// The casts here and below keep bytes above 0x7f from reaching the character functions as negative
// values, for which their behaviour is undefined.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool StartsName(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool InName(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.'; }

// A hyphen mark at a line end, before it is known to be a mark or a minus.
struct Raw {
  Token token;
  int hyphens = 0;  // 1 or 2: a hyphen run that ends its line
};

bool EndsOperand(const Token& t) {
  if (t.kind == TokenKind::Number || t.kind == TokenKind::Text) return true;
  // IF is ruled out here but not in StartsOperand: nothing can be subtracted from the word itself,
  // while a whole if expression may stand to the right of a minus.
  if (t.kind == TokenKind::Name) return !IsJoiningKeyword(t.word) && !SameName(t.word, "IF");
  return t.kind == TokenKind::Symbol && t.word == ")";
}

bool StartsOperand(const Token& t) {
  if (t.kind == TokenKind::Number || t.kind == TokenKind::Text) return true;
  if (t.kind == TokenKind::Name) return !IsJoiningKeyword(t.word);
  return t.kind == TokenKind::Symbol && t.word == "(";
}

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  std::optional<ExprError> Run(std::vector<Raw>& out) {
    while (true) {
      while (pos_ < s_.size() && (IsBlank(s_[pos_]) || IsLineEnd(s_[pos_]))) StepBlank();
      if (pos_ >= s_.size()) return std::nullopt;
      Raw r;
      r.token.line = line_;
      char c = s_[pos_];
      if (c == '\'') {
        if (auto e = ReadText(r.token)) return e;
      } else if (IsDigit(c) || (c == '.' && pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1]))) {
        if (auto e = ReadNumber(r.token)) return e;
      } else if (StartsName(c)) {
        std::size_t start = pos_;
        while (pos_ < s_.size() && InName(s_[pos_])) ++pos_;
        r.token.kind = TokenKind::Name;
        r.token.word = std::string(s_.substr(start, pos_ - start));
      } else if (c == '-' && HyphensEndLine(r.hyphens)) {
        r.token.kind = TokenKind::Symbol;
        r.token.word = "-";
      } else if (auto e = ReadSymbol(r.token)) {
        return e;
      }
      out.push_back(std::move(r));
    }
  }

 private:
  void StepBlank() {
    if (IsLineEnd(s_[pos_])) {
      if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
      ++line_;
    }
    ++pos_;
  }

  // At a '-': whether it, or it and one more, end the line (blanks may follow); the run is
  // then consumed up to the line end.
  bool HyphensEndLine(int& count) {
    // Works on a copy of the position, so that a refusal leaves the hyphen for ReadSymbol. Three
    // hyphens at a line end are refused at the first, which becomes a plain minus, and the other
    // two are then taken as a mark. The end of the text does not count as a line end.
    std::size_t p = pos_ + 1;
    int n = 1;
    if (p < s_.size() && s_[p] == '-') ++p, ++n;
    while (p < s_.size() && IsBlank(s_[p])) ++p;
    if (p >= s_.size() || !IsLineEnd(s_[p])) return false;
    count = n;
    // Stops on the line end itself, so that StepBlank still counts the line.
    pos_ = p;
    return true;
  }

  std::optional<ExprError> ReadText(Token& t) {
    std::size_t start = pos_++;
    t.kind = TokenKind::Text;
    while (pos_ < s_.size() && !IsLineEnd(s_[pos_])) {
      char c = s_[pos_];
      if (c == '\'') {
        ++pos_;
        t.word = std::string(s_.substr(start, pos_ - start));
        return std::nullopt;
      }
      // A backslash at the end of a line escapes nothing, so it cannot carry the text over to the
      // next line.
      if (c == '\\' && pos_ + 1 < s_.size() && !IsLineEnd(s_[pos_ + 1])) {
        char n = s_[pos_ + 1];
        t.text.push_back(n == 'n' || n == 'N' ? '\n' : n);
        pos_ += 2;
        continue;
      }
      t.text.push_back(c);
      ++pos_;
    }
    std::string_view written = s_.substr(start, std::min<std::size_t>(pos_ - start, 30));
    return ExprError{t.line, std::string(written), "the quoted text does not end on its line"};
  }

  std::optional<ExprError> ReadNumber(Token& t) {
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      std::size_t p = pos_ + 1;
      if (p < s_.size() && (s_[p] == '+' || s_[p] == '-')) ++p;
      // An exponent needs a digit. In 2e+ the number ends at the 2, and the loop below then picks
      // up the e, so that 2e is reported as no number.
      if (p < s_.size() && IsDigit(s_[p])) {
        pos_ = p;
        while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
      }
    }
    // Name characters stuck to the number are taken into the word, so 12abc and 1.2.3 are each
    // refused whole instead of being split in two.
    std::size_t end = pos_;
    while (pos_ < s_.size() && InName(s_[pos_])) ++pos_;
    t.kind = TokenKind::Number;
    t.word = std::string(s_.substr(start, pos_ - start));
    if (pos_ != end) return ExprError{t.line, t.word, "this is not a number"};
    auto [p, ec] = std::from_chars(s_.data() + start, s_.data() + end, t.number);
    if (ec != std::errc() || p != s_.data() + end || !std::isfinite(t.number))
      return ExprError{t.line, t.word, "this number is out of range"};
    return std::nullopt;
  }

  std::optional<ExprError> ReadSymbol(Token& t) {
    char c = s_[pos_];
    char n = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
    t.kind = TokenKind::Symbol;
    // The two-character symbols are tried first, or <= would come out as < and =.
    if ((c == '<' && (n == '=' || n == '>')) || (c == '>' && n == '=')) {
      t.word = std::string{c, n};
      pos_ += 2;
      return std::nullopt;
    }
    static constexpr std::string_view kSingles = "+-*/(),=<>";
    if (kSingles.find(c) != std::string_view::npos) {
      t.word = std::string(1, c);
      ++pos_;
      return std::nullopt;
    }
    unsigned char u = static_cast<unsigned char>(c);
    if (u > 0x20 && u < 0x7f) return ExprError{t.line, std::string(1, c), "this character has no meaning in an equation"};
    return ExprError{t.line, "", "a character of code " + std::to_string(u) + " has no meaning in an equation"};
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

bool IsJoiningKeyword(std::string_view w) {
  for (const char* k : {"THEN", "ELSE", "EQ", "NE", "LT", "LE", "GT", "GE"})
    if (SameName(w, k)) return true;
  return false;
}

LexedEquation LexEquation(std::string_view text) {
  LexedEquation out;
  if (text.size() > kMaxEquationText) {
    out.error = ExprError{1, "", "the equation is longer than " + std::to_string(kMaxEquationText) + " characters"};
  } else {
    std::vector<Raw> raw;
    out.error = Scanner(text).Run(raw);
    for (std::size_t i = 0; i < raw.size() && !out.error; ++i) {
      Raw& r = raw[i];
      if (r.hyphens > 0 && i + 1 < raw.size()) {
        // A mark that continues the equation: dropped, but a lone hyphen between two
        // operands is the minus sign.
        const Token& next = raw[i + 1].token;
        // The left neighbour is the last token kept, so marks already dropped do not count. With a
        // line end after the hyphen, units - price keeps it as a minus, but in units + - price the
        // plus ends no operand and the hyphen goes.
        bool minus = r.hyphens == 1 && !out.tokens.empty() && EndsOperand(out.tokens.back()) && StartsOperand(next);
        if (!minus) continue;
      }
      out.tokens.push_back(r.token);
      // With nothing after it the run continues nothing. Both hyphens are put back as written, and
      // the parser then reports the missing operand.
      if (r.hyphens == 2 && i + 1 == raw.size()) out.tokens.push_back(r.token);
    }
  }
  if (out.error) out.tokens.clear();
  int line = out.tokens.empty() ? 1 : out.tokens.back().line;
  out.tokens.push_back(Token{TokenKind::End, "", "", 0, line});
  return out;
}

}  // namespace divoze::expr
