/*
 * Turns the words of a series into dimension values. The dimension's entries are read once and
 * indexed by upper-cased text, then the words are walked left to right and each value or range is
 * copied from the entries. The first word that fails ends the walk with its reason in `why`, so a
 * caller gets the whole series or nothing.
 */
#include "SeriesValues.h"

#include <map>

#include "Lexer.h"

namespace divoze::loader {

std::optional<SeriesEntries> PickSeriesValues(const std::vector<Token>& words, store::Store& store,
                                              const store::ObjectInfo& dimension, std::string& why) {
  const SeriesEntries entries = store.ValueEntries(dimension.id);
  std::map<std::string, std::size_t> position;
  // emplace keeps the first position when two values differ only in case, so the earlier one is
  // found.
  for (std::size_t k = 0; k < entries.size(); ++k) position.emplace(UpperCase(entries[k].second), k);
  auto find = [&](const Token& t) -> std::optional<std::size_t> {
    auto it = position.find(UpperCase(t.text));
    if (it == position.end()) {
      why = t.text + " is not a value of dimension " + dimension.name;
      return std::nullopt;
    }
    return it->second;
  };
  SeriesEntries out;
  for (std::size_t i = 0; i < words.size() && words[i].kind != Token::Kind::End; ++i) {
    if (words[i].Is(",")) continue;
    const std::optional<std::size_t> from = find(words[i]);
    if (!from) return std::nullopt;
    if (i + 1 < words.size() && words[i + 1].Is("to")) {
      if (i + 2 >= words.size() || words[i + 2].kind == Token::Kind::End) {
        why = "a value must follow 'to' in its series";
        return std::nullopt;
      }
      const std::optional<std::size_t> to = find(words[i + 2]);
      if (!to) return std::nullopt;
      if (*to < *from) {
        why = words[i].text + " to " + words[i + 2].text + " runs backwards: " + words[i + 2].text + " comes before " +
              words[i].text + " in dimension " + dimension.name;
        return std::nullopt;
      }
      // With JAN, FEB, MAR at positions 0 to 2, "JAN to MAR" copies [0, 3); skipping two words
      // then leaves the loop's own step to pass MAR.
      out.insert(out.end(), entries.begin() + static_cast<std::ptrdiff_t>(*from),
                 entries.begin() + static_cast<std::ptrdiff_t>(*to) + 1);
      i += 2;
    } else {
      out.push_back(entries[*from]);
    }
  }
  return out;
}

}  // namespace divoze::loader
