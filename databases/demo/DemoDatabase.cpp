#include "DemoDatabase.h"

namespace demo {

namespace {

// A literal of the command language: \ and ' escaped.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// A command as the definition window sends it, through the administration library's
// dispatcher.
std::string Director(const std::string& command) { return "Call VDL.Director('LOCAL', " + Quoted(command) + ")"; }

// The definition window's Define of one object: user visible, permanent, not hierarchical,
// no width. dims as the window writes them ("<month product > "), or "".
std::string Define(const std::string& name, const std::string& kind, const std::string& type, const std::string& ld,
                   bool install = false, const std::string& dims = "", bool visible = true) {
  return Director("Call VDL.DfnObj('DEMO'," + Quoted(name) + ",'" + kind + "'," + Quoted(type) + "," + Quoted(ld) +
                  "," + (visible ? "-1" : "0") + "," + (install ? "-1" : "0") + "," + Quoted(dims) + ",'',' ',0,' ',)");
}

// The label properties the window sends after a Define (the short description and the
// description default to the capitalised name).
std::string Labels(const std::string& name, const std::string& label, bool visible = true) {
  return Director("Call vdl.SetProperty('DEMO'," + Quoted(name) + "," +
                  Quoted("SHORTNAME," + label + ">>>LONGNAME," + label + ">>>USERDATA," +
                         (visible ? "True" : "False") + ">>>") +
                  ")");
}

}  // namespace

const std::vector<std::string>& DemoStatements() {
  static const std::vector<std::string> statements{
      "dtb attach 'DEMO.DB' rw",
      // Dimensions and their values.
      Define("product", "DIMENSION", "TEXT", "Products of the catalogue"),
      Labels("PRODUCT", "Product"),
      "call db.AddValues('DEMO', 'product', 'Tents', 'Canoes', 'Racquets', 'Sportswear')",
      Define("region", "DIMENSION", "TEXT", "Sales regions"),
      Labels("REGION", "Region"),
      "call db.AddValues('DEMO', 'region', 'North', 'South', 'East', 'West')",
      Define("month", "DIMENSION", "MONTH", "Months"),
      "call db.AddValues('DEMO', 'month', 'JAN26', 'FEB26', 'MAR26')",
      Define("area", "DIMENSION", "TEXT", "Areas of the regions"),
      "call db.AddValues('DEMO', 'area', 'Coastal', 'Inland')",
      // Variables with data.
      Define("units", "VARIABLE", "DECIMAL", "Units sold", true, "<month product region > "),
      Labels("UNITS", "Units"),
      "call db.SetData('DEMO', 'units', 'MONTH=JAN26;PRODUCT=Tents;REGION=North', 120)\n"
      "call db.SetData('DEMO', 'units', 'MONTH=JAN26;PRODUCT=Canoes;REGION=North', 45)\n"
      "call db.SetData('DEMO', 'units', 'MONTH=FEB26;PRODUCT=Tents;REGION=South', 98)\n"
      "call db.SetData('DEMO', 'units', 'MONTH=MAR26;PRODUCT=Racquets;REGION=East', 210)",
      Define("price", "VARIABLE", "DECIMAL", "List price", false, "<product > "),
      "call db.SetData('DEMO', 'price', 'PRODUCT=Tents', 189.5)\n"
      "call db.SetData('DEMO', 'price', 'PRODUCT=Canoes', 640)\n"
      "call db.SetData('DEMO', 'price', 'PRODUCT=Racquets', 79.9)\n"
      "call db.SetData('DEMO', 'price', 'PRODUCT=Sportswear', 35)",
      // A formula (its equation goes first into the text buffer), a relation, a valueset
      // and a model.
      "vb.Text='units * price'",
      Define("revenue", "FORMULA", "DECIMAL", "Revenue", false, "<month product region > "),
      Define("region.area", "RELATION", "AREA", "Area of each region", false, "<region > "),
      "call db.SetData('DEMO', 'region.area', 'REGION=North', 'Coastal')\n"
      "call db.SetData('DEMO', 'region.area', 'REGION=South', 'Coastal')\n"
      "call db.SetData('DEMO', 'region.area', 'REGION=East', 'Inland')\n"
      "call db.SetData('DEMO', 'region.area', 'REGION=West', 'Inland')",
      Define("topproducts", "VALUESET", "PRODUCT", "Best sellers"),
      Define("plan", "MODEL", "", "Planning model"),
      "vb.Text='DIMENSION month'",
      "call vdl.SaveObj('plan')",
      // A program, defined and then stored from its text.
      Define("report", "PROGRAM", "", "Demo report"),
      "vb.Text='show \\'Demo database ready\\'-\nshow \\'Products: 4, regions: 4\\''",
      "call vdl.SaveObj('report')",
      // A working variable that only the All Objects view lists.
      Define("scratch", "VARIABLE", "TEXT", "", false, "", false),
      "update",
      "dtb detach DEMO",
  };
  return statements;
}

DemoResult MakeDemoDatabase(ServerScript& session, std::string& message) {
  const std::optional<wire::Reply> created = session.Run("dtb create 'DEMO.DB'");
  if (!created) {
    message = "the server did not answer";
    return DemoResult::Failed;
  }
  if (created->outcome != 0) {
    if (created->log.find("already exists") != std::string::npos) {
      message = "the demo database DEMO.DB is there already";
      return DemoResult::AlreadyThere;
    }
    message = created->log;
    return DemoResult::Failed;
  }
  for (const std::string& text : DemoStatements()) {
    const std::optional<wire::Reply> reply = session.Run(text);
    if (!reply || reply->outcome != 0 || !reply->log.empty()) {
      message = reply ? reply->log : "the server did not answer";
      session.Run("dtb detach DEMO");
      return DemoResult::Failed;
    }
  }
  message = "the demo database DEMO.DB is made";
  return DemoResult::Made;
}

}  // namespace demo
