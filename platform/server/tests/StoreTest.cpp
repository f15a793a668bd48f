// The store of a database file: renames and deletes keyed by ids, definitions and their
// refusals, the name order of lists, and the upgrades of files of versions 1 and 3.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "Database.h"
#include "ScratchDirectory.h"
#include "Store.h"

namespace divoze {
namespace {

using store::Coordinates;
using store::Store;

// Gives each test its own scratch directory and, through Made(), a small sales database in it.
// Tests that need another file create or write it under dir and assign db themselves, so db stays
// null until one of the two has happened. CellAt() and the Store references the tests hold all go
// through db, and are valid only while that same Database is open.
class server_Store : public ::testing::Test {
 protected:
  // Dimensions are defined and filled before the variable and the relation that name them, since a
  // definition or coordinate with an unknown name is refused. The result is 3 cells in units and 2
  // in region.area, the numbers the tests count down from. Nothing is committed here; a test that
  // reopens the file has to call Commit() first. The returned reference belongs to db and dies
  // with it.
  Store& Made() {
    Database::Create(dir / "SALES.DB");
    db = Database::Open(dir / "SALES.DB", false);
    Store& s = db->store();
    s.Define("region", "DIMENSION", "TEXT");
    s.AddValues("region", {"North", "South"});
    s.Define("area", "DIMENSION", "TEXT");
    s.AddValues("area", {"Coastal", "Inland"});
    s.Define("product", "DIMENSION", "TEXT");
    s.AddValues("product", {"Tents", "Canoes"});
    s.Define("units", "VARIABLE", "DECIMAL <product region>");
    s.Define("region.area", "RELATION", "AREA <REGION>");
    // These three writes vary what a coordinate text may look like: names and values in any case,
    // and the dimensions in either order, although units is declared <product region>. The third
    // puts a text into a DECIMAL variable, which is kept as a text.
    s.SetData("units", "REGION=North;PRODUCT=Tents", wire::Value::Long(120));
    s.SetData("units", "product=canoes;region=south", wire::Value::Double(4.5));
    s.SetData("units", "PRODUCT=Tents;REGION=South", wire::Value::String("n/a"));
    // A relation's cell is written as the name of a value of its target dimension, here in another
    // case than the "Coastal" that AREA holds.
    s.SetData("region.area", "REGION=North", wire::Value::String("coastal"));
    s.SetData("region.area", "REGION=South", wire::Value::String("Inland"));
    return s;
  }

  // Resolves the coordinate text to value ids with Locate() and asks for a page of that one cell.
  // The variable must exist, because the result of Object() is dereferenced unchecked. A cell that
  // is not there comes back as an NA value rather than as an empty optional, so callers test ->na.
  std::optional<wire::Value> CellAt(const std::string& variable, const std::string& coords) {
    Store& s = db->store();
    const store::ObjectInfo v = *s.Object(variable);
    return s.Cells(v.id, {s.Locate(v, coords)}).at(0);
  }

