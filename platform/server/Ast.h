#pragma once
// The parsed form of a command text: a script of statements.
#include <string>
#include <vector>

#include "Wire.h"

namespace divoze {

struct Expr {
  enum class Kind {
    Empty,    // an argument left empty: f(a,) or f(,b)
    Literal,  // a quoted text
    Number,   // a Long or a Double
    Name,     // a bare name: a value, a program run without arguments, NA, YES, ... or a keyword
    Call,     // NAME(args), a blank before '(' allowed; arguments comma- or blank-separated
  };
  Kind kind = Kind::Empty;
  std::string text;  // Literal: the value; Name and Call: the name as written
  wire::Value number;
  std::vector<Expr> args;
  int line = 0;
};

// A word of a plain statement (dtb attach PATH ro): quoted or as written.
struct Word {
  std::string text;
  bool quoted = false;
};

struct Statement {
  enum class Kind {
    Call,     // call NAME [(args)]           expr: the Name or Call
    Fetch,    // fetch EXPR                   expr
    Show,     // show EXPR                    expr
    Assign,   // NAME = EXPR, NAME(args) = EXPR   target, expr
    Command,  // WORD words...                command, words
    Substitute,  // &EXPR: the value's text runs as a statement   expr
  };
  Kind kind = Kind::Command;
  Expr expr;
  Expr target;
  std::string command;
  std::vector<Word> words;
  int line = 0;
};

struct Script {
  std::vector<Statement> statements;
};

}  // namespace divoze
