/*
 * Turns a text loader's description into a LoaderSpec and back into stored program text.
 * ReadDescription starts from separate arguments and ReadProgramText from stored lines, but both
 * pass the fields as one text to ReadFields, so one FieldReader decides the field grammar for
 * both. WriteProgramText produces the lines that ReadProgramText accepts. Expressions are not
 * interpreted here: the reader finds where each one ends and keeps its tokens. The first thing
 * that cannot be read ends the reading through Refuse, which does not return.
 */
#include "LoaderSpec.h"

#include <charconv>

#include "CommandError.h"
#include "Lexer.h"

namespace divoze::loader {

namespace {

bool IsAttribute(const Token& t) {
  for (const char* k : {"APPEND", "STRIP", "LSET", "RSET", "NASPELL", "ZSPELL", "YESSPELL", "NOSPELL"})
    if (t.kind == Token::Kind::Word && t.Is(k)) return true;
  return false;
}

// The token's kind is tested along with its text, so the quoted text 'and' is an operand while the
// bare word joins two operands.
bool IsBinaryOperator(const Token& t) {
  if (t.kind == Token::Kind::Mark)
    for (const char* m : {"+", "-", "*", "/", "=", "<", ">", "<=", ">=", "<>"})
      if (t.text == m) return true;
  if (t.kind == Token::Kind::Word)
    for (const char* w : {"eq", "ne", "lt", "le", "gt", "ge", "and", "or"})
      if (t.Is(w)) return true;
  return false;
}

// Each line break closes one spelling and the rest of the text forms the last, so n breaks give n
// + 1 spellings: "NA\n-" gives "NA" and "-", and an empty text gives one empty spelling.
std::vector<std::string> SplitSpellings(const std::string& text) {
  std::vector<std::string> out;
  std::string one;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(std::move(one));
      // A moved-from string has an unspecified content, so it is emptied before the next spelling
      // is collected.
      one.clear();
    } else {
      one.push_back(c);
    }
  }
  out.push_back(std::move(one));
  return out;
}

// The inverse of SplitSpellings for a list with at least one entry. An empty list and a list of
// one empty spelling both join to "", so FieldText tests the list itself to decide whether the
// keyword is written.
std::string JoinSpellings(const std::vector<std::string>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "\n" : "") + list[i];
  return out;
}

// Reads words as the fields of a description.
class FieldReader {
 public:
  explicit FieldReader(const std::vector<Token>& t) : t_(t) {}

  bool AtEnd() const { return t_[i_].kind == Token::Kind::End; }

  // Reads one field and leaves i_ at the start of the next one or at End. The parts must come in
  // the order place, attributes, target, =, expression.
  FieldSpec Field() {
    FieldSpec f;
    if (t_[i_].Is("Field")) {
      ++i_;
      f.place.field = Number(f, "a field number");
      Across(f);
    } else if (t_[i_].Is("Col")) {
      ++i_;
      f.place.column = Number(f, "a column");
      Across(f);
      if (!t_[i_].Is("Width")) Fail(f, "Width must follow the column");
      ++i_;
      f.place.width = Number(f, "a width");
      if (t_[i_].Is("Sp")) {
        ++i_;
        f.place.spacing = Number(f, "a spacing");
      }
    } else {
      Refuse("a field must start with Field or Col, not '" + Shown(t_[i_]) + "'");
    }
    while (IsAttribute(t_[i_]) && !t_[i_ + 1].Is("=")) Attribute(f);
    // An attribute word standing directly before = has ended the loop above and is taken as the
    // target, so "Field 1 STRIP = value" loads an object named STRIP.
    if (t_[i_].kind != Token::Kind::Word || !IsName(t_[i_].text) || !t_[i_ + 1].Is("="))
      Fail(f, "the object it loads and = must follow its attributes, not '" + Shown(t_[i_]) + "'");
    f.target = t_[i_].text;
    i_ += 2;
    // Expression moves i_ without storing anything, so the start is kept to copy the tokens it
    // passed: for "value * 100" the three tokens from this index up to the new i_.
    const std::size_t from = i_;
    Expression(f);
    f.expression.assign(t_.begin() + static_cast<std::ptrdiff_t>(from), t_.begin() + static_cast<std::ptrdiff_t>(i_));
    f.expression.push_back(Token{});
    // Expression stops at the first token that cannot continue it. For "value 5" that is 5, which
    // is reported against this field instead of as a bad start of the next one.
    if (!AtEnd() && !t_[i_].Is("Field") && !t_[i_].Is("Col"))
      Fail(f, "'" + Shown(t_[i_]) + "' cannot follow its expression");
    return f;
  }

 private:
  // End has no text worth showing, and a quoted text gets its quotes back, so a message shows it
  // as it would be written.
  static std::string Shown(const Token& t) {
    if (t.kind == Token::Kind::End) return "the end";
    return t.kind == Token::Kind::Text ? QuoteText(t.text) : t.text;
  }

