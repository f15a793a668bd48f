// The interchange programs run in this process: files written, listed and read back into
// another database whole, the batches of an export, overwriting, damaged files, the
// import's modes and its object lists.
#include <fstream>
#include <iterator>
#include <map>

#include "Lexer.h"
#include "ServerFixture.h"
#include "Store.h"

namespace divoze {
namespace {

namespace fs = std::filesystem;

// The tests take objects from one database through a JXF file into another and compare what
// arrives with what was there. MakeSource fills SRC, Export writes the file in one or more
// numbered batches, MakeTarget attaches an empty database ahead of the others, and Import fills
// whichever database is first. Results are checked on three levels: the reply's log and value, the
// bytes of the file, and the object images read straight from the store. All files, databases
// included, lie in the home directory under the fixture's root.
class server_InterchangeRooms : public ServerFixture {
 protected:
  wire::Reply D(const std::string& command) { return Run(Director(command)); }

  static std::vector<std::string> Rows(const wire::Reply& r) { return ListRows(r); }
  static wire::Value Value(const wire::Reply& r) { return FirstValue(r); }

  fs::path Home() const { return root / "home"; }
  // Adds no extension, so it serves for .DB files and for JXF files alike.
  std::string Jxf(const std::string& name) const { return (Home() / name).string(); }

  // Runs statements outside the Director; each must succeed.
  void Script(const std::vector<std::string>& statements) {
    // A failed ASSERT leaves only this helper; the test that called it goes on with its next
    // statement.
    for (const std::string& s : statements) ASSERT_EQ(Run(s).log, "") << s;
  }

  // A database with one object of every type, texts that need escapes in a file
  // (quote, backslash, TAB, line breaks, an accented letter), labels, a hierarchy, cells of
  // three kinds, relation values, a program and a stripped one.
  void MakeSource() {
    // Makes ten objects, the number the tests that export ALL expect: three dimensions, units,
    // revenue, region.area, best, plan, report and hidden.
    const std::string f = Quote(Jxf("SRC.DB"));
    // The order counts: dimensions and their values come before the objects and cells that use
    // them, and each vb.Text comes right before the SaveObj that saves it. hidden is stripped
    // last, once it has a body to hide.
    Script({"dtb create " + f, "dtb attach " + f,
            "call db.Define('SRC', 'product', 'DIMENSION', 'TEXT')",
            "call db.AddValues('SRC', 'product', 'Tents', 'Can\\'oes', 'Back\\\\slash', 'Caf\xc3\xa9')",
            "call db.Define('SRC', 'region', 'DIMENSION', 'TEXT')",
            "call db.AddValues('SRC', 'region', 'North', 'South')",
            "call db.Define('SRC', 'area', 'DIMENSION', 'TEXT')",
            "call db.AddValues('SRC', 'area', 'Coastal', 'Inland')",
            "call db.Define('SRC', 'units', 'VARIABLE', 'DECIMAL <product region>')",
            "call db.SetData('SRC', 'units', 'PRODUCT=Tents;REGION=North', 120)",
            "call db.SetData('SRC', 'units', 'PRODUCT=Can\\'oes;REGION=South', 4.25)",
            "call db.SetData('SRC', 'units', 'PRODUCT=Caf\xc3\xa9;REGION=North', 'tab\there\nand a line')",
            "call db.SetProperty('SRC', 'units', 'DESCRIPTION', 'Units \\'sold\\' \\\\ per\tregion')",
            "call db.Define('SRC', 'revenue', 'FORMULA', 'DECIMAL <product region> units * 2')",
            "call db.Define('SRC', 'region.area', 'RELATION', 'AREA <REGION>')",
            "call db.SetData('SRC', 'region.area', 'REGION=North', 'Coastal')",
            "call db.Define('SRC', 'best', 'VALUESET', 'PRODUCT')",
            "call db.Define('SRC', 'plan', 'MODEL', 'DIMENSION region')",
            "vb.Text='show \\'Caf\xc3\xa9 \\\\ ready\\'-\n\tshow 2'", "call vdl.SaveObj('report')",
            "vb.Text='secret body'", "call vdl.SaveObj('hidden')",
            "call db.SetProperty('SRC', 'hidden', 'STRIPPED', 'YES')"});
    store::Store& s = Src();
    // Labels are written through the store. Tents gets no long label at all, while the accented
    // value gets an empty short one, so the round trip must keep "none" and "empty" apart.
    s.SetLabels("product", "Tents", std::string("Tent"), std::nullopt);
    s.SetLabels("product", "Caf\xc3\xa9", std::string(""), std::string("A caf\xc3\xa9\twith a tab"));
    const store::ObjectInfo product = *s.Object("product");
    // A hierarchy with one named level and two placed values: Tents has no parent, and Can'oes has
    // Tents as its parent, given by value id, which is why the values must exist by now.
    const store::HierarchyId h = s.PutHierarchy("product", "Std", "Standard \\ roll-up", true);
    s.SetHierarchyLevel(h, 1, "All");
    s.SetHierarchyPlace(h, *s.ValueIdOf(product.id, "Tents"), {std::nullopt, 1, 1});
    s.SetHierarchyPlace(h, *s.ValueIdOf(product.id, "Can'oes"), {*s.ValueIdOf(product.id, "Tents"), 1, 2});
    Script({"update"});
  }

