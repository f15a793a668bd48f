// The command language as the parser reads it: each case shows the statements a text
// gives, written back in a compact form.
#include <gtest/gtest.h>

#include <charconv>

#include "Lexer.h"
#include "Parser.h"

namespace divoze {
namespace {

// Turns parsed scripts back into one line of text, so that each test is a table of command texts
// and the forms expected for them. ParseShow parses a text and gives either its error with the
// line number or the statements written by Show, which calls itself for the arguments of a call.
// The form keeps apart what the parser keeps apart, such as names, literals and the two number
// types. It is meant for comparison only and cannot be parsed again, since quotes and backslashes
// in literals are written without escapes. Nothing is run here and no state passes from one case
// to the next.
std::string Show(const Expr& e) {
  switch (e.kind) {
    // An argument left out is still an argument: f(,b) is written f(_, b), so its position can be
    // checked.
    case Expr::Kind::Empty: return "_";
    case Expr::Kind::Literal: {
      std::string out = "'";
      // A line break is spelled out so that it can be told from a space or a plain n in the
      // expected text.
      for (char c : e.text) out += c == '\n' ? std::string("<LF>") : std::string(1, c);
      return out + "'";
    }
    case Expr::Kind::Number:
      // The '#' sets the number 1 apart from a name or the literal '1', and the D marks a double:
      // 2 gives #2 and 2.5 gives #D2.5.
      if (e.number.type == wire::FieldType::Long) return "#" + std::to_string(e.number.integer);
      {
        char buf[64];
        // to_chars writes the shortest text that reads back as the same double, so 1e3 becomes
        // #D1000. It adds no closing NUL, hence the string is built from the range up to end.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, e.number.dbl);
        return "#D" + std::string(buf, ec == std::errc() ? end : buf);
      }
    case Expr::Kind::Name: return e.text;
    case Expr::Kind::Call: {
      std::string out = e.text + "(";
      for (std::size_t i = 0; i < e.args.size(); ++i) out += (i ? ", " : "") + Show(e.args[i]);
      return out + ")";
    }
  }
  // Reached only by a kind that the switch does not list. Having no default there lets the
  // compiler warn when a kind is added.
  return "?";
}

std::string Show(const Script& s) {
  std::string out;
  for (const Statement& st : s.statements) {
    if (!out.empty()) out += " ; ";
    switch (st.kind) {
      case Statement::Kind::Call: out += "call " + Show(st.expr); break;
      case Statement::Kind::Fetch: out += "fetch " + Show(st.expr); break;
      case Statement::Kind::Show: out += "show " + Show(st.expr); break;
      case Statement::Kind::Assign: out += Show(st.target) + " = " + Show(st.expr); break;
      case Statement::Kind::Substitute: out += "& " + Show(st.expr); break;
      case Statement::Kind::Command:
        // The words of a command are kept as text and not parsed as expressions. Quoted ones keep
        // their quotes here, so '/a b' and a bare word stay distinct, and a command without words
        // ends in [].
        out += "cmd " + st.command + " [";
        for (std::size_t i = 0; i < st.words.size(); ++i)
          out += (i ? "|" : "") + (st.words[i].quoted ? "'" + st.words[i].text + "'" : st.words[i].text);
        out += "]";
        break;
    }
  }
  return out;
}

// An error becomes text as well, so accepted and refused texts can share the same kind of table.
std::string ParseShow(std::string_view text) {
  ParseResult r = Parse(text);
  if (r.error) return "ERROR line " + std::to_string(r.error->line) + ": " + r.error->message;
  return Show(r.script);
}

struct Case {
  const char* text;
  const char* parsed;
};

TEST(server_Language, SeparatorsAndContinuations) {
  // One or two dashes at the end of a line continue it, also with blanks around them or at the
  // very end of the text. In "7--" the number ends before the dashes. CR LF, a lone CR and a lone
  // LF each count as one line end, and empty statements between separators vanish.
  const Case cases[] = {
      {"fetch 1;fetch 'a'", "fetch #1 ; fetch 'a'"},
      {"show 'a'\r\nshow 'b'\rshow 'c'\nshow 'd';;\n\n", "show 'a' ; show 'b' ; show 'c' ; show 'd'"},
      {"call f(a, -\r\n b)", "call f(a, b)"},
      {"call f(a -\r b)", "call f(a, b)"},
      {"call SQ.SaveLoader( 'LOADSQL'--\r\n 'SALES'--\r\n 7--\r\n)", "call SQ.SaveLoader('LOADSQL', 'SALES', #7)"},
      {"call f( abc--\r\n 'x'--\n)", "call f(abc, 'x')"},
      {"fetch x   -  \n", "fetch x"},
      {"fetch x--", "fetch x"},
      // After a complete statement, a continued line starts the next one.
      {"Fetch TV_NULL-\r\nFetch TV_SQLCAT(TV_SQLPROP 'MAXFETCH')",
       "fetch TV_NULL ; fetch TV_SQLCAT(TV_SQLPROP, 'MAXFETCH')"},
      {"TV_NULL=NA-\nTV_SQLCAT(TV_SQLPROP 'MAXFETCH') = 5", "TV_NULL = NA ; TV_SQLCAT(TV_SQLPROP, 'MAXFETCH') = #5"},
      {"dtb attach -\n x.db ro", "cmd dtb [attach|x.db|ro]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShow(c.text), c.parsed) << c.text;
}

TEST(server_Language, QuotedLiterals) {
  // A backslash before a letter without a special meaning gives the letter, so \q is q, while \n
  // and \N are both a line break. At most two dashes belong to the break: of 'a---' one stays in
  // the text. A dash that is not followed by a line end is ordinary text.
  const Case cases[] = {
      {R"(show 'it\'s a\\b')", R"(show 'it's a\b')"},
      {R"(show '\q\n\N')", "show 'q<LF><LF>'"},
      {"show ''", "show ''"},
      {"show 'a;b' ; show '(x), y=z'", "show 'a;b' ; show '(x), y=z'"},
      // A line break inside a literal: '-' or '--' before CR LF, LF or CR, or a bare one.
      {"vb.Text='say \\'hi\\'-\n     p\\\\q'", "vb.Text = 'say 'hi'<LF>     p\\q'"},
      {"show 'a--\r\nb-\rc\nd\r\ne'", "show 'a<LF>b<LF>c<LF>d<LF>e'"},
      {"show 'a - b'", "show 'a - b'"},
      {"show 'a---\nb'", "show 'a-<LF>b'"},
      {"show 'tab\there'", "show 'tab\there'"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShow(c.text), c.parsed) << c.text;
}

TEST(server_Language, NamesArgumentsAndCase) {
  // Arguments are separated by a comma or just by blanks, and a comma with nothing after it adds
  // an empty argument: f(,b,,) has four, X() none. Names keep the case they were written in, and
  // NA, TRUE and no are still plain names at this stage. 4294967296, which is 2 to the 32nd, does
  // not become a Long but a double.
  const Case cases[] = {
      {"cns units;&inschars('eq ' VB.TEXT)", "cmd cns [units] ; & inschars('eq ', VB.TEXT)"},
      {"& vb.Text", "& vb.Text"},
      {"CALL Vdl.director ('LOCAL', '')", "call Vdl.director('LOCAL', '')"},
      {"call vdl.GetDrives", "call vdl.GetDrives"},
      {"Call X()", "call X()"},
      {"call rvu.GetRemFiles('c:/data' '*.db')", "call rvu.GetRemFiles('c:/data', '*.db')"},
      {"fetch Obj(data, Obj(data 'PRODLINE'))", "fetch Obj(data, Obj(data, 'PRODLINE'))"},
      {"call f('a',' ',)", "call f('a', ' ', _)"},
      {"call f('a',' ', )", "call f('a', ' ', _)"},
      {"call f(,b,,)", "call f(_, b, _, _)"},
      {"call f(NA, TRUE, no, 1, -1, +2, 2.5, 1e3, x.y)", "call f(NA, TRUE, no, #1, #-1, #2, #D2.5, #D1000, x.y)"},
      {"fetch 4294967296", "fetch #D4294967296"},
      {"TV_LTVSHUTDOWN=yes", "TV_LTVSHUTDOWN = yes"},
      {"vb.Text = na", "vb.Text = na"},
      {"FETCH TV_GETENV ('SHVER')", "fetch TV_GETENV('SHVER')"},
      {"dtb attach C:/P/T/TVADMIN.DB ro", "cmd dtb [attach|C:/P/T/TVADMIN.DB|ro]"},
      {"dtb attach '/a b/it\\'s.db' RO", "cmd dtb [attach|'/a b/it's.db'|RO]"},
      {"dtb detach noq TVADMIN;update;exit", "cmd dtb [detach|noq|TVADMIN] ; cmd update [] ; cmd exit []"},
      {"sleep 100", "cmd sleep [100]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShow(c.text), c.parsed) << c.text;
}

// The Director's argument carries one quoting level more than the command inside it: the
// literal takes off one, the inner command's literal the second.
TEST(server_Language, DirectorTakesOffOneLevelAndTheCommandTheSecond) {
  ParseResult outer = Parse(R"(Call VDL.Director('LOCAL', 'Call vdl.Obj(\'TYPE\',\'it\\\'s a\\\\b\')'))");
  // The parse has to have succeeded before the first statement is indexed, so this and the size
  // checks are ASSERTs.
  ASSERT_FALSE(outer.error);
  ASSERT_EQ(outer.script.statements.size(), 1u);
  const Expr& call = outer.script.statements[0].expr;
  ASSERT_EQ(call.args.size(), 2u);
  EXPECT_EQ(call.args[0].text, "LOCAL");
  EXPECT_EQ(call.args[1].text, R"(Call vdl.Obj('TYPE','it\'s a\\b'))");

  // The second parse starts from the text the first one produced. Three backslashes and a quote
  // became one backslash and a quote and now become the quote alone; four backslashes became two
  // and now become one.
  ParseResult inner = Parse(call.args[1].text);
  ASSERT_FALSE(inner.error);
  const Expr& obj = inner.script.statements[0].expr;
  ASSERT_EQ(obj.args.size(), 2u);
  EXPECT_EQ(obj.args[1].text, R"(it's a\b)");
}

TEST(server_Language, MalformedTextIsRefusedWithItsLine) {
  const Case cases[] = {
      {"show 'abc", "ERROR line 1: unterminated quoted text"},
      {"show 1\nshow 'abc\\", "ERROR line 2: unterminated quoted text"},
      {"call", "ERROR line 1: call needs the name of a program"},
      {"call 'x'", "ERROR line 1: call needs the name of a program"},
      {"call f(a", "ERROR line 1: missing ')' after the arguments of f"},
      {"call f(a,\nb)", "ERROR line 1: missing ')' after the arguments of f"},
      {"fetch", "ERROR line 1: FETCH needs an expression"},
      {"show ;", "ERROR line 1: SHOW needs an expression"},
      {"x =", "ERROR line 1: nothing to assign to x"},
      {"x = ;y=1", "ERROR line 1: nothing to assign to x"},
      {"f(1)", "ERROR line 1: expected '=' after f(...); run a program with call"},
      {"fetch 1 2", "ERROR line 1: unexpected '2'"},
      {"fetch f(1) )", "ERROR line 1: unexpected ')'"},
      {"fetch /x", "ERROR line 1: unexpected '/x'"},
      {"(x)", "ERROR line 1: a statement cannot start with '('"},
      {"'x'", "ERROR line 1: a statement cannot start with a quoted text"},
      {"call f(a)\n= 3", "ERROR line 2: a statement cannot start with '='"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseShow(c.text), c.parsed) << c.text;
}

TEST(server_Language, NestingAndSizeAreBounded) {
  std::string deep = "fetch ";
  // Far more levels than allowed: the parser has to answer with an error instead of going down
  // through all 5000 calls.
  for (int i = 0; i < 5000; ++i) deep += "f(";
  for (int i = 0; i < 5000; ++i) deep += ")";
  EXPECT_EQ(ParseShow(deep), "ERROR line 1: expression nested too deeply");

  std::string ok = "fetch ";
  // A nesting just inside the limit is still accepted, so the refusal above comes from the depth
  // and not from the form of the text.
  for (int i = 0; i < kMaxExprDepth - 1; ++i) ok += "f(";
  for (int i = 0; i < kMaxExprDepth - 1; ++i) ok += ")";
  EXPECT_FALSE(Parse(ok).error);

  // The literal alone has kMaxCommandText characters; the word show, the blank and the two quotes
  // bring the text to 7 above the limit.
  std::string huge = "show '" + std::string(kMaxCommandText, 'x') + "'";
  ParseResult r = Parse(huge);
  ASSERT_TRUE(r.error);
  // Only a part of the message is compared, so the test still holds when the limit changes.
  EXPECT_NE(r.error->message.find("longer than"), std::string::npos);
}

}  // namespace
}  // namespace divoze
