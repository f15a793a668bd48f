// The divoze program as clients meet it: started for real in a fresh TOLVAR_ROOT, spoken
// to in wire frames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>

#include "DivozeProcess.h"

namespace divoze::test {
namespace {

using wire::FieldType;
using wire::RequestKind;

wire::Value FirstValue(const wire::Reply& r) {
  if (r.outcome != 0 || r.blocks.size() != 1 || r.blocks[0].rows.empty()) return wire::Value{};
  return r.blocks[0].rows[0].cells.at(0);
}

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

// The commands of a client session and the replies they must give.
void CheckSession(Client& c) {
  EXPECT_EQ(FirstValue(c.Execute("fetch 42")), wire::Value::Long(42));
  EXPECT_EQ(FirstValue(c.Execute("fetch 'abc'")), wire::Value::String("abc"));
  EXPECT_EQ(FirstValue(c.Execute("fetch NA")), wire::Value::NA(FieldType::String));
  EXPECT_EQ(c.Execute("show 'hi'").log, "hi\n");
  wire::Reply unknown = c.Execute("frobnicate");
  EXPECT_NE(unknown.outcome, 0);
  EXPECT_EQ(unknown.log, "ERROR: unknown statement frobnicate\n");
  EXPECT_EQ(c.Execute(R"(Call VDL.Director('LOCAL', 'TV_LTVSHUTDOWN=yes'))"), wire::Reply{});
  EXPECT_EQ(FirstValue(c.Execute("fetch TV_LTVSHUTDOWN")), wire::Value::Bool(true));
}

TEST(server_Process, PersonalServerServesAndRefusesASecondOne) {
  TempRoot root;
  DivozeProcess server(root.path(), {"NOL"});
  ASSERT_TRUE(WaitForPersonalServer(root.path()));
  std::string pid;
  std::ifstream(PersonalPidFile(root.path())) >> pid;
  EXPECT_EQ(pid, std::to_string(server.pid()));
  EXPECT_TRUE(std::filesystem::is_directory(root.path() / "tolvar"));

  auto c = Client::Unix(PersonalSocket(root.path()));
  ASSERT_TRUE(c);
  wire::Reply early = c->Execute("fetch 1");
  EXPECT_NE(early.outcome, 0);  // no session before Open
  ASSERT_TRUE(c->Open());
  CheckSession(*c);

  DivozeProcess second(root.path(), {"NOL"});
  EXPECT_EQ(second.Wait(), 2);
  EXPECT_FALSE(server.Wait(0));

  // exit answers, then ends the whole server and removes its socket and pid file.
  EXPECT_EQ(c->Execute("exit"), wire::Reply{});
  EXPECT_EQ(server.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(PersonalSocket(root.path())));
  EXPECT_FALSE(std::filesystem::exists(PersonalPidFile(root.path())));
}

// Started under umask 000, the personal server's socket and folders are still this user's
// alone (the socket takes no login), and a network server's home too.
TEST(server_Process, TheServersFilesAreTheirOwnersWhateverTheUmask) {
  TempRoot root;
  const mode_t old = ::umask(0);
  DivozeProcess personal(root.path(), {"NOL"});
  DivozeProcess network(root.path(), {"--listen", "127.0.0.1:0"});
  ::umask(old);
  ASSERT_TRUE(WaitForPersonalServer(root.path()));
  const int port = network.Port();
  ASSERT_GT(port, 0);
  auto c = Client::Tcp(port);
  ASSERT_TRUE(c && c->Send(RequestKind::Ping));  // serving: its home is made
  auto mode = [](const std::filesystem::path& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777u;
  };
  EXPECT_EQ(mode(PersonalSocket(root.path())), 0600u);
  EXPECT_EQ(mode(root.path() / "run"), 0700u);
  EXPECT_EQ(mode(root.path() / "tolvar"), 0700u);
  EXPECT_EQ(mode(root.path() / "server"), 0700u);
  EXPECT_EQ(mode(PersonalPidFile(root.path())) & ~0644u, 0u);
}

// One writer per database file, whichever server process it is in and whatever path or
// hard link names the file.
TEST(server_Process, AReadWriteAttachHoldsAcrossServerProcesses) {
  TempRoot root;
  const std::filesystem::path file = root.path() / "shared.db";
  const std::filesystem::path link = root.path() / "other.db";
  DivozeProcess first(root.path(), {"--listen", "127.0.0.1:0"});
  DivozeProcess second(root.path(), {"--listen", "127.0.0.1:0", "--home", (root.path() / "second").string()});
  const int port1 = first.Port(), port2 = second.Port();
  ASSERT_GT(port1, 0);
  ASSERT_GT(port2, 0);
  auto a = Client::Tcp(port1);
  auto b = Client::Tcp(port2);
  auto c = Client::Tcp(port1);
  ASSERT_TRUE(a && a->Open() && b && b->Open() && c && c->Open());
  ASSERT_EQ(a->Execute("dtb create " + Quote(file.string())), wire::Reply{});
  std::filesystem::create_hard_link(file, link);
  ASSERT_EQ(a->Execute("dtb attach " + Quote(file.string())), wire::Reply{});

  const std::string refused = "ERROR: Another user has Read/Write access to database ";
  wire::Reply other = b->Execute("dtb attach " + Quote(file.string()));
  EXPECT_EQ(other.log, refused + "SHARED\n");
  EXPECT_EQ(c->Execute("dtb attach " + Quote(link.string())).log, refused + "OTHER\n");
  // Readers are let in, and the writer writes on.
  EXPECT_EQ(b->Execute("dtb attach " + Quote(file.string()) + " ro"), wire::Reply{});
  EXPECT_EQ(a->Execute("vb.Text='x';call vdl.SaveObj('P1');update"), wire::Reply{});
  EXPECT_EQ(b->Execute("dtb detach SHARED"), wire::Reply{});

  // Once the writer lets go, the other server may write.
  ASSERT_EQ(a->Execute("dtb detach SHARED"), wire::Reply{});
  EXPECT_EQ(b->Execute("dtb attach " + Quote(file.string())), wire::Reply{});
  EXPECT_EQ(b->Execute("vb.Text='y';call vdl.SaveObj('P2');update"), wire::Reply{});
  EXPECT_EQ(a->Execute("dtb attach " + Quote(file.string())).log, refused + "SHARED\n");
}

TEST(server_Process, NetworkServerOnAPortItChose) {
  TempRoot root;
  DivozeProcess server(root.path(), {"--listen", "127.0.0.1:0", "--system", "windows"});
  std::optional<std::string> line = server.FirstLine();
  ASSERT_TRUE(line);
  ASSERT_EQ(line->rfind("listening on ", 0), 0u) << *line;
  int port = std::stoi(line->substr(13));
  ASSERT_GT(port, 0);

  auto c = Client::Tcp(port);
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->Open());
  CheckSession(*c);
  EXPECT_EQ(FirstValue(c->Execute("fetch system")), wire::Value::String("WINDOWS"));
  EXPECT_EQ(FirstValue(c->Execute("fetch TV_GETENV('SHVER')")), wire::Value::String("TS6"));
  // The administrator's database is there in the home, made at the start.
  EXPECT_EQ(c->Execute("dtb attach TVADMIN.DB ro").log, "");

