#pragma once
// Product directories: subdirectories of "<base>\OLAP" named by a product code followed by
// at most two characters, a suffix letter and a revision character.
#include "DosDrives.h"

#include <optional>
#include <string>
#include <string_view>

namespace install {

// "<base>\<name>", with the backslash only when base does not already end with one.
std::string JoinBase(std::string_view base, std::string_view name);

// Removes a final backslash unless the path is three characters long (a drive root).
std::string StripTrailingBackslash(std::string_view path);

// The newest product directory of `code` below "<base>\OLAP", as a DOS path; nullopt when
// the code is empty or no directory qualifies. The suffix (the name's characters from the
// seventh on) is preferred in the order: none, "R", "B", "I", "Q"; among several with the
// chosen letter the greatest revision character wins (none counts lowest; on a tie the
// earlier in name order). Every matching directory is considered, however many there are.
std::optional<std::string> FindProductDir(const platform::win::DosDrives& drives, std::string_view base,
                                          std::string_view code);

}  // namespace install
