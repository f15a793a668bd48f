#include "DemoDatabase.h"

namespace demo {

const std::vector<std::string>& DemoStatements() {
  static const std::vector<std::string> statements{
      "dtb attach 'DEMO.DB' rw",
      // Dimensions and their values.
      "call db.Define('DEMO', 'product', 'DIMENSION', 'TEXT')",
      "call db.AddValues('DEMO', 'product', 'Tents', 'Canoes', 'Racquets', 'Sportswear')",
      "call db.Define('DEMO', 'region', 'DIMENSION', 'TEXT')",
      "call db.AddValues('DEMO', 'region', 'North', 'South', 'East', 'West')",
      "call db.Define('DEMO', 'month', 'DIMENSION', 'MONTH')",
      "call db.AddValues('DEMO', 'month', 'JAN26', 'FEB26', 'MAR26')",
      "call db.Define('DEMO', 'area', 'DIMENSION', 'TEXT')",
      "call db.AddValues('DEMO', 'area', 'Coastal', 'Inland')",
      // Variables with data.
      "call db.Define('DEMO', 'units', 'VARIABLE', 'DECIMAL <month product region>')",
      "call db.SetData('DEMO', 'units', 'MONTH=JAN26;PRODUCT=Tents;REGION=North', 120)\n"
      "call db.SetData('DEMO', 'units', 'MONTH=JAN26;PRODUCT=Canoes;REGION=North', 45)\n"
      "call db.SetData('DEMO', 'units', 'MONTH=FEB26;PRODUCT=Tents;REGION=South', 98)\n"
      "call db.SetData('DEMO', 'units', 'MONTH=MAR26;PRODUCT=Racquets;REGION=East', 210)",
      "call db.Define('DEMO', 'price', 'VARIABLE', 'DECIMAL <product>')",
      "call db.SetData('DEMO', 'price', 'PRODUCT=Tents', 189.5)\n"
      "call db.SetData('DEMO', 'price', 'PRODUCT=Canoes', 640)\n"
      "call db.SetData('DEMO', 'price', 'PRODUCT=Racquets', 79.9)\n"
      "call db.SetData('DEMO', 'price', 'PRODUCT=Sportswear', 35)",
      // A formula, a relation, a valueset and a model.
      "call db.Define('DEMO', 'revenue', 'FORMULA', 'DECIMAL <month product region> units * price')",
      "call db.Define('DEMO', 'region.area', 'RELATION', 'AREA <REGION>')",
      "call db.SetData('DEMO', 'region.area', 'REGION=North', 'Coastal')\n"
      "call db.SetData('DEMO', 'region.area', 'REGION=South', 'Coastal')\n"
      "call db.SetData('DEMO', 'region.area', 'REGION=East', 'Inland')\n"
      "call db.SetData('DEMO', 'region.area', 'REGION=West', 'Inland')",
      "call db.Define('DEMO', 'topproducts', 'VALUESET', 'PRODUCT')",
      "call db.Define('DEMO', 'plan', 'MODEL', 'DIMENSION month')",
      // A program, stored from its text.
      "vb.Text='show \\'Demo database ready\\'-\nshow \\'Products: 4, regions: 4\\''",
      "call vdl.SaveObj('report')",
      // A working variable that only the All Objects view lists.
      "call db.Define('DEMO', 'scratch', 'VARIABLE', 'TEXT')",
      "call db.SetProperty('DEMO', 'scratch', 'USERDATA', 'NO')",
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
    if (!reply || reply->outcome != 0) {
      message = reply ? reply->log : "the server did not answer";
      session.Run("dtb detach DEMO");
      return DemoResult::Failed;
    }
  }
  message = "the demo database DEMO.DB is made";
  return DemoResult::Made;
}

}  // namespace demo