  // Declared first for two reasons: dir is initialised from its path, and members are destroyed in
  // reverse order, so the directory outlives the open database.
  ScratchDirectory scratch{"divoze-store-"};
  const std::filesystem::path dir = scratch.path();
  std::unique_ptr<Database> db;  // closed before the directory goes
};

// A rename changes the text of a value while its id stays, so cells and relation targets that hold
// the id need no rewriting. The test reads both through the new names.
TEST_F(server_Store, AValueRenamedIsSeenAtOnceInCellsAndRelations) {
  Store& s = Made();
  s.RenameValue("REGION", "north", "Nord");
  EXPECT_EQ(CellAt("units", "PRODUCT=Tents;REGION=nord"), wire::Value::Long(120));
  EXPECT_EQ(s.Values("region"), (std::vector<std::string>{"Nord", "South"}));

  s.RenameValue("area", "COASTAL", "Shore");
  const store::ObjectInfo rel = *s.Object("REGION.AREA");
  const store::ObjectInfo region = *s.Object("region");
  // One entry per region is asked for, and the answers come back in the same order: targets[0] is
  // for Nord, targets[1] for South.
  const auto targets = s.RelationValues(rel.id, {{*s.ValueIdOf(region.id, "Nord")}, {*s.ValueIdOf(region.id, "South")}});
  // ASSERT rather than EXPECT, because both optionals are dereferenced next.
  ASSERT_TRUE(targets.at(0) && targets.at(1));
  EXPECT_EQ(s.ValueText(*targets[0]), "Shore");
  EXPECT_EQ(s.ValueText(*targets[1]), "Inland");

  EXPECT_THROW(s.RenameValue("region", "Nord", "south"), CommandError);  // taken, in any case
}

TEST_F(server_Store, AValueDeletedTakesItsCellsParentsAndLabels) {
  Store& s = Made();
  const store::ObjectInfo region = *s.Object("region");
  // The ids are taken before the delete, since afterwards the name no longer leads to the old id,
  // and the checks below must ask for exactly that id.
  const store::ValueId north = *s.ValueIdOf(region.id, "North");
  const store::ValueId south = *s.ValueIdOf(region.id, "South");
  s.AddValues("region", {"All"});
  const store::ValueId all = *s.ValueIdOf(region.id, "All");
  const store::HierarchyId h = s.PutHierarchy("region", "Standard", "by area", true);
  // The parent is the first member of a place; nullopt puts All at the top. All is placed before
  // the two regions that name it as parent.
  s.SetHierarchyPlace(h, all, {std::nullopt, 1, 1});
  s.SetHierarchyPlace(h, north, {all, 1, 2});
  s.SetHierarchyPlace(h, south, {all, 2, 2});
  s.SetLabels("region", "North", "N", "The north");

  s.DeleteValue("region", "North");
  EXPECT_EQ(s.Values("region"), (std::vector<std::string>{"South", "All"}));
  // Of the 3 cells of units just one, Tents/North with 120, lies at North, so 2 remain. In
  // region.area the cell of North goes and that of South stays.
  EXPECT_EQ(s.CellCount(s.Object("units")->id), 2);
  EXPECT_EQ(s.CellCount(s.Object("region.area")->id), 1);
  EXPECT_FALSE(s.HierarchyPlaceOf(h, north));
  EXPECT_EQ(s.HierarchyChildren(h, all), std::vector<store::ValueId>{south});
  EXPECT_EQ(s.Labels(north), (std::pair<std::optional<std::string>, std::optional<std::string>>{}));
  // Ids are never handed out again, so nothing can take over what was the old value's.
  s.AddValues("region", {"North"});
  // The new North must get an id of its own. With the old id, the place, labels or cells of the
  // deleted value could reappear under it.
  EXPECT_NE(*s.ValueIdOf(region.id, "North"), north);
  EXPECT_EQ(CellAt("units", "PRODUCT=Tents;REGION=North")->na, true);

  // A value that is the target of a relation takes the relation's value with it.
  s.DeleteValue("area", "Inland");
  // The one cell left was South, which points to Inland. North's cell went with North above, so
  // the count falls from 1 to 0.
  EXPECT_EQ(s.CellCount(s.Object("region.area")->id), 0);

  // Deleting its parent moves a child to the top.
  s.DeleteValue("region", "All");
  // The child keeps its place in the hierarchy and loses only the parent: HierarchyPlaceOf() must
  // still answer for south, as it is dereferenced here.
  EXPECT_EQ(s.HierarchyPlaceOf(h, south)->parent, std::nullopt);
}

// Deletes values from the middle, last and first dimension of a three-dimensional variable in
// turn, then reads back the whole original grid. The counts alone would not show whether the right
// cells went.
TEST_F(server_Store, AValueDeletedAtAnyPositionOfItsVariablesTakesExactlyItsCells) {
  Database::Create(dir / "WIDE.DB");
  db = Database::Open(dir / "WIDE.DB", false);
  Store& s = db->store();
  // More than 255 stores, so that the ids run past a byte of the cells' keys.
  const char* const dims[] = {"store", "item", "week"};
  const int sizes[] = {300, 4, 3};
  // Both arrays are indexed by dimension and then by the value's number, so ids[0][255] belongs to
  // "store255". The ids are kept because the final page also asks for deleted values.
  std::vector<std::string> names[3];
  std::vector<store::ValueId> ids[3];
  for (int d = 0; d < 3; ++d) {
    s.Define(dims[d], "DIMENSION", "TEXT");
    for (int i = 0; i < sizes[d]; ++i) names[d].push_back(dims[d] + std::to_string(i));
    s.AddValues(dims[d], names[d]);
    for (const std::string& n : names[d]) ids[d].push_back(*s.ValueIdOf(s.Object(dims[d])->id, n));
  }
  s.Define("sales", "VARIABLE", "DECIMAL <store item week>");
  const store::ObjectId sales = s.Object("sales")->id;
  // Fills 300 * 4 * 3 = 3600 cells. With b below 4 and c below 3, a * 100 + b * 10 + c differs for
  // each cell: store5, item2, week1 holds 521. A cell that turned up at the wrong coordinates
  // would show by its number.
  for (int a = 0; a < sizes[0]; ++a)
    for (int b = 0; b < sizes[1]; ++b)
      for (int c = 0; c < sizes[2]; ++c)
        s.SetData("sales", "STORE=" + names[0][a] + ";ITEM=" + names[1][b] + ";WEEK=" + names[2][c],
                  wire::Value::Long(a * 100 + b * 10 + c));

  // The deletes add up, so the order of the cases matters: without item2 there are 300 * 3 * 3 =
  // 2700 cells, without week0 1800, without store255 299 * 3 * 2 = 1794, and without store0 1788.
  struct Case {
    int dimension, index;
    std::int64_t cellsLeft;
  } cases[] = {{1, 2, 300 * 3 * 3}, {2, 0, 300 * 3 * 2}, {0, 255, 299 * 3 * 2}, {0, 0, 298 * 3 * 2}};
  for (const Case& c : cases) {
    s.DeleteValue(dims[c.dimension], names[c.dimension][static_cast<std::size_t>(c.index)]);
    EXPECT_EQ(s.CellCount(sales), c.cellsLeft) << names[c.dimension][static_cast<std::size_t>(c.index)];
  }
  // The page names all 3600 original coordinates, deleted ids included, and expected is built
  // alongside it in the same order.
  std::vector<Coordinates> page;
  std::vector<wire::Value> expected;
  for (int a = 0; a < sizes[0]; ++a)
    for (int b = 0; b < sizes[1]; ++b)
      for (int c = 0; c < sizes[2]; ++c) {
        page.push_back({ids[0][a], ids[1][b], ids[2][c]});
        // Repeats the four deletes of cases as a condition; a change to one needs the same change
        // in the other.
        const bool gone = a == 255 || a == 0 || b == 2 || c == 0;
        expected.push_back(gone ? wire::Value::NA(wire::FieldType::String) : wire::Value::Long(a * 100 + b * 10 + c));
      }
  // Cells() answers one value per coordinate in the order asked, which lets the vectors be
  // compared whole: 1788 numbers, and NA for the rest.
  EXPECT_EQ(s.Cells(sales, page), expected);
}

// Names are looked up without regard to case, but the new name is listed as it was typed. Cells
// and program lines must be reachable under the new name without being written again.
TEST_F(server_Store, AnObjectRenamedKeepsItsCellsAndProgramLines) {
  Store& s = Made();
  s.SaveProgram("report", "PROGRAM", {"show 'a'", "show 'b'"});
  s.RenameObject("UNITS", "Sold");
  s.RenameObject("report", "Summary");
  EXPECT_FALSE(s.Object("units"));
  EXPECT_EQ(CellAt("sold", "PRODUCT=Canoes;REGION=South"), wire::Value::Double(4.5));
  EXPECT_EQ(s.ProgramLines("SUMMARY"), (std::vector<std::string>{"show 'a'", "show 'b'"}));
  EXPECT_EQ(s.ObjectNames("VARIABLE", false), std::vector<std::string>{"Sold"});
  // A renamed dimension stays the dimension of its variables.
  s.RenameObject("product", "item");
  // The definition was written as <product region>; the names are now read as item and region, in
  // the same order.
  EXPECT_EQ(s.Object("sold")->dimensionNames, (std::vector<std::string>{"item", "region"}));
  // Refused because region already holds that name in another case.
  EXPECT_THROW(s.RenameObject("Sold", "REGION"), CommandError);
}

TEST_F(server_Store, AnObjectDeletedTakesWhatIsItsAndADimensionInUseIsKept) {
  Store& s = Made();
  // units is still dimensioned by product here. The same call succeeds below, once units is gone.
  EXPECT_THROW(s.DeleteObject("product"), CommandError);
  s.SetProperty("units", "description", "Units sold");
  // Kept so that the cells and properties can be asked for by id after the name is gone.
  const store::ObjectId units = s.Object("units")->id;
  s.DeleteObject("units");
  EXPECT_FALSE(s.Object("units"));
  EXPECT_EQ(s.CellCount(units), 0);
  EXPECT_TRUE(s.Properties(units).empty());
  s.DeleteObject("product");
  // Values() of a name that no longer exists answers an empty list and does not throw.
  EXPECT_TRUE(s.Values("product").empty());
  EXPECT_EQ(s.ObjectNames("DIMENSION", false), (std::vector<std::string>{"area", "region"}));
}

// Checks first what a good definition reads back as, then that each bad write throws CommandError
// and leaves no object, value or cell behind.
TEST_F(server_Store, DefinitionsAndCoordinatesAreCheckedAndARefusalLeavesNothing) {
  Store& s = Made();
  const store::ObjectInfo units = *s.Object("UNITS");
  EXPECT_EQ(units.definition.kind, "VARIABLE");
  EXPECT_EQ(units.definition.dataType, "DECIMAL");
  EXPECT_EQ(units.dimensionNames, (std::vector<std::string>{"product", "region"}));
  // The dimension list takes a comma and a line break as separators. For a formula the text after
  // ">" is its equation, whereas the same place in a variable's definition must be empty, as a
  // case below shows.
  s.Define("revenue", "FORMULA", "DECIMAL <product,\nregion> units * price");
  EXPECT_EQ(s.Object("revenue")->definition.equation, "units * price");
  EXPECT_EQ(s.Object("revenue")->definition.dimensions.size(), 2u);
  // Every part of a full definition reads back as written.
  store::ObjectDefinition full{"VARIABLE", "INTEGER", {s.Object("region")->id}, 12, "INPLACE", "<REGION>",
                               "Units by region", "", true};
  s.Define("stock", full);
  // The key reads back in upper case as PARENTREL, the value as typed. No object named
  // region.parent is defined in this test, and the entry is accepted all the same.
  s.SetSupport("stock", "parentrel", "region.parent");
  const store::ObjectInfo stock = *s.Object("STOCK");
  EXPECT_EQ(stock.definition.width, 12);
  EXPECT_EQ(stock.definition.storageClass, "INPLACE");
  EXPECT_EQ(stock.definition.sparsity, "<REGION>");
  EXPECT_EQ(stock.definition.ld, "Units by region");
  EXPECT_TRUE(stock.definition.installed);
  EXPECT_EQ(stock.dimensionNames, std::vector<std::string>{"region"});
  EXPECT_EQ(s.Support(stock.id), (std::vector<std::pair<std::string, std::string>>{{"PARENTREL", "region.parent"}}));

  // The writes are held as functions so that one loop can run them all and name the failing one.
  // They share the store and run in order, so a case that wrongly left something behind could
  // disturb the later ones; the checks after the loop look for that.
  struct Case {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"unknown dimension", [&] { s.Define("x", "VARIABLE", "DECIMAL <product month>"); }},
      {"unclosed list", [&] { s.Define("x", "VARIABLE", "DECIMAL <product"); }},
      {"text after the list", [&] { s.Define("x", "VARIABLE", "DECIMAL <product> extra"); }},
      {"name taken in another case", [&] { s.Define("Units", "DIMENSION", ""); }},
      {"no such kind", [&] { s.Define("x", "CUBE", ""); }},
      {"a coordinate missing", [&] { s.SetData("units", "PRODUCT=Tents", wire::Value::Long(1)); }},
      {"a dimension given twice", [&] { s.SetData("units", "PRODUCT=Tents;REGION=North;product=Tents", wire::Value::Long(1)); }},
      {"a value not there", [&] { s.SetData("units", "PRODUCT=Kayaks;REGION=North", wire::Value::Long(1)); }},
      {"not DIM=VALUE", [&] { s.SetData("units", "Tents;North", wire::Value::Long(1)); }},
      {"a relation's value not in its dimension", [&] { s.SetData("region.area", "REGION=North", wire::Value::String("Alpine")); }},
      {"data of a dimension", [&] { s.SetData("product", "", wire::Value::Long(1)); }},
      {"an empty value among others", [&] { s.AddValues("product", {"Kayaks", ""}); }},
  };
  for (const Case& c : cases) EXPECT_THROW(c.write(), CommandError) << c.what;
  // Four of the cases try to define x, each failing at a different point; none may leave the
  // object.
  EXPECT_FALSE(s.Object("x"));
  // In the list {"Kayaks", ""} the good value comes first, so its absence shows that AddValues()
  // adds the whole list or nothing.
  EXPECT_EQ(s.Values("product"), (std::vector<std::string>{"Tents", "Canoes"}));
  EXPECT_EQ(s.CellCount(units.id), 3);

