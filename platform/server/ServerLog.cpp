/*
 * Writes log lines to standard error and renders client bytes as plain ASCII for them. LogLine
 * escapes nothing, so client text has to go through Printable first.
 */
#include "ServerLog.h"

#include <unistd.h>

#include <cerrno>

namespace divoze {

namespace {
constexpr std::size_t kMaxLoggedText = 80;
}  // namespace

void LogLine(std::string_view text) {
  std::string line = "divoze: ";
  line.append(text);
  line.push_back('\n');
  std::string_view rest = line;
  while (!rest.empty()) {
    // One write may take only part of the line, so the loop sends what is left.
    ssize_t n = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string Printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The limit counts input bytes: 80 escaped ones come out as 320 characters.
    if (i == kMaxLoggedText) {
      out += "...";
      break;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, so a client that sends the four characters \x0a is logged as
    // \x5cx0a, distinct from a real line feed.
    if (c < 0x20 || c >= 0x7f || c == '\\') {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace divoze
