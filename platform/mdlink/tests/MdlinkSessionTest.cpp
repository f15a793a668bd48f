// Sessions: task, identity, open, execute, close, start server, and servers that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "FakeServer.h"
#include "Mdlink.h"
#include "ServerAddress.h"

using namespace mdlink_test;
using Clock = std::chrono::steady_clock;

namespace {

// Keeps the order of arrival, so tests can index the first, second or third request of a kind.
std::vector<wire::Request> OfKind(const std::vector<wire::Request>& all, wire::RequestKind kind) {
  std::vector<wire::Request> out;
  for (const auto& r : all)
    if (r.kind == kind) out.push_back(r);
  return out;
}

// Waits until the fake server has seen n requests of a kind (the client does not wait for
// an answer to Close).
std::vector<wire::Request> WaitFor(FakeServer& s, wire::RequestKind kind, std::size_t n) {
  auto until = Clock::now() + std::chrono::seconds(2);
  for (;;) {
    auto got = OfKind(s.Requests(), kind);
    // After two seconds this returns whatever has arrived, so a missing request fails the caller's
    // size check instead of hanging the test.
    if (got.size() >= n || Clock::now() > until) return got;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The command comes back as the log, which lets a test see through LogOf what the server received.
Action EchoLog(const std::string& command) {
  wire::Reply r;
  r.log = command;
  return Action::Reply(r);
}

// Any code but MD_OK, truncation by the 1024-byte buffer included, gives "<failed>", so a
// comparison with the expected log fails visibly.
std::string LogOf(int response) {
  char buf[1024];
  return MdResponseLog(response, buf, sizeof buf) == MD_OK ? std::string(buf) : "<failed>";
}

}  // namespace

TEST(MdlinkSession, TaskInitNeedsATaskName) {
  EXPECT_EQ(MdTaskInit("ZAdmin", 0, 0, 0, 0), 1);
  EXPECT_EQ(MdTaskInit(nullptr, 0, 0, 0, 0), 0);
}

TEST(MdlinkSession, OpenSendsTheIdentityOnceThenForgetsIt) {
  TempRoot root;
  FakeServer server(FakeServer::Commands(EchoLog));
  EXPECT_EQ(MdSetDomainIdentity("ann", "SALES", "s3cret"), 0);
  int h = MdOpen("", 0, 0, 2);
  ASSERT_GT(h, 0);
  EXPECT_EQ(MdGetLastError(), 0);
  MdClose(h);
  // Bob's identity never reaches the server, because carl's replaces it before the next open.
  EXPECT_EQ(MdSetHostIdentity("bob", nullptr, "pw"), 0);
  MdSetHostIdentity("carl", "", "other");  // the last identity set is the one sent
  int h2 = MdOpen("", 0, 0, 0);
  ASSERT_GT(h2, 0);
  MdClose(h2);
  int h3 = MdOpen("", 0, 0, 0);
  ASSERT_GT(h3, 0);

  // No wait is needed here: each MdOpen has returned with its answer, and the server records a
  // request before answering it.
  auto opens = OfKind(server.Requests(), wire::RequestKind::Open);
  ASSERT_EQ(opens.size(), 3u);
  // The first argument is the last number given to MdOpen, as text; the other three are the
  // identity. The third open sends them empty because the second one used up carl's.
  EXPECT_EQ(opens[0].args, (std::vector<std::string>{"2", "ann", "SALES", "s3cret"}));
  EXPECT_EQ(opens[1].args, (std::vector<std::string>{"0", "carl", "", "other"}));
  EXPECT_EQ(opens[2].args, (std::vector<std::string>{"0", "", "", ""}));
  // h3 is closed only after this check, so two closes are expected, not three.
  EXPECT_EQ(WaitFor(server, wire::RequestKind::Close, 2).size(), 2u);
  MdClose(h3);
}

TEST(MdlinkSession, FailedOpensLeaveTheirCodeForGetLastError) {
  TempRoot root;
  // Nothing listens on the personal server's socket.
  EXPECT_EQ(MdOpen("", 0, 0, 0), 0);
  EXPECT_EQ(MdGetLastError(), MD_ERR_NOSERVER);
  // Without a colon this is no host and port, and the fresh root holds no servers.ini, so the name
  // lookup finds nothing either.
  EXPECT_EQ(MdOpen("no-such-server", 0, 0, 0), 0);
  EXPECT_EQ(MdGetLastError(), MD_ERR_NOSERVER);
  // A null text is a failed call, not a missing server, and has a different code from the two
  // opens above.
  EXPECT_EQ(MdOpen(nullptr, 0, 0, 0), 0);
  EXPECT_EQ(MdGetLastError(), MD_ERR_FAILED);
  {
    // Each server lives in its own block because they all listen on the same personal socket: one
    // must be stopped before the next starts.
    FakeServer refusing([](const wire::Request&) { return Action::Answer(wire::Response{MD_ERR_AUTH, {}, {}}); });
    EXPECT_EQ(MdOpen("", 0, 0, 1), 0);
    EXPECT_EQ(MdGetLastError(), MD_ERR_AUTH);
  }
  {
    FakeServer dropping([](const wire::Request&) { return Action::Drop(); });
    EXPECT_EQ(MdOpen("", 0, 0, 0), 0);
    EXPECT_EQ(MdGetLastError(), MD_ERR_FAILED);
  }
  FakeServer good(FakeServer::Commands(EchoLog));
  int h = MdOpen("", 0, 0, 0);
  EXPECT_GT(h, 0);
  // The successful open clears the code that the dropped connection left behind.
  EXPECT_EQ(MdGetLastError(), 0);
  MdClose(h);
}

TEST(MdlinkSession, OpenTextIsHostPortOrAListedName) {
  TempRoot root;
  FakeServer server(FakeServer::Commands(EchoLog), FakeServer::Where::Tcp);
  // The file mixes line endings, pads the wanted entry with spaces and ends with a line that has
  // no equals sign. The entry before it points to port 1, so picking the wrong one would not reach
  // this server.
  root.WriteFile("mdlink/servers.ini", "[servers]\n; the test server\nOther=127.0.0.1:1\r\n  MyServer = " +
                                           server.Address() + "  \r\nbroken\n");
  // The address is used directly; the two names differ from the listed MyServer only in case.
  for (std::string text : {server.Address(), std::string("myserver"), std::string("MYSERVER")}) {
    int h = MdOpen(text.c_str(), 0, 0, 0);
    ASSERT_GT(h, 0) << text;
    int r = MdServerExecute(h, "show 1");
    EXPECT_EQ(LogOf(r), "show 1") << text;
    MdFree(r);
    MdClose(h);
  }
  // The word does stand in the file, but a line without an equals sign is no entry.
  EXPECT_EQ(MdOpen("broken", 0, 0, 0), 0);
  EXPECT_EQ(MdGetLastError(), MD_ERR_NOSERVER);

  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
  };
  // " [::1]:65535 " is trimmed, split at its last colon and stripped of its brackets. "65536" has
  // five digits and so passes the length check, then fails the range check; ":5000" fails for its
  // empty host.
  for (const Case& c : {Case{"host:5000", true, "host", 5000}, Case{" [::1]:65535 ", true, "::1", 65535},
                        Case{"host:0", false, "", 0}, Case{"host:65536", false, "", 0}, Case{"host:", false, "", 0},
                        Case{":5000", false, "", 0}, Case{"host:50x", false, "", 0}, Case{"host", false, "", 0}}) {
    auto e = mdlink::ParseHostPort(c.text);
    ASSERT_EQ(e.has_value(), c.ok) << c.text;
    if (e) {
      EXPECT_EQ(e->host, c.host);
      EXPECT_EQ(e->port, c.port);
    }
  }
}

TEST(MdlinkSession, ExecuteSendsTheTextAndKeepsTheReply) {
  TempRoot root;
  FakeServer server(FakeServer::Commands([](const std::string& command) {
    // The response carries code 9 while the reply inside it has outcome 0, so the nonzero outcome
    // checked below can only come from the response code.
    if (command == "refused") return Action::Answer(wire::Response{9, {}, wire::Reply{0, "no", {}}});
    wire::Reply r;
    r.outcome = command == "bad" ? 3 : 0;
    r.log = "log of " + command;
    r.blocks = {wire::DataBlock::Scalar(wire::Value::Long(1)), wire::DataBlock::List("NAME", {"a", "b"})};
    return Action::Reply(r);
  }));
  int h = MdOpen("", 0, 0, 0);
  ASSERT_GT(h, 0);
  // Quotes, backslashes and a line break must reach the server unchanged, as the client is not
  // meant to interpret the command.
  const std::string text = "Call VDL.Director('LOCAL', 'show \\'it\\'')\r\nx=1";
  int r = MdServerExecute(h, text.c_str());
  ASSERT_GT(r, 0);
  EXPECT_EQ(OfKind(server.Requests(), wire::RequestKind::Execute).at(0).args,
            (std::vector<std::string>{text}));
  EXPECT_EQ(LogOf(r), "log of " + text);
  EXPECT_EQ(MdResponseOutcome(r), 0);
  EXPECT_EQ(MdResponseNumData(r), 2);

  // A command that fails on the server still gives a response handle; the failure shows only in
  // its outcome.
  int bad = MdServerExecute(h, "bad");
  EXPECT_EQ(MdResponseOutcome(bad), 3);
  // A request refused as a whole reads as a failed command, its log kept.
  int refused = MdServerExecute(h, "refused");
  EXPECT_NE(MdResponseOutcome(refused), 0);
  EXPECT_EQ(LogOf(refused), "no");
  EXPECT_EQ(MdServerExecute(h, nullptr), 0);
  EXPECT_EQ(MdServerExecute(r, "x"), 0);  // a response handle is no session
  for (int x : {r, bad, refused}) MdFree(x);
  MdClose(h);
  EXPECT_EQ(MdServerExecute(h, "x"), 0);  // closed
}

TEST(MdlinkSession, ServerDyingMidCommandEndsTheSessionQuickly) {
  TempRoot root;
  FakeServer server(FakeServer::Commands([](const std::string&) {
    // The delay keeps the client waiting for its reply, so the connection closes in the middle of
    // the call and not before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return Action::Drop();  // the server is gone: its end of the socket closes
  }));
  int h = MdOpen("", 0, 0, 0);
  ASSERT_GT(h, 0);
  auto start = Clock::now();
  EXPECT_EQ(MdServerExecute(h, "sleep 5000"), 0);
  // The call should take little more than the 300 ms delay; the rest of the bound is slack for a
  // slow machine.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  // The session is dead: nothing more is sent on it.
  EXPECT_EQ(MdServerExecute(h, "fetch 1"), 0);
  // A count of one shows that the second command was refused locally and did not reach the server.
  EXPECT_EQ(OfKind(server.Requests(), wire::RequestKind::Execute).size(), 1u);
  MdClose(h);
}

TEST(MdlinkSession, ConfiguredWaitLimitEndsASilentServer) {
  TempRoot root;
  struct WaitLimit {
    // Set before the session opens. The destructor unsets it even when an ASSERT leaves the test
    // early, so later tests do not inherit the short limit.
    WaitLimit() { ::setenv("TOLVAR_MDLINK_TIMEOUT_MS", "200", 1); }
    ~WaitLimit() { ::unsetenv("TOLVAR_MDLINK_TIMEOUT_MS"); }
  } limit;
  // Only commands are ignored: Commands still answers Open, so the session exists before the
  // silence begins.
  FakeServer server(FakeServer::Commands([](const std::string&) { return Action::Ignore(); }));
  int h = MdOpen("", 0, 0, 0);
  ASSERT_GT(h, 0);
  auto start = Clock::now();
  EXPECT_EQ(MdServerExecute(h, "fetch 1"), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(MdServerExecute(h, "fetch 1"), 0);
  MdClose(h);
}

TEST(MdlinkSession, StartServerCopiesTheIdOrReturnsTheCode) {
  TempRoot root;
  // Declared before the server because the handler refers to it, and the server's thread runs
  // until the server is destroyed.
  std::string id = "127.0.0.1:7001";
  FakeServer server(
      [&id](const wire::Request& r) {
        if (r.kind != wire::RequestKind::StartServer) return Action::Answer(wire::Response{});
        // The arguments are address, user and password, so the user name at index 1 selects which
        // answer the server gives.
        if (r.args.at(1) == "intruder") return Action::Answer(wire::Response{MD_ERR_AUTH, {}, {}});
        if (r.args.at(1) == "noid") return Action::Answer(wire::Response{0, {""}, {}});
        return Action::Answer(wire::Response{0, {id}, {}});
      },
      FakeServer::Where::Tcp);
  const std::string address = server.Address();
  char buf[1024];
  ASSERT_EQ(MdStartServer(address.c_str(), "ann", "pw", buf, sizeof buf), MD_OK);
  EXPECT_EQ(std::string(buf), id);
  EXPECT_EQ(OfKind(server.Requests(), wire::RequestKind::StartServer).at(0).args,
            (std::vector<std::string>{address, "ann", "pw"}));

  struct Case {
    const char* server;
    const char* user;
    int len;
    int code;
  };
  // The id has 14 characters and needs 15 bytes with its terminator, so a length of 5 is too
  // short. Length 0 leaves no room even for the terminator and counts as a failed call, not as
  // truncation.
  for (const Case& c : {Case{address.c_str(), "intruder", 1024, MD_ERR_AUTH},
                        Case{address.c_str(), "noid", 1024, MD_ERR_FAILED},    // no id: not started
                        Case{address.c_str(), "ann", 5, MD_ERR_TRUNCATED},     // an id cut short is useless
                        Case{address.c_str(), "ann", 0, MD_ERR_FAILED}, Case{"127.0.0.1:1", "ann", 1024, MD_ERR_NOSERVER},
                        Case{"", "ann", 1024, MD_ERR_NOSERVER}, Case{"unlisted", "ann", 1024, MD_ERR_NOSERVER}}) {
    // Filled with 'x' so that a terminator at the front proves the routine emptied the buffer.
    // After truncation too, no partial id may remain that a caller could take for an address.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(MdStartServer(c.server, c.user, "pw", buf, c.len), c.code) << c.server << " " << c.user;
    // With length 0 the routine may not write to the buffer, so there is no terminator to look
    // for.
    if (c.len > 0) {
      EXPECT_EQ(buf[0], '\0') << c.user;
    }
  }
  EXPECT_EQ(MdStartServer(address.c_str(), "ann", "pw", nullptr, 1024), MD_ERR_FAILED);
}

TEST(MdlinkSession, TaskDestroyClosesEverySession) {
  TempRoot root;
  FakeServer server(FakeServer::Commands(EchoLog));
  int a = MdOpen("", 0, 0, 0);
  int b = MdOpen("", 0, 0, 0);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_NE(a, b);
  // The response is left unfreed on purpose, to show below that destroying the task invalidates it
  // along with the sessions.
  int r = MdServerExecute(a, "x");
  ASSERT_GT(r, 0);
  MdTaskDestroy();
  EXPECT_EQ(MdServerExecute(a, "x"), 0);
  EXPECT_EQ(MdServerExecute(b, "x"), 0);
  EXPECT_EQ(MdResponseOutcome(r), -1);
  // Dropping the handles is not enough: the server must receive a Close for each of the two
  // sessions.
  EXPECT_EQ(WaitFor(server, wire::RequestKind::Close, 2).size(), 2u);
  MdTaskDestroy();  // twice is harmless
}
