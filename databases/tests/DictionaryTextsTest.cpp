// The command texts of the dictionary tools, letter by letter, with names, values, search
// strings, passwords and sources holding ' and \ (quoted for the level they stand at: a
// fetch's literal once, a Director command's argument twice).
#include <gtest/gtest.h>

#include "DictChange.h"
#include "DictionaryCommands.h"
#include "Inspector.h"
#include "NewDatabase.h"
#include "Search.h"
#include "ServerDirectory.h"

namespace {

// Builds command texts and paths from plain values and compares them with the exact expected text,
// without a server or any shared state. A TextCase holds a label for the failure message, the text
// as built and the text wanted. The first test covers quoting, at the level of a fetch's literal
// and at that of a Director command's argument. The second covers how a directory and a file name
// are joined.
struct TextCase {
  const char* what;
  QString sent;
  const char* expected;
};

TEST(DictionaryTexts, EveryCommandQuotesItsValuesAtTheirLevel) {
  // One quote and one backslash. At the first level this becomes o\'k\\x. The second level doubles
  // the backslashes only, not the quote, which gives o\\'k\\\\x.
  const QString odd = QStringLiteral(R"(o'k\x)");
  // The expected texts are raw strings, so backslashes count as written. In a search row the
  // databases are joined by a hyphen, a backslash and the letter n; names are quoted, but that
  // separator is not doubled. The criterion's trailing space in 'Name contains ' is kept. In an
  // inspector write the property and its value share one argument, parted by a comma.
  const TextCase cases[] = {
      {"formatting formula", FormatForQuestion("units_fmt"), R"(obj (hasproperty 'FORMATFOR' 'units_fmt'))"},
      {"formatting formula, odd name", FormatForQuestion(odd), R"(obj (hasproperty 'FORMATFOR' 'o\'k\\x'))"},
      {"stripped", StrippedQuestion("myprog"), R"(obj (stripped 'myprog'))"},
      {"type", TypeQuestion("MYPROG"), R"(Obj(Type 'MYPROG'))"},
      {"data file", DataFileQuestion(odd), R"(Obj (property 'DLFILE' 'o\'k\\x'))"},
      {"rename check", DictCheckCommand("RENAME", "SALES", "units"), R"(Call vdl.DictCheck('RENAME','SALES','units'))"},
      {"delete check, odd", DictCheckCommand("DELETE", "SA'LES", odd),
       R"(Call vdl.DictCheck('DELETE','SA\\'LES','o\\'k\\\\x'))"},
      {"copy", DictChangeCommand("COPY", "SALES", "units", "NewObject"),
       R"(Call vdl.DictChange('COPY','SALES','units','NewObject'))"},
      {"rename, odd", DictChangeCommand("RENAME", "SALES", odd, "n'ew"),
       R"(Call vdl.DictChange('RENAME','SALES','o\\'k\\\\x','n\\'ew'))"},
      {"delete", DictChangeCommand("DELETE", "SALES", "units"), R"(Call vdl.DictChange('DELETE','SALES','units'))"},
      {"inspector load", GetPropertyCommand("units", "ALL", "STANDARD"), R"(Call vdl.GetProperty('units', 'ALL','STANDARD'))"},
      {"inspector load, odd", GetPropertyCommand(odd, "ALL", "ADVANCED"),
       R"(Call vdl.GetProperty('o\\'k\\\\x', 'ALL','ADVANCED'))"},
      {"inspector write", SetPropertyCommand("SALES", "units", "USERDATA", "NO"),
       R"(Call vdl.SetProperty('SALES','units','USERDATA,NO'))"},
      {"inspector write, odd value", SetPropertyCommand("SALES", odd, "DESCRIPTION", R"(It's C:\dir)"),
       R"(Call vdl.SetProperty('SALES','o\\'k\\\\x','DESCRIPTION,It\\'s C:\\\\dir'))"},
      {"search dimensions", SearchDimensionsCommand("SALES"), R"(call db.GetObj('SALES', 'DIMENSION'))"},
      {"search row", SearchRowCommand({"SALES", "BUDGET"}, "Dimensioned by", "PRODUCT", "And"),
       R"(Call sch.Build('SALES-\nBUDGET', 'Dimensioned by', 'PRODUCT', 'And'))"},
      {"search row, odd", SearchRowCommand({"O'NE", R"(T\WO)"}, "Name contains ", R"(it's \x)", ""),
       R"(Call sch.Build('O\\'NE-\nT\\\\WO', 'Name contains ', 'it\\'s \\\\x', ''))"},
      {"search row, no database", SearchRowCommand({}, "Object type", "Model", ""),
       R"(Call sch.Build('', 'Object type', 'Model', ''))"},
      {"new database", NewDatabaseCommand("C:/DATA/SALES"), R"(Call vdl.DBOp('db new', 'C:/DATA/SALES'))"},
      {"new database, odd", NewDatabaseCommand("/d'ir/S"), R"(Call vdl.DBOp('db new', '/d\\'ir/S'))"},
      {"build", RelationalBuildCommand("PROJ1", "Quorvex", "SALESDSN", "scott", "tiger", R"(C:\TOLDB)"),
       R"(Call vdl.dosqlbld('PROJ1','Quorvex','SALESDSN','scott','tiger','C:\\\\TOLDB'))"},
      {"build, odd", RelationalBuildCommand("P", "Quorvex", R"(O'Hara\Books)", "sc'ott", R"(ti'g\er)", "/b"),
       R"(Call vdl.dosqlbld('P','Quorvex','O\\'Hara\\\\Books','sc\\'ott','ti\\'g\\\\er','/b'))"},
  };
  // Compared as standard strings, so a failure prints readable text, and a failing row does not
  // stop the rest.
  for (const TextCase& c : cases) EXPECT_EQ(c.sent.toStdString(), c.expected) << c.what;
}

TEST(DictionaryTexts, DirectoryAndFileNameJoin) {
  const struct {
    const char* directory;
    const char* path;
    const char* logOnDrives;
  } cases[] = {
      {R"(C:\)", "C:/SALES", R"(C:\zadmin.log)"},
      {R"(C:\DATA)", "C:/DATA/SALES", R"(C:\DATA\zadmin.log)"},
      {R"(C:\DATA\)", "C:/DATA/SALES", R"(C:\DATA\zadmin.log)"},
      {"/db", "/db/SALES", R"(/db\zadmin.log)"},
      {"/", "/SALES", R"(\zadmin.log)"},
      {"/home/t dir/", "/home/t dir/SALES", R"(/home/t dir\zadmin.log)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinServerPath(c.directory, "SALES").toStdString(), c.path) << c.directory;
    // With false the log name is joined by a backslash after a trailing separator is dropped, so /
    // gives \zadmin.log. Separators inside the directory stay as they are.
    EXPECT_EQ(BuildLogPath(c.directory, false).toStdString(), c.logOnDrives) << c.directory;
  }
  // With true the join uses a forward slash.
  EXPECT_EQ(BuildLogPath("/data/b", true).toStdString(), "/data/b/zadmin.log");
  EXPECT_EQ(ServerDirectory(R"(C:\)").toStdString(), "C:");
  EXPECT_EQ(ServerDirectory("/d").toStdString(), "/d") << "only a drive root loses its last character";
}

}  // namespace
