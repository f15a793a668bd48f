/*
 * Splits a command line at blanks into a keyword and its arguments; the result stays invalid, with
 * empty fields, unless the first token begins with "-".
 */
#include "CommandLine.h"

#include "AsciiCase.h"

namespace install {

std::optional<std::string> CommandLine::Argument(int n) const {
  if (n < 1 || static_cast<std::size_t>(n) > arguments.size()) return std::nullopt;
  return arguments[static_cast<std::size_t>(n - 1)];
}

CommandLine ParseCommandLine(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t pos = 0;
  // Six tokens are the keyword and five arguments, so "-a b  c" gives "-A", "B" and "C", and a
  // seventh token is never read.
  while (pos < line.size() && tokens.size() < 6) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    tokens.push_back(platform::win::ToUpperAscii(line.substr(pos, end - pos)));
    pos = end;
  }
  CommandLine cl;
  // Tokens hold at least one character, so reading the first one's front is defined.
  if (tokens.empty() || tokens.front().front() != '-') return cl;
  cl.valid = true;
  cl.keyword = tokens.front().substr(1);
  cl.arguments.assign(tokens.begin() + 1, tokens.end());
  return cl;
}

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace install