  // Names the field from what has been read so far: a column field that fails before its width is
  // known shows Width 0, and the target appears once it has been read.
  [[noreturn]] void Fail(const FieldSpec& f, const std::string& why) const {
    std::string name = PlaceText(f.place);
    if (!f.target.empty()) name += " (" + f.target + ")";
    Refuse(name + ": " + why);
  }

  int Number(const FieldSpec& f, const char* what) {
    const Token& t = t_[i_];
    int n = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, n);
    // The whole word must be used up: for "12a" from_chars stops at the a and p differs from end.
    // A number too large for int fails through ec.
    if (t.kind != Token::Kind::Word || ec != std::errc() || p != end) Fail(f, std::string(what) + " must be a whole number, not '" + Shown(t) + "'");
    ++i_;
    return n;
  }

  // Does nothing unless ACROSS comes next. The values are kept as written, so in "ACROSS month
  // 'Jan' to 'Mar':" the three tokens between the dimension and the colon are stored and the range
  // is not expanded here.
  void Across(FieldSpec& f) {
    if (!t_[i_].Is("ACROSS")) return;
    ++i_;
    if (t_[i_].kind != Token::Kind::Word || !IsName(t_[i_].text)) Fail(f, "a dimension must follow ACROSS");
    Series s;
    s.dimension = t_[i_++].text;
    while (!t_[i_].Is(":")) {
      // The colon has been tested by the loop, so another mark here means it was forgotten.
      // Stopping at End also keeps i_ inside the token list.
      if (t_[i_].kind == Token::Kind::End || t_[i_].kind == Token::Kind::Mark)
        Fail(f, "the values of its series must end with ':'");
      s.values.push_back(t_[i_++]);
    }
    ++i_;
    // This test must come before the closing token is added, since the list is not empty after
    // that.
    if (s.values.empty()) Fail(f, "its series names no values of " + s.dimension);
    s.values.push_back(Token{});
    f.series = std::move(s);
  }

  std::string QuotedAfter(FieldSpec& f, const std::string& keyword) {
    if (t_[i_].kind != Token::Kind::Text) Fail(f, "a quoted text must follow " + keyword);
    return t_[i_++].text;
  }

  // The caller has checked the word with IsAttribute, so the last branch can stand for NOSPELL
  // without a test. A word added to IsAttribute needs its own branch here, or it would be read as
  // NOSPELL. An attribute given twice keeps the later text.
  void Attribute(FieldSpec& f) {
    const std::string k = UpperCase(t_[i_++].text);
    Attributes& a = f.attributes;
    if (k == "APPEND") a.append = true;
    else if (k == "STRIP") a.strip = true;
    else if (k == "LSET") a.prefix = QuotedAfter(f, k);
    else if (k == "RSET") a.suffix = QuotedAfter(f, k);
    else if (k == "NASPELL") a.naSpell = SplitSpellings(QuotedAfter(f, k));
    else if (k == "ZSPELL") a.zeroSpell = SplitSpellings(QuotedAfter(f, k));
    else if (k == "YESSPELL") a.yesSpell = SplitSpellings(QuotedAfter(f, k));
    else a.noSpell = SplitSpellings(QuotedAfter(f, k));
  }

  // The extent of one expression: operands joined by operators.
  void Expression(const FieldSpec& f) {
    Operand(f);
    // Operators are taken one after another without precedence, because the result is just the
    // place where the expression ends: "a + b * c" ends at the same token however it is grouped.
    while (IsBinaryOperator(t_[i_])) {
      ++i_;
      Operand(f);
    }
  }

  // Passes one operand: signs and not are stepped over, then comes an if, a parenthesis, a quoted
  // text, or a word with an optional argument list such as upcase(value).
  void Operand(const FieldSpec& f) {
    const Token& t = t_[i_];
    if (t.Is("-") || t.Is("+") || t.Is("not")) {
      ++i_;
      return Operand(f);
    }
    if (t.Is("if")) {
      ++i_;
      Expression(f);
      if (!t_[i_].Is("then")) Fail(f, "then must follow the condition of its if");
      ++i_;
      Expression(f);
      if (!t_[i_].Is("else")) Fail(f, "else must follow then of its if");
      ++i_;
      // The else branch takes everything up to the end of the expression, so in "if a then b else
      // c + 1" the + 1 belongs to else.
      return Expression(f);
    }
    if (t.Is("(")) return Parenthesised(f);
    if (t.kind == Token::Kind::Text) {
      ++i_;
      return;
    }
    if (t.kind == Token::Kind::Word) {
      ++i_;
      if (t_[i_].Is("(")) Parenthesised(f);
      return;
    }
    Fail(f, "its expression needs an operand, not '" + Shown(t) + "'");
  }

  // Expects i_ at an opening parenthesis, which the first pass counts. For "(a + (b))" the depth
  // goes 1, 2, 1, 0 and i_ ends after the last one. What stands between is not checked beyond its
  // balance.
  void Parenthesised(const FieldSpec& f) {
    int depth = 0;
    do {
      if (t_[i_].kind == Token::Kind::End) Fail(f, "a parenthesis of its expression is not closed");
      if (t_[i_].Is("(")) ++depth;
      if (t_[i_].Is(")")) --depth;
      ++i_;
    } while (depth > 0);
  }

  // Held by reference, so the tokens must outlive the reader. They must end with End: i_ is not
  // compared with the size, and the methods stop at End instead of stepping past it.
  const std::vector<Token>& t_;
  std::size_t i_ = 0;
};

