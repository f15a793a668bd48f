#pragma once
// The program-text buffer of a session, which vdl.SaveObj stores.
#include <string>
#include <string_view>
#include <vector>

#include "Values.h"

namespace divoze {

class Session;

// vb.Text of the session: NA until a text is assigned.
wire::Value& VbText(Session& session);
// A text's lines, split at LF, CR LF or a lone CR; "" has no line, "a\n" has "a" and "".
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace divoze
