#pragma once
// The default number format, the object TV_MSDEFNUMFMT: one for the whole server, for
// every object that has no format of its own. It is kept in the file numformat.ini of the
// server's home (KEY=value lines, the file replaced whole), so it lasts across sessions
// and restarts. Until it is first set, a value in it is the built-in default.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace divoze {

class ServerState;

inline constexpr const char* kDefaultNumberFormatObject = "TV_MSDEFNUMFMT";
inline constexpr const char* kDefaultNumberFormatFile = "numformat.ini";

// The twelve number-format keys, in their order.
const std::vector<const char*>& NumberFormatKeys();
bool IsNumberFormatKey(std::string_view key);

// Each of the twelve number-format keys with its stored value (Booleans YES or NO).
std::map<std::string, std::string> DefaultNumberFormat(ServerState& server);
// Sets the keys given (stored values); refused when the file cannot be written, and then
// nothing is changed.
void SetDefaultNumberFormat(ServerState& server, const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace divoze
