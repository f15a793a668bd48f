// The path rules of the server file and directory choosers, as tables of typed text,
// current directory and server system against what results.
#include <gtest/gtest.h>

#include "ChooseFileRules.h"
#include "OutlineItems.h"

namespace {

using Kind = TypedFileName::Kind;

// Each row goes through ResolveTypedFileName with "c:\\" as the third argument, on UNIX rows too.
// A Path result uses forward slashes on both systems, and doubled separators collapse. On a drive
// server "\\work\\a.db" typed in "c:\\data" gives "c:/work/a.db": a leading separator drops the
// current directory but keeps a drive. A pattern keeps its text as typed, while a pattern behind a
// directory, or a "." or ".." part, gets a kind of its own.
TEST(menus_ChooserRules, TypedNamesOnBothSystems) {
  struct Case {
    bool unix;
    const char* typed;
    const char* current;
    Kind kind;
    // Compared for Path and Pattern only; rows of the two other kinds leave it empty, and the text
    // they return is not looked at.
    const char* result;
  } cases[] = {
      // A UNIX server.
      {true, "a.db", "/", Kind::Path, "/a.db"},
      {true, "a.db", "/home/u", Kind::Path, "/home/u/a.db"},
      {true, "/tmp/b.db", "/home/u", Kind::Path, "/tmp/b.db"},
      {true, "sub/a.db", "/home/u", Kind::Path, "/home/u/sub/a.db"},
      {true, "sub//a.db", "/home/u", Kind::Path, "/home/u/sub/a.db"},
      {true, "*.txt", "/home/u", Kind::Pattern, "*.txt"},
      {true, "*.DB, *.db", "/home/u", Kind::Pattern, "*.DB, *.db"},
      {true, "data/*.txt", "/home/u", Kind::PatternWithDirectory, ""},
      {true, "../data", "/home/u", Kind::Unsupported, ""},
      {true, "./data", "/home/u", Kind::Unsupported, ""},
      // A server with drives.
      {false, "a.db", "c:\\", Kind::Path, "c:/a.db"},
      {false, "a.db", "c:\\data", Kind::Path, "c:/data/a.db"},
      {false, "sub\\a.db", "c:\\data", Kind::Path, "c:/data/sub/a.db"},
      {false, "d:", "c:\\data", Kind::Path, "d:/"},
      {false, "d:\\x\\y.db", "c:\\data", Kind::Path, "d:/x/y.db"},
      {false, "\\work\\a.db", "c:\\data", Kind::Path, "c:/work/a.db"},
      {false, "\\\\work\\\\a.db", "c:\\data", Kind::Path, "c:/work/a.db"},
      {false, "*.jxf", "c:\\data", Kind::Pattern, "*.jxf"},
      {false, "data\\*.txt", "c:\\data", Kind::PatternWithDirectory, ""},
      {false, "..\\data\\./x", "c:\\data", Kind::Unsupported, ""},
  };
  for (const Case& c : cases) {
    const TypedFileName r = ResolveTypedFileName(c.typed, c.current, "c:\\", c.unix);
    // The kind is checked for every row, and the streamed text names the failing row, since all
    // rows share this one line.
    EXPECT_EQ(r.kind, c.kind) << c.typed << " in " << c.current;
    if (c.kind == Kind::Path || c.kind == Kind::Pattern) {
      EXPECT_EQ(r.text, c.result) << c.typed << " in " << c.current;
    }
  }
}

// ListingDirectory gives the form with forward slashes, and an empty directory becomes "/".
// ShownDirectory gives the form for the user, with backslashes unless its second argument says
// UNIX.
TEST(menus_ChooserRules, DirectoryForms) {
  EXPECT_EQ(ListingDirectory(""), "/");
  EXPECT_EQ(ListingDirectory("c:\\data\\sub"), "c:/data/sub");
  EXPECT_EQ(ShownDirectory("c:/data/sub", false), "c:\\data\\sub");
  // A doubled separator collapses; the path is never cut to its drive.
  EXPECT_EQ(ShownDirectory("c://data//sub", false), "c:\\data\\sub");
  // The C++ literal holds two backslashes after "c:", so doubled backslashes collapse just as
  // doubled slashes do.
  EXPECT_EQ(ShownDirectory("c:\\\\data", false), "c:\\data");
  EXPECT_EQ(ShownDirectory("/home//u", true), "/home/u");
  EXPECT_EQ(ShownDirectory("/", true), "/");
}

TEST(menus_ChooserRules, FileTypesByServerSystem) {
  QStringList entries;
  for (const RemoteFileType& t : RemoteFileTypes(true)) entries << t.entry + " = " + t.pattern;
  EXPECT_EQ(entries, QStringList({"All Files (*) = *", "Databases (*.DB, *.db) = *.DB, *.db",
                                  "JXF Files (*.JXF, *.jxf) = *.JXF, *.jxf"}));
  // The lookup depends on the server system: this entry text belongs to the drive server's list,
  // while the UNIX entry reads "Databases (*.DB, *.db)". The same text therefore finds nothing on
  // UNIX and gives an empty pattern.
  EXPECT_EQ(PatternOfType("Databases (*.db)", false), "*.db");
  EXPECT_EQ(PatternOfType("Databases (*.db)", true), "");
  // The index points into the list from RemoteFileTypes: 1 is the database entry and 2 the JXF
  // entry. An empty mode, or one in the wrong case, falls back to 0, all files.
  EXPECT_EQ(FileTypeIndexForMode("OPEN_DATABASE_FILE"), 1);
  EXPECT_EQ(FileTypeIndexForMode("OPEN_JXF_FILE"), 2);
  EXPECT_EQ(FileTypeIndexForMode(""), 0);
  EXPECT_EQ(FileTypeIndexForMode("open_jxf_file"), 0);
}

struct Outline {
  controls::OutlineItems items;
  // "text@level" per item, "*" after the selected one, "+" after expanded ones.
  std::string Shape() const {
    std::string s;
    for (int i = 0; i < items.ListCount(); ++i) {
      s += items.List(i).toStdString() + "@" + std::to_string(items.Level(i));
      // The "+" is written before the "*", so an expanded and selected root reads "/@1+* ", with a
      // space closing each item.
      if (items.Expand(i)) s += "+";
      if (items.ListIndex() == i) s += "*";
      s += " ";
    }
    return s;
  }
};

// The server counts levels from 0 and the outline from 1, so {"u", 2} shows as u@3. The item of
// the current directory is selected and its ancestors are expanded. The selected item is expanded
// when rows follow below it; a root is expanded even when it stands alone.
TEST(menus_ChooserRules, OutlineFromTheServersRows) {
  struct Case {
    const char* what;
    bool unix;
    QList<DirectoryRow> rows;
    const char* dir;
    const char* shape;
  } cases[] = {
      {"UNIX directory with subdirectories", true,
       {{"/", 0}, {"home", 1}, {"u", 2}, {"a", 3}, {"b", 3}}, "/home/u", "/@1+ home@2+ u@3+* a@4 b@4 "},
      {"UNIX directory without subdirectories", true, {{"/", 0}, {"home", 1}, {"u", 2}}, "/home/u",
       "/@1+ home@2+ u@3* "},
      {"UNIX root alone", true, {{"/", 0}}, "/", "/@1+* "},
      {"UNIX root with subdirectories", true, {{"/", 0}, {"etc", 1}, {"home", 1}}, "/", "/@1+* etc@2 home@2 "},
      {"drive root", false, {{"c:\\", 0}}, "c:\\", "c:\\@1+* "},
      {"drive directory with subdirectories", false, {{"c:\\", 0}, {"data", 1}, {"x", 2}}, "c:\\data",
       "c:\\@1+ data@2+* x@3 "},
      {"directory ending in a separator", false, {{"c:\\", 0}, {"data", 1}}, "c:\\data\\", "c:\\@1+ data@2* "},
      {"no rows", true, {}, "/", ""},
  };
  for (const Case& c : cases) {
    Outline o;
    // An item from an earlier listing must be gone after the fill, even when the server sends no
    // rows, where the expected shape is empty.
    o.items.AddItem("stale");
    FillDirectoryOutline(o.items, c.rows, c.dir, c.unix);
    EXPECT_EQ(o.Shape(), c.shape) << c.what;
    // Redrawing must be on again after each fill, with or without rows, or the outline would stop
    // showing changes.
    EXPECT_TRUE(o.items.ReDraw());
  }
}

// The path of an item is put together from its own text and those of its ancestors: item 2, "lib"
// under "usr" under "/", gives "/usr/lib".
TEST(menus_ChooserRules, OutlineItemPaths) {
  Outline unix;
  FillDirectoryOutline(unix.items, {{"/", 0}, {"usr", 1}, {"lib", 2}}, "/usr/lib", true);
  EXPECT_EQ(OutlineItemPath(unix.items, 0, true), "/");
  EXPECT_EQ(OutlineItemPath(unix.items, 1, true), "/usr");
  EXPECT_EQ(OutlineItemPath(unix.items, 2, true), "/usr/lib");
  // Index 3 is one past the last item and gives an empty path instead of an error.
  EXPECT_EQ(OutlineItemPath(unix.items, 3, true), "");

  Outline drives;
  FillDirectoryOutline(drives.items, {{"c:\\", 0}, {"data", 1}}, "c:\\data", false);
  // A drive root keeps its backslash, while the items below it come back with forward slashes.
  EXPECT_EQ(OutlineItemPath(drives.items, 0, false), "c:\\");
  EXPECT_EQ(OutlineItemPath(drives.items, 1, false), "c:/data");
}

// Either separator after the drive matches, so "d:/x" finds "d:\\" at index 2. Case counts, so
// "C:\\DATA" does not find "c:\\". No match, or an empty drive list, gives -1.
TEST(menus_ChooserRules, DriveMatchesTheCurrentDirectoryExactly) {
  const QStringList drives{"a:\\", "c:\\", "d:\\"};
  EXPECT_EQ(MatchingDriveIndex(drives, "c:\\data"), 1);
  EXPECT_EQ(MatchingDriveIndex(drives, "d:/x"), 2);
  EXPECT_EQ(MatchingDriveIndex(drives, "C:\\DATA"), -1);
  EXPECT_EQ(MatchingDriveIndex(drives, "/"), -1);
  EXPECT_EQ(MatchingDriveIndex({}, "c:\\"), -1);
}

}  // namespace
