#include "Options.h"

#include <charconv>

#include "Lexer.h"

namespace divoze {

const char* const kUsage =
    "usage: divoze NOL [--system NAME] [--home DIR]\n"
    "       divoze --listen [HOST:]PORT [--system NAME] [--home DIR]\n"
    "       divoze --make-db PATH\n"
    "       divoze --users FILE --add-user NAME   (the password on standard input)\n"
    "       (--users FILE with --listen lets in only the users of that file)\n";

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
  if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
    return false;
  o.host = host;
  o.port = value;
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  bool personal = false, network = false, makeDb = false, addUser = false;
  auto fail = [&](const std::string& why) -> std::optional<Options> {
    if (error) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    } else if (a == "--make-db") {
      const std::string* v = value();
      if (!v || v->empty()) return fail("--make-db takes a file path");
      o.makeDb = *v;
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
    } else {
      return fail("unknown argument " + a);
    }
  }
  if (personal + network + makeDb + addUser != 1)
    return fail("give exactly one of NOL, --listen, --make-db and --add-user");
  if (addUser && !o.users) return fail("--add-user needs --users FILE");
  if (personal && o.users) return fail("the personal server takes no --users");
  o.mode = personal ? Options::Mode::Personal
           : network ? Options::Mode::Network
           : makeDb  ? Options::Mode::MakeDb
                     : Options::Mode::AddUser;
  return o;
}

}  // namespace divoze
