// The requests of one connection, before and after a session is open.
#include "ClientSession.h"
#include "ServerFixture.h"

namespace divoze {
namespace {

// Requests are handed directly to a ClientSession, and its answers show what a connection may do
// before, during and after an open. The policy's code decides: 7 for the user bad refuses the
// open, 0 admits anyone else. The policy is a member of the fixture, so a test can read the
// password that reached it.
class RefuseUser : public OpenPolicy {
 public:
  std::int32_t Check(const OpenRequest& r) override {
    seenPassword = r.password;
    return r.user == "bad" ? 7 : 0;
  }
  std::string seenPassword;
};

class server_ClientSession : public ServerFixture {
 protected:
  ClientSession::Result Send(ClientSession& s, wire::RequestKind kind, std::vector<std::string> args = {}) {
    wire::Request r{kind, std::move(args)};
    return s.Handle(r);
  }
  RefuseUser policy;
};

TEST_F(server_ClientSession, OpenDecidesWhetherCommandsRun) {
  ClientSession s(library, *state, policy);
  EXPECT_EQ(Send(s, wire::RequestKind::Ping).response->code, 0);
  auto early = Send(s, wire::RequestKind::Execute, {"fetch 1"});
  EXPECT_EQ(early.response->code, kCodeNoSession);
  // The code is repeated as the reply's outcome.
  EXPECT_EQ(early.response->reply.outcome, kCodeNoSession);

  // A refused open answers the policy's code and opens nothing.
  EXPECT_EQ(Send(s, wire::RequestKind::Open, {"-1", "bad", "", "secret"}).response->code, 7);
  EXPECT_EQ(policy.seenPassword, "secret");
  // After the refused open the session answers as if none had been tried.
  EXPECT_EQ(Send(s, wire::RequestKind::Execute, {"fetch 1"}).response->code, kCodeNoSession);

  EXPECT_EQ(Send(s, wire::RequestKind::Open, {"0", "", "", ""}).response->code, 0);
  auto ran = Send(s, wire::RequestKind::Execute, {"fetch 1"});
  EXPECT_EQ(ran.response->code, 0);
  EXPECT_EQ(ran.response->reply.blocks.size(), 1u);
  EXPECT_FALSE(ran.endServer);

  EXPECT_EQ(Send(s, wire::RequestKind::StartServer, {"srv", "u", "p"}).response->code, kCodeFailed);
  // Only the flag tells the caller to stop.
  EXPECT_TRUE(Send(s, wire::RequestKind::Execute, {"exit"}).endServer);

  auto closed = Send(s, wire::RequestKind::Close);
  // A close is not answered.
  EXPECT_FALSE(closed.response);
  EXPECT_TRUE(closed.endConnection);
}

}  // namespace
}  // namespace divoze
