// Logins of a network server under guessing: a refusal takes as long for an unknown user
// as for a wrong password, failed logins slow the next attempt of that peer and user, each
// refusal is logged without its password, and no copy of a password outlives its check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DivozeProcess.h"
#include "Logins.h"

namespace divoze::test {
namespace {

using Clock = std::chrono::steady_clock;
using wire::RequestKind;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Whether the memory of the process holds text anywhere.
bool MemoryHolds(pid_t pid, const std::string& text) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  const int mem = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(mem, 0) << "cannot read the server's memory";
  if (mem < 0) return false;
  bool found = false;
  std::string line;
  while (!found && std::getline(maps, line)) {
    unsigned long from = 0, to = 0;
    char perms[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r') continue;
    if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
    if (to - from > (1ul << 30)) continue;  // a sanitizer's shadow, not the server's own memory
    // In pieces that overlap by the text's length, so that none is missed at a seam.
    constexpr std::size_t kPiece = 1 << 20;
    std::string piece(kPiece + text.size(), '\0');
    for (unsigned long at = from; at < to && !found; at += kPiece) {
      const std::size_t want = std::min<unsigned long>(piece.size(), to - at);
      ssize_t n = ::pread(mem, piece.data(), want, static_cast<off_t>(at));
      if (n <= 0) break;
      found = std::string_view(piece.data(), static_cast<std::size_t>(n)).find(text) != std::string_view::npos;
    }
  }
  ::close(mem);
  return found;
}

class server_LoginAttempts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AddUser(users, "alice", kPassword, nullptr)); }

  // Starts a network server with the users file and the further arguments.
  int Start(std::vector<std::string> more) {
    std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--users", users.string()};
    args.insert(args.end(), more.begin(), more.end());
    server.emplace(root.path(), args, log);
    return server->Port();
  }

  // One Open on the client: its code (-1: no answer) and how long it took, in ms.
  static std::pair<int, double> Login(Client& c, const std::string& user, const std::string& password) {
    auto start = Clock::now();
    auto r = c.Send(RequestKind::Open, {"-1", user, "", password});
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {r ? r->code : -1, ms};
  }
  static std::pair<int, double> LoginFrom(int port, const std::string& from, const std::string& user,
                                          const std::string& password) {
    auto c = Client::Tcp(port, from);
    if (!c) return {-1, 0};
    return Login(*c, user, password);
  }

  // The processor time the server has used so far, in ms; -1 when it cannot be read.
  double ServerCpuMs() const {
    clockid_t clock;
    timespec t{};
    if (::clock_getcpuclockid(server->pid(), &clock) != 0 || ::clock_gettime(clock, &t) != 0) return -1;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  static constexpr const char* kPassword = "Correct-Horse-7391";
  TempRoot root;
  std::filesystem::path users = root.path() / "users";
  std::filesystem::path log = root.path() / "divoze.log";
  std::optional<DivozeProcess> server;
};

// A refusal takes the time of the server's work, the password hash, plus its wait for the
// processor, which on a busy machine is several times the work and changes from one login
// to the next. So the work is compared, by the processor time the server spends on each.
TEST_F(server_LoginAttempts, AnUnknownUserIsRefusedAsSlowlyAsAWrongPassword) {
  const int port = Start({"--login-delay-ms", "0"});
  ASSERT_GT(port, 0);
  // The first refusal of an unknown user also makes the stranger's hash: not timed.
  ASSERT_EQ(LoginFrom(port, {}, "mallory", "guess").first, kCodeLoginRequired);
  ASSERT_EQ(LoginFrom(port, {}, "alice", "guess").first, kCodeLoginRequired);
  // In pairs of one of each, each first in turn, so that neither gains from its place; the
  // two of a pair share the load of their moment, so the difference within each pair is
  // compared.
  std::vector<double> work, differences;
  for (int i = 0; i < 20; ++i) {
    const bool unknownFirst = i % 2 == 0;
    double workMs[2] = {};  // of the unknown user, of the wrong password
    for (int k = 0; k < 2; ++k) {
      const bool isUnknown = (k == 0) == unknownFirst;
      const double before = ServerCpuMs();
      ASSERT_EQ(LoginFrom(port, {}, isUnknown ? "mallory" : "alice", "guess").first, kCodeLoginRequired);
      workMs[isUnknown ? 0 : 1] = ServerCpuMs() - before;
    }
    work.insert(work.end(), {workMs[0], workMs[1]});
    differences.push_back(workMs[0] - workMs[1]);
  }
  ASSERT_GT(Median(work), 0) << "the server's processor time cannot be read";
  EXPECT_LE(std::abs(Median(differences)), 0.2 * Median(work))
      << "a refusal costs the server " << Median(work) << " ms; an unknown user's " << Median(differences)
      << " ms more";
}

