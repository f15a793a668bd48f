#pragma once
// The dimension values a series names, as a loader's ACROSS clause and the designer's check
// of a series (dl.testlimit) write them: texts, words and numbers separated by blanks or
// commas, and "A to B" for the values from A to B in the dimension's order. Values are found
// without regard to case.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DescriptionTokens.h"
#include "Store.h"

namespace divoze::loader {

using SeriesEntries = std::vector<std::pair<store::ValueId, std::string>>;

// The values in the order written (words ends with End). Nothing, with the reason in
// `why`, for a value the dimension lacks, a range that runs backwards, or a "to" with
// nothing after it.
std::optional<SeriesEntries> PickSeriesValues(const std::vector<Token>& words, store::Store& store,
                                              const store::ObjectInfo& dimension, std::string& why);

}  // namespace divoze::loader
