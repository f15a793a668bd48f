/*
 * Puts the texts of a property row together: PropertyRow joins the fields and passes the value
 * through OneLine, so that a value of several lines cannot split the row.
 */
#include "PropertyRow.h"

namespace divoze {

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The CR of a CR LF pair is dropped and its LF writes the TAB, so "a\r\nb" becomes "a\tb" with
    // one TAB, not two.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += (c == '\n' || c == '\r') ? '\t' : c;
  }
  return out;
}

std::string JoinedNames(const std::vector<std::string>& names, char separator) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += separator;
    out += names[i];
  }
  return out;
}

std::string PropertyRow(int cellType, bool locked, std::string_view key, std::string_view label,
                        std::string_view value, std::string_view extra) {
  std::string row = std::to_string(cellType);
  row += locked ? ">>>TRUE>>>" : ">>>FALSE>>>";
  row.append(key).append(">>>").append(label).append(">>>").append(OneLine(value)).append(">>>").append(extra);
  return row;
}

}  // namespace divoze
