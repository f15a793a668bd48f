// Connection descriptions: the list built from the ConnectionPath directories, reading one
// file into g_Connection, finding a file by name, and the registry identity.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "Connect.h"
#include "ConnectTestSupport.h"
#include "Profile.h"
#include "SessionState.h"
#include "StartUp.h"
#include "Registry.h"
#include "UserInteraction.h"
#include "modConnection.h"

using connecttest::StandInRoot;

namespace {

// Code under test works on the globals g_colConnections, g_strConnectionPath and g_Connection, so
// SetUp empties all three before each test. A value left by one test would otherwise count as a
// result in the next. TearDown takes the scripted user away again because ui_ ends with the
// fixture.
class connect_Descriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInteraction(&ui_);
    g_colConnections.clear();
    g_strConnectionPath.clear();
    ClearConnectionRecord();
  }
  void TearDown() override { SetUserInteraction(nullptr); }

  QString Dir(const QString& name) const { return root_.Path(name); }
  // A null description leaves the ServerDescription key out of the file, while "" writes the key
  // with an empty value. The two are separate cases for the list, so pass QString() for the first
  // and "" for the second.
  void Zcf(const QString& dir, const QString& file, const QString& description, const QString& type = "0") {
    std::map<QString, QString> keys{{"Tolvar/ConnectionType", type}};
    if (!description.isNull()) keys["Tolvar/ServerDescription"] = description;
    StandInRoot::WriteZcf(Dir(dir) + "/" + file, keys);
  }
  // Joins file name and description with "=", so that one comparison checks both which files are
  // listed and which directory each came from, as in "Sales.zcf=Sales in A".
  QStringList Listed() const {
    QStringList out;
    for (const ClsConnection& c : g_colConnections) out << c.m_strFileName + "=" + c.m_strServerDescription;
    return out;
  }

  StandInRoot root_;
  ScriptedUserInteraction ui_;
};

TEST_F(connect_Descriptions, ListTakesTheFirstDirectoryOfEachFileNameAndSkipsFilesWithoutDescription) {
  Zcf("a", "Sales.zcf", "Sales in A");
  Zcf("b", "Sales.zcf", "Sales in B");  // same name later in the list: never used
  Zcf("b", "sales.zcf", "lower case is another name");
  Zcf("b", "Blank.zcf", QString());     // no description: not listed
  Zcf("b", "Empty.zcf", "");
  Zcf("b", "Relational.zcf", "Relational", "1");
  Zcf("b", "Notes.txt", "not a connection file");
  // Leaves read permission only, without write for anyone; the m_bReadOnly check on Relational.zcf
  // below rests on this.
  ASSERT_TRUE(QFile::setPermissions(Dir("b") + "/Relational.zcf", QFile::ReadOwner | QFile::ReadGroup));
  // A missing directory and a trailing separator change nothing.
  root_.WriteConnectionPath(Dir("a") + ";" + Dir("missing") + ";" + Dir("b") + "/");

  ASSERT_TRUE(LoadConnectionList());
  QStringList listed = Listed();
  // The test promises no order for the list, so it sorts before comparing. The sort is
  // case-sensitive and puts "Sales.zcf" before "sales.zcf".
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"Relational.zcf=Relational", "Sales.zcf=Sales in A",
                                 "sales.zcf=lower case is another name"}));
  for (const ClsConnection& c : g_colConnections) {
    if (c.m_strFileName == "Sales.zcf") {
      EXPECT_EQ(c.m_strFullFileName, Dir("a") + "/Sales.zcf");
      EXPECT_FALSE(c.m_bReadOnly);
    }
    if (c.m_strFileName == "Relational.zcf") {
      EXPECT_EQ(c.m_iConnectionType, 1);  // listed here; only the dialog leaves it out
      EXPECT_TRUE(c.m_bReadOnly);
      EXPECT_EQ(c.m_strFullFileName, Dir("b") + "/Relational.zcf");  // the separator not doubled
    }
  }
  EXPECT_TRUE(ui_.messages.isEmpty());

  // A file without description is still found by name, in the first directory holding it.
  EXPECT_EQ(FindConnectionFile("Blank"), Dir("b") + "/Blank.zcf");
  // The name is passed without its extension and the full path comes back. Both a and b hold
  // Sales.zcf, and a wins because it stands first in the path, the same rule as for the list.
  EXPECT_EQ(FindConnectionFile("Sales"), Dir("a") + "/Sales.zcf");
  EXPECT_EQ(FindConnectionFile("Nothing"), "");
  // A Sales.zcf does exist in directory b, so the empty result comes from the path parts in the
  // name and not from a file that is absent.
  EXPECT_EQ(FindConnectionFile("../b/Sales"), "");  // a name, never a path
}

