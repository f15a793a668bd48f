#pragma once
// Logins of a network server. A server started with a users file (--users FILE) opens a
// session, or starts a server for a client, only for a user whose password matches the
// stored hash; without one it lets every client in.
//
// The users file holds one line per user, "name:hash", where hash is a salted one-way
// hash in the system's crypt format (yescrypt, "$y$..."). No password is ever stored,
// logged or echoed; passwords handed in are wiped once checked.
//
// A failed login slows the next attempt of that user from the same peer (LoginThrottle),
// and every refusal is logged (user and peer, never the password).
//
// A server start (the StartServer request) answers the id under which the started server
// is opened and a start ticket: the Open request that carries the ticket is let in once,
// within a minute, without a second login.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "ClientSession.h"
#include "LoginThrottle.h"

namespace divoze {

// A new salted hash of password; "" when the system could not make one.
std::string HashPassword(const std::string& password);
// Whether password matches hash (a hash made by HashPassword).
bool VerifyPassword(const std::string& password, const std::string& hash);

// Adds the user to the users file, or gives it a new password; the file is written whole
// (a new file renamed into place, readable by its owner only). False, with the reason in
// error, for a name that is empty or holds ":" or a line break, an empty password, or a
// file that cannot be written.
bool AddUser(const std::filesystem::path& usersFile, const std::string& name, const std::string& password,
             std::string* error);
// Whether the users file names the user with that password. A missing or unreadable file
// lets nobody in.
bool CheckUser(const std::filesystem::path& usersFile, const std::string& name, const std::string& password);

class LoginPolicy : public OpenPolicy {
 public:
  // usersFile: nothing = every client is let in. serverId: the id a start answers (the
  // address under which this server is opened).
  LoginPolicy(std::optional<std::filesystem::path> usersFile, std::string serverId, LoginDelays delays = {});

  std::chrono::milliseconds LoginDelay(const OpenRequest& request) override;
  std::int32_t Check(const OpenRequest& request) override;
  std::int32_t Start(const OpenRequest& request, std::string& serverId, std::string& ticket) override;

 private:
  // what: the request, as the log names it.
  bool Authorised(const OpenRequest& request, const char* what);
  bool TakeTicket(const std::string& ticket);

  std::optional<std::filesystem::path> usersFile_;
  std::string serverId_;
  std::mutex mutex_;
  std::map<std::string, std::chrono::steady_clock::time_point> tickets_;  // ticket -> expiry
  LoginThrottle throttle_;
};

}  // namespace divoze
