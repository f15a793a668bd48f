// The server under clients that misbehave: descriptors run out, replies outgrow a frame,
// connections are dropped. Each case starts a real divoze in a fresh TOLVAR_ROOT.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DivozeProcess.h"

namespace divoze::test {
namespace {

using wire::RequestKind;

// Whether the server closed the client's connection within waitMs (it ends the stream).
bool ClosedByServer(const Client& c, int waitMs) {
  pollfd p{c.fd(), POLLIN, 0};
  if (::poll(&p, 1, waitMs) <= 0) return false;
  char byte;
  return ::recv(c.fd(), &byte, 1, MSG_DONTWAIT) == 0;
}

TEST(server_HostileClients, ServesAgainOnceDescriptorsAreFree) {
  TempRoot root;
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0"});
  const int port = server.Port();
  ASSERT_GT(port, 0);
  rlimit low{24, 24};
  ASSERT_EQ(::prlimit(server.pid(), RLIMIT_NOFILE, &low, nullptr), 0);

  // More clients than the server has descriptors: the last ones wait in the backlog.
  std::vector<Client> clients;
  for (int i = 0; i < 28; ++i) {
    auto c = Client::Tcp(port);
    ASSERT_TRUE(c) << i;
    clients.push_back(std::move(*c));
  }
  std::string payload;
  wire::WriteFrame(clients.back().fd(), wire::EncodeRequest({RequestKind::Ping, {}}));
  EXPECT_FALSE(wire::ReadFrame(clients.back().fd(), payload, 300)) << "the descriptors were not used up";
  clients.clear();

  auto c = Client::Tcp(port);
  ASSERT_TRUE(c && c->Open());
  EXPECT_EQ(c->Execute("fetch 5").blocks.size(), 1u);
}

TEST(server_HostileClients, AnOversizedReplyAndADroppedConnectionReachTheClientAtOnce) {
  TempRoot root;
  const auto log = root.path() / "divoze.log";
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0"}, log);
  const int port = server.Port();
  ASSERT_GT(port, 0);

  auto c = Client::Tcp(port);
  ASSERT_TRUE(c && c->Open());
  ASSERT_EQ(c->Execute("vb.Text='" + std::string(4 << 20, 'x') + "'").outcome, 0);
  std::string fetches;
  for (int i = 0; i < 17; ++i) fetches += "fetch vb.Text;";
  wire::Reply big = c->Execute(fetches);
  EXPECT_NE(big.outcome, 0);
  EXPECT_NE(big.log.find("over the limit"), std::string::npos) << big.log;
  EXPECT_EQ(c->Execute("fetch 1").blocks.size(), 1u);  // the session goes on

  // A frame that is no request: the server closes that connection without waiting for another client.
  auto bad = Client::Tcp(port);
  ASSERT_TRUE(bad);
  bad->Post(static_cast<RequestKind>(99));
  EXPECT_TRUE(ClosedByServer(*bad, kWaitMs));

  server.Kill(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("over the frame limit"), std::string::npos) << text;
}

}  // namespace
}  // namespace divoze::test