std::vector<Token> Words(const std::string& text, const char* what) {
  std::string error;
  std::vector<Token> t = Tokenize(text, &error);
  if (!error.empty()) Refuse(std::string(what) + ": " + error);
  return t;
}

// Each call of Field passes at least its opening word or refuses, so the loop ends. A text without
// tokens gives an empty list, which both callers refuse.
std::vector<FieldSpec> ReadFields(const std::string& text) {
  const std::vector<Token> t = Words(text, "the fields");
  FieldReader r(t);
  std::vector<FieldSpec> out;
  while (!r.AtEnd()) out.push_back(r.Field());
  return out;
}

void CheckDelimiter(const std::string& d, const char* which) {
  if (d.size() > 1) Refuse(std::string("the ") + which + " delimiter must be one character or none, not '" + d + "'");
}

// Writes the field in the order FieldReader expects, with ACROSS between the column and Width. The
// attributes come out in a fixed order, whatever order they were given in.
std::string FieldText(const FieldSpec& f) {
  std::string across;
  if (f.series) across = " ACROSS " + f.series->dimension + " " + JoinTokens(f.series->values, 0, f.series->values.size()) + ":";
  std::string out;
  if (f.place.ruled()) {
    out = "Col " + std::to_string(f.place.column) + across + " Width " + std::to_string(f.place.width);
    if (f.series || f.place.spacing) out += " Sp " + std::to_string(f.place.spacing);
  } else {
    out = "Field " + std::to_string(f.place.field) + across;
  }
  const Attributes& a = f.attributes;
  if (a.append) out += " APPEND";
  if (a.strip) out += " STRIP";
  if (a.prefix) out += " LSET " + QuoteText(*a.prefix);
  if (a.suffix) out += " RSET " + QuoteText(*a.suffix);
  const std::pair<const char*, const std::vector<std::string>*> spellings[] = {
      {"NASPELL", &a.naSpell}, {"ZSPELL", &a.zeroSpell}, {"YESSPELL", &a.yesSpell}, {"NOSPELL", &a.noSpell}};
  for (const auto& [word, list] : spellings)
    if (!list->empty()) out += std::string(" ") + word + " " + QuoteText(JoinSpellings(*list));
  return out + " " + f.target + "= " + JoinTokens(f.expression, 0, f.expression.size());
}

Layout LayoutNamed(const std::string& kind) {
  if (SameName(kind, "STRUCTURED")) return Layout::Structured;
  if (SameName(kind, "RULED")) return Layout::Ruled;
  Refuse("the layout must be STRUCTURED or RULED, not '" + kind + "'");
}

}  // namespace

std::string PlaceText(const Place& place) {
  if (place.ruled()) return "Col " + std::to_string(place.column) + " Width " + std::to_string(place.width);
  return "Field " + std::to_string(place.field);
}

std::string FieldSpec::Name() const { return (source.empty() ? PlaceText(place) : source) + " (" + target + ")"; }

