/*
 * Turns the argument list into one Options value, or into a message that says why it was refused.
 * ParseOptions walks the arguments once, storing values as it meets them and noting in four flags
 * which mode was asked for. Checks that involve several options run after the walk, so the order
 * of the arguments does not matter to them. The helpers parse the listen address and the numbers
 * and tell whether a host is loopback.
 */
#include "Options.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>

#include "Lexer.h"

namespace divoze {

// The numbers in parentheses are plain text; nothing here ties them to the fields of
// ConnectionLimits and LoginDelays, so a changed default has to be changed here as well.
const char* const kUsage =
    "usage: divoze NOL [--system NAME] [--home DIR]\n"
    "       divoze --listen [HOST:]PORT [--system NAME] [--home DIR]\n"
    "       divoze --make-db PATH\n"
    "       divoze --admin-db PATH   (makes TVADMIN, or brings it up to date keeping what it holds)\n"
    "       divoze --users FILE --add-user NAME   (the password on standard input)\n"
    "       (--users FILE with --listen lets in only the users of that file; without it\n"
    "       a HOST other than a loopback address also needs --allow-no-login)\n"
    "limits of a server's connections:\n"
    "       --max-connections N        connections served at once (256)\n"
    "       --login-frame-limit BYTES  the largest frame before a session is open (65536)\n"
    "       --login-timeout-ms MS      the longest wait for a frame before a session is open (10000)\n"
    "       --login-delay-ms MS        the wait after a failed login, doubled after each one (250; 0: none)\n"
    "       --login-delay-max-ms MS    the longest such wait (4000)\n";

namespace {

bool ParseListen(const std::string& text, Options& o) {
  std::string host = o.host;
  std::string port = text;
  if (auto colon = text.rfind(':'); colon != std::string::npos) {
    if (colon > 0) host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  int value = -1;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // Comparing end with the end of the text refuses trailing characters such as "80x", which
  // from_chars alone would accept as 80. Port 0 passes.
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
    return false;
  o.host = host;
  o.port = value;
  return true;
}

// An IPv4 address of the loopback network (127.0.0.0/8). A host that is no IPv4 address
// is left to the listen to refuse.
bool IsLoopback(const std::string& host) {
  in_addr addr{};
  if (::inet_pton(AF_INET, host.c_str(), &addr) != 1) return true;
  return (ntohl(addr.s_addr) >> 24) == 127;
}

// A whole number from min to max.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value) {
  // value may already hold the parsed number when the range check fails, so callers may use it
  // only after a true result.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  bool personal = false, network = false, makeDb = false, addUser = false;
  // error may be null, in which case the caller learns only that parsing failed.
  auto fail = [&](const std::string& why) -> std::optional<Options> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, whatever it looks like: in "--home --listen"
    // the directory is "--listen". Null means the arguments have run out.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (SameName(a, "NOL")) {
      personal = true;
    } else if (a == "--listen") {
      const std::string* v = value();
      if (!v || !ParseListen(*v, o)) return fail("--listen takes [HOST:]PORT");
      network = true;
    } else if (a == "--system") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--system takes a name");
      o.system = *v;
    } else if (a == "--home") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--home takes a directory");
      o.home = *v;
    } else if (a == "--make-db" || a == "--admin-db") {
      const std::string* v = value();
      if (!v || v->empty()) return fail(a + " takes a file path");
      o.makeDb = *v;
      // Both options share one path and one flag, so if both are given they count as one mode and
      // the later one decides path and kind.
      o.adminDb = a == "--admin-db";
      makeDb = true;
    } else if (a == "--users") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--users takes a file path");
      o.users = *v;
    } else if (a == "--add-user") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--add-user takes a user name");
      o.addUser = *v;
      addUser = true;
    } else if (a == "--allow-no-login") {
      o.allowNoLogin = true;
    } else if (a == "--max-connections" || a == "--login-frame-limit" || a == "--login-timeout-ms") {
      const std::string* v = value();
      long long n = 0;
      // The upper bound is the largest 32-bit signed value, so the casts below lose nothing.
      if (!v || !ParseNumber(*v, 1, 0x7fffffff, n)) return fail(a + " takes a whole number above 0");
      if (a == "--max-connections") o.limits.maxConnections = static_cast<int>(n);
      if (a == "--login-frame-limit") o.limits.loginFrameLimit = static_cast<std::uint32_t>(n);
      if (a == "--login-timeout-ms") o.limits.loginTimeoutMs = static_cast<int>(n);
    } else if (a == "--login-delay-ms" || a == "--login-delay-max-ms") {
      const std::string* v = value();
      long long n = 0;
      // Zero is allowed here, unlike for the limits above; the ceiling of 600000 ms is ten
      // minutes.
      if (!v || !ParseNumber(*v, 0, 600000, n)) return fail(a + " takes a number of milliseconds");
      (a == "--login-delay-ms" ? o.loginDelays.first : o.loginDelays.max) = std::chrono::milliseconds(n);
    } else {
      return fail("unknown argument " + a);
    }
  }
  // The flags add up as 0 or 1 each: no mode gives 0, NOL with --listen gives 2, and both are
  // refused. Repeating the same option still gives 1.
  if (personal + network + makeDb + addUser != 1)
    return fail("give exactly one of NOL, --listen, --make-db, --admin-db and --add-user");
  if (addUser && !o.users) return fail("--add-user needs --users FILE");
  if (personal && o.users) return fail("the personal server takes no --users");
  if (network && !o.users && !o.allowNoLogin && !IsLoopback(o.host))
    return fail("--listen " + o.host + " without --users would let every client on the network in without a login;" +
                " give --users FILE, or --allow-no-login to let them in anyway");
  // Exactly one flag is set by now, so the last branch can only be AddUser.
  o.mode = personal ? Options::Mode::Personal
           : network ? Options::Mode::Network
           : makeDb  ? Options::Mode::MakeDb
                     : Options::Mode::AddUser;
  return o;
}

}  // namespace divoze
