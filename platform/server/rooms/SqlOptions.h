#pragma once
// The server's two options of every relational reach-through, one for the whole server and
// kept in the file sqloptions.ini of its home (so they last across sessions and restarts):
//   TV_NULL   the value that stands for NA in relational data: a number, or NA for none
//             (only NULL is NA then); NA until set
//   MAXFETCH  the most records one relational fetch selects, a whole number above 0; 1000
//             until set
#include <cstdint>
#include <optional>

namespace divoze {

class ServerState;

inline constexpr const char* kSqlOptionsFile = "sqloptions.ini";
inline constexpr std::int32_t kDefaultMaxFetch = 1000;

// TV_NULL: nothing for NA.
std::optional<double> RelationalNull(ServerState& server);
std::int32_t RelationalMaxFetch(ServerState& server);
// Each refuses, with nothing changed, when the file cannot be written.
void SetRelationalNull(ServerState& server, std::optional<double> value);
void SetRelationalMaxFetch(ServerState& server, std::int32_t value);

}  // namespace divoze