  // NA removes a cell; a text cell stays a text.
  s.SetData("units", "PRODUCT=Tents;REGION=North", wire::Value::NA(wire::FieldType::Double));
  // Down from 3: writing NA deletes the cell instead of storing a missing value.
  EXPECT_EQ(s.CellCount(units.id), 2);
  EXPECT_EQ(CellAt("units", "PRODUCT=Tents;REGION=South"), wire::Value::String("n/a"));
}

TEST_F(server_Store, NamesListInUpperCaseOrdinalOrderAndValuesKeepTheirPositions) {
  Store& s = Made();
  // Defined out of order on purpose. Compared as AA, AAB, A_B and ZED, the third letters decide
  // between AAB and A_B: B is 66 and _ is 95, while a lower-case b would be 98.
  for (const char* n : {"a_b", "AAB", "Zed", "aa"}) s.Define(n, "PROGRAM", "");
  // Ordinal upper case puts A before _ (a lower-case fold would put _ first).
  EXPECT_EQ(s.ObjectNames("program", false), (std::vector<std::string>{"aa", "AAB", "a_b", "Zed"}));
  // The result counts the values really added. TENTS is there already in another case and the
  // second Kayaks repeats the first, so 2 of the 4 count. Repeats are skipped rather than refused,
  // and new values go to the end.
  EXPECT_EQ(s.AddValues("product", {"Kayaks", "TENTS", "Kayaks", "Bikes"}), 2);
  EXPECT_EQ(s.Values("product"), (std::vector<std::string>{"Tents", "Canoes", "Kayaks", "Bikes"}));
}

TEST_F(server_Store, ChangesLastOnlyOnceCommitted) {
  Store& s = Made();
  db->Commit();
  s.AddValues("product", {"Kayaks"});
  // Closes the database with Kayaks not committed. From here on s refers to a store that is gone,
  // which is why the lines below go through db again.
  db.reset();
  db = Database::Open(dir / "SALES.DB", true);
  EXPECT_EQ(db->store().Values("product"), (std::vector<std::string>{"Tents", "Canoes"}));
  // The file is now open read-only, and the write is refused as a CommandError.
  EXPECT_THROW(db->store().AddValues("product", {"Kayaks"}), CommandError);
}

// A file as the first format wrote it.
void MakeVersion1(const std::filesystem::path& file) {
  sqlite3* h = nullptr;
  // A failed ASSERT returns from this helper only, not from the test that called it; the test then
  // goes on and fails at its own checks.
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  // In this format everything is keyed by name and each cell value is a text. The rows are chosen
  // to test the conversion: values and program lines inserted against their order, a cell at
  // Kayaks, which product does not hold, and the text '007' in a TEXT variable.
  const char* sql =
      "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "INSERT INTO meta VALUES('format', 'tolvar'), ('version', '1'), ('server_version', '4');"
      "CREATE TABLE objects(name TEXT PRIMARY KEY COLLATE NOCASE, type TEXT NOT NULL);"
      "CREATE TABLE program_lines(object TEXT NOT NULL COLLATE NOCASE, line INTEGER NOT NULL, text TEXT NOT NULL,"
      " PRIMARY KEY(object, line));"
      "CREATE TABLE object_props(object TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE,"
      " value TEXT NOT NULL, PRIMARY KEY(object, key));"
      "CREATE TABLE dimension_values(dimension TEXT NOT NULL COLLATE NOCASE, position INTEGER NOT NULL,"
      " value TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY(dimension, value));"
      "CREATE TABLE cells(variable TEXT NOT NULL COLLATE NOCASE, coords TEXT NOT NULL COLLATE NOCASE,"
      " value TEXT NOT NULL, PRIMARY KEY(variable, coords));"
      "INSERT INTO objects VALUES('units', 'VARIABLE'), ('product', 'DIMENSION'), ('report', 'PROGRAM'),"
      " ('label', 'VARIABLE');"
      "INSERT INTO object_props VALUES('units', 'DEFINITION', 'DECIMAL <product>'), ('units', 'USERDATA', 'NO'),"
      " ('product', 'DEFINITION', 'TEXT'), ('label', 'DEFINITION', 'TEXT <product>');"
      "INSERT INTO dimension_values VALUES('product', 2, 'Canoes'), ('product', 1, 'Tents');"
      "INSERT INTO cells VALUES('units', 'PRODUCT=Tents', '120'), ('units', 'PRODUCT=Canoes', '4.5'),"
      " ('units', 'PRODUCT=Kayaks', '7'), ('label', 'PRODUCT=Tents', '007');"
      "INSERT INTO program_lines VALUES('report', 2, 'show 2'), ('report', 1, 'show 1');";
  ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(h);
}

TEST_F(server_Store, AVersion1FileIsUpgradedInPlaceWithNothingLost) {
  MakeVersion1(dir / "OLD.DB");
  db = Database::Open(dir / "OLD.DB", true);  // read-only attach upgrades too
  Store& s = db->store();
  // An empty kind lists the objects of all kinds together, in name order.
  EXPECT_EQ(s.ObjectNames("", false), (std::vector<std::string>{"label", "product", "report", "units"}));
  // With true the list leaves out units, which the old file marks with USERDATA 'NO'.
  EXPECT_EQ(s.ObjectNames("VARIABLE", true), std::vector<std::string>{"label"});
  EXPECT_EQ(s.Values("product"), (std::vector<std::string>{"Tents", "Canoes"}));
  EXPECT_EQ(s.ProgramLines("report"), (std::vector<std::string>{"show 1", "show 2"}));
  EXPECT_EQ(s.Meta("server_version"), "4");
  EXPECT_EQ(s.Object("units")->dimensionNames, std::vector<std::string>{"product"});
  // The stored texts are turned into typed values: '120' becomes a whole number and '4.5' a
  // double. The label is TEXT, so '007' must keep its zeros and not become 7.
  EXPECT_EQ(CellAt("units", "PRODUCT=Tents"), wire::Value::Long(120));
  EXPECT_EQ(CellAt("units", "PRODUCT=Canoes"), wire::Value::Double(4.5));
  EXPECT_EQ(CellAt("label", "PRODUCT=Tents"), wire::Value::String("007"));
  // Closed so that the file can be looked at directly with SQLite, as the table read below is not
  // reached through Store.
  db.reset();

  // The cell of a value the dimension does not hold is kept aside, not dropped.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(dir.string().append("/OLD.DB").c_str(), &h), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  // The three columns are joined into one text so that a single comparison covers the row. The
  // second step must answer SQLITE_DONE, which shows that Kayaks was the only cell set aside.
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT variable || ' ' || coords || ' ' || value FROM v1_unmapped_cells", -1, &q,
                               nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "units PRODUCT=Kayaks 7");
  EXPECT_EQ(sqlite3_step(q), SQLITE_DONE);
  // The statement is finalized first, because sqlite3_close() refuses to close a connection that
  // still has one.
  sqlite3_finalize(q);
  sqlite3_close(h);
}