TEST_F(connect_Descriptions, NoDirectoryOrNoSettingsGiveAnEmptyListQuietly) {
  // Puts one entry in the list first, so that the check after the failed load shows the list is
  // emptied on failure too and keeps no old entries.
  g_colConnections.append(ClsConnection{});
  EXPECT_FALSE(LoadConnectionList());  // no connection-facility directory
  EXPECT_TRUE(g_colConnections.isEmpty());
  EXPECT_EQ(FindConnectionFile("Sales"), "");

  QDir().mkpath(root_.ConnectionProductDir());  // the directory, but no ZCONNECT.INI
  // The result tells whether the connection-facility directory is there, not whether anything was
  // found: without the INI file the load succeeds with an empty path and an empty list.
  EXPECT_TRUE(LoadConnectionList());
  EXPECT_TRUE(g_colConnections.isEmpty());
  EXPECT_EQ(g_strConnectionPath, "");
  EXPECT_TRUE(ui_.messages.isEmpty());
}

TEST_F(connect_Descriptions, ReadingAFileFillsEveryKeyWithTheBufferCuts) {
  // 120 characters are longer than what is kept of a description; the check below expects the
  // first 98.
  const QString longText(120, QLatin1Char('d'));
  const QString path = Dir("c") + "/Net.zcf";
  StandInRoot::WriteZcf(path, {{"Tolvar/ServerDescription", longText},
                               {"Tolvar/ConnectionType", "1"},
                               {"Tolvar/ServerLogin", "-1"},
                               {"Tolvar/ServerVersion", "1234"},  // cut to "123" before it is read
                               {"Tolvar/ServerType", "1"},
                               {"Tolvar/ServerString", "olap1"},
                               {"SQL/ServerName", "sqlhost"},
                               {"SQL/ServerType", "RELSTORE"},
                               {"ZCA/PortNumber", "1234567890123"},
                               {"ZCA/Script", "script.scr"},
                               {"ZCA/ServerName", "zca"},
                               {"Quillon Manager/ConnectionType", "2"},
                               {"Quillon Manager/PromptForTolvarID", "1.5"},
                               {"Quillon Manager/MasterDB", "master"}});
  // Puts an identity in the record before the read. The file has no key for it, so the empty
  // strUserID at the end shows that reading a file also clears what an earlier connection left
  // behind.
  g_Connection.strUserID = "stale";
  ReadConnectionFile(path);
  const ConnectionInfo& c = g_Connection;
  EXPECT_EQ(c.strFullFileName, path);
  EXPECT_EQ(c.strServerDescription, longText.left(98));
  EXPECT_EQ(c.iConnectionType, 1);
  EXPECT_EQ(c.iServerLogin, -1);
  // The text is cut before it is turned into a number: "1234" becomes "123" and then 123. Doing it
  // the other way round would give 1234.
  EXPECT_EQ(c.iServerVersion, 123);
  EXPECT_EQ(c.iServerType, 1);
  EXPECT_EQ(c.strServerString, "olap1");
  EXPECT_EQ(c.strSqlServerName, "sqlhost");
  EXPECT_EQ(c.strSqlServerType, "RELSTORE");
  // The port is kept as text and cut to 8 characters, so the 13 digits written come back as
  // "12345678".
  EXPECT_EQ(c.strZcaPortNumber, "12345678");
  EXPECT_EQ(c.strZcaScript, "script.scr");
  EXPECT_EQ(c.strZcaServerName, "zca");
  EXPECT_EQ(c.iManagerConnectionType, 2);
  // "1.5" goes through the same rounding as in the number rule test below and becomes 2.
  EXPECT_EQ(c.iPromptForTolvarID, 2);
  EXPECT_EQ(c.strMasterDB, "master");
  EXPECT_EQ(c.strUserID, "");  // the identity is not read from the file

  // A missing file is no error to the caller. The record still takes the new path, and the
  // description and server type from the file read before give way to "" and 0, so nothing of
  // Net.zcf remains under the other name.
  ReadConnectionFile(Dir("c") + "/Missing.zcf");
  EXPECT_EQ(g_Connection.strFullFileName, Dir("c") + "/Missing.zcf");
  EXPECT_EQ(g_Connection.strServerDescription, "");
  EXPECT_EQ(g_Connection.iServerType, 0);
}

