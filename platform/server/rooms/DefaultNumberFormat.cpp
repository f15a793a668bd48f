/*
 * Keeps one map of number-format values in the server's shared state, backed by a text file in the
 * server's home. The first read or write fills the map through Load, which lays the file's values
 * over the built-in ones; later calls use the map alone. A change goes to the file first and
 * reaches the map only when that write succeeds, so the two stay in step. Escape and Unescape let
 * a value with line breaks fit on one KEY=value line.
 */
#include "DefaultNumberFormat.h"

#include "AtomicWrite.h"
#include "CommandError.h"
#include "Lexer.h"
#include "ServerState.h"
#include "WholeFile.h"

namespace divoze {

namespace {

struct SharedFormat {
  bool loaded = false;
  std::map<std::string, std::string> values;
};

std::map<std::string, std::string> BuiltIn() {
  // An empty symbol or separator means the workstation's own.
  return {{"CURRSYMBOL", ""},       {"DECIMALDIGITS", "2"}, {"FORMATNEGCURR", "($1)"}, {"FORMATNEGNUM", "-1"},
          {"FORMATPOSCURR", "$1"},  {"FORMATPOSNUM", "1"},  {"ISCURRENCY", "NO"},      {"SEPDECIMAL", ""},
          {"SEPTHOUSAND", ""},      {"SHOWLEADZERO", "YES"}, {"USETHOUSANDSEP", "YES"}, {"USEDECIMALSEP", "YES"}};
}

// The backslash is doubled so that reading back is unambiguous: a line break is written as \n,
// while a value holding a real backslash and an n is written as \\n.
std::string Escape(std::string_view v) {
  std::string out;
  for (char c : v) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // A backslash that ends the value has nothing to escape and is kept as it is.
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    const char c = v[++i];
    // Any other escaped character stands for itself, which also turns a doubled backslash into
    // one.
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

// Starting from the built-in values means a key absent from the file keeps its default. The loaded
// mark is set even when there is no file, so the file is not looked for again.
void Load(SharedFormat& f, const std::filesystem::path& file) {
  f.values = BuiltIn();
  f.loaded = true;
  const std::optional<std::string> text = platform::ReadWholeFile(file);
  if (!text) return;
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + start, end - start);
    const std::size_t eq = line.find('=');
    // Lines without an equals sign, such as the heading that FileText writes, are skipped. The
    // first one splits the line, so a value may contain more.
    if (eq != std::string_view::npos) {
      const std::string key(line.substr(0, eq));
      if (IsNumberFormatKey(key)) f.values[UpperCase(key)] = Unescape(line.substr(eq + 1));
    }
    start = end + 1;
  }
}

std::string FileText(const std::map<std::string, std::string>& values) {
  std::string text = "# The server's default number format (TV_MSDEFNUMFMT).\n";
  for (const auto& [key, value] : values) text += key + "=" + Escape(value) + "\n";
  return text;
}

}  // namespace

const std::vector<const char*>& NumberFormatKeys() {
  static const std::vector<const char*> keys{"CURRSYMBOL",    "DECIMALDIGITS", "FORMATNEGCURR", "FORMATNEGNUM",
                                             "FORMATPOSCURR", "FORMATPOSNUM",  "ISCURRENCY",    "SEPDECIMAL",
                                             "SEPTHOUSAND",   "SHOWLEADZERO",  "USETHOUSANDSEP", "USEDECIMALSEP"};
  return keys;
}

bool IsNumberFormatKey(std::string_view key) {
  for (const char* k : NumberFormatKeys())
    if (SameName(key, k)) return true;
  return false;
}

std::map<std::string, std::string> DefaultNumberFormat(ServerState& server) {
  const std::filesystem::path file = server.config().home / kDefaultNumberFormatFile;
  return server.WithShared<SharedFormat>([&](SharedFormat& f) {
    if (!f.loaded) Load(f, file);
    return f.values;
  });
}

void SetDefaultNumberFormat(ServerState& server, const std::vector<std::pair<std::string, std::string>>& entries) {
  const std::filesystem::path file = server.config().home / kDefaultNumberFormatFile;
  const bool written = server.WithShared<SharedFormat>([&](SharedFormat& f) {
    if (!f.loaded) Load(f, file);
    // The change is made on a copy, so a failed write leaves the shared values untouched. The map
    // tells upper from lower case, so callers must pass keys in the spelling of NumberFormatKeys.
    std::map<std::string, std::string> next = f.values;
    for (const auto& [key, value] : entries) next[key] = value;
    if (!platform::win::WriteFileAtomically(file, FileText(next))) return false;
    f.values = std::move(next);
    return true;
  });
  if (!written) Refuse("the default number format could not be written to " + file.string());
}

}  // namespace divoze
