#pragma once
// The server's own log: one line per event on standard error, written whole so that lines
// of concurrent sessions never mix. No password or other secret is ever written here.
#include <string>
#include <string_view>

namespace divoze {

// Writes "divoze: TEXT" and a line end.
void LogLine(std::string_view text);

// Text from a client, made safe to log: control characters and bytes outside ASCII are
// written as \xHH, and a long text is cut (marked with "...").
std::string Printable(std::string_view text);

}  // namespace divoze