// Needs no fixture, since the function works on its argument alone. A leading blank and a sign are
// accepted and reading stops at the first character that is not part of a number, so "12x" gives
// 12 and "x12" gives 0. Halves go to the even neighbour: 1.5 and 2.5 both give 2. Values outside
// -32768 to 32767 stop at the nearer limit, so "99999" gives 32767.
TEST(connect_NumberRule, LeadingNumericPartRoundedTo16Bits) {
  const std::pair<const char*, int> cases[] = {
      {"0", 0},   {"1", 1},    {"-1", -1}, {"+3", 3},   {" 7", 7},  {"12x", 12}, {"x12", 0},
      {"", 0},    {"-", 0},    {"1.5", 2}, {"2.5", 2},  {"-1.5", -2}, {".4", 0}, {"0.6", 1},
      {"99999", 32767},        {"-99999", -32768},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ConnectionNumber(QString::fromLatin1(text)), value) << text;
}

TEST_F(connect_Descriptions, IdentityRoundTripsThroughTheRegistryUnderTheConnectionName) {
  // The connection name ends at the first dot of the file name, not the last, so "Sales.Net.zcf"
  // and "Sales.zcf" share one registry key.
  g_Connection.strFullFileName = Dir("c") + "/Sales.Net.zcf";  // two dots: the name is "Sales"
  EXPECT_EQ(ConnectionNameOf(g_Connection.strFullFileName), "Sales");

  ConnectionInfo probe;
  probe.strFullFileName = g_Connection.strFullFileName;
  probe.strUserID = "kept";
  // A failed read must leave the caller's record alone; "kept" would be lost if the fields were
  // cleared before the key is opened.
  EXPECT_FALSE(ReadConnectionIdentity(probe));  // no key yet: fields as they were
  EXPECT_EQ(probe.strUserID, "kept");

  g_Connection.strUserID = "alice";
  g_Connection.strDomainName = "CORP";
  g_Connection.strSQLUserID = "sa";
  // Takes no argument: the path in g_Connection gives the key name and the other fields of
  // g_Connection give the values, so both must be set before the call.
  ASSERT_TRUE(WriteConnectionIdentity());

  // Opens the key directly instead of through ReadConnectionIdentity. A wrong key path used by
  // both the writer and the reader would pass a round trip unnoticed.
  platform::win::RegKey key;
  ASSERT_EQ(platform::win::RegOpenKey(platform::win::Hive::CurrentUser,
                                      "Software\\Quorvex\\OLAP\\TolvarConnections\\Sales", key),
            platform::win::RegStatus::Ok);
  std::string value;
  ASSERT_EQ(platform::win::RegQueryValue(key, "UserID", value), platform::win::RegStatus::Ok);
  EXPECT_EQ(value, "alice");

  ConnectionInfo read;
  // The directory plays no part in the key, so a file of the same name elsewhere reads the
  // identity just written.
  read.strFullFileName = Dir("elsewhere") + "/Sales.zcf";  // the same connection name
  ASSERT_TRUE(ReadConnectionIdentity(read));
  EXPECT_EQ(read.strUserID, "alice");
  EXPECT_EQ(read.strDomainName, "CORP");
  EXPECT_EQ(read.strSQLUserID, "sa");

  // A stored text longer than the read buffer comes back cut to 127 characters.
  g_Connection.strUserID = QString(200, QLatin1Char('u'));
  ASSERT_TRUE(WriteConnectionIdentity());
  // The record still holds "alice" from the read before, so the 127 characters show both that the
  // second write replaced the stored value and that the read replaced the field.
  ASSERT_TRUE(ReadConnectionIdentity(read));
  EXPECT_EQ(read.strUserID, QString(127, QLatin1Char('u')));

  // A connection file named only by its extension has no name, so no key.
  g_Connection.strFullFileName = Dir("c") + "/.zcf";
  EXPECT_FALSE(WriteConnectionIdentity());
}

