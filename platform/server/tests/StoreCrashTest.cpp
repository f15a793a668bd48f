// A server killed with SIGKILL in the middle of a batch of writes leaves a sound file that
// holds what the last update committed, and nothing after it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "DivozeProcess.h"

namespace divoze::test {
namespace {

// One number the query gives, read from another connection; nothing while the file is busy.
std::optional<std::int64_t> Count(const std::filesystem::path& file, const char* sql, int flags = SQLITE_OPEN_READONLY) {
  sqlite3* db = nullptr;
  std::optional<std::int64_t> n;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
      n = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return n;
}

std::string Text(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
  }
  sqlite3_close_v2(db);
  return out;
}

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
  while (Count(file, "SELECT count(*) FROM cells").value_or(0) < 5000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(Count(file, "SELECT count(*) FROM cells"), 5000);
  // The rest of the batch runs while the journal stands beside the file.
  const std::filesystem::path journal = file.string() + "-journal";
  while (!std::filesystem::exists(journal) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  server.Kill(SIGKILL);
  server.Wait();
  ASSERT_TRUE(std::filesystem::exists(journal)) << "the kill left no open transaction behind";

  EXPECT_EQ(Text(file, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Count(file, "SELECT count(*) FROM cells", SQLITE_OPEN_READWRITE), 5000);
  EXPECT_EQ(Count(file, "SELECT count(*) FROM cell_coords"), 10000);
  EXPECT_EQ(Count(file, "SELECT count(*) FROM dim_values"), 200);
  EXPECT_EQ(Count(file, "SELECT count(*) FROM objects"), 3);
  EXPECT_EQ(Count(file, "SELECT max(value) FROM cells"), 50100);
}

}  // namespace
}  // namespace divoze::test
