// The server under clients that misbehave: descriptors run out, replies outgrow a frame,
// connections are dropped. Each case starts a real divoze in a fresh TOLVAR_ROOT.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <chrono>
#include <string>
#include <thread>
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

// The resident memory of a process, in bytes.
long ResidentBytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long kb = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> kb;
      return kb * 1024;
    }
    in.ignore(1 << 10, '\n');
  }
  return -1;
}

// The number of threads of a process; -1 when it cannot be read.
int ThreadCount(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "Threads:") {
      int n = -1;
      in >> n;
      return n;
    }
    in.ignore(1 << 10, '\n');
  }
  return -1;
}

// A frame head announcing n bytes.
std::string Head(std::uint32_t n) {
  std::string h(4, '\0');
  for (int i = 0; i < 4; ++i) h[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return h;
}

TEST(server_HostileClients, ServesAgainOnceDescriptorsAreFree) {
  TempRoot root;
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0"});
  const int port = server.Port();
  ASSERT_GT(port, 0);
  const int idleThreads = ThreadCount(server.pid());
  ASSERT_GT(idleThreads, 0);
  {
    // A first session before the limit: a sanitizer build checks the types of a session's
    // thread once, up to the thread's very end, and needs a descriptor for that. So the
    // limit waits until that thread is gone.
    auto first = Client::Tcp(port);
    ASSERT_TRUE(first && first->Open());
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (ThreadCount(server.pid()) > idleThreads && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(ThreadCount(server.pid()), idleThreads) << "the first session's thread did not end";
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
  // The server builds the whole reply of 68 MiB before it refuses it: seconds of work on a
  // busy machine, many more under the sanitizer, and no sign of a hang.
  wire::Reply big = c->Execute(fetches, 6 * kWaitMs);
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

// A length alone claims no memory; a connection with no session must send its frames
// whole and soon, and small ones unless the limit is raised.
TEST(server_HostileClients, AnnouncedLengthsClaimNoMemoryAndSilentConnectionsAreDropped) {
  TempRoot root;
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0", "--login-frame-limit", "67108864",
                                     "--login-timeout-ms", "500"});
  const int port = server.Port();
  ASSERT_GT(port, 0);
  {
    auto warm = Client::Tcp(port);
    ASSERT_TRUE(warm && warm->Send(RequestKind::Ping));
  }
  const long before = ResidentBytes(server.pid());
  std::vector<Client> clients;
  for (int i = 0; i < 8; ++i) {
    auto c = Client::Tcp(port);
    ASSERT_TRUE(c);
    const std::string start = Head(64u << 20) + std::string(1024, 'x');
    ASSERT_EQ(::send(c->fd(), start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    clients.push_back(std::move(*c));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the server read what came
  const long after = ResidentBytes(server.pid());
  EXPECT_LT(after - before, 8L << 20) << "before " << before << ", after " << after;
  for (auto& c : clients) EXPECT_TRUE(ClosedByServer(c, kWaitMs));

  // With the default limit a large frame before the session is refused at once.
  DivozeProcess strict(root.path(), {"--listen", "127.0.0.1:0"});
  const int strictPort = strict.Port();
  ASSERT_GT(strictPort, 0);
  auto c = Client::Tcp(strictPort);
  ASSERT_TRUE(c);
  const std::string head = Head((64u << 10) + 1);
  ASSERT_EQ(::send(c->fd(), head.data(), head.size(), MSG_NOSIGNAL), 4);
  EXPECT_TRUE(ClosedByServer(*c, kWaitMs));
  // Once a session is open, frames up to the frame limit are taken.
  auto open = Client::Tcp(strictPort);
  ASSERT_TRUE(open && open->Open());
  EXPECT_EQ(open->Execute("show '" + std::string(100 << 10, 'y') + "'").outcome, 0);
}

TEST(server_HostileClients, TheConnectionLimitRefusesTheNextConnectionCleanly) {
  TempRoot root;
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0", "--max-connections", "3"});
  const int port = server.Port();
  ASSERT_GT(port, 0);
  std::vector<Client> held;
  for (int i = 0; i < 3; ++i) {
    auto c = Client::Tcp(port);
    ASSERT_TRUE(c && c->Open());
    held.push_back(std::move(*c));
  }
  auto refused = Client::Tcp(port);
  ASSERT_TRUE(refused);
  auto answer = refused->Send(RequestKind::Open, {"0", "", "", ""});
  ASSERT_TRUE(answer);
  EXPECT_NE(answer->code, 0);
  EXPECT_NE(answer->reply.log.find("as many connections as it allows (3)"), std::string::npos) << answer->reply.log;
  EXPECT_TRUE(ClosedByServer(*refused, kWaitMs));
  EXPECT_EQ(held[0].Execute("fetch 1").blocks.size(), 1u);

  // Once one leaves, a new client is served again.
  held.pop_back();
  bool served = false;
  for (int i = 0; i < 100 && !served; ++i) {
    auto c = Client::Tcp(port);
    served = c && c->Open();
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served);
}

}  // namespace
}  // namespace divoze::test