// A file as version 3 wrote it: cells keyed by their value ids as decimal texts joined by
// ',', each listed under its coordinates in cell_coords. The ids 9/10 and 99/100 sort
// apart as texts and as numbers.
void MakeVersion3(const std::filesystem::path& file, const char* unitsCoords = "'9,99'") {
  // Starts from a file of the current format and puts back only the old cell tables and version
  // number. The inserts into objects, object_dims and dim_values therefore follow the current
  // schema and must change with it.
  Database::Create(file);
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
  // unitsCoords is pasted in as an SQL literal, its quotes included, so a caller can damage the
  // first cell's key. The relation's cell has no value but a target: best at Feb (10) points to
  // Tents (99).
  const std::string sql =
      "DROP TABLE cells;"
      "CREATE TABLE cells(id INTEGER PRIMARY KEY, object INTEGER NOT NULL, coords TEXT NOT NULL, value, target INTEGER);"
      "CREATE UNIQUE INDEX cells_by_coords ON cells(object, coords);"
      "CREATE INDEX cells_by_target ON cells(target) WHERE target IS NOT NULL;"
      "CREATE TABLE cell_coords(value INTEGER NOT NULL, cell INTEGER NOT NULL, PRIMARY KEY(value, cell)) WITHOUT ROWID;"
      "UPDATE meta SET value = '3' WHERE key = 'version';"
      "INSERT INTO objects(id, name, name_key, kind, data_type) VALUES(1, 'month', 'MONTH', 'DIMENSION', 'TEXT'),"
      " (2, 'product', 'PRODUCT', 'DIMENSION', 'TEXT'), (3, 'units', 'UNITS', 'VARIABLE', 'DECIMAL'),"
      " (4, 'best', 'BEST', 'RELATION', 'PRODUCT');"
      "INSERT INTO object_dims VALUES(3, 1, 1), (3, 2, 2), (4, 1, 1);"
      "INSERT INTO dim_values(id, dimension, position, value, value_key) VALUES(9, 1, 1, 'Jan', 'JAN'),"
      " (10, 1, 2, 'Feb', 'FEB'), (99, 2, 1, 'Tents', 'TENTS'), (100, 2, 2, 'Canoes', 'CANOES');"
      "INSERT INTO cells VALUES(1, 3, " + std::string(unitsCoords) + ", 120, NULL), (2, 3, '10,100', 4.5, NULL),"
      " (3, 3, '9,100', 'n/a', NULL), (4, 4, '10', NULL, 99);"
      "INSERT INTO cell_coords VALUES(9, 1), (99, 1), (10, 2), (100, 2), (9, 3), (100, 3), (10, 4);";
  ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
  sqlite3_close(h);
}

