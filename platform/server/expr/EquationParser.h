#pragma once
// The syntax of an equation, before its names are known:
//   equation  := compared
//   compared  := sum [ (eq ne lt le gt ge = <> < <= > >=) sum ]      (no chains)
//   sum       := product { (+ -) product }
//   product   := unary { (* /) unary }
//   unary     := - unary | primary
//   primary   := number | 'text' | NA | YES | NO | TRUE | FALSE | ( compared )
//              | if compared then compared else compared
//              | FUNCTION ( argument { , argument } )     convert, nafill, lag, ...
//              | NAME ( DIMENSION value { , DIMENSION value } )   a qualified object
//              | NAME
//   argument  := compared | NAME value                   (a dimension and a value)
// Keywords and names are read without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExprError.h"

namespace divoze::expr {

// Deepest nesting of operands (parentheses, calls, if and unary minus) in one equation.
inline constexpr int kMaxEquationDepth = 64;

struct Qualifier {
  std::string dimension;  // as written
  std::string value;      // the value's text (a number as written)
  std::string word;       // the value as written
  int line = 1;
};

// An operator as written, between two operands of a chain.
struct OperatorWord {
  std::string word;
  int line = 1;
};

struct Syntax {
  enum class Kind {
    Number,     // number
    Text,       // text
    NA,
    Boolean,    // boolean
    Name,       // word: the name
    Qualified,  // word: the name; qualifiers
    Call,       // word: the function; args
    Pair,       // a call argument DIMENSION value: word the name, text the value
    Negate,     // args[0]
    Chain,      // operands args[0] ops[0] args[1] ops[1] args[2] ..., all + and -, or all * and /
    Compare,    // word as written, text EQ NE LT LE GT GE; args[0], args[1]
    If,         // args: condition, then, else
  };
  Kind kind = Kind::NA;
  std::string word;
  int line = 1;
  double number = 0;
  bool boolean = false;
  std::string text;
  std::vector<Syntax> args;
  std::vector<Qualifier> qualifiers;
  std::vector<OperatorWord> ops;  // Chain
};

struct ParsedEquation {
  std::optional<Syntax> syntax;
  std::optional<ExprError> error;
};

ParsedEquation ParseEquation(std::string_view text);

// convert and nafill, and the time-series words, which stand for NA here.
bool IsFunctionName(std::string_view name);
bool IsTimeSeriesWord(std::string_view name);

}  // namespace divoze::expr
