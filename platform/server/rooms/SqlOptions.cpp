/*
 * Holds the two relational options in state shared across the server, backed by a small key=value
 * file. The first read or change loads the file, and later reads are answered from memory. A
 * change is written to the file first and reaches the shared state only when that write succeeded,
 * so the two stay in step.
 */
#include "SqlOptions.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "AtomicWrite.h"
#include "CommandError.h"
#include "ServerState.h"
#include "WholeFile.h"

namespace divoze {

namespace {

struct SharedOptions {
  bool loaded = false;
  std::optional<double> null;
  std::int32_t maxFetch = kDefaultMaxFetch;
};

std::filesystem::path FileOf(ServerState& server) { return server.config().home / kSqlOptionsFile; }

void Load(SharedOptions& o, const std::filesystem::path& file) {
  // Set before the file is read, so a missing file counts as loaded: the defaults stand and the
  // file is not looked for again.
  o.loaded = true;
  const std::optional<std::string> text = platform::ReadWholeFile(file);
  if (!text) return;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    // Lines without = are passed over, the heading comment among them.
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "TV_NULL") {
      double d = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), d);
      // The whole value must be a finite number: "NA", "12x" and "inf" all end as no value.
      o.null = ec == std::errc() && end == value.data() + value.size() && std::isfinite(d) ? std::optional<double>(d)
                                                                                          : std::nullopt;
    } else if (key == "MAXFETCH") {
      std::int32_t n = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // Unlike TV_NULL, an unusable MAXFETCH leaves the number already held, at first the default.
      if (ec == std::errc() && end == value.data() + value.size() && n > 0) o.maxFetch = n;
    }
  }
}

std::string FileText(const SharedOptions& o) {
  std::ostringstream text;
  // 17 significant digits are enough for any double to read back as exactly the same value; the
  // stream's default of 6 would round it.
  text.precision(17);
  text << "# The server's relational reach-through options.\n";
  text << "TV_NULL=";
  if (o.null) text << *o.null;
  else text << "NA";
  text << "\nMAXFETCH=" << o.maxFetch << "\n";
  return text.str();
}

template <class F>
void Change(ServerState& server, F&& change) {
  const std::filesystem::path file = FileOf(server);
  const bool written = server.WithShared<SharedOptions>([&](SharedOptions& o) {
    if (!o.loaded) Load(o, file);
    // The change is made on a copy, so a failed write leaves the shared options as they were.
    // Loading beforehand matters: FileText writes both options, and an unloaded state would
    // replace the other one with its default.
    SharedOptions next = o;
    change(next);
    if (!platform::win::WriteFileAtomically(file, FileText(next))) return false;
    o = next;
    return true;
  });
  if (!written) Refuse("the relational options could not be written to " + file.string());
}

SharedOptions Read(ServerState& server) {
  const std::filesystem::path file = FileOf(server);
  return server.WithShared<SharedOptions>([&](SharedOptions& o) {
    if (!o.loaded) Load(o, file);
    return o;
  });
}

}  // namespace

std::optional<double> RelationalNull(ServerState& server) { return Read(server).null; }
std::int32_t RelationalMaxFetch(ServerState& server) { return Read(server).maxFetch; }

void SetRelationalNull(ServerState& server, std::optional<double> value) {
  Change(server, [&](SharedOptions& o) { o.null = value; });
}

void SetRelationalMaxFetch(ServerState& server, std::int32_t value) {
  // No range check here: the value must be above 0, the only range Load accepts back.
  Change(server, [&](SharedOptions& o) { o.maxFetch = value; });
}

}  // namespace divoze
