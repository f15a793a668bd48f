#pragma once
// A session with the database SALES attached read/write and its dimensions time,
// product, region and area, and the definition window's commands: the define, sent through
// the Director, and the property rows read back.
#include <map>
#include <string>
#include <vector>

#include "ServerFixture.h"

namespace divoze {

class DefinitionFixture : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_EQ(Run("dtb create 'SALES.DB'\ndtb attach 'SALES.DB' rw").log, "");
    for (const char* dim : {"time", "product", "region", "area"})
      ASSERT_EQ(D(DfnObj(dim, "DIMENSION", "TEXT")).log, "") << dim;
  }

  wire::Reply D(const std::string& command) { return Run(Director(command)); }

  // The definition command as the window composes it; `rest` holds arguments 8 to 13.
  static std::string DfnObj(const std::string& name, const std::string& kind, const std::string& type,
                            const std::string& ld = "", const std::string& flags = "-1,0",
                            const std::string& rest = "'','',' ',0,' ',") {
    return "Call VDL.DfnObj('SALES'," + Quote(name) + ",'" + kind + "'," + Quote(type) + "," + Quote(ld) + "," +
           flags + "," + rest + ")";
  }

  // Key and value of every property row of a GetProperty reply (the heading row left out).
  std::map<std::string, std::string> Properties(const std::string& name, const std::string& shape = "EDIT") {
    return PropertiesOf(D("Call vdl.GetProperty(" + Quote(name) + ", 'ALL','STANDARD','" + shape + "')"), name);
  }
  static std::map<std::string, std::string> PropertiesOf(const wire::Reply& r, const std::string& name) {
    EXPECT_EQ(r.log, "") << name;
    if (!r.blocks.empty()) {
      const std::vector<std::string>& rows = r.blocks[0].edges.at(0).values;
      for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i].ends_with(">>>")) << "the value is followed by >>>: " << rows[i];
    }
    return PropertyValues(r);
  }

  static std::vector<std::string> Rows(const wire::Reply& r) {
    return r.blocks.empty() ? std::vector<std::string>{} : r.blocks[0].edges.at(0).values;
  }
};

}  // namespace divoze