  // Find's result is used without a check, so SRC must be attached, that is, MakeSource must have
  // run.
  store::Store& Src() { return session->databases().Find("SRC")->store(); }
  // The database must be attached under this name. Callers ask again after a detach and attach
  // instead of keeping the reference.
  store::Store& Store(const std::string& db) { return session->databases().Find(db)->store(); }

  // An empty database, attached first in the search order.
  void MakeTarget(const std::string& name) {
    // The word first matters: Import names no target and writes into the first database, which
    // would otherwise still be the source.
    const std::string f = Quote(Jxf(name + ".DB"));
    Script({"dtb create " + f, "dtb attach " + f + " first"});
  }

  // Every object of a database, by name, as it keeps them.
  std::map<std::string, store::ObjectImage> Images(const std::string& db) {
    // Collects the ids of all names and then reads the images in one call. Keying them by name
    // makes two databases comparable although their ids and storage order may differ.
    store::Store& s = Store(db);
    std::vector<store::ObjectId> ids;
    for (const std::string& n : s.ObjectNames("", false)) ids.push_back(s.Object(n)->id);
    std::map<std::string, store::ObjectImage> out;
    s.ReadImages(ids, [&](const store::ObjectImage& o) { out.emplace(o.name, o); });
    return out;
  }

  // k is the batch number, from 1 on for each file. ADD only hands over names and takes no
  // database; any other op ends the call with one. The names come with a leading blank, so
  // Export("EXPORT", " PLAN", 3, path, "REWRITE", " SRC") sends 'EXPORT', ' PLAN', 3, the path,
  // 'REWRITE' and ' SRC'.
  wire::Reply Export(const std::string& op, const std::string& names, int k, const std::string& path,
                     const std::string& overwrite, const std::string& db = "") {
    std::string cmd = "Call JXF.Export('" + op + "', '" + names + "', " + std::to_string(k) + " , " + Quote(path) +
                      " , '" + overwrite + "'";
    if (op != "ADD") cmd += " , '" + db + "'";
    return D(cmd + ")");
  }
  // The names are part of a phrase: "PLAN " gives 'Import PLAN from JXF file '. They must end with
  // a blank, or the last name would run into "from".
  wire::Reply Import(const std::string& names, const std::string& path, const std::string& mode) {
    return D("Call jxf.import ('Import " + names + "from JXF file ', " + Quote(path) + " , '" + mode + "')");
  }

  // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty text and
  // no failure, so tests check separately that a file exists.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

// The main round trip: everything in SRC, with its awkward characters, labels and hierarchy, must
// arrive equal in DST.
TEST_F(server_InterchangeRooms, ExportedObjectsComeBackIdenticalInAnEmptyDatabase) {
  MakeSource();
  const std::string path = Jxf("ALL.JXF");
  const wire::Reply all = Export("ALL", "", 1, path, "NOREWRITE", "SRC");
  EXPECT_NE(all.log.find("*SUCCESS 10 objects of database SRC"), std::string::npos) << all.log;
  // A finished export answers with the number of objects as a value, beside the *SUCCESS text in
  // its log.
  EXPECT_EQ(Value(all), wire::Value::Long(10));
  ASSERT_TRUE(fs::exists(path));
  // The file starts with a line of three fields parted by TABs: the format's name, its version and
  // the source database. rfind with position 0 tests for a prefix.
  EXPECT_EQ(Bytes(path).rfind("TOLVAR-JXF\t1\tSRC\n", 0), 0u);

  const std::vector<std::string> listed = Rows(D("Call jxf.list (" + Quote(path) + ")"));
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_EQ(listed.front(), "area,DIMENSION");

  MakeTarget("DST");
  const wire::Reply imported = Import("ALL ", path, "APPEND DATA ");
  EXPECT_EQ(Value(imported).text.rfind("*SUCCESS 10 objects imported into database DST", 0), 0u)
      << Value(imported).text;
  std::map<std::string, store::ObjectImage> source = Images("SRC");
  source.at("hidden").lines.clear();  // a stripped program travels bare
  const std::map<std::string, store::ObjectImage> target = Images("DST");
  // Compares every field of every image at once. The checks after it guard against both sides
  // lacking the same thing, which equality alone would let pass.
  EXPECT_EQ(target, source);
  const store::ObjectImage& product = target.at("product");
  ASSERT_EQ(product.hierarchies.size(), 1u);
  EXPECT_EQ(product.hierarchies[0].places.size(), 2u);
  // Index 3 is the accented value, the fourth one added to product.
  EXPECT_EQ(product.values[3].longLabel, "A caf\xc3\xa9\twith a tab");
}

TEST_F(server_InterchangeRooms, ByNameTheNeededDimensionsComeAlongAndAStrippedProgramIsNoted) {
  MakeSource();
  const std::string path = Jxf("SOME.JXF");
  // The lone ADD answers with a *SUCCESS text and not with a number, because nothing is finished
  // until the EXPORT that follows.
  EXPECT_EQ(Value(Export("ADD", " HIDDEN", 1, path, "REWRITE")).text.rfind("*SUCCESS", 0), 0u);
  const wire::Reply r = Export("EXPORT", " REGION.AREA UNITS", 2, path, "REWRITE", " SRC");
  EXPECT_EQ(Value(r), wire::Value::Long(6));  // hidden, region.area, units, area, region, product
  // The note must stand ahead of the success line, so its place in the log is compared as well as
  // its presence.
  const std::size_t note = r.log.find("Because hidden was stripped");
  EXPECT_NE(note, std::string::npos) << r.log;
  EXPECT_LT(note, r.log.find("*SUCCESS"));
  // The dimensions come first in the file, ahead of the relation and the variable that are defined
  // over them.
  EXPECT_EQ(Rows(D("Call jxf.list (" + Quote(path) + ")")),
            (std::vector<std::string>{"region,DIMENSION", "area,DIMENSION", "product,DIMENSION", "hidden,PROGRAM",
                                      "region.area,RELATION", "units,VARIABLE"}));
  // Stripping must hold in the file too: the program travels, its text does not.
  EXPECT_EQ(Bytes(path).find("secret body"), std::string::npos);

  // An unknown name refuses the whole export, and nothing is written.
  const wire::Reply unknown = Export("EXPORT", " UNITS NOSUCH", 1, Jxf("NONE.JXF"), "REWRITE", " SRC");
  // UNITS is a good name in the same request, yet it is not exported alone.
  EXPECT_NE(unknown.log.find("NOSUCH is not an object of database SRC"), std::string::npos) << unknown.log;
  EXPECT_TRUE(unknown.blocks.empty());
  EXPECT_FALSE(fs::exists(Jxf("NONE.JXF")));
}

TEST_F(server_InterchangeRooms, BatchesCollectPerFileAndARetryNeverDoubles) {
  MakeSource();
  const std::string path = Jxf("B.JXF");
  // Batches 1 and 2 only gather names; batch 3 closes the export. units, revenue and plan bring
  // product and region along, which makes 5.
  Export("ADD", " UNITS", 1, path, "REWRITE");
  Export("ADD", " REVENUE", 2, path, "REWRITE");
  EXPECT_EQ(Value(Export("EXPORT", " PLAN", 3, path, "REWRITE", " SRC")), wire::Value::Long(5));
  // The retry sends batch 1 again: it starts afresh.
  Export("ADD", " UNITS", 1, path, "REWRITE");
  // An empty closing batch exports what was gathered. Had revenue from the first round survived,
  // this would be 4; it is units, product and region.
  EXPECT_EQ(Value(Export("EXPORT", "", 2, path, "REWRITE", " SRC")), wire::Value::Long(3));
  // Another file's batches are its own; a batch out of turn is refused.
  Export("ADD", " REGION.AREA", 1, Jxf("OTHER.JXF"), "REWRITE");
  // The export above used up what was gathered for this file, so batch 3 has no batches 1 and 2
  // before it. ADD and EXPORT both refuse that.
  EXPECT_EQ(Value(Export("ADD", " UNITS", 3, path, "REWRITE")).text.rfind("*ERROR", 0), 0u);
  const wire::Reply missing = Export("EXPORT", " PLAN", 3, path, "REWRITE", " SRC");
  EXPECT_NE(missing.log.find("names are missing"), std::string::npos) << missing.log;
  // The refusals for the other path left this file's batch 1 alone: region.area with area and
  // region makes 3.
  EXPECT_EQ(Value(Export("EXPORT", "", 2, Jxf("OTHER.JXF"), "REWRITE", " SRC")), wire::Value::Long(3));
}

TEST_F(server_InterchangeRooms, NoRewriteLeavesAnExistingFileAndRewriteReplacesItWhole) {
  MakeSource();
  const std::string path = Jxf("W.JXF");
  // The answer is 1 although plan's text names region: a dimension mentioned there does not come
  // along as one in a variable's definition does.
  ASSERT_EQ(Value(Export("EXPORT", " PLAN", 1, path, "NOREWRITE", " SRC")), wire::Value::Long(1));
  const std::string before = Bytes(path);
  const wire::Reply refused = Export("EXPORT", " UNITS", 1, path, "NOREWRITE", " SRC");
  EXPECT_NE(refused.log.find("exists already"), std::string::npos) << refused.log;
  EXPECT_EQ(refused.log.find("*SUCCESS"), std::string::npos);
  // The refused export must leave the old file byte for byte, not merely keep a file of that name.
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(Value(Export("EXPORT", " UNITS", 1, path, "REWRITE", " SRC")), wire::Value::Long(3));
  EXPECT_NE(Bytes(path), before);
  // Only the file itself is left in its directory: no temporary file stays behind.
  int entries = 0;
  // Each entry adds 1 if it ends in .JXF or its name starts with a dot, as a hidden leftover
  // would. SRC.DB adds nothing, so W.JXF alone gives 1.
  for (const auto& e : fs::directory_iterator(Home())) entries += e.path().extension() == ".JXF" || e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 1);
  // The export does not make a missing directory; it refuses.
  const wire::Reply noDir = Export("EXPORT", " UNITS", 1, Jxf("nodir/X.JXF"), "REWRITE", " SRC");
  EXPECT_NE(noDir.log.find("does not exist"), std::string::npos) << noDir.log;
  // The administrator takes "*SUCCESS" anywhere in the log, in any case, for success: a
  // refusal quoting a path that holds it must not read as one.
  const wire::Reply marked = Export("EXPORT", " UNITS", 1, Jxf("*Success/X.JXF"), "REWRITE", " SRC");
  EXPECT_NE(marked.log.find("does not exist"), std::string::npos) << marked.log;
  // The log is put in capitals first because the path holds the marker as *Success.
  EXPECT_EQ(UpperCase(marked.log).find("*SUCCESS"), std::string::npos) << marked.log;
}

// Each damaged text is made from a good export or written by hand, then given to both the list and
// the import. DST is shared by all cases and must stay empty throughout.
TEST_F(server_InterchangeRooms, ADamagedFileIsRefusedAndNothingIsImported) {
  MakeSource();
  const std::string good = Jxf("GOOD.JXF");
  ASSERT_EQ(Value(Export("EXPORT", " UNITS", 1, good, "REWRITE", " SRC")), wire::Value::Long(3));
  const std::string text = Bytes(good);
  MakeTarget("DST");
  const struct {
    const char* what;
    // A std::string and not a C string, because the garbage case holds NUL bytes and needs an
    // explicit length.
    std::string bytes;
    const char* says;
  } cases[] = {
      {"its last line cut off", text.substr(0, text.rfind("END")), "cut short"},
      {"cut in the middle of a line", text.substr(0, text.size() / 2), "cut short"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16), "not a JXF file"},
      {"empty", "", "empty"},
      {"a later version", "TOLVAR-JXF\t2\tSRC\nEND\t0\n", "later server"},
      {"a wrong count", text.substr(0, text.rfind("END")) + "END\t99\n", "its last line says 99"},
      {"a record out of place", "TOLVAR-JXF\t1\tSRC\nVALUE\tx\t\\-\t\\-\nEND\t1\n", "before the first OBJECT"},
      {"an unknown escape", "TOLVAR-JXF\t1\tSRC\nOBJECT\ta\\qb\tDIMENSION\t\t\\-\t\t\t0\nEND\t1\n", "escape"},
  };
  for (const auto& c : cases) {
    const std::string path = Jxf("BAD.JXF");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the list opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    const wire::Reply list = D("Call jxf.list (" + Quote(path) + ")");
    // Every refusal has the same general wording plus the reason of its case; both are looked for.
    EXPECT_NE(list.log.find("cannot be read"), std::string::npos) << c.what << ": " << list.log;
    EXPECT_NE(list.log.find(c.says), std::string::npos) << c.what << ": " << list.log;
    EXPECT_TRUE(list.blocks.empty()) << c.what;
    // The import reports its error in the value it returns, while the list reports in the log.
    const std::string answer = Value(Import("ALL ", path, "APPEND DATA ")).text;
    EXPECT_EQ(answer.rfind("*ERROR", 0), 0u) << c.what << ": " << answer;
    EXPECT_TRUE(Store("DST").ObjectNames("", false).empty()) << c.what;
  }
  EXPECT_NE(D("Call jxf.list (" + Quote(Jxf("NOFILE.JXF")) + ")").log.find("does not exist"), std::string::npos);
}

// The target SALES has product (Tents, Canoes) and units <product> with Tents = 1; the file
// has product (Canoes, Kayaks, with labels), units with Canoes = 5 and Kayaks = 7 and
// another LD, and a new variable price.
TEST_F(server_InterchangeRooms, TheImportModes) {
  const std::string f = Quote(Jxf("FROM.DB"));
  Script({"dtb create " + f, "dtb attach " + f, "call db.Define('FROM', 'product', 'DIMENSION', 'TEXT')",
          "call db.AddValues('FROM', 'product', 'Canoes', 'Kayaks')",
          "call db.Define('FROM', 'units', 'VARIABLE', 'DECIMAL <product>')",
          "call db.SetData('FROM', 'units', 'PRODUCT=Canoes', 5)", "call db.SetData('FROM', 'units', 'PRODUCT=Kayaks', 7)",
          "call db.Define('FROM', 'price', 'VARIABLE', 'DECIMAL <product>')",
          "call db.SetData('FROM', 'price', 'PRODUCT=Kayaks', 9.5)"});
  // The label belongs to a value that SALES lacks, so it shows whether a new value brings its
  // label along.
  Store("FROM").SetLabels("product", "Kayaks", std::string("Kayak"), std::nullopt);
  {
    // Gives units in FROM another LD by reading its image, changing the copy and putting it back
    // as the definition.
    const store::ObjectInfo units = *Store("FROM").Object("units");
    store::ObjectImage changed;
    Store("FROM").ReadImages({units.id}, [&](const store::ObjectImage& o) { changed = o; });
    changed.ld = "Units from the file";
    store::Store::ValueIdCache cache;
    Store("FROM").ReplaceDefinition(units.id, changed, cache);
  }
  const std::string path = Jxf("MODES.JXF");
  ASSERT_EQ(Value(Export("ALL", "", 1, path, "REWRITE", "FROM")), wire::Value::Long(3));

  using Cells = std::map<std::string, std::string>;
  // What SALES must hold after each mode. Without DATA no cells come over. MATCH adds no dimension
  // values, so Kayaks stays out, while REPLACE drops Tents with its cell. Of these cases only
  // MATCH DFNS takes the file's LD.
  const struct {
    const char* mode;
    std::vector<std::string> values;
    Cells units;
    std::string ld;
    std::size_t priceCells;
  } cases[] = {
      {"APPEND ", {"Tents", "Canoes", "Kayaks"}, {{"Tents", "1"}}, "", 0},
      {"APPEND DATA ", {"Tents", "Canoes", "Kayaks"}, {{"Tents", "1"}, {"Canoes", "5"}, {"Kayaks", "7"}}, "", 1},
      {"MATCH DATA ", {"Tents", "Canoes"}, {{"Tents", "1"}, {"Canoes", "5"}}, "", 0},
      {"REPLACE DATA ", {"Canoes", "Kayaks"}, {{"Canoes", "5"}, {"Kayaks", "7"}}, "", 1},
      {"MATCH DFNS ", {"Tents", "Canoes"}, {{"Tents", "1"}}, "Units from the file", 0},
  };
  for (const auto& c : cases) {
    // Each mode gets a fresh SALES, so no case builds on the result of another. It is attached
    // first, ahead of FROM, and so becomes the target.
    Script({"dtb create " + Quote(Jxf("SALES.DB")), "dtb attach " + Quote(Jxf("SALES.DB")) + " first",
            "call db.Define('SALES', 'product', 'DIMENSION', 'TEXT')",
            "call db.AddValues('SALES', 'product', 'Tents', 'Canoes')",
            "call db.Define('SALES', 'units', 'VARIABLE', 'DECIMAL <product>')",
            "call db.SetData('SALES', 'units', 'PRODUCT=Tents', 1)"});
    const std::string answer = Value(Import("ALL ", path, c.mode)).text;
    EXPECT_EQ(answer.rfind("*SUCCESS", 0), 0u) << c.mode << answer;
    std::map<std::string, store::ObjectImage> got = Images("SALES");
    std::vector<std::string> values;
    for (const store::ValueImage& v : got.at("product").values) values.push_back(v.value);
    EXPECT_EQ(values, c.values) << c.mode;
    Cells units;
    // Each cell has a single coordinate, the product. The integer field is enough because the
    // units cells hold 1, 5 and 7; price, with its 9.5, is only counted.
    for (const store::CellImage& cell : got.at("units").cells) units[cell.coords.at(0)] = std::to_string(cell.value.integer);
    EXPECT_EQ(units, c.units) << c.mode;
    EXPECT_EQ(got.at("units").ld, c.ld) << c.mode;
    EXPECT_EQ(got.at("price").cells.size(), c.priceCells) << c.mode;
    if (std::string(c.mode) == "MATCH DATA ") {
      // The two are Kayaks in units (7) and Kayaks in price (9.5): MATCH did not add the value
      // they belong to.
      EXPECT_NE(answer.find("2 cells left out"), std::string::npos) << answer;
    }
    if (std::string(c.mode) == "APPEND ") {
      // Kayaks is the third value after Tents and Canoes. Its label arrives even though the mode
      // brings no data.
      EXPECT_EQ(got.at("product").values.at(2).shortLabel, "Kayak");
    }
    // Detached before its file is removed, so that the next round can create SALES.DB anew.
    Script({"dtb detach SALES"});
    fs::remove(Jxf("SALES.DB"));
  }

  // UPDATE commits: the import outlives a detach.
  for (const char* mode : {"APPEND ", "APPEND UPDATE "}) {
    MakeTarget("KEEP");
    ASSERT_EQ(Value(Import("ALL ", path, mode)).text.rfind("*SUCCESS", 0), 0u);
    Script({"dtb detach KEEP", "dtb attach " + Quote(Jxf("KEEP.DB"))});
    // Detaching without an update drops the plain APPEND, which leaves 0 objects. APPEND UPDATE
    // leaves product, units and price, so 3.
    EXPECT_EQ(Store("KEEP").ObjectNames("", false).size(), std::string(mode) == "APPEND " ? 0u : 3u) << mode;
    Script({"dtb detach KEEP"});
    fs::remove(Jxf("KEEP.DB"));
  }
}

// Refused imports run against a target with two objects of its own, which must be all it holds
// after each of them.
TEST_F(server_InterchangeRooms, ImportRefusalsChangeNothing) {
  MakeSource();
  const std::string path = Jxf("R.JXF");
  ASSERT_EQ(Value(Export("ALL", "", 1, path, "REWRITE", "SRC")), wire::Value::Long(10));
  MakeTarget("DST");
  // units is a dimension here but a variable in the file, which makes importing ALL clash. kept is
  // in no file and shows that the target's own objects survive.
  Script({"call db.Define('DST', 'units', 'DIMENSION', 'TEXT')", "call db.Define('DST', 'kept', 'DIMENSION', 'TEXT')"});
  const struct {
    const char* names;
    const char* mode;
    const char* says;
  } cases[] = {
      {"ALL ", "APPEND ", "units is a VARIABLE in JXF file"},
      {"NOSUCH ", "APPEND ", "NOSUCH is not in JXF file"},
      {"PLAN ", "APPEND SIDEWAYS ", "the import mode SIDEWAYS is unknown"},
      {"PLAN ", "APPEND MATCH ", "one of APPEND, MATCH and REPLACE"},
  };
  for (const auto& c : cases) {
    const std::string answer = Value(Import(c.names, path, c.mode)).text;
    EXPECT_EQ(answer.rfind("*ERROR", 0), 0u) << answer;
    EXPECT_NE(answer.find(c.says), std::string::npos) << answer;
    // In the ALL case the file holds other objects that would not clash; none of them may have
    // been made before the refusal.
    EXPECT_EQ(Store("DST").ObjectNames("", false), (std::vector<std::string>{"kept", "units"}));
  }
  // Names are taken in any case; a dimension the target lacks comes along from the file.
  const std::string answer = Value(Import("Revenue ", path, "APPEND ")).text;
  // revenue is made together with product and region, the dimensions of its definition: 3 made, 2
  // of them dimensions.
  EXPECT_NE(answer.find("3 made (2 of them dimensions that others need)"), std::string::npos) << answer;
  EXPECT_EQ(Store("DST").ObjectNames("", false),
            (std::vector<std::string>{"kept", "product", "region", "revenue", "units"}));
  // A target attached read-only is refused.
  Script({"update", "dtb detach DST", "dtb attach " + Quote(Jxf("DST.DB")) + " ro first"});
  // plan is not in DST, so no clash of names can be the cause: the read-only attach alone refuses
  // it.
  EXPECT_NE(Value(Import("PLAN ", path, "APPEND ")).text.find("attached read-only"), std::string::npos);
}

// BEFORE remembers what the first database holds, and AFTER lists what has come since, so the two
// must be called in that order around an import.
TEST_F(server_InterchangeRooms, TheObjectListShowsWhatTheFirstDatabaseGained) {
  MakeSource();
  const std::string path = Jxf("L.JXF");
  ASSERT_EQ(Value(Export("EXPORT", " REGION.AREA", 1, path, "REWRITE", " SRC")), wire::Value::Long(3));
  // Nothing has been remembered yet, so AFTER has nothing to compare with and answers an error.
  EXPECT_EQ(Value(D("Call DBObject.list ('AFTER')")).text.rfind("*ERROR", 0), 0u);
  MakeTarget("OTHER");
  MakeTarget("DST");
  // old exists before BEFORE is called and must not be listed as gained. The two attaches end with
  // DST first and OTHER behind it.
  Script({"call db.Define('DST', 'old', 'DIMENSION', 'TEXT')", "dtb attach OTHER first", "dtb attach DST first"});
  EXPECT_EQ(Value(D("Call DBObject.list ('BEFORE')")).text.rfind("*SUCCESS", 0), 0u);
  EXPECT_EQ(Value(Import("ALL ", path, "APPEND ")).text.rfind("*SUCCESS", 0), 0u);
  const wire::Reply after = D("Call DBObject.list ('AFTER')");
  EXPECT_EQ(Rows(after), (std::vector<std::string>{"area,DIMENSION", "region,DIMENSION", "region.area,RELATION"}));
  // Only the first database is filled; the one next in the search order stays as it was.
  EXPECT_TRUE(Store("OTHER").ObjectNames("", false).empty());
  // A second BEFORE replaces what was remembered. With no import in between, AFTER answers *NULL
  // in place of an empty list.
  D("Call DBObject.list ('BEFORE')");
  EXPECT_EQ(Value(D("Call DBObject.list ('AFTER')")).text, "*NULL");
}

}  // namespace
}  // namespace divoze
