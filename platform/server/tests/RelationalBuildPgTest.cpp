// The relational build against a data source that checks passwords: a private PostgreSQL
// cluster reached through its ODBC driver. A wrong password makes no database and leaves
// neither password in any file. Skipped while PostgreSQL or its driver is not installed.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "DictionaryFixture.h"
#include "PgCluster.h"

namespace divoze {
namespace {

namespace fs = std::filesystem;

// Starts a private PostgreSQL cluster, describes it in ODBC files of its own and sends the build
// command twice, first with a wrong password and then with the right one. The environment has to
// point at those files before the server fixture starts. Both builds write into one directory
// under the fixture's root, and the closing search reads every regular file under that root for
// either password.
constexpr const char* kOwner = "planner";
// The quote and the backslash make the password depend on the escaping in Build at both levels of
// quoting.
constexpr const char* kPassword = "Plan'Key\\7";
constexpr const char* kSource = "Plans";

// Writing an empty text returns 0 and counts as success, which the empty user file in SetUp needs.
bool WriteText(const QString& path, const QString& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// A file that cannot be opened gives an empty text, so a search for something expected in it
// fails.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class server_RelationalBuildPg : public DictionaryFixture {
 protected:
  void SetUp() override {
    if (pgtest::ServerBinDir().isEmpty() || pgtest::OdbcDriverPath().isEmpty())
      GTEST_SKIP() << "PostgreSQL (initdb, pg_ctl) or its ODBC driver is not installed";
    QString error;
    ASSERT_TRUE(cluster_.Start(kOwner, kPassword, &error)) << error.toStdString();
    ASSERT_TRUE(WriteText(odbc_.filePath("odbcinst.ini"), "[PostgreSQL Unicode]\nDriver=" + pgtest::OdbcDriverPath() + "\n"));
    // No user or password stands in the data source, so both have to come with the build command.
    ASSERT_TRUE(WriteText(odbc_.filePath("odbc.ini"),
                          QString("[%1]\nDriver=PostgreSQL Unicode\nServername=%2\nPort=%3\nDatabase=postgres\n")
                              .arg(kSource, cluster_.SocketDir())
                              .arg(cluster_.Port())));
    ASSERT_TRUE(WriteText(odbc_.filePath("user-odbc.ini"), ""));
    // unixODBC finds the driver list and the system data sources through ODBCSYSINI. The empty
    // user file keeps the data sources of whoever runs the test out of the way.
    setenv("ODBCSYSINI", odbc_.path().toLocal8Bit().constData(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", odbc_.filePath("user-odbc.ini").toLocal8Bit().constData(), 1);
    DictionaryFixture::SetUp();
    dir_ = root / "build";
    fs::create_directories(dir_);
  }
  // The build as the client sends it, the password quoted for the Director's two levels.
  std::string Build(const std::string& password) {
    // Plan'Key\7 becomes Plan\\'Key\\\\7 here.
    std::string nested;
    for (char c : password) nested += c == '\\' ? std::string("\\\\\\\\") : c == '\'' ? std::string("\\\\'") : std::string(1, c);
    return AsSent("Call vdl.dosqlbld('PLANS','Quorvex','" + std::string(kSource) + "','" + kOwner + "','" + nested +
                  "','" + dir_.string() + "')")
        .log;
  }

  pgtest::Cluster cluster_;
  QTemporaryDir odbc_;
  fs::path dir_;
};

TEST_F(server_RelationalBuildPg, AWrongPasswordMakesNothingAndTheRightOneBuilds) {
  const std::string wrong = "Wrong'Key\\0";
  const std::string refused = Build(wrong);
  EXPECT_NE(refused.find("cannot connect to data source Plans"), std::string::npos) << refused;
  // This only proves something because the wrong password goes first: after a good build the file
  // would be there.
  EXPECT_FALSE(fs::exists(dir_ / "PLANS.DB"));
  EXPECT_EQ(session->databases().Find("PLANS"), nullptr);
  EXPECT_NE(Slurp(dir_ / "zadmin.log").find("cannot connect"), std::string::npos);

  EXPECT_EQ(Build(kPassword), "");
  EXPECT_TRUE(fs::exists(dir_ / "PLANS.DB"));
  EXPECT_NE(session->databases().Find("PLANS"), nullptr);
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    // Read as raw bytes, since the database file is searched along with the logs. Just the part
    // before the backslash is looked for, so a copy with that backslash doubled is found too.
    const std::string bytes = Slurp(e.path());
    EXPECT_EQ(bytes.find("Wrong'Key"), std::string::npos) << e.path();
    EXPECT_EQ(bytes.find("Plan'Key"), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace divoze
