#pragma once
// The program-text buffer of a session, which vdl.SaveObj stores.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Values.h"

namespace divoze {

class Database;
class Session;

// vb.Text of the session: NA until a text is assigned.
wire::Value& VbText(Session& session);
// A text's lines, split at LF, CR LF or a lone CR; "" has no line, "a\n" has "a" and "".
std::vector<std::string> SplitLines(std::string_view text);
// The lines of a program or model the database holds (nothing when it holds none). A model
// defined with its text and never saved since keeps that text as its definition.
std::optional<std::vector<std::string>> StoredLines(Database& db, std::string_view name);

}  // namespace divoze
