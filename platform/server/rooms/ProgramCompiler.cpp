/*
 * Checks the text of a program or a model without running it and returns the problems as messages,
 * an empty list meaning that none was found. A program is parsed whole, then ProgramCheck walks
 * its statements and looks up each called name among the built-in programs and the attached
 * databases. A model is first joined into statements at its continuation hyphens, which ModelCheck
 * takes from top to bottom, because a DIMENSION line counts only for the equations below it. Both
 * checks gather problems rather than stop at the first; only a syntax error in a program ends its
 * check at once.
 */
#include "ProgramCompiler.h"

#include <algorithm>
#include <cctype>

#include "AttachedStores.h"
#include "Compiler.h"
#include "Interpreter.h"
#include "LibUserDatabases.h"
#include "LibVb.h"
#include "LoaderRooms.h"
#include "Lexer.h"
#include "Parser.h"
#include "Session.h"

namespace divoze {

namespace {

std::string At(const std::string& shown, int line) { return shown + " line " + std::to_string(line) + ": "; }

// The lambda takes unsigned char because tolower is undefined for the negative values a plain char
// may hold.
std::string LowerCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// --- programs

class ProgramCheck {
 public:
  // Keeps references to both arguments, so they have to outlive the check.
  ProgramCheck(Exec& x, const std::string& shown) : x_(x), shown_(shown) {}

  // A plain command is looked up among the statements the server has, and only when that fails in
  // the databases, to give a model's name its own message.
  void Statement(const divoze::Statement& st) {
    switch (st.kind) {
      case Statement::Kind::Call: CallStatement(st); return;
      case Statement::Kind::Fetch:
      case Statement::Kind::Show: Expression(st.expr); return;
      case Statement::Kind::Assign:
        // An assignment's target can carry arguments, which are expressions and may hold calls of
        // their own. The target's name itself is not looked up here.
        for (const Expr& a : st.target.args) Expression(a);
        Expression(st.expr);
        return;
      case Statement::Kind::Substitute: Expression(st.expr); return;
      case Statement::Kind::Command:
        if (x_.library().FindStatement(st.command)) return;
        if (StoredKind(st.command) == "MODEL")
          Problem(st.line, UpperCase(st.command) + " is a model, which this server does not run");
        else
          Problem(st.line, "unknown statement " + st.command);
        return;
    }
  }

  std::vector<std::string> problems;

 private:
  // Arguments are checked before the name, so their problems are reported even when the program is
  // unknown. A built-in program is found first and hides a stored object of the same name.
  void CallStatement(const divoze::Statement& st) {
    const Expr& e = st.expr;
    for (const Expr& a : e.args) Expression(a);
    if (x_.library().FindProgram(e.text)) return;
    const std::string kind = StoredKind(e.text);
    if (kind == "PROGRAM") {
      // A stored program is accepted only without arguments; a built-in one has already returned
      // above, and its arguments are not counted here.
      if (!e.args.empty()) Problem(st.line, "program " + UpperCase(e.text) + " takes no arguments");
    } else if (kind == "MODEL") {
      Problem(st.line, UpperCase(e.text) + " is a model, which call cannot run");
    } else if (!kind.empty()) {
      Problem(st.line, UpperCase(e.text) + " is a " + LowerCase(kind) + ", not a program");
    } else {
      Problem(st.line, "no program " + UpperCase(e.text) + " is built in or stored in an attached database");
    }
  }

  // Walks the whole tree, so a call nested in another call's arguments is checked too. Only
  // built-in programs count: a stored one that the call statement would accept is a problem inside
  // an expression.
  void Expression(const Expr& e) {
    if (e.kind == Expr::Kind::Call && !x_.library().FindProgram(e.text))
      Problem(e.line, "no program " + UpperCase(e.text) + " is built in");
    for (const Expr& a : e.args) Expression(a);
  }

  // Gives an empty string when no attached database holds the name, which CallStatement takes as
  // its last case.
  std::string StoredKind(const std::string& name) {
    Database* db = ObjectHolder(x_, name);
    return db ? db->ObjectType(name).value_or(std::string()) : std::string();
  }

  void Problem(int line, const std::string& message) { problems.push_back(At(shown_, line) + message); }

  Exec& x_;
  const std::string& shown_;
};

// --- models

bool EndsInHyphen(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  // Blanks and tabs after the hyphen do not matter, so "A, B -  " goes on on the next line. An
  // empty line does not.
  return !line.empty() && line.back() == '-';
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The names of a DIMENSION line after its keyword: blanks, commas, line ends and the
// hyphens that continue it separate them.
std::vector<std::string> NameList(std::string_view rest) {
  std::vector<std::string> names;
  std::string word;
  // Trailing hyphens are dropped and a word made of hyphens alone vanishes, so "REGION-" followed
  // by "TIME" on the next line gives REGION and TIME. A hyphen within a word stays.
  auto flush = [&] {
    while (!word.empty() && word.back() == '-') word.pop_back();
    if (!word.empty()) names.push_back(word);
    word.clear();
  };
  for (char c : rest) {
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) flush();
    else word.push_back(c);
  }
  // The last word has no separator after it to trigger this.
  flush();
  return names;
}

const char* KindWord(expr::ObjectKind k) {
  switch (k) {
    case expr::ObjectKind::Dimension: return "dimension";
    case expr::ObjectKind::Variable: return "variable";
    case expr::ObjectKind::Formula: return "formula";
    case expr::ObjectKind::Relation: return "relation";
    case expr::ObjectKind::Valueset: return "valueset";
    case expr::ObjectKind::Program: return "program";
    case expr::ObjectKind::Model: return "model";
  }
  // Reached only by a value outside the enumerators listed above.
  return "object";
}

// Remembers in dimensions_ what the DIMENSION lines have named so far, so the statements must be
// handed to Line in the order of the text. It keeps references to the resolver and the shown name,
// which must outlive it.
class ModelCheck {
 public:
  ModelCheck(const expr::NameResolver& names, const std::string& shown) : names_(names), shown_(shown) {}

