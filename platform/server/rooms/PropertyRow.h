#pragma once
// One row of a vdl.GetProperty reply:
//   <cell type>>>><locked>>>><KEY>>>><label>>>><value>>>><extra>
// the cell type 1 an edit cell and 8 a drop-down list, locked TRUE or FALSE. A line break
// in the value is written as TAB, the one separator a row keeps inside a value.
#include <string>
#include <string_view>
#include <vector>

namespace divoze {

inline constexpr int kEditCell = 1;
inline constexpr int kListCell = 8;

std::string PropertyRow(int cellType, bool locked, std::string_view key, std::string_view label,
                        std::string_view value, std::string_view extra = {});
// The names joined by the separator.
std::string JoinedNames(const std::vector<std::string>& names, char separator);
// The text with every line break (CR LF, LF or CR) as one TAB.
std::string OneLine(std::string_view text);

}  // namespace divoze