  // SIGTERM ends the server as exit does.
  server.Kill(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
}

// A program text sent as the administrator sends it (\ and ' escaped, tabs as five
// blanks, line breaks as '-' LF) comes back from vb.GetText one line per row; what was
// updated survives a killed server, what was not is gone.
TEST(server_Process, StoredProgramsSurviveAKilledServer) {
  TempRoot root;
  const std::vector<std::string> lines = {"say 'hi'", "     p\\q", "", "x = 'a\\b' -- c"};
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  std::string assign;
  for (char ch : Quote(text)) assign += ch == '\n' ? std::string("-\n") : std::string(1, ch);
  std::string db = Quote((root.path() / "my dir" / "progs.db").string());
  std::filesystem::create_directories(root.path() / "my dir");
  {
    DivozeProcess server(root.path(), {"NOL"});
    ASSERT_TRUE(WaitForPersonalServer(root.path()));
    auto c = Client::Unix(PersonalSocket(root.path()));
    ASSERT_TRUE(c && c->Open());
    ASSERT_EQ(c->Execute("dtb create " + db + "\ndtb attach " + db), wire::Reply{});
    ASSERT_EQ(c->Execute("vb.Text=" + assign), wire::Reply{});
    ASSERT_EQ(c->Execute(R"(Call VDL.Director('LOCAL', 'Call vdl.SaveObj(\'REPORT1\')'))"), wire::Reply{});
    ASSERT_EQ(c->Execute("update"), wire::Reply{});
    ASSERT_EQ(c->Execute("vb.Text='gone';call vdl.SaveObj('DRAFT')"), wire::Reply{});
    // Killed while a command runs.
    c->Post(RequestKind::Execute, {"sleep 5000"});
    server.Kill(SIGKILL);
    ASSERT_TRUE(server.Wait());
  }
  DivozeProcess again(root.path(), {"NOL"});
  ASSERT_TRUE(WaitForPersonalServer(root.path()));
  auto c = Client::Unix(PersonalSocket(root.path()));
  ASSERT_TRUE(c && c->Open());
  ASSERT_EQ(c->Execute("dtb attach " + db + " ro"), wire::Reply{});
  wire::Reply got = c->Execute(R"(Call VDL.Director('LOCAL', 'Call vb.GetText(\'REPORT1\')'))");
  EXPECT_EQ(got.log, "");
  ASSERT_EQ(got.blocks.size(), 1u);
  std::vector<std::string> rows;
  for (const auto& row : got.blocks[0].rows) rows.push_back(row.cells.at(0).text);
  EXPECT_EQ(rows, lines);
  EXPECT_EQ(got.blocks[0].edges.at(0).values, lines);
  wire::Reply draft = c->Execute("call vb.GetText('DRAFT')");
  EXPECT_NE(draft.outcome, 0);
}

TEST(server_Process, ClientsVanishingMidCommandDoNotTakeTheServerDown) {
  TempRoot root;
  DivozeProcess server(root.path(), {"NOL"});
  ASSERT_TRUE(WaitForPersonalServer(root.path()));
  for (int i = 0; i < 3; ++i) {
    auto gone = Client::Unix(PersonalSocket(root.path()));
    ASSERT_TRUE(gone && gone->Open());
    gone->Post(RequestKind::Execute, {"sleep 200;fetch 1"});
    gone->Disconnect();
  }
  // A frame that is no request ends only that connection.
  {
    auto bad = Client::Unix(PersonalSocket(root.path()));
    ASSERT_TRUE(bad);
    bad->Post(static_cast<RequestKind>(99));
  }
  auto c = Client::Unix(PersonalSocket(root.path()));
  ASSERT_TRUE(c && c->Open());
  EXPECT_EQ(FirstValue(c->Execute("sleep 300;fetch 7")), wire::Value::Long(7));
  EXPECT_FALSE(server.Wait(0));

  server.Kill(SIGTERM);
  EXPECT_EQ(server.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(PersonalSocket(root.path())));
}

}  // namespace
}  // namespace divoze::test