TEST_F(server_Store, AVersion3FileIsRekeyedInPlaceWithItsCells) {
  MakeVersion3(dir / "OLD.DB");
  db = Database::Open(dir / "OLD.DB", false);
  Store& s = db->store();
  EXPECT_EQ(CellAt("units", "MONTH=Jan;PRODUCT=Tents"), wire::Value::Long(120));
  EXPECT_EQ(CellAt("units", "MONTH=Feb;PRODUCT=Canoes"), wire::Value::Double(4.5));
  EXPECT_EQ(CellAt("units", "MONTH=Jan;PRODUCT=Canoes"), wire::Value::String("n/a"));
  EXPECT_EQ(CellAt("units", "MONTH=Feb;PRODUCT=Tents")->na, true);
  const store::ObjectInfo best = *s.Object("best");
  // The ids written into the old file, 9, 10 and 99, are still valid after the upgrade. The
  // relation has no cell at Jan, hence nullopt, and points to Tents at Feb.
  EXPECT_EQ(s.RelationValues(best.id, {{9}, {10}}), (std::vector<std::optional<store::ValueId>>{std::nullopt, 99}));
  EXPECT_EQ(s.Meta("version"), "4");

  // The upgraded cells are written over, and go with their values, as new ones do.
  s.SetData("units", "MONTH=Jan;PRODUCT=Tents", wire::Value::Long(130));
  // Still 3, not 4: the write must find the upgraded cell under its new key and replace it. A key
  // built differently by the upgrade would leave two cells for the same coordinates.
  EXPECT_EQ(s.CellCount(s.Object("units")->id), 3);
  s.DeleteValue("product", "Canoes");
  // Two of the three cells lie at Canoes, Feb with 4.5 and Jan with the text.
  EXPECT_EQ(s.CellCount(s.Object("units")->id), 1);
  EXPECT_EQ(CellAt("units", "MONTH=Jan;PRODUCT=Tents"), wire::Value::Long(130));
  s.DeleteValue("product", "Tents");
  // Tents is not a coordinate of best but the target of its one cell, so the cell goes by way of
  // its target.
  EXPECT_EQ(s.CellCount(best.id), 0);
  db.reset();

  // Coordinates that are not value ids stop the upgrade, which leaves the file as it was.
  MakeVersion3(dir / "BAD.DB", "'9,x'");
  // EXPECT_THROW would not give access to the message, so the exception is caught by hand and
  // ADD_FAILURE marks the case where the open succeeds.
  try {
    Database::Open(dir / "BAD.DB", false);
    ADD_FAILURE() << "opened";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("could not be upgraded: the cell coordinates \"9,x\" are not value ids"),
              std::string::npos)
        << e.what();
  }
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "BAD.DB").c_str(), &h), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  // Reads the version and the number of cell_coords rows as one text. "3 7" means that the version
  // was not raised and that the old table is still there with its seven rows: two for each of the
  // three units cells and one for best.
  ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT (SELECT value FROM meta WHERE key = 'version') || ' ' || count(*) FROM cell_coords",
                               -1, &q, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "3 7");
  sqlite3_finalize(q);
  sqlite3_close(h);
}

// Two files are refused for different reasons: one is not a SQLite file at all, the other has the
// right format mark but a version above the current 4.
TEST_F(server_Store, FilesOfAnotherKindAreRefusedWithAClearMessage) {
  const std::filesystem::path text = dir / "NOTES.DB";
  { std::FILE* f = std::fopen(text.c_str(), "w"); std::fputs("just text", f); std::fclose(f); }
  try {
    Database::Open(text, false);
    ADD_FAILURE() << "opened";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a Tolvar database"), std::string::npos) << e.what();
  }
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "LATER.DB").c_str(), &h), SQLITE_OK);
  // Two rows of meta are enough here, as the version has to be refused before any other table is
  // needed.
  sqlite3_exec(h, "CREATE TABLE meta(key, value); INSERT INTO meta VALUES('format', 'tolvar'), ('version', '9')",
               nullptr, nullptr, nullptr);
  sqlite3_close(h);
  try {
    Database::Open(dir / "LATER.DB", false);
    ADD_FAILURE() << "opened";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("made by a later server"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace divoze
