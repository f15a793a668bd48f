/*
 * Carries a relational loader between its three forms: the designer's strings, the program text
 * and the record loader's specification. ReadSqlTarget and ReadRowSettings check what the designer
 * sends, WriteSqlProgramText stores the result as lines, and ReadSqlProgramText parses those lines
 * back for AsRecordSpec to convert. Writer and reader must change together, since the reader
 * matches each line by its exact number of tokens. Refuse throws, so a half-filled specification
 * does not reach a caller.
 */
#include "SqlLoaderSpec.h"

#include <charconv>

#include "CommandError.h"
#include "DescriptionTokens.h"
#include "Lexer.h"

namespace divoze::loader {

namespace {

// The words carry their own trailing blank, so a plain target adds nothing between the quoted
// column and the object.
const char* FormWord(SqlTarget::Form form) {
  switch (form) {
    case SqlTarget::Form::Append: return "APPEND ";
    case SqlTarget::Form::Match: return "MATCH ";
    case SqlTarget::Form::Sum: return "SUM ";
    case SqlTarget::Form::Plain: break;
  }
  return "";
}

// The whole text must be consumed, so "12x", an empty text and an overflowing number fail. A minus
// sign passes, which is why callers check the range themselves; n may already be changed when this
// returns false.
bool IsWholeNumber(const std::string& text, std::int64_t& n) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

bool IsWord(const Token& t) { return t.kind == Token::Kind::Word; }
bool IsText(const Token& t) { return t.kind == Token::Kind::Text; }

}  // namespace

SqlTarget ReadSqlTarget(const std::string& text) {
  SqlTarget t;
  std::string name = text;
  const auto starts = [&](const char* word) {
    const std::size_t n = std::char_traits<char>::length(word);
    // The name must be longer than the word, so a prefix with nothing behind it is not taken as
    // one. This also keeps the size() - 5 below from wrapping around.
    return name.size() > n && SameName(name.substr(0, n), word);
  };
  if (starts("APPEND ")) {
    t.form = SqlTarget::Form::Append;
    name = name.substr(7);
  } else if (starts("MATCH ")) {
    t.form = SqlTarget::Form::Match;
    name = name.substr(6);
  } else if (starts("Sum(") && name.back() == ')') {
    t.form = SqlTarget::Form::Sum;
    // Drops the four characters of "Sum(" and the closing parenthesis: "Sum(sales)" has 10
    // characters, so 5 are kept from position 4.
    name = name.substr(4, name.size() - 5);
  }
  // Blanks are trimmed after the prefix is gone, so "APPEND  dim" and "Sum( var )" name their
  // object cleanly. A name of blanks becomes empty before IsName judges it.
  const std::size_t first = name.find_first_not_of(' '), last = name.find_last_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  if (!IsName(name))
    Refuse("the target '" + text + "' is none of an object's name, APPEND or MATCH and a dimension, and Sum(variable)");
  t.object = name;
  return t;
}

std::vector<std::string> WriteSqlProgramText(const SqlLoaderSpec& spec) {
  std::vector<std::string> lines;
  lines.push_back("SQLLOADER");
  lines.push_back("SOURCE " + QuoteText(spec.dsn) + " DBMS " + QuoteText(spec.dbms) + " DATABASE " + QuoteText(spec.database));
  lines.push_back("TABLE " + QuoteText(spec.table));
  lines.push_back(spec.sum ? "SUM YES" : "SUM NO");
  // A negative end is written as EOF, which the reader turns back into -1; the defaults give "ROWS
  // 1 TO EOF EVERY 5000".
  lines.push_back("ROWS " + std::to_string(spec.start) + " TO " + (spec.end < 0 ? std::string("EOF") : std::to_string(spec.end)) +
                  " EVERY " + std::to_string(spec.every));
  for (const SqlColumnLoad& c : spec.columns)
    lines.push_back("COLUMN " + QuoteText(c.column) + " " + FormWord(c.target.form) + c.target.object);
  return lines;
}

bool IsSqlLoaderText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Tokenizing errors are ignored here, because this only tells the kind of text;
    // ReadSqlProgramText reports them. The first line that is not blank decides, and its size of 2
    // is the keyword and the End token.
    const std::vector<Token> t = Tokenize(line, nullptr);
    if (t.front().kind == Token::Kind::End) continue;
    return t.front().Is("SQLLOADER") && t.size() == 2;
  }
  return false;
}

