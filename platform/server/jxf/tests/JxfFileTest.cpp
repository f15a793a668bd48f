// The interchange file's text: what the writer writes, texts that need escapes coming back
// byte for byte, and what the reader refuses.
#include <gtest/gtest.h>

#include "JxfFile.h"

namespace divoze::jxf {
namespace {

using store::CellValue;
using store::ObjectImage;

ObjectImage Units() {
  ObjectImage o;
  o.name = "units";
  o.kind = "VARIABLE";
  o.dataType = "DECIMAL";
  o.dimensions = {"product"};
  o.width = 12;
  o.ld = "Units\tsold";
  o.properties = {{"DESCRIPTION", "a \\ b"}};
  // One cell of each kind, with the awkward texts among them: a line feed inside a coordinate, and
  // a text that looks just like the mark for no value.
  o.cells = {{{"Tents"}, {CellValue::Kind::Integer, -7, 0, ""}},
             {{"Can\noes"}, {CellValue::Kind::Real, 0, 0.1, ""}},
             {{"Kayaks"}, {CellValue::Kind::Text, 0, 0, "\\-"}}};
  return o;
}

TEST(server_JxfFile, TheWriterWritesOneRecordALineWithItsEscapes) {
  Writer w("SALES");
  w.Add(Units());
  // The count of 7 is OBJECT, DIMENSIONS, LD, PROPERTY and three CELL lines. The unset storage
  // class and sparsity are empty fields, not \-, and the equation, being empty, has no line.
  EXPECT_EQ(w.Finish(),
            "TOLVAR-JXF\t1\tSALES\n"
            "OBJECT\tunits\tVARIABLE\tDECIMAL\t12\t\t\t0\n"
            "DIMENSIONS\tproduct\n"
            "LD\tUnits\\tsold\n"
            "PROPERTY\tDESCRIPTION\ta \\\\ b\n"
            "CELL\tTents\tI-7\n"
            "CELL\tCan\\noes\tR0.1\n"
            "CELL\tKayaks\tT\\\\-\n"
            "END\t7\n");
}

TEST(server_JxfFile, EveryTextComesBackByteForByte) {
  ObjectImage d;
  // The literal is split because d is a hex digit and would otherwise be read as part of \xb6.
  d.name = "pr\xc3\xb6" "duct";
  d.kind = "DIMENSION";
  d.dataType = "TEXT";
  // Puts absent labels beside an empty one, as the two must not come back alike.
  d.values = {{"a'b", std::nullopt, std::string()}, {"c\\d", std::string("\r\n"), std::nullopt}, {"\\-", {}, {}}};
  // The first place names a parent that is itself placed only afterwards, which the reader must
  // accept.
  d.hierarchies = {{"H\t1", "", true, {{1, "top"}}, {{"c\\d", std::string("a'b"), 2, 1}, {"a'b", std::nullopt, 1, 0}}}};
  ObjectImage p;
  p.name = "prog";
  p.kind = "PROGRAM";
  // An empty line must survive as a line, and a final backslash must not run into the line end.
  p.lines = {"show 'x \\ y'", "", "\tend\\"};
  p.support = {{"PARENTREL", ""}};
  Writer w("S\\B");
  for (const ObjectImage& o : {d, Units(), p}) w.Add(o);
  Contents back;
  ASSERT_EQ(Read(w.Finish(), back), std::nullopt);
  EXPECT_EQ(back.database, "S\\B");
  EXPECT_EQ(back.objects, (std::vector<ObjectImage>{d, Units(), p}));
  // The same kind of text read for names only: the object's name is kept and its values are
  // dropped.
  Contents names;
  Writer again("S");
  again.Add(d);
  ASSERT_EQ(Read(again.Finish(), names, true), std::nullopt);
  ASSERT_EQ(names.objects.size(), 1u);
  EXPECT_EQ(names.objects[0].name, d.name);
  EXPECT_TRUE(names.objects[0].values.empty());
}

TEST(server_JxfFile, RecordsOutOfPlaceAreRefusedWithTheirLine) {
  const std::string head = "TOLVAR-JXF\t1\tS\n";
  const std::string dim = "OBJECT\tp\tDIMENSION\tTEXT\t\\-\t\t\t0\n";
  const std::string var = "OBJECT\tv\tVARIABLE\tTEXT\t\\-\t\t\t0\nDIMENSIONS\tp\n";
  // The record count is the true one for each body, which leaves the body as the text's only
  // fault. The expected words are searched for anywhere in the message.
  const struct {
    std::string body;
    int records;
    const char* says;
  } cases[] = {
      {"OBJECT\tp\tCHAIR\t\t\\-\t\t\t0\n", 1, "line 2: CHAIR is no object type"},
      {"OBJECT\tp\tDIMENSION\n", 1, "OBJECT has 2 fields, not 7"},
      {"OBJECT\t\tDIMENSION\tTEXT\t\\-\t\t\t0\n", 1, "empty name"},
      {"OBJECT\tp\tDIMENSION\tTEXT\twide\t\t\t0\n", 1, "not a whole number"},
      {dim + "OBJECT\tP\tDIMENSION\tTEXT\t\\-\t\t\t0\n", 2, "line 3: a second object P"},
      {dim + "VALUE\ta\t\\-\t\\-\nVALUE\tA\t\\-\t\\-\n", 3, "a second value A"},
      {dim + "VALUE\ta\t\\-\t\\-\nHIERARCHY\th\t\t1\nPLACE\tb\t\\-\t1\t1\n", 4, "b is not a value of p"},
      {dim + "HIERARCHY\th\t\t1\nVALUE\ta\t\\-\t\\-\n", 3, "VALUE after the hierarchies"},
      {dim + "CELL\tx\tI1\n", 2, "CELL does not belong to a DIMENSION"},
      {var + "CELL\tx\ty\tI1\n", 3, "CELL has 3 fields, not 2"},
      {var + "CELL\tx\tI1\nCELL\tX\tI2\n", 4, "a second cell of v"},
      {var + "CELL\tx\tQ1\n", 3, "not I, R or T"},
      {var + "CELL\tx\tI1.5\n", 3, "whole number is unreadable"},
      {var + "CELL\tx\tI1\nDIMENSIONS\tp\n", 4, "a second DIMENSIONS"},
      {"OBJECT\tr\tRELATION\tp\t\\-\t\t\t0\nDIMENSIONS\tq\nCELL\tx\tI1\n", 3, "a relation's value"},
      {dim + "LINE\ta\\\n", 2, "lone backslash"},
      {dim + "LINE\ta\r\n", 2, "raw carriage return"},
      {dim + "SPARKLE\t1\n", 2, "an unknown record SPARKLE"},
  };
  for (const auto& c : cases) {
    Contents out;
    const std::string text = head + c.body + "END\t" + std::to_string(c.records) + "\n";
    const std::optional<std::string> error = Read(text, out);
    ASSERT_TRUE(error) << c.body;
    EXPECT_NE(error->find(c.says), std::string::npos) << *error;
    // Many cases fail after an object was already read, so this shows that Read empties its output
    // on failure.
    EXPECT_TRUE(out.objects.empty());
  }
  Contents out;
  // One record and END 1 agree, and EXTRA has its line end, so the only thing left to refuse is
  // that it follows END.
  EXPECT_NE(Read(head + dim + "END\t1\nEXTRA\n", out)->find("text follows the last line"), std::string::npos);
}

}  // namespace
}  // namespace divoze::jxf