  // One model statement: its first line and its text (continued lines joined by LF).
  void Line(int line, std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed.empty()) return;
    std::size_t wordEnd = 0;
    while (wordEnd < trimmed.size() && !std::isspace(static_cast<unsigned char>(trimmed[wordEnd])) &&
           trimmed[wordEnd] != ',')
      ++wordEnd;
    // The keyword ends at white space or a comma, so a variable called DIMENSIONS is not taken for
    // it.
    if (SameName(trimmed.substr(0, wordEnd), "DIMENSION")) {
      Dimensions(line, trimmed.substr(wordEnd));
      return;
    }
    // The first equals sign splits the line; later ones belong to the equation.
    const std::size_t eq = text.find('=');
    const std::string_view target = eq == std::string_view::npos ? std::string_view() : Trimmed(text.substr(0, eq));
    // The target has to stand on the statement's first line, which the line arithmetic in Equation
    // relies on.
    if (target.empty() || !IsName(target) || target.find('\n') != std::string_view::npos) {
      Problem(line, "", "a model line is a DIMENSION line or target = equation");
      return;
    }
    Equation(line, std::string(target), text.substr(eq + 1));
  }

  std::vector<std::string> problems;

 private:
  // A bad name does not keep the others from being checked and added. Problems carry the
  // statement's first line, even for a name on a continued one.
  void Dimensions(int line, std::string_view rest) {
    const std::vector<std::string> names = NameList(rest);
    if (names.empty()) Problem(line, "DIMENSION", "DIMENSION needs the names of dimensions");
    for (const std::string& name : names) {
      const std::optional<expr::NameInfo> info = names_.Resolve(name);
      if (!info)
        Problem(line, name, "no attached database holds this name");
      else if (info->kind != expr::ObjectKind::Dimension)
        Problem(line, name, info->name + " is a " + KindWord(info->kind) + ", not a dimension");
      else if (!Named(info->name))
        dimensions_.push_back(info->name);
    }
  }

  // Stops at the first problem, since each step needs the one before: the name must resolve to a
  // variable, its dimensions must be named above, and those dimensions then form the scope the
  // equation is compiled in.
  void Equation(int line, const std::string& target, std::string_view equation) {
    const std::optional<expr::NameInfo> info = names_.Resolve(target);
    if (!info) {
      Problem(line, target, "no attached database holds this name");
      return;
    }
    if (info->kind != expr::ObjectKind::Variable) {
      Problem(line, target, "the target of an equation is a variable, and " + info->name + " is a " +
                                KindWord(info->kind));
      return;
    }
    for (const std::string& dim : info->dimensions) {
      if (!Named(dim)) {
        Problem(line, target, info->name + " has the dimension " + dim + ", which no DIMENSION line above names");
        return;
      }
    }
    expr::Scope scope;
    scope.dimensions = info->dimensions;
    scope.result = expr::DataTypeNamed(info->dataType);
    const expr::Compiled compiled = expr::Compile(equation, scope, names_);
    if (compiled.error) {
      expr::ExprError e = *compiled.error;
      e.line += line - 1;
      problems.push_back(shown_ + " " + e.Text());
    }
  }

  bool Named(const std::string& dimension) const {
    return std::any_of(dimensions_.begin(), dimensions_.end(),
                       [&](const std::string& d) { return SameName(d, dimension); });
  }

  void Problem(int line, const std::string& word, const std::string& message) {
    problems.push_back(shown_ + " " + expr::ExprError{line, word, message}.Text());
  }

  const expr::NameResolver& names_;
  const std::string& shown_;
  std::vector<std::string> dimensions_;
};

}  // namespace

std::vector<std::string> CompileProgramText(Exec& x, std::string_view text, const std::string& shownName) {
  const ParseResult parsed = Parse(text);
  // Without a complete parse there are no statements to check, so the syntax error is the only
  // message.
  if (parsed.error) return {At(shownName, parsed.error->line) + "syntax error: " + parsed.error->message};
  ProgramCheck check(x, shownName);
  for (const Statement& st : parsed.script.statements) check.Statement(st);
  return check.problems;
}

std::vector<std::string> CompileModelText(Exec& x, std::string_view text, const std::string& shownName) {
  // Declared before the check, which holds a reference to it, and so destroyed after it.
  const expr::AttachedStores attached(AttachedStoreList(x.session()));
  ModelCheck check(attached, shownName);

  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size();) {
    const int first = static_cast<int>(i + 1);
    std::string statement = lines[i];
    while (EndsInHyphen(lines[i]) && i + 1 < lines.size()) statement += "\n" + lines[++i];
    ++i;
    check.Line(first, statement);
  }
  return check.problems;
}

}  // namespace divoze