SqlLoaderSpec ReadSqlProgramText(const std::vector<std::string>& lines) {
  SqlLoaderSpec spec;
  bool head = false, source = false, table = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string where = "line " + std::to_string(k + 1) + " of the loader's text";
    std::string error;
    const std::vector<Token> t = Tokenize(lines[k], &error);
    if (!error.empty()) Refuse(where + ": " + error);
    const Token& first = t.front();
    if (first.kind == Token::Kind::End) continue;
    // The heading must come before any other item. After it the lines may stand in any order, and
    // a repeated SOURCE, TABLE, SUM or ROWS line replaces the earlier one. Sizes compared below
    // include the End token.
    if (!head) {
      if (!first.Is("SQLLOADER") || t.size() != 2) Refuse(where + ": a relational loader's text starts with SQLLOADER");
      head = true;
    } else if (first.Is("SOURCE") && t.size() == 7 && IsText(t[1]) && t[2].Is("DBMS") && IsText(t[3]) &&
               t[4].Is("DATABASE") && IsText(t[5])) {
      spec.dsn = t[1].text;
      spec.dbms = t[3].text;
      spec.database = t[5].text;
      source = true;
    } else if (first.Is("TABLE") && t.size() == 3 && IsText(t[1])) {
      spec.table = t[1].text;
      table = true;
    } else if (first.Is("SUM") && t.size() == 3 && (t[1].Is("YES") || t[1].Is("NO"))) {
      spec.sum = t[1].Is("YES");
    } else if (first.Is("ROWS") && t.size() == 7 && t[2].Is("TO") && t[4].Is("EVERY") &&
               IsWholeNumber(t[1].text, spec.start) && spec.start >= 1 &&
               (t[3].Is("EOF") ? (spec.end = -1, true) : IsWholeNumber(t[3].text, spec.end) && spec.end >= spec.start) &&
               IsWholeNumber(t[5].text, spec.every) && spec.every >= 1) {
    } else if (first.Is("COLUMN") && (t.size() == 4 || t.size() == 5) && IsText(t[1]) && IsWord(t[t.size() - 2]) &&
               IsName(t[t.size() - 2].text)) {
      // The object is the token before End: t[2] in a plain line of 4 tokens, t[3] in a line of 5,
      // where t[2] holds the form.
      SqlColumnLoad c{t[1].text, {SqlTarget::Form::Plain, t[t.size() - 2].text}};
      if (t.size() == 5) {
        if (t[2].Is("APPEND")) c.target.form = SqlTarget::Form::Append;
        else if (t[2].Is("MATCH")) c.target.form = SqlTarget::Form::Match;
        else if (t[2].Is("SUM")) c.target.form = SqlTarget::Form::Sum;
        else Refuse(where + ": a column loads its object plainly, or with APPEND, MATCH or SUM");
      }
      spec.columns.push_back(std::move(c));
    } else {
      // A known keyword in a wrong shape also ends here. The ROWS test stores its numbers while it
      // checks them, so "ROWS 5 TO 3 EVERY 10" sets start to 5, fails on 3 < 5 and is refused.
      Refuse(where + " is not a line of a relational loader");
    }
  }
  if (!head) Refuse("the loader's text is empty");
  // SUM and ROWS may be left out and keep the defaults of the specification; the source, the table
  // and at least one column may not.
  if (!source || !table) Refuse("the loader's text names no " + std::string(source ? "table" : "data source"));
  if (spec.columns.empty()) Refuse("the loader's text maps no column");
  return spec;
}

LoaderSpec AsRecordSpec(const SqlLoaderSpec& spec) {
  LoaderSpec out;
  out.layout = Layout::Structured;
  for (std::size_t k = 0; k < spec.columns.size(); ++k) {
    const SqlColumnLoad& c = spec.columns[k];
    FieldSpec f;
    // Fields count from 1, so the order of the columns must match the order of the SELECT:
    // columns[0] is field 1.
    f.place.field = static_cast<int>(k + 1);
    f.target = c.target.object;
    // Match has no flag of its own: like Plain, it leaves both append and sum false.
    f.attributes.append = c.target.form == SqlTarget::Form::Append;
    f.attributes.sum = c.target.form == SqlTarget::Form::Sum;
    f.expression = {Token{Token::Kind::Word, "value"}, Token{}};
    f.source = "column " + QuoteText(c.column);
    out.fields.push_back(std::move(f));
  }
  return out;
}

// The start is settled first because the end is compared with it: a start of 10 with an end of 5
// is refused. Unlike the start, the rows between saves have no default, so an empty text is
// refused.
void ReadRowSettings(const std::string& start, const std::string& end, const std::string& every, SqlLoaderSpec& spec) {
  if (start.empty()) {
    spec.start = 1;
  } else if (!IsWholeNumber(start, spec.start) || spec.start < 0) {
    Refuse("the starting row must be a whole number, not '" + start + "'");
  }
  if (spec.start == 0) spec.start = 1;
  if (SameName(end, "EOF")) {
    spec.end = -1;
  } else if (!IsWholeNumber(end, spec.end) || spec.end < 1) {
    Refuse("the ending row must be EOF or a whole number above 0, not '" + end + "'");
  } else if (spec.end < spec.start) {
    Refuse("the ending row " + end + " is before the starting row " + std::to_string(spec.start));
  }
  if (!IsWholeNumber(every, spec.every) || spec.every < 1)
    Refuse("the rows between saves must be a whole number above 0, not '" + every + "'");
}

}  // namespace divoze::loader