LoaderSpec ReadDescription(const std::string& kind, const std::string& fields, const std::string& declarations,
                           const std::string& appends, const Delimiters& delimiters) {
  LoaderSpec spec;
  spec.layout = LayoutNamed(kind);
  CheckDelimiter(delimiters.start, "start");
  CheckDelimiter(delimiters.end, "end");
  CheckDelimiter(delimiters.general, "general field");
  // A ruled loader keeps the default delimiters of LoaderSpec, although those it was given have
  // still been checked for length.
  if (spec.layout == Layout::Structured) {
    spec.delimiters = delimiters;
    // Start and end may be the same character, such as a double quote on both sides. Just a clash
    // with the general delimiter is refused, and the test is skipped when that one is empty.
    if (!delimiters.general.empty() && (delimiters.start == delimiters.general || delimiters.end == delimiters.general))
      Refuse("the text delimiters and the general field delimiter must differ");
  }
  const std::vector<Token> d = Words(declarations, "the declarations");
  // Each declaration takes three tokens. The size is tested before the tokens after i are read:
  // "vrb" alone gives two tokens with End, so i + 2 is already outside. Once the third token is
  // known to be text, another token must follow it, so d[i] stays valid.
  for (std::size_t i = 0; d[i].kind != Token::Kind::End; i += 3) {
    if (i + 2 >= d.size() || !d[i].Is("vrb") || d[i + 1].kind != Token::Kind::Word || !IsName(d[i + 1].text) ||
        !d[i + 2].Is("text"))
      Refuse("the declarations must each read vrb NAME text, not at '" + d[i].text + "'");
    spec.declarations.push_back(d[i + 1].text);
  }
  // The APPEND list's names are joined by the two characters \n.
  std::string list = appends;
  // The two characters shrink to one space at p, and the search goes on from there, so a\nb
  // becomes "a b".
  for (std::size_t p = list.find("\\n"); p != std::string::npos; p = list.find("\\n", p)) list.replace(p, 2, " ");
  for (const Token& t : Words(list, "the APPEND list")) {
    if (t.kind == Token::Kind::End || t.Is(",")) continue;
    if (t.kind != Token::Kind::Word || !IsName(t.text)) Refuse("the APPEND list must name dimensions, not '" + t.text + "'");
    spec.appends.push_back(t.text);
  }
  spec.fields = ReadFields(fields);
  if (spec.fields.empty()) Refuse("the loader has no fields");
  return spec;
}

// The LOADER line comes first because IsLoaderText judges by the first line that has a token.
// DELIMITERS is written for a ruled loader as well.
std::vector<std::string> WriteProgramText(const LoaderSpec& spec) {
  std::vector<std::string> lines;
  lines.push_back(spec.layout == Layout::Structured ? "LOADER STRUCTURED" : "LOADER RULED");
  lines.push_back("DELIMITERS " + QuoteText(spec.delimiters.start) + " " + QuoteText(spec.delimiters.end) + " " +
                  QuoteText(spec.delimiters.general));
  for (const std::string& v : spec.declarations) lines.push_back("VRB " + v + " TEXT");
  for (const std::string& a : spec.appends) lines.push_back("APPEND " + a);
  for (const FieldSpec& f : spec.fields) lines.push_back("FIELD " + FieldText(f));
  return lines;
}

bool IsLoaderText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Errors are not collected, since just the first token of the line decides.
    const std::vector<Token> t = Tokenize(line, nullptr);
    if (t.front().kind == Token::Kind::End) continue;
    return t.front().Is("LOADER");
  }
  return false;
}

// Lines may come in any order, apart from the fields, whose order is kept. LOADER is accepted
// once, and a second one falls through to the refusal at the end of the chain. A repeated
// DELIMITERS line replaces the earlier one.
LoaderSpec ReadProgramText(const std::vector<std::string>& lines) {
  LoaderSpec spec;
  bool layout = false;
  std::string fields;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string where = "line " + std::to_string(k + 1) + " of the loader's text";
    std::string error;
    const std::vector<Token> t = Tokenize(lines[k], &error);
    if (!error.empty()) Refuse(where + ": " + error);
    const Token& first = t.front();
    if (first.kind == Token::Kind::End) continue;
    // The sizes compared here count the End token, so 3 means a keyword and one word.
    const bool oneName = t.size() == 3 && t[1].kind == Token::Kind::Word && IsName(t[1].text);
    if (first.Is("LOADER") && t.size() == 3 && !layout) {
      spec.layout = LayoutNamed(t[1].text);
      layout = true;
    } else if (first.Is("DELIMITERS") && t.size() == 5 && t[1].kind == Token::Kind::Text &&
               t[2].kind == Token::Kind::Text && t[3].kind == Token::Kind::Text) {
      spec.delimiters = Delimiters{t[1].text, t[2].text, t[3].text};
    } else if (first.Is("VRB") && t.size() == 4 && t[1].kind == Token::Kind::Word && IsName(t[1].text) && t[2].Is("TEXT")) {
      spec.declarations.push_back(t[1].text);
    } else if (first.Is("APPEND") && oneName) {
      spec.appends.push_back(t[1].text);
    } else if (first.Is("FIELD")) {
      const std::size_t at = lines[k].find_first_not_of(" \t");
      // The five letters of FIELD are cut from the line itself, so quoted texts reach ReadFields
      // unchanged. The line break keeps the last token of one field apart from the first of the
      // next. As fields are parsed together after the loop, their errors name the field and not
      // the line.
      fields += lines[k].substr(at + 5) + "\n";
    } else {
      Refuse(where + " cannot be read: '" + lines[k] + "'");
    }
  }
  if (!layout) Refuse("the program's text is not a loader's: it has no LOADER line");
  spec.fields = ReadFields(fields);
  if (spec.fields.empty()) Refuse("the loader has no fields");
  return spec;
}

}  // namespace divoze::loader
