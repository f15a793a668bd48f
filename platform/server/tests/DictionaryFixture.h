#pragma once
// A server session with one user database SALES in the home, as the dictionary tools meet
// it: dimensions with values and a hierarchy, a variable with cells, a formula over it, a
// relation, a valueset, a model, a program with lines, a hidden working variable and a
// formatting formula of units.
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "Store.h"

namespace divoze {

class DictionaryFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    MakeSales(root / "home" / "SALES.DB");
    ASSERT_EQ(D("Call vdl.UserDBList").log, "");
  }

  // Runs a command inside the Director.
  wire::Reply D(const std::string& command) { return Run(Director(command)); }
  // The same, wrapped as the administrator wraps it: every quote written \', backslashes
  // left alone (its values are quoted for both levels already).
  wire::Reply AsSent(const std::string& command) {
    std::string wrapped;
    for (char c : command) wrapped += c == '\'' ? std::string("\\'") : std::string(1, c);
    return Run("Call VDL.Director('LOCAL', '" + wrapped + "')");
  }

  static std::vector<std::string> Rows(const wire::Reply& r) { return ListRows(r); }
  static wire::Value Value(const wire::Reply& r) { return FirstValue(r); }

  store::Store& Sales() { return session->databases().Find("SALES")->store(); }

  void MakeSales(const std::filesystem::path& file) {
    const std::string f = Quote(file.string());
    const std::vector<std::string> statements{
        "dtb create " + f,
        "dtb attach " + f,
        "call db.Define('SALES', 'product', 'DIMENSION', 'TEXT')",
        "call db.AddValues('SALES', 'product', 'Tents', 'Canoes', 'Sportswear')",
        "call db.Define('SALES', 'month', 'DIMENSION', 'MONTH')",
        "call db.AddValues('SALES', 'month', 'JAN26', 'FEB26')",
        "call db.Define('SALES', 'area', 'DIMENSION', 'TEXT')",
        "call db.AddValues('SALES', 'area', 'Coastal', 'Inland')",
        "call db.Define('SALES', 'units', 'VARIABLE', 'DECIMAL <month product>')",
        "call db.SetData('SALES', 'units', 'MONTH=JAN26;PRODUCT=Tents', 120)",
        "call db.SetData('SALES', 'units', 'MONTH=FEB26;PRODUCT=Canoes', 4.5)",
        "call db.SetProperty('SALES', 'units', 'DESCRIPTION', 'Units sold')",
        "call db.Define('SALES', 'price', 'VARIABLE', 'SHORTDECIMAL <product>')",
        "call db.Define('SALES', 'revenue', 'FORMULA', 'DECIMAL <month product> units * price')",
        "call db.Define('SALES', 'product.area', 'RELATION', 'AREA <PRODUCT>')",
        "call db.SetData('SALES', 'product.area', 'PRODUCT=Tents', 'Coastal')",
        "call db.Define('SALES', 'topproducts', 'VALUESET', 'PRODUCT')",
        "call db.Define('SALES', 'plan', 'MODEL', 'DIMENSION month')",
        "vb.Text='show \\'report\\'-\nshow price'",
        "call vdl.SaveObj('report')",
        "call db.Define('SALES', 'scratch', 'VARIABLE', 'TEXT')",
        "call db.SetProperty('SALES', 'scratch', 'USERDATA', 'NO')",
        "call db.Define('SALES', 'units_fmt', 'FORMULA', 'TEXT')",
        "call db.SetProperty('SALES', 'units_fmt', 'FORMATFOR', 'UNITS')",
        "update",
        "dtb detach SALES",
    };
    for (const std::string& s : statements) ASSERT_EQ(Run(s).log, "") << s;
  }
};

}  // namespace divoze