TEST_F(server_LoginAttempts, FailedLoginsSlowThatPeerAloneAndAreLogged) {
  const int port = Start({});
  ASSERT_GT(port, 0);
  auto goodFromElsewhere = [&] {
    auto [code, took] = LoginFrom(port, "127.0.0.2", "alice", kPassword);
    EXPECT_EQ(code, 0);
    return took;
  };
  std::vector<double> usual;
  for (int i = 0; i < 3; ++i) usual.push_back(goodFromElsewhere());
  const double before = Median(usual);

  // Three refusals end the connection; the next ones come on a new one.
  auto first = Client::Tcp(port);
  ASSERT_TRUE(first);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Login(*first, "alice", "wrong-guess-" + std::to_string(i)).first, 7);
  EXPECT_FALSE(first->Send(RequestKind::Ping));
  auto second = Client::Tcp(port);
  ASSERT_TRUE(second);
  EXPECT_EQ(Login(*second, "alice", "wrong-guess-3").first, 7);
  auto [code, fifthMs] = Login(*second, "alice", "wrong-guess-4");
  EXPECT_EQ(code, 7);
  EXPECT_GE(fifthMs, 1000);

  // The same user from another peer is not slowed. Had the five refusals counted for it, its
  // next login would wait 4 s (and, being good, clear the count for any after it); a busy
  // machine alone makes one login some 100 ms slower at times.
  const double after = goodFromElsewhere();
  EXPECT_LT(after, before + 2000) << "before " << before << " ms, after " << after << " ms";

  server->Kill(SIGTERM);
  EXPECT_EQ(server->Wait(), 0);
  const std::string text = ReadAll(log);
  EXPECT_EQ(Count(text, "refused the login of user \"alice\" from 127.0.0.1"), 5u) << text;
  EXPECT_EQ(Count(text, "wrong-guess"), 0u) << text;
  EXPECT_EQ(Count(text, kPassword), 0u) << text;
}

// Passwords short and long, right and wrong, through an open and a server start: none is
// left in the server's memory once it has answered.
TEST_F(server_LoginAttempts, NoCopyOfAPasswordOutlivesItsCheck) {
  const int port = Start({"--login-delay-ms", "0"});
  ASSERT_GT(port, 0);
  const std::vector<std::string> wrong = {"Qz8-short", "Qz8-a-much-longer-wrong-password-text"};
  auto c = Client::Tcp(port);
  ASSERT_TRUE(c);
  for (const auto& w : wrong) EXPECT_EQ(Login(*c, "alice", w).first, 7);
  auto start = Client::Tcp(port);
  ASSERT_TRUE(start);
  auto started = start->Send(RequestKind::StartServer, {"127.0.0.1:" + std::to_string(port), "alice", kPassword});
  ASSERT_TRUE(started && started->code == 0);
  auto session = Client::Tcp(port);
  ASSERT_TRUE(session);
  EXPECT_EQ(Login(*session, "alice", kPassword).first, 0);
  EXPECT_EQ(session->Execute("fetch 1").blocks.size(), 1u);

  for (const auto& w : wrong) EXPECT_FALSE(MemoryHolds(server->pid(), w)) << w;
  EXPECT_FALSE(MemoryHolds(server->pid(), kPassword));
  EXPECT_TRUE(MemoryHolds(server->pid(), "alice"));  // the scan itself works
}

}  // namespace
}  // namespace divoze::test