TEST_F(connect_Descriptions, ChosenConnectionSetsTheLoginFieldsByServerVersion) {
  // With server version 0 a login of 1 or 2 becomes mode 0 and only -1 stays as it is; with
  // version 1 the login is taken unchanged. So login 2 gives mode 0 in Net02.zcf but mode 2 in
  // Net12.zcf.
  struct Case {
    const char* version;
    const char* login;
    int loginMode;
  } cases[] = {{"0", "1", 0}, {"0", "2", 0}, {"0", "-1", -1}, {"0", "0", 0}, {"1", "2", 2}, {"1", "-1", -1}};
  for (const Case& c : cases) {
    const QString file = QStringLiteral("Net%1%2.zcf").arg(c.version, c.login);
    StandInRoot::WriteZcf(Dir("d") + "/" + file, {{"Tolvar/ServerDescription", "Net"},
                                                  {"Tolvar/ServerType", "1"},
                                                  {"Tolvar/ServerVersion", c.version},
                                                  {"Tolvar/ServerLogin", c.login},
                                                  {"Tolvar/ServerString", "olap:7000"}});
  }
  // Has no ServerType key, and the choice made from it is expected to be the personal server. It
  // also has no server text or login to check.
  StandInRoot::WriteZcf(Dir("d") + "/Personal.zcf", {{"Tolvar/ServerDescription", "Personal"}});
  root_.WriteConnectionPath(Dir("d"));
  // The identity of one connection, proposed for its login.
  g_Connection.strFullFileName = Dir("d") + "/Net1-1.zcf";
  g_Connection.strUserID = "carol";
  ASSERT_TRUE(WriteConnectionIdentity());
  ASSERT_TRUE(LoadConnectionList());

  // Positions count from 1 and the list from 0, so position 1 is element 0. The expected values
  // are chosen by file name, which keeps the test independent of the list order.
  for (int position = 1; position <= g_colConnections.size(); ++position) {
    const ClsConnection& listed = g_colConnections[position - 1];
    // Starts each position with a clean session, so a login mode or user set for the previous
    // connection cannot pass as the result for this one.
    g_Session = SessionState{};
    std::optional<ConnectChoice> choice = PrepareChosenConnection(position);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(g_Connection.strFullFileName, listed.m_strFullFileName);
    if (listed.m_strFileName == "Personal.zcf") {
      EXPECT_EQ(choice->kind, kPersonalServer);
      continue;
    }
    EXPECT_EQ(choice->kind, kNetworkServer);
    EXPECT_EQ(choice->serverText, "olap:7000");
    // Finds the case that wrote this file by building its name again. The names differ for every
    // case, so one case matches.
    for (const Case& c : cases) {
      if (listed.m_strFileName != QStringLiteral("Net%1%2.zcf").arg(c.version, c.login)) continue;
      EXPECT_EQ(g_Session.iLoginMode, c.loginMode) << listed.m_strFileName.toStdString();
      EXPECT_EQ(g_Session.iServerVersion, QString(c.version).toInt());
    }
    EXPECT_EQ(g_Session.strUser, listed.m_strFileName == "Net1-1.zcf" ? "carol" : "");
  }
  // Six network files and the personal one are listed, so 0 and 8 are the nearest positions
  // outside the range; both give no choice instead of reading past the list.
  EXPECT_FALSE(PrepareChosenConnection(0).has_value());
  EXPECT_FALSE(PrepareChosenConnection(static_cast<int>(g_colConnections.size()) + 1).has_value());
}

TEST_F(connect_Descriptions, SilentStartUpFindsAndReadsTheDefaultConnection) {
  // The planner reaches connection files and identities through hooks, so they are installed
  // before StartUpHooks() is handed to it.
  InstallStartUpConnectionHooks();
  StandInRoot::WriteZcf(Dir("e") + "/Net.zcf", {{"Tolvar/ServerDescription", "Net"},
                                                {"Tolvar/ServerType", "1"},
                                                {"Tolvar/ServerVersion", "0"},
                                                {"Tolvar/ServerLogin", "1"},
                                                {"Tolvar/ServerString", "olap:7000"}});
  root_.WriteConnectionPath(Dir("missing") + ";" + Dir("e"));
  g_Connection.strFullFileName = Dir("e") + "/Net.zcf";
  g_Connection.strUserID = "dan";
  g_Connection.strDomainName = "CORP";
  // The connection file has no identity keys, so the user and domain expected in the plan can come
  // only from this registry entry.
  ASSERT_TRUE(WriteConnectionIdentity());
  const std::string ini = ZadminIniPath().toStdString();
  // Prompting is switched off and a default is named, without extension; with both in place the
  // planner can settle on a connection without the dialog.
  platform::win::WritePrivateProfileString("Tolvar", "ServerPrompt", "0", ini);
  platform::win::WritePrivateProfileString("Tolvar", "ServerDefault", "Net", ini);

  std::optional<SilentConnection> plan = PlanSilentConnection(StartUpHooks());
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->kind, kNetworkServer);
  EXPECT_EQ(plan->serverText, "olap:7000");
  EXPECT_EQ(plan->loginMode, 0);  // a domain login on a started server: no login
  EXPECT_EQ(plan->user, "dan");
  EXPECT_EQ(plan->domain, "CORP");
  EXPECT_EQ(g_Connection.strFullFileName, Dir("e") + "/Net.zcf");

  // A default that names no file shows the dialog instead.
  platform::win::WritePrivateProfileString("Tolvar", "ServerDefault", "Gone", ini);
  // ServerPrompt is still "0" here, so the missing default alone is what leaves the plan empty.
  EXPECT_FALSE(PlanSilentConnection(StartUpHooks()).has_value());
}

}  // namespace
