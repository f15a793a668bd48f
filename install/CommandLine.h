#pragma once
// The command line of the install-support program: "-KEYWORD" and up to five arguments,
// separated by blanks (only the blank character; runs of blanks count as one). The keyword
// and the arguments are upper-cased; further tokens are ignored.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace install {

struct CommandLine {
  bool valid = false;         // a first token that begins with "-"
  std::string keyword;        // without its "-", upper-cased ("" for "-" alone)
  std::vector<std::string> arguments;  // at most five, upper-cased

  // Argument n (1 to 5), or nullopt when it was not given.
  std::optional<std::string> Argument(int n) const;
};

CommandLine ParseCommandLine(std::string_view line);
// The program's command line as one text: its arguments joined by blanks.
std::string JoinArguments(int argc, char** argv);

}  // namespace install
