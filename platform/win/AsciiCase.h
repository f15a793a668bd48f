#pragma once
// ASCII case folding as the 16-bit services use it for names (sections, keys, registry
// key names, DOS path components). Bytes above 0x7F compare exactly.
#include <algorithm>
#include <string>
#include <string_view>

namespace platform::win {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

inline std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

}  // namespace platform::win
