#pragma once
// The loader logic over a scripted session and user, with a field grid of its own and a
// designer on loader slot 1 of database SALES.
#include <memory>

#include "LoaderTestBase.h"
#include "frmLoadASCIIRules.h"

// A record mapped as a drop leaves it.
inline TextFieldMapping MappedRecord(const QString& object, const QString& type, const QString& spec, int dataMode = 0) {
  TextFieldMapping r;
  r.vObject = object;
  r.strObjectType = type;
  r.strColumnSpec = spec;
  r.iDataMode = dataMode;
  return r;
}

class LoaderFixture : public LoaderTestBase {
 protected:
  void SetUp() override {
    LoaderTestBase::SetUp();
    design = std::make_unique<TextLoaderDesign>(grid, 1);
  }
  void TearDown() override {
    design.reset();
    LoaderTestBase::TearDown();
  }
  // A reply of a structured sample: the record's fields.
  static ScriptedReply Fields(const std::vector<std::string>& fields) {
    return ScriptedReply::Data(ScriptedBlock::List("FIELD", fields));
  }
  // A reply of DL.GETPROPS: the keys on the edge, the values in field 1.
  static ScriptedReply Settings(const std::vector<std::pair<std::string, std::string>>& rows) {
    ScriptedBlock b;
    ScriptedEdge e{"KEY", {}};
    for (const auto& [key, value] : rows) {
      e.values.push_back(key);
      b.rows.push_back({ScriptedCell::Str(value)});
    }
    b.edges.push_back(e);
    b.fieldTypes = {7};
    return ScriptedReply::Data(b);
  }
  // The commands sent since the last call, without the Director's wrap.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (std::size_t i = seen_; i < s.md.sent.size(); ++i) {
      std::string t = s.md.sent[i];
      const std::string head = "Call VDL.Director('LOCAL', '";
      if (t.rfind(head, 0) == 0 && t.size() >= head.size() + 2) {
        t = t.substr(head.size(), t.size() - head.size() - 2);
        std::string plain;
        for (std::size_t k = 0; k < t.size(); ++k) {
          if (t[k] == '\\' && k + 1 < t.size() && t[k + 1] == '\'') continue;  // RunDirector's \' for '
          plain += t[k];
        }
        t = plain;
      }
      out.push_back(t);
    }
    seen_ = s.md.sent.size();
    return out;
  }
  // A delimited design loaded with a file whose record has these fields.
  void LoadDelimited(const std::vector<std::string>& fields) {
    design->Form_Load();
    s.md.replies = {Fields(fields), Text("record text")};
    design->c.lblFile = QStringLiteral("C:\\data\\sales.txt");
    design->lblFile_Enter();
    Sent();
  }

  std::unique_ptr<TextLoaderDesign> design;

 private:
  std::size_t seen_ = 0;
};
