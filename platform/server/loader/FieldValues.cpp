/*
 * Turns the text of a field into the value a loader stores. ReadTextTerm parses a text expression
 * once into a tree of TextTerm nodes, and ApplyTextTerm then walks that tree for a given field
 * value and set of variable values. Numbers take two steps: ReadNumber reads a double from the
 * text, and NumberAs checks it against the target type before making a wire value. Input that does
 * not fit gives an empty optional, and the parser and NumberAs also set a reason.
 */
#include "FieldValues.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "Lexer.h"

namespace divoze::loader {

namespace {

// A recursive descent parser over the words. It indexes t_ without testing the size, so the list
// must end with an End token; i_ cannot pass that token because only matched words, marks and
// quoted texts are consumed. An instance serves one Read, as neither i_ nor fail_ is reset.
class TermReader {
 public:
  TermReader(const std::vector<Token>& t, const std::vector<std::string>& variables) : t_(t), vars_(variables) {}

  std::optional<TextTerm> Read(std::string& why) {
    std::optional<TextTerm> term = Term();
    // A complete term must use up the words, so "value value" is refused here although Term
    // accepted the first word.
    if (term && t_[i_].kind != Token::Kind::End) {
      fail_ = "'" + t_[i_].text + "' cannot follow the text expression";
      term.reset();
    }
    // The general reason serves expressions that start with no word at all, where Term gives up
    // without setting fail_.
    if (!term) why = fail_.empty() ? std::string("its expression is not a text expression") : fail_;
    return term;
  }

 private:
  bool Take(const char* mark) {
    if (!t_[i_].Is(mark)) return false;
    ++i_;
    return true;
  }
  bool Need(const char* mark) {
    if (Take(mark)) return true;
    // A reason already recorded is kept, so the first failure is the one reported.
    if (fail_.empty()) fail_ = std::string("'") + mark + "' is missing in its text expression";
    return false;
  }
  std::optional<std::string> Quoted() {
    if (t_[i_].kind != Token::Kind::Text) {
      if (fail_.empty()) fail_ = "changechars takes quoted texts";
      return std::nullopt;
    }
    return t_[i_++].text;
  }

  std::optional<TextTerm> Term() {
    const Token& t = t_[i_];
    if (t.kind != Token::Kind::Word) return std::nullopt;
    TextTerm term;
    if (t.Is("value")) {
      ++i_;
      // A new TextTerm already has kind Value, so nothing needs to be set.
      return term;
    }
    // Declared variables are searched after value but before the functions: a variable called
    // upcase hides the function, while one called value cannot be reached. The index found is what
    // ApplyTextTerm later uses, so the values passed there must be in declaration order.
    for (std::size_t v = 0; v < vars_.size(); ++v) {
      if (SameName(t.text, vars_[v])) {
        ++i_;
        term.kind = TextTerm::Kind::Variable;
        term.variable = v;
        return term;
      }
    }
    const bool up = t.Is("upcase"), low = t.Is("lowcase"), change = t.Is("changechars"), join = t.Is("joinchars");
    if (!up && !low && !change && !join) {
      fail_ = "'" + t.text + "' is neither value, a text variable nor a text function";
      return std::nullopt;
    }
    ++i_;
    if (!Need("(")) return std::nullopt;
    // The first argument may itself be a function call, as in changechars(upcase(value), 'A',
    // 'b'). The two texts of changechars, in contrast, must be quoted literals.
    std::optional<TextTerm> inner = Term();
    if (!inner) return std::nullopt;
    term.args.push_back(std::move(*inner));
    if (up || low) {
      term.kind = up ? TextTerm::Kind::Upcase : TextTerm::Kind::Lowcase;
    } else if (join) {
      term.kind = TextTerm::Kind::Join;
      if (!Need(",")) return std::nullopt;
      std::optional<TextTerm> second = Term();
      if (!second) return std::nullopt;
      term.args.push_back(std::move(*second));
    } else {
      term.kind = TextTerm::Kind::Change;
      if (!Need(",")) return std::nullopt;
      std::optional<std::string> from = Quoted();
      if (!from || !Need(",")) return std::nullopt;
      std::optional<std::string> with = Quoted();
      if (!with) return std::nullopt;
      term.from = std::move(*from);
      term.with = std::move(*with);
      if (Take(",")) {
        if (!t_[i_].Is("UPCASE")) {
          fail_ = "changechars takes UPCASE after its texts, not '" + t_[i_].text + "'";
          return std::nullopt;
        }
        ++i_;
        term.ignoreCase = true;
      }
    }
    if (!Need(")")) return std::nullopt;
    return term;
  }

