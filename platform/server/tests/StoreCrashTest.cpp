// A server killed with SIGKILL in the middle of a batch of writes leaves a sound file that
// holds what the last update committed, and nothing after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "DivozeProcess.h"
#include "FileQueries.h"

namespace divoze::test {
namespace {

std::string Cells(int fromA, int toA, int b) {
  std::string text;
  for (int a = fromA; a <= toA; ++a)
    for (int j = 1; j <= b; ++j)
      text += "call db.SetData('CRASH', 'v', 'A=a" + std::to_string(a) + ";B=b" + std::to_string(j) + "', " +
              std::to_string(a * 1000 + j) + ")\n";
  return text;
}

TEST(server_StoreCrash, KillMidBatchLeavesASoundFileWithWhatTheLastUpdateCommitted) {
  TempRoot root;
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0"});
  const int port = server.Port();
  ASSERT_GT(port, 0);
  auto c = Client::Tcp(port);
  ASSERT_TRUE(c && c->Open());
  const std::filesystem::path file = root.path() / "server" / "CRASH.DB";
  std::string setup = "dtb create 'CRASH.DB'\ndtb attach 'CRASH.DB' rw\n"
                      "call db.Define('CRASH', 'a', 'DIMENSION', 'TEXT')\n"
                      "call db.Define('CRASH', 'b', 'DIMENSION', 'TEXT')\n"
                      "call db.Define('CRASH', 'v', 'VARIABLE', 'DECIMAL <a b>')\n";
  for (const char* dim : {"a", "b"}) {
    setup += std::string("call db.AddValues('CRASH', '") + dim + "'";
    for (int i = 1; i <= 100; ++i) setup += std::string(", '") + dim + std::to_string(i) + "'";
    setup += ")\n";
  }
  ASSERT_EQ(c->Execute(setup + "update").outcome, 0);

  // One batch: cells, an update, then more cells, values and an object, and a wait in
  // which the server is killed with all of that last part still open.
  const std::string batch = Cells(1, 50, 100) + "update\n" + Cells(51, 100, 100) +
                            "call db.AddValues('CRASH', 'a', 'late')\n"
                            "call db.Define('CRASH', 'w', 'VARIABLE', 'DECIMAL <a>')\nsleep 30000\n";
  c->Post(wire::RequestKind::Execute, {batch});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (QueryNumber(file, "SELECT count(*) FROM cells").value_or(0) < 5000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(QueryNumber(file, "SELECT count(*) FROM cells"), 5000);
  // The rest of the batch runs while the journal stands beside the file.
  const std::filesystem::path journal = file.string() + "-journal";
  while (!std::filesystem::exists(journal) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server.Kill(SIGKILL);
  server.Wait();
  ASSERT_TRUE(std::filesystem::exists(journal)) << "the kill left no open transaction behind";

  EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM cells", SQLITE_OPEN_READWRITE), 5000);
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM dim_values"), 200);
  EXPECT_EQ(QueryNumber(file, "SELECT count(*) FROM objects"), 3);
  EXPECT_EQ(QueryNumber(file, "SELECT max(value) FROM cells"), 50100);
}

}  // namespace
}  // namespace divoze::test
