// Logins of a network server: the users file keeps only salted hashes, and a start ticket
// lets exactly one open in.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
