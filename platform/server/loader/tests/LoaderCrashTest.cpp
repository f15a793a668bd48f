// A server killed with SIGKILL in the middle of a long loader run that saves every 1,000
// records leaves a sound file that holds a whole number of those saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "DivozeProcess.h"
#include "FileQueries.h"

namespace divoze::test {
namespace {

TEST(server_LoaderCrash, AKilledRunLeavesASoundFileWithAWholeNumberOfSaves) {
  TempRoot root;
  const std::filesystem::path home = root.path() / "server";
  const std::filesystem::path file = home / "BIG.DB";
  const std::string data = (root.path() / "big.txt").string();
  constexpr int kRecords = 200000;
  {
    DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0"});
    const int port = server.Port();
    ASSERT_GT(port, 0);
    {
      std::ofstream out(data);
      for (int i = 1; i <= kRecords; ++i) out << "p" << i << ',' << i << '\n';
    }
    auto c = Client::Tcp(port);
    ASSERT_TRUE(c && c->Open());
    const wire::Reply setup = c->Execute(
        "dtb create 'BIG.DB'\ndtb attach 'BIG.DB' rw\n"
        "call db.Define('BIG', 'p', 'DIMENSION', 'TEXT')\ncall db.Define('BIG', 'v', 'VARIABLE', 'DECIMAL <p>')\n"
        "call dl.genload('L', 'BIG', 'STRUCTURED', '" + data + "' ,' Field 1 APPEND  p= value - - \n Field 2  v= value' ,'', "
        "'p', '', '', ',', 'VT.CHANGEDATA')\nupdate");
    ASSERT_EQ(setup.outcome, 0) << setup.log;
    c->Post(wire::RequestKind::Execute, {"call L('" + data + "',1,-1,-1,'-1','-1',1000,0)"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (QueryNumber(file, "SELECT count(*) FROM cells").value_or(0) < 3000 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.Kill(SIGKILL);
    server.Wait();
  }
  // After a restart the server attaches the file again (rolling back what the kill left open).
  DivozeProcess again(root.path(), {"--listen", "127.0.0.1:0"});
  auto c = Client::Tcp(again.Port());
  ASSERT_TRUE(c && c->Open());
  ASSERT_EQ(c->Execute("dtb attach 'BIG.DB' rw\ndtb detach BIG").outcome, 0);
  EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
  const std::int64_t cells = QueryNumber(file, "SELECT count(*) FROM cells").value_or(-1);
  EXPECT_GT(cells, 0);
  EXPECT_LT(cells, kRecords) << "the kill came after the run had ended";
  EXPECT_EQ(cells % 1000, 0) << cells;
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM dim_values"), cells);
}

}  // namespace
}  // namespace divoze::test
