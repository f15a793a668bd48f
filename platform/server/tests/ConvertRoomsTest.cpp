// The conversion of the packaged applications' databases, over files marked with an
// earlier server version.
#include <algorithm>

#include "DatabaseContent.h"
#include "ServerFixture.h"
#include "Store.h"

namespace divoze {
namespace {

// Database files are made with a chosen server version, converted with VDL.APPCVT and then read
// back from disk. MakeFile leaves each file detached, so the conversion and Marks can open it;
// Marks goes around the session and so sees what was really stored. The log carries both the
// refusals and one line per converted file.
class server_ConvertRooms : public ServerFixture {
 protected:
  wire::Reply D(const std::string& command) { return Run(Director(command)); }
  std::string Path(const std::string& name) const { return (root / "home" / name).string(); }

  // A database file last upgraded by `version`.
  void MakeFile(const std::string& name, int version) {
    const std::string f = Quote(Path(name + ".DB"));
    // The order matters: detach drops what was not committed, so the version mark must be followed
    // by update before it.
    for (const std::string& s : std::vector<std::string>{"dtb create " + f, "dtb attach " + f,
                                 "call db.SetServerVersion('" + name + "', " + std::to_string(version) + ")",
                                 "update", "dtb detach " + name})
      ASSERT_EQ(Run(s).log, "") << s;
  }
  // The version mark and application mark of a file, read with a session of its own.
  std::pair<int, std::string> Marks(const std::string& name) {
    std::unique_ptr<Database> db = Database::Open(Path(name + ".DB"), true);
    // A file never converted has no application mark and gives an empty string.
    return {DatabaseServerVersion(*db), db->store().Meta("application").value_or("")};
  }
  wire::Reply Convert(const std::string& code, const std::string& check, const std::string& data,
                      const std::string& catalog, const std::string& personal) {
    // An application's unused file is sent as an empty literal, not as a path.
    auto arg = [&](const std::string& n) { return n.empty() ? std::string("''") : Quote(Path(n + ".DB")); };
    return D("CALL VDL.APPCVT('" + code + "', " + check + "," + arg(data) + "," + arg(catalog) + "," + arg(personal) +
             ")");
  }
};

TEST_F(server_ConvertRooms, AnEarlierVersionIsReportedOnlyToTheCheckAndUpgradedWithoutIt) {
  MakeFile("DATA", 3);
  MakeFile("CAT", 5);
  MakeFile("MINE", 5);
  // With the check on, one old file stops the whole call: CAT is already at version 5, yet it is
  // not marked either.
  EXPECT_EQ(Convert("DWQ", "YES", "DATA", "CAT", "MINE").log, "FILEVERSION\n");
  EXPECT_EQ(Marks("DATA"), std::make_pair(3, std::string()));
  EXPECT_EQ(Marks("CAT"), std::make_pair(5, std::string()));

  const std::string log = Convert("DWQ", "NO", "DATA", "CAT", "MINE").log;
  // Only DATA was below version 5, so only its line tells of an upgrade.
  EXPECT_EQ(log, "data database " + Path("DATA.DB") + " converted for Tolvar DWQ; upgraded from server version 3 to 5\n" +
                     "catalog database " + Path("CAT.DB") + " converted for Tolvar DWQ\n" + "personal database " +
                     Path("MINE.DB") + " converted for Tolvar DWQ\n");
  EXPECT_EQ(Marks("DATA"), std::make_pair(5, std::string("DWQ")));
  EXPECT_EQ(Marks("MINE"), std::make_pair(5, std::string("DWQ")));
  // Now current: the check goes straight on to the conversion.
  EXPECT_EQ(Convert("ORV", "YES", "DATA", "", "").log,
            "data database " + Path("DATA.DB") + " converted for Orvanta\n");
  // A later conversion replaces the mark DWQ with ORV.
  EXPECT_EQ(Marks("DATA").second, "ORV");
}

TEST_F(server_ConvertRooms, TheFilesEachApplicationUses) {
  // Both files are current, so the check passes and each refusal below comes from the choice of
  // files.
  MakeFile("DATA", 5);
  MakeFile("MINE", 5);
  const struct {
    const char* code;
    const char* data;
    const char* catalog;
    const char* personal;
    const char* says;  // "" for a conversion
  } cases[] = {
      {"RV", "DATA", "", "", ""},
      {"RV", "DATA", "", "MINE", ""},
      {"DWQ", "DATA", "", "MINE", "needs its catalog database"},
      {"ORV", "DATA", "MINE", "", "has no catalog database"},
      {"ORV", "", "", "", "needs its data database"},
      {"ORV", "GONE", "", "", "does not exist"},
      {"XYZ", "DATA", "", "", "no application"},
  };
  for (const auto& c : cases) {
    const std::string log = Convert(c.code, "YES", c.data, c.catalog, c.personal).log;
    if (*c.says) {
      EXPECT_NE(log.find(c.says), std::string::npos) << c.code << ": " << log;
    } else {
      EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
      // There is one line per converted file: RV with DATA and MINE gives 2, with DATA alone 1.
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), *c.personal ? 2 : 1) << log;
    }
  }
  // A file held for writing by another session is refused, and left as it was.
  Session other(*state);
  // Attach without an option takes the file read/write, which is what blocks the conversion.
  ASSERT_EQ(RunIn(other, "dtb attach " + Quote(Path("MINE.DB"))).log, "");
  EXPECT_NE(Convert("RV", "NO", "DATA", "", "MINE").log.find("Another user has Read/Write access"), std::string::npos);
}

}  // namespace
}  // namespace divoze
