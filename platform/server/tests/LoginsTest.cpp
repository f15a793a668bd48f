// Logins of a network server: the users file keeps only salted hashes, and a start ticket
// lets exactly one open in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "Logins.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

divoze::OpenRequest Login(const std::string& user, const std::string& password, const std::string& ticket = {}) {
  divoze::OpenRequest r;
  r.user = user;
  r.password = password;
  r.ticket = ticket;
  return r;
}

TEST(server_Logins, UsersFileHoldsSaltedHashesOnly) {
  QTemporaryDir dir;
  const std::filesystem::path file = dir.filePath("users").toStdString();
  ASSERT_TRUE(divoze::AddUser(file, "alice", "pa:ss word", nullptr));
  ASSERT_TRUE(divoze::AddUser(file, "bob", "pa:ss word", nullptr));
  const std::string text = ReadAll(file);
  EXPECT_EQ(text.find("pa:ss word"), std::string::npos);
  // The same password hashes differently for each user (salted).
  auto hashOf = [&](const std::string& user) {
    auto at = text.find(user + ":");
    return text.substr(at + user.size() + 1, text.find('\n', at) - at - user.size() - 1);
  };
  EXPECT_NE(hashOf("alice"), hashOf("bob"));

  EXPECT_TRUE(divoze::CheckUser(file, "alice", "pa:ss word"));
  EXPECT_FALSE(divoze::CheckUser(file, "alice", "pa:ss wor"));
  EXPECT_FALSE(divoze::CheckUser(file, "carol", "pa:ss word"));
  EXPECT_FALSE(divoze::CheckUser(file, "", ""));
  // A new password replaces the old one.
  ASSERT_TRUE(divoze::AddUser(file, "alice", "new", nullptr));
  EXPECT_FALSE(divoze::CheckUser(file, "alice", "pa:ss word"));
  EXPECT_TRUE(divoze::CheckUser(file, "alice", "new"));
  EXPECT_TRUE(divoze::CheckUser(file, "bob", "pa:ss word"));

  std::string error;
  for (const char* bad : {"", "a:b", "a\nb"}) EXPECT_FALSE(divoze::AddUser(file, bad, "x", &error)) << bad;
  EXPECT_FALSE(divoze::AddUser(file, "dave", "", &error));
  EXPECT_FALSE(divoze::CheckUser(dir.filePath("missing").toStdString(), "alice", "new"));
}

// Under any umask the users file is its owner's alone, and a link planted where a
// temporary file could be expected is never followed.
TEST(server_Logins, AddUserWritesAPrivateFileAndFollowsNoPlantedLink) {
  QTemporaryDir dir;
  const std::filesystem::path file = dir.filePath("users").toStdString();
  const std::filesystem::path target = dir.filePath("target").toStdString();
  { std::ofstream(target) << "keep me\n"; }
  std::filesystem::create_symlink(target, file.string() + ".tmp");
  const mode_t old = ::umask(0);
  const bool added = divoze::AddUser(file, "alice", "secret", nullptr);
  ::umask(old);
  ASSERT_TRUE(added);
  EXPECT_EQ(ReadAll(target), "keep me\n");
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(divoze::CheckUser(file, "alice", "secret"));
  // Nothing is left beside it but the users file, the link and its target.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) ++entries;
  EXPECT_EQ(entries, 3);
}

TEST(server_Logins, StartTicketLetsOneOpenIn) {
  QTemporaryDir dir;
  const std::filesystem::path file = dir.filePath("users").toStdString();
  ASSERT_TRUE(divoze::AddUser(file, "alice", "secret", nullptr));
  divoze::LoginPolicy policy(file, "127.0.0.1:7000");

  std::string id, ticket;
  EXPECT_EQ(policy.Start(Login("alice", "wrong"), id, ticket), divoze::kCodeLoginRequired);
  EXPECT_TRUE(ticket.empty());
  ASSERT_EQ(policy.Start(Login("alice", "secret"), id, ticket), 0);
  EXPECT_EQ(id, "127.0.0.1:7000");
  ASSERT_FALSE(ticket.empty());

  EXPECT_EQ(policy.Check(Login("", "", "not a ticket")), divoze::kCodeLoginRequired);
  EXPECT_EQ(policy.Check(Login("", "", ticket)), 0);
  EXPECT_EQ(policy.Check(Login("", "", ticket)), divoze::kCodeLoginRequired);  // used up
  EXPECT_EQ(policy.Check(Login("alice", "secret")), 0);

  divoze::LoginPolicy open(std::nullopt, "127.0.0.1:7000");  // no users file: everyone
  EXPECT_EQ(open.Check(Login("", "")), 0);
  EXPECT_EQ(open.Start(Login("", ""), id, ticket), 0);
}

// After each failure the wait doubles up to the cap; it is kept to its peer and user, a
// good login clears it, and a first delay of 0 turns it off.
TEST(server_Logins, FailedLoginsDelayTheNextAttemptOfThatPeerAndUser) {
  using namespace std::chrono_literals;
  using Clock = divoze::LoginThrottle::Clock;
  divoze::LoginThrottle throttle({250ms, 4000ms});
  const Clock::time_point t0{};
  EXPECT_EQ(throttle.DelayFor("10.0.0.1", "alice", t0), 0ms);
  const std::vector<std::chrono::milliseconds> waits = {250ms, 500ms, 1000ms, 2000ms, 4000ms, 4000ms};
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_EQ(throttle.Failed("10.0.0.1", "alice", t0), static_cast<int>(i + 1));
    EXPECT_EQ(throttle.DelayFor("10.0.0.1", "alice", t0), waits[i]) << i;
  }
  EXPECT_EQ(throttle.DelayFor("10.0.0.1", "alice", t0 + 3000ms), 1000ms);
  EXPECT_EQ(throttle.DelayFor("10.0.0.1", "alice", t0 + 5000ms), 0ms);
  EXPECT_EQ(throttle.DelayFor("10.0.0.2", "alice", t0), 0ms);
  EXPECT_EQ(throttle.DelayFor("10.0.0.1", "bob", t0), 0ms);
  throttle.Succeeded("10.0.0.1", "alice");
  EXPECT_EQ(throttle.DelayFor("10.0.0.1", "alice", t0), 0ms);
  EXPECT_EQ(throttle.Failed("10.0.0.1", "alice", t0), 1);

  divoze::LoginThrottle off({0ms, 4000ms});
  off.Failed("10.0.0.1", "alice", t0);
  EXPECT_EQ(off.DelayFor("10.0.0.1", "alice", t0), 0ms);
}

}  // namespace
