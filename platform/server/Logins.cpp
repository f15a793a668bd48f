/*
 * Checks users against a file of password hashes and decides whether a client may open a session
 * or start a server. Check tries the request's ticket first and falls back to name and password;
 * Start needs name and password and hands out a ticket that a later Check uses up. Both rely on
 * Authorised, which tells the throttle how a password check went. Tickets live in memory under a
 * mutex, while the users file is read again for each password check.
 */
#include "Logins.h"

#include <crypt.h>
#include <sys/random.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "PrivateFiles.h"
#include "ServerLog.h"

namespace fs = std::filesystem;

namespace divoze {

namespace {

constexpr auto kTicketLifetime = std::chrono::seconds(60);

// Compares without stopping at the first difference.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // Gathers the differing bits of all bytes, so for texts of equal length the place of the first
  // difference does not show in the time taken.
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Work area for libcrypt, kept on the heap because crypt_data is large. It can hold traces of the
// password, so the destructor overwrites it before it is freed; the writes are volatile so that
// the compiler cannot drop them as useless.
struct CryptScratch {
  CryptScratch() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof(crypt_data)); }
  ~CryptScratch() {
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(data.get());
    for (std::size_t i = 0; i < sizeof(crypt_data); ++i) p[i] = 0;
  }
  CryptScratch(const CryptScratch&) = delete;
  CryptScratch& operator=(const CryptScratch&) = delete;
  std::unique_ptr<crypt_data> data;
};

// name -> hash of every well-formed line.
std::map<std::string, std::string> ReadUsers(const fs::path& file) {
  std::map<std::string, std::string> users;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == 0 || colon == std::string::npos) continue;
    // emplace keeps the first line when a name occurs twice. Only the first colon splits the line;
    // a later one stays in the hash.
    users.emplace(line.substr(0, colon), line.substr(colon + 1));
  }
  return users;
}

std::string RandomTicket() {
  unsigned char bytes[16];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may give fewer bytes than asked for, hence the loop. A failure gives an empty
    // ticket, which Start answers with kCodeFailed.
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) return std::string();
    got += static_cast<std::size_t>(n);
  }
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (unsigned char b : bytes) {
    // High half first: byte 0x3f becomes "3f", so 16 bytes make 32 characters.
    t += hex[b >> 4];
    t += hex[b & 15];
  }
  return t;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // With no random bytes passed in, libcrypt draws the salt itself; the count of 0 selects its
  // default cost.
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting)) return std::string();
  CryptScratch scratch;
  const char* hash = crypt_rn(password.c_str(), setting, scratch.data.get(), sizeof(crypt_data));
  // libcrypt may report a failure as a text starting with '*' instead of null; that must not be
  // stored as a hash.
  if (!hash || hash[0] == '*') return std::string();
  return hash;
}

bool VerifyPassword(const std::string& password, const std::string& hash) {
  if (hash.empty() || hash[0] != '$') return false;
  CryptScratch scratch;
  // The stored hash carries its own method, cost and salt, so it serves as the setting: the right
  // password gives the same text again.
  const char* again = crypt_rn(password.c_str(), hash.c_str(), scratch.data.get(), sizeof(crypt_data));
  return again && again[0] != '*' && SameText(again, hash);
}

bool AddUser(const fs::path& usersFile, const std::string& name, const std::string& password, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // In the users file ':' ends the name and a line break ends the entry, so a name holding either
  // would not read back as itself.
  if (name.empty() || name.find_first_of(":\r\n") != std::string::npos)
    return fail("a user name must not be empty or hold ':' or a line break");
  if (password.empty()) return fail("the password must not be empty");
  std::string hash = HashPassword(password);
  if (hash.empty()) return fail("no password hash could be made");

  std::map<std::string, std::string> users = ReadUsers(usersFile);
  users[name] = hash;
  std::ostringstream text;
  for (const auto& [user, userHash] : users) text << user << ':' << userHash << '\n';

  return ReplaceFile(usersFile, text.str(), 0600, error);
}

bool CheckUser(const fs::path& usersFile, const std::string& name, const std::string& password) {
  // A user that is not there costs the same hash as a wrong password, so the time of a
  // refusal does not tell which users exist.
  static const std::string stranger = HashPassword("no such user");
  std::map<std::string, std::string> users = ReadUsers(usersFile);
  auto it = name.empty() ? users.end() : users.find(name);
  const bool known = it != users.end() && !it->second.empty() && it->second[0] == '$';
  const bool match = VerifyPassword(password, known ? it->second : stranger);
  // A match alone is not enough: an unknown user who sends the stranger's password matches that
  // hash.
  return known && match;
}

LoginPolicy::LoginPolicy(std::optional<fs::path> usersFile, std::string serverId, LoginDelays delays)
    : usersFile_(std::move(usersFile)), serverId_(std::move(serverId)), throttle_(delays) {}

std::chrono::milliseconds LoginPolicy::LoginDelay(const OpenRequest& request) {
  if (!usersFile_) return std::chrono::milliseconds(0);
  return throttle_.DelayFor(request.peer, request.user, LoginThrottle::Clock::now());
}

bool LoginPolicy::Authorised(const OpenRequest& request, const char* what) {
  if (!usersFile_) return true;
  if (CheckUser(*usersFile_, request.user, request.password)) {
    throttle_.Succeeded(request.peer, request.user);
    return true;
  }
  const int failures = throttle_.Failed(request.peer, request.user, LoginThrottle::Clock::now());
  LogLine(std::string("refused the ") + what + " of user \"" + Printable(request.user) + "\" from " +
          (request.peer.empty() ? std::string("a local client") : request.peer) + " (" + std::to_string(failures) +
          (failures == 1 ? " failure" : " failures in a row") + ")");
  return false;
}

bool LoginPolicy::TakeTicket(const std::string& ticket) {
  if (ticket.empty()) return false;
  std::lock_guard lock(mutex_);
  auto now = std::chrono::steady_clock::now();
  // Expired tickets go first, so the lookup below can only find one that is still valid.
  for (auto it = tickets_.begin(); it != tickets_.end();) it = it->second < now ? tickets_.erase(it) : std::next(it);
  auto it = tickets_.find(ticket);
  if (it == tickets_.end()) return false;
  // Found and erased under one lock, so two requests with the same ticket cannot both get in.
  tickets_.erase(it);
  return true;
}

std::int32_t LoginPolicy::Check(const OpenRequest& request) {
  // A valid ticket is used up here and leaves the throttle's records untouched.
  if (TakeTicket(request.ticket)) return 0;
  return Authorised(request, "login") ? 0 : kCodeLoginRequired;
}

std::int32_t LoginPolicy::Start(const OpenRequest& request, std::string& serverId, std::string& ticket) {
  if (!Authorised(request, "server start")) return kCodeLoginRequired;
  std::string t = RandomTicket();
  if (t.empty()) return kCodeFailed;
  {
    std::lock_guard lock(mutex_);
    tickets_[t] = std::chrono::steady_clock::now() + kTicketLifetime;
  }
  // The outputs are written only on success; after a refusal or failure they keep what the caller
  // had in them.
  serverId = serverId_;
  ticket = std::move(t);
  return 0;
}

}  // namespace divoze