  const std::vector<Token>& t_;
  const std::vector<std::string>& vars_;
  std::size_t i_ = 0;
  std::string fail_;
};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameAt(std::string_view text, std::size_t at, std::string_view find, bool ignoreCase) {
  // Without this test the loop would read past the end when the remaining text is shorter than
  // find.
  if (at + find.size() > text.size()) return false;
  for (std::size_t k = 0; k < find.size(); ++k) {
    const char a = text[at + k], b = find[k];
    if (ignoreCase ? Upper(a) != Upper(b) : a != b) return false;
  }
  return true;
}

std::string ChangeChars(std::string_view text, const std::string& from, const std::string& with, bool ignoreCase) {
  // An empty from would match at every place without moving i forward, so the loop below would
  // never end.
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (SameAt(text, i, from, ignoreCase)) {
      // The scan goes on behind the match in the source text and never looks at what was inserted.
      // Changing 'a' to 'aa' in "aba" therefore gives "aabaa" and stops.
      out += with;
      i += from.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace

std::optional<TextTerm> ReadTextTerm(const std::vector<Token>& words, const std::vector<std::string>& variables,
                                     std::string& why) {
  return TermReader(words, variables).Read(why);
}

std::string ApplyTextTerm(const TextTerm& term, std::string_view value, const std::vector<std::string>& variables) {
  switch (term.kind) {
    case TextTerm::Kind::Value: return std::string(value);
    // An index beyond the values given yields an empty text instead of reading out of range.
    case TextTerm::Kind::Variable: return term.variable < variables.size() ? variables[term.variable] : std::string();
    case TextTerm::Kind::Upcase: {
      std::string s = ApplyTextTerm(term.args[0], value, variables);
      for (char& c : s) c = Upper(c);
      return s;
    }
    case TextTerm::Kind::Lowcase: {
      std::string s = ApplyTextTerm(term.args[0], value, variables);
      for (char& c : s) c = Lower(c);
      return s;
    }
    case TextTerm::Kind::Change:
      return ChangeChars(ApplyTextTerm(term.args[0], value, variables), term.from, term.with, term.ignoreCase);
    case TextTerm::Kind::Join:
      return ApplyTextTerm(term.args[0], value, variables) + ApplyTextTerm(term.args[1], value, variables);
  }
  return std::string(value);
}

// Adds to out without clearing it, so a caller can gather the variables of several terms in one
// list. A variable read twice is listed twice.
void TermVariables(const TextTerm& term, std::vector<std::size_t>& out) {
  if (term.kind == TextTerm::Kind::Variable) out.push_back(term.variable);
  for (const TextTerm& a : term.args) TermVariables(a, out);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // The result is a view into the caller's characters and must not outlive them.
  return text;
}

// Blanks are trimmed from the spellings only; the caller trims text first, as ReadBoolean does.
bool IsSpelling(const std::vector<std::string>& spellings, std::string_view text) {
  for (const std::string& s : spellings)
    if (SameName(TrimBlanks(s), text)) return true;
  return false;
}

std::optional<NumberType> NumberTypeNamed(std::string_view dataType) {
  if (SameName(dataType, "INTEGER")) return NumberType::Integer;
  if (SameName(dataType, "SHORTINTEGER")) return NumberType::ShortInteger;
  if (SameName(dataType, "DECIMAL")) return NumberType::Decimal;
  if (SameName(dataType, "SHORTDECIMAL") || SameName(dataType, "SHORT")) return NumberType::ShortDecimal;
  return std::nullopt;
}

std::optional<double> ReadNumber(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars does not accept a leading plus sign, so it is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double d = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  // The infinity is passed on so that NumberAs refuses it with a reason of its own.
  if (ec == std::errc::result_out_of_range) return HUGE_VAL;  // too large for any type
  // Stopping before the end refuses "12x" as a whole rather than reading 12. The finite test is
  // needed because from_chars also accepts words such as inf and nan.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<wire::Value> NumberAs(double n, NumberType type, std::string& why) {
  auto shown = [&] {
    char buffer[64];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    return ec == std::errc() ? std::string(buffer, p) : std::string("the number");
  };
  if (!std::isfinite(n)) {
    why = "the number is too large";
    return std::nullopt;
  }
  switch (type) {
    case NumberType::Integer:
    case NumberType::ShortInteger: {
      const bool shortType = type == NumberType::ShortInteger;
      const double low = shortType ? INT16_MIN : INT32_MIN, high = shortType ? INT16_MAX : INT32_MAX;
      const char* name = shortType ? "SHORTINTEGER" : "INTEGER";
      // Fractions are refused, not rounded: 2.5 fails here. For SHORTINTEGER, 40000 passes this
      // test but fails the next one, whose upper bound is 32767. Only a whole number within 32
      // bits reaches the cast, which would be undefined for a larger one.
      if (n != std::floor(n)) {
        why = shown() + " is not a whole number, as " + name + " takes";
        return std::nullopt;
      }
      if (n < low || n > high) {
        why = shown() + " is outside the range of " + name;
        return std::nullopt;
      }
      return wire::Value::Long(static_cast<std::int32_t>(n));
    }
    case NumberType::ShortDecimal:
      // Must come before the cast to float, which is undefined for a double outside the range of
      // float.
      if (std::fabs(n) > FLT_MAX) {
        why = shown() + " is outside the range of SHORTDECIMAL";
        return std::nullopt;
      }
      // Going through float rounds the number to the precision of the type, so 0.1 is passed on as
      // about 0.100000001.
      return wire::Value::Double(static_cast<double>(static_cast<float>(n)));
    case NumberType::Decimal: return wire::Value::Double(n);
  }
  return std::nullopt;
}

std::optional<bool> ReadBoolean(std::string_view text, const std::vector<std::string>& yes,
                                const std::vector<std::string>& no) {
  text = TrimBlanks(text);
  // The description's own spellings go before the built-in words and can override them: with "0"
  // among the yes spellings, 0 reads as true. A text in both lists is true.
  if (IsSpelling(yes, text)) return true;
  if (IsSpelling(no, text)) return false;
  for (const char* t : {"YES", "TRUE", "1"})
    if (SameName(text, t)) return true;
  for (const char* f : {"NO", "FALSE", "0"})
    if (SameName(text, f)) return false;
  return std::nullopt;
}

}  // namespace divoze::loader
