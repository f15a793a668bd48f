/*
 * Runs a command text against the library and the session, gathering log lines and data blocks in
 * one reply. Execute calls RunText, which parses the whole text and then hands its statements to
 * RunStatement one by one; these evaluate expressions, and Evaluate may invoke programs that
 * evaluate their own arguments through Args. Failures travel as CommandError exceptions up to
 * Execute, which turns them into an outcome and a log line.
 */
#include "Interpreter.h"

#include "Lexer.h"
#include "Parser.h"
#include "Session.h"
#include "Values.h"

namespace divoze {

namespace {

std::optional<wire::Value> Constant(std::string_view name) {
  if (SameName(name, "NA")) return NA();
  if (SameName(name, "YES") || SameName(name, "TRUE")) return wire::Value::Bool(true);
  if (SameName(name, "NO") || SameName(name, "FALSE")) return wire::Value::Bool(false);
  return std::nullopt;
}

// Counts a nesting level for as long as it lives, so the count is also restored when an exception
// leaves the function.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

Exec::Exec(const Library& library, ServerState& server, Session& session, wire::Reply& reply)
    : library_(library), server_(server), session_(session), reply_(reply) {}

void Exec::Log(std::string_view message) {
  reply_.log.append(message);
  reply_.log.push_back('\n');
}

void Exec::AddBlock(wire::DataBlock block) { reply_.blocks.push_back(std::move(block)); }

void Exec::RunText(std::string_view text) {
  DepthGuard guard(depth_);
  if (depth_ > kMaxNesting) Abort("commands nested too deeply");
  // The whole text is parsed before its first statement runs, so a syntax error on the last line
  // means that nothing has run.
  ParseResult parsed = Parse(text);
  if (parsed.error)
    CannotRun("syntax error on line " + std::to_string(parsed.error->line) + ": " + parsed.error->message);
  for (const Statement& st : parsed.script.statements) {
    RunStatement(st);
    // RunProgram makes the same test, so an exit inside a nested text or program stops the
    // callers' remaining statements too.
    if (session_.exitRequested) break;
  }
}

void Exec::RunProgram(const std::string& name, std::string_view text) {
  DepthGuard guard(programDepth_);
  // Unlike the depth, this count does not go down when a program returns. It bounds programs that
  // call many others in turn without nesting deeply.
  if (++programRuns_ > kMaxProgramRuns)
    Abort("more than " + std::to_string(kMaxProgramRuns) + " program runs in one request");
  if (programDepth_ > kMaxProgramNesting)
    CannotRun("programs call programs more than " + std::to_string(kMaxProgramNesting) + " deep, at " + name);
  ParseResult parsed = Parse(text);
  if (parsed.error)
    CannotRun("program " + name + " has a syntax error on line " + std::to_string(parsed.error->line) + ": " +
              parsed.error->message);
  for (const Statement& st : parsed.script.statements) {
    try {
      RunStatement(st);
    } catch (const CommandError& e) {
      if (e.kind() == Failure::Abort) throw;
      throw CommandError(e.kind(), "program " + name + " line " + std::to_string(st.line) + ": " + e.what());
    }
    if (session_.exitRequested) break;
  }
}

void Exec::RunStatement(const Statement& st) {
  switch (st.kind) {
    case Statement::Kind::Call: {
      const Program* p = library_.FindProgram(st.expr.text);
      if (p) {
        Invoke(*p, st.expr);
        return;
      }
      // The library's programs are tried before objects, so a program hides an object of the same
      // name. False means that the statement was not handled.
      if (library_.RunObjectStatement(*this, st)) return;
      CannotRun("unknown program " + st.expr.text);
    }
    case Statement::Kind::Fetch:
      AddBlock(wire::DataBlock::Scalar(Evaluate(st.expr)));
      return;
    case Statement::Kind::Show:
      Log(ValueText(Evaluate(st.expr)));
      return;
    case Statement::Kind::Assign: {
      const Program* p = library_.FindProgram(st.target.text);
      // Objects are assigned only in the form NAME(args) = EXPR; a bare name that is no program
      // fails on the next line.
      if (!p && st.target.kind == Expr::Kind::Call && library_.AssignObject(*this, st.target, st.expr)) return;
      if (!p) CannotRun("unknown variable " + st.target.text);
      if (!p->assign) CannotRun(st.target.text + " cannot be assigned");
      // The right side is evaluated before the target's arguments, which are evaluated only when
      // the assign function asks for them.
      wire::Value v = Evaluate(st.expr);
      Args args(*this, st.target.text, st.target.kind == Expr::Kind::Call ? &st.target.args : nullptr);
      p->assign(*this, args, v);
      return;
    }
    case Statement::Kind::Substitute: {
      const wire::Value v = Evaluate(st.expr);
      if (v.na || !IsText(v)) CannotRun("& needs a text to run as a statement");
      RunSubstituted(v.text);
      return;
    }
    case Statement::Kind::Command: {
      const StatementFn* f = library_.FindStatement(st.command);
      if (f) {
        (*f)(*this, st.words);
        return;
      }
      if (library_.RunObjectStatement(*this, st)) return;
      CannotRun("unknown statement " + st.command);
    }
  }
}

// Looks at the first word before any parsing, because a text statement takes the rest of the text
// as it stands. For "  foo a b", start is 2 and end is 5, so the word is "foo" and the function
// gets "a b". Other texts go to RunText and count as one more nesting level.
void Exec::RunSubstituted(std::string_view text) {
  std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return;  // nothing to run
  std::size_t end = text.find_first_of(" \t\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  if (const TextStatementFn* f = library_.FindTextStatement(text.substr(start, end - start))) {
    std::string_view rest = text.substr(end);
    // Only blanks and tabs are skipped: a line break right after the word is passed on.
    const std::size_t from = rest.find_first_not_of(" \t");
    (*f)(*this, from == std::string_view::npos ? std::string_view() : rest.substr(from));
    return;
  }
  RunText(text);
}

wire::Value Exec::Evaluate(const Expr& e) {
  switch (e.kind) {
    case Expr::Kind::Empty: return NA();
    case Expr::Kind::Literal: return Text(e.text);
    case Expr::Kind::Number: return e.number;
    case Expr::Kind::Name:
      // Constants come first, so a program named like one is reached only with parentheses, as in
      // NA().
      if (auto c = Constant(e.text)) return *c;
      if (const Program* p = library_.FindProgram(e.text)) return Invoke(*p, e);
      CannotRun("unknown program or variable " + e.text);
    case Expr::Kind::Call:
      if (const Program* p = library_.FindProgram(e.text)) return Invoke(*p, e);
      // Object values are looked up only for the form with parentheses; a bare object name ends in
      // the error above.
      if (std::optional<wire::Value> v = library_.ObjectValue(*this, e)) return *v;
      CannotRun("unknown program " + e.text);
  }
  CannotRun("unknown expression");
}

// Arguments are passed unevaluated, and a bare name passes a null list instead of an empty one.
wire::Value Exec::Invoke(const Program& p, const Expr& e) {
  Args args(*this, p.name, e.kind == Expr::Kind::Call ? &e.args : nullptr);
  return p.run(*this, args);
}

Args::Args(Exec& exec, std::string program, const std::vector<Expr>* args)
    : exec_(exec), program_(std::move(program)), args_(args) {}

void Args::Expect(std::size_t min, std::size_t max) const {
  std::size_t n = size();
  if (n >= min && n <= max) return;
  std::string want = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
  // With min 1 and max 2, three arguments give "takes 1 to 2 arguments, not 3".
  CannotRun(program_ + " takes " + want + " argument" + (max == 1 ? "" : "s") + ", not " + std::to_string(n));
}

// Evaluates anew at each call, so asking twice for an argument that calls a program runs that
// program twice. An index past the end gives NA, like an argument left empty.
wire::Value Args::Value(std::size_t i) {
  if (i >= size()) return NA();
  return exec_.Evaluate((*args_)[i]);
}

std::string Args::Text(std::size_t i) {
  wire::Value v = Value(i);
  // Numbers are accepted and turned into their text; NA is refused, and so is an argument that is
  // missing or left empty.
  if (!v.na && (IsText(v) || v.type == wire::FieldType::Long || v.type == wire::FieldType::Double ||
                v.type == wire::FieldType::Single))
    return ValueText(v);
  CannotRun("argument " + std::to_string(i + 1) + " of " + program_ + " must be a text");
}

// Reads the name as written without evaluating it, so a program of that name does not run. A
// quoted text or a call gives nothing.
std::optional<std::string> Args::Keyword(std::size_t i) const {
  if (i >= size() || (*args_)[i].kind != Expr::Kind::Name) return std::nullopt;
  return (*args_)[i].text;
}

wire::Reply Execute(const Library& library, ServerState& server, Session& session, std::string_view text) {
  wire::Reply reply;
  Exec exec(library, server, session, reply);
  try {
    exec.RunText(text);
  } catch (const CommandError& e) {
    reply.outcome = 1;
    exec.Log(std::string("ERROR: ") + e.what());
  } catch (const std::exception& e) {
    reply.outcome = 1;
    exec.Log(std::string("ERROR: the server failed: ") + e.what());
  }
  return reply;
}

}  // namespace divoze
