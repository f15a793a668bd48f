#pragma once
// Runs command texts for one session and builds the reply: the log (each message a line
// ending in LF), the data blocks (one per fetch, and those that programs add) and the
// outcome (0 = ran; 1 = a statement failed or could not run, its message in the log as
// "ERROR: ...").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ast.h"
#include "CommandError.h"
#include "Library.h"
#include "Wire.h"

namespace divoze {

class ServerState;
class Session;

// Deepest nesting of command texts run by other commands (the Director).
inline constexpr int kMaxNesting = 8;
// Deepest nesting of stored programs calling stored programs, and the most stored
// programs one request may run (calls caught by the Director included), so that a few
// lines calling each other cannot keep a session's thread busy for ever.
inline constexpr int kMaxProgramNesting = 16;
inline constexpr long kMaxProgramRuns = 100000;

// What a running statement reaches: the server, its session, and the reply being built.
class Exec {
 public:
  Exec(const Library& library, ServerState& server, Session& session, wire::Reply& reply);

  const Library& library() const { return library_; }
  ServerState& server() { return server_; }
  Session& session() { return session_; }

  void Log(std::string_view message);
  void AddBlock(wire::DataBlock block);

  // Parses and runs a command text, one nesting level deeper than the caller. A failure
  // (a syntax error included) is thrown as CommandError; the statements before it stay
  // done.
  void RunText(std::string_view text);
  // Runs the text of the stored program `name` (its statements as one script). A failure
  // inside it names the program and the line; programs nest at most kMaxProgramNesting
  // deep, and do not count towards the Director's nesting; past kMaxProgramRuns runs in
  // one request the request ends.
  void RunProgram(const std::string& name, std::string_view text);
  wire::Value Evaluate(const Expr& e);
  // The text of a substitution (&EXPR) run as one statement: a text statement of the
  // library (Library::AddTextStatement) named by its first word takes the rest as it
  // stands, line breaks included; any other text runs as a command text.
  void RunSubstituted(std::string_view text);

 private:
  void RunStatement(const Statement& st);
  wire::Value Invoke(const Program& p, const Expr& e);

  const Library& library_;
  ServerState& server_;
  Session& session_;
  wire::Reply& reply_;
  int depth_ = 0;
  int programDepth_ = 0;
  long programRuns_ = 0;
};

// The arguments of one program run, evaluated when the program asks for them.
class Args {
 public:
  Args(Exec& exec, std::string program, const std::vector<Expr>* args);

  const std::string& program() const { return program_; }
  std::size_t size() const { return args_ ? args_->size() : 0; }
  // Refuses to run unless the number of arguments is within [min, max].
  void Expect(std::size_t min, std::size_t max) const;
  wire::Value Value(std::size_t i);
  // A text argument (a number gives its text); anything else cannot run.
  std::string Text(std::size_t i);
  // A bare name written as the argument (sysinfo(pathname)), not evaluated.
  std::optional<std::string> Keyword(std::size_t i) const;

 private:
  Exec& exec_;
  std::string program_;
  const std::vector<Expr>* args_;
};

// The answer to one execute request: runs the whole text and never throws.
wire::Reply Execute(const Library& library, ServerState& server, Session& session, std::string_view text);

}  // namespace divoze
