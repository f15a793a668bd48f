#pragma once
// A session with the database SALES attached read/write: dimensions product, time and
// region (time holds JAN to JUN), an INTEGER dimension year, the variables units
// (INTEGER <product time>), sales (DECIMAL <product>), small (SHORTINTEGER <product>),
// label (TEXT <product>) and instock (BOOLEAN <product>), the relation prodline
// (region <product>), and the program report. Data files go into the session's home.
#include <fstream>
#include <string>

#include "ServerFixture.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

class LoaderFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    const wire::Reply r = Run(
        "dtb create 'SALES.DB'\ndtb attach 'SALES.DB' rw\n"
        "call db.Define('SALES', 'product', 'DIMENSION', 'TEXT')\n"
        "call db.Define('SALES', 'time', 'DIMENSION', 'TEXT')\n"
        "call db.Define('SALES', 'region', 'DIMENSION', 'TEXT')\n"
        "call db.Define('SALES', 'year', 'DIMENSION', 'INTEGER')\n"
        "call db.Define('SALES', 'units', 'VARIABLE', 'INTEGER <product time>')\n"
        "call db.Define('SALES', 'sales', 'VARIABLE', 'DECIMAL <product>')\n"
        "call db.Define('SALES', 'small', 'VARIABLE', 'SHORTINTEGER <product>')\n"
        "call db.Define('SALES', 'label', 'VARIABLE', 'TEXT <product>')\n"
        "call db.Define('SALES', 'instock', 'VARIABLE', 'BOOLEAN <product>')\n"
        "call db.Define('SALES', 'prodline', 'RELATION', 'region <product>')\n"
        "call db.Define('SALES', 'report', 'PROGRAM')\n"
        "call db.AddValues('SALES', 'time', 'JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN')\n"
        "call db.AddValues('SALES', 'region', 'NORTH', 'SOUTH')\n"
        "update");
    ASSERT_EQ(r.outcome, 0) << r.log;
  }

  std::filesystem::path Home() const { return root / "home"; }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(Home() / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(Home() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The log of a command run inside the Director.
  std::string Log(const std::string& command) {
    const wire::Reply r = Run(Director(command));
    EXPECT_EQ(r.outcome, 0) << r.log;
    return r.log;
  }
  // dl.genload of a loader into SALES, its arguments as the server reads them.
  std::string GenLoad(const std::string& name, const std::string& kind, const std::string& fields,
                      const std::string& decls = "", const std::string& appends = "",
                      const std::string& delimiters = "\"\",", const std::string& file = "data.txt") {
    auto d = [&](std::size_t i) { return Quote(i < delimiters.size() ? std::string(1, delimiters[i]) : std::string()); };
    return Log("Call dl.genload(" + Quote(name) + ", 'SALES', " + Quote(kind) + ", " + Quote(file) + " ," +
               Quote(fields) + " ," + Quote(decls) + ", " + Quote(appends) + ", " + d(0) + ", " + d(1) + ", " + d(2) +
               ", 'VT.CHANGEDATA')");
  }
  // A variable's cells as "coords=value" lines, in the order of its dimensions' values.
  std::string Cells(const std::string& variable) {
    std::string out;
    Database* db = session->databases().Find("SALES");
    store::Store& s = db->store();
    const auto o = s.Object(variable);
    std::vector<std::vector<std::pair<store::ValueId, std::string>>> dims;
    for (store::ObjectId d : o->definition.dimensions) dims.push_back(s.ValueEntries(d));
    std::vector<std::size_t> at(dims.size(), 0);
    for (;;) {
      bool empty = false;
      for (const auto& d : dims) empty = empty || d.empty();
      if (empty) break;
      store::Coordinates c;
      std::string key;
      for (std::size_t k = 0; k < dims.size(); ++k) {
        c.push_back(dims[k][at[k]].first);
        key += (k ? "," : "") + dims[k][at[k]].second;
      }
      if (o->definition.kind == "RELATION") {
        if (auto t = s.RelationValues(o->id, {c}).front()) out += key + "=" + *s.ValueText(*t) + "\n";
      } else {
        const wire::Value v = s.Cells(o->id, {c}).front();
        if (!v.na) out += key + "=" + ValueText(v) + "\n";
      }
      std::size_t k = dims.size();
      while (k > 0 && ++at[k - 1] == dims[k - 1].size()) at[--k] = 0;
      if (k == 0) break;
    }
    return out;
  }
  std::string Values(const std::string& dimension) {
    std::string out;
    for (const std::string& v : session->databases().Find("SALES")->store().Values(dimension)) out += v + " ";
    return out;
  }
};

}  // namespace divoze
