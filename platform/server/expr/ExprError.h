#pragma once
// Why an equation does not parse or compile: the line (from 1) and the word where it
// fails, and what is wrong there.
#include <string>

namespace divoze::expr {

struct ExprError {
  int line = 1;
  std::string word;  // as written; empty at the end of an empty equation
  std::string message;

  // "line 2 at 'price': ..." (or "line 1: ..." without a word), the text a compile log shows.
  std::string Text() const {
    return "line " + std::to_string(line) + (word.empty() ? "" : " at '" + word + "'") + ": " + message;
  }
};

}  // namespace divoze::expr
