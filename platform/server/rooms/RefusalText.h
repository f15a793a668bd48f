#pragma once
// The administrator reads some replies' success from a mark anywhere in their log
// ("read/write status" after a define, "*SUCCESS" after an export). A refusal quotes
// names, paths and texts from the client, so it must never hold such a mark.
#include <string>
#include <string_view>

#include "CommandError.h"
#include "Lexer.h"

namespace divoze {

// The refusal again, its message with every occurrence of the upper-case mark (in any
// case) broken by a '-' in place of the mark's character at `at`.
[[noreturn]] inline void RefuseWithoutMark(const CommandError& e, std::string_view mark, std::size_t at) {
  std::string message = e.what();
  const std::string upper = UpperCase(message);
  for (std::size_t found = upper.find(mark); found != std::string::npos; found = upper.find(mark, found + 1))
    message[found + at] = '-';
  throw CommandError(e.kind(), message);
}

}  // namespace divoze
