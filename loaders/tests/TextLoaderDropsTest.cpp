// Drops on the designer's field grid over a scripted server: where a drop lands, what the
// server is asked, which dialog is called for, what is refused with nothing changed, how
// the dialogs' answers become the records, and row moves.
#include <gtest/gtest.h>

#include "AppState.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextLoaderDrops.h"

#include "LoaderFixture.h"

namespace {

using Kind = DropOutcome::Kind;

const QString kObject = QStringLiteral("\\SALES\\Variable\\sales");

// LoadDelimited's ten sample texts fill grid rows 2 to 11, so row r stands for field r - 1 and row
// 1 is a heading. A test scripts the server's replies, drops through TextLoaderDrops, and then
// checks the records in design->fields and the names in grid column 3, which have to agree.
class Drops : public LoaderFixture {
 protected:
  void SetUp() override {
    LoaderFixture::SetUp();
    LoadDelimited({"JAN26", "Tents", "North", "12", "a", "b", "c", "d", "e", "f"});  // rows 2 to 11
    drops = std::make_unique<TextLoaderDrops>(*design);
    design->onChanged = [this] { ++redraws; };
  }
  void TearDown() override {
    // drops was built on *design, so it goes before the base fixture's own teardown runs.
    drops.reset();
    LoaderFixture::TearDown();
  }
  static ScriptedReply Dims(const std::vector<std::string>& names) {
    return ScriptedReply::Data(ScriptedBlock::List("DIMENSION", names));
  }
  // A browser drop of a variable of this data type with these dimensions.
  DropOutcome DropVariable(const QString& name, int row, const std::string& dataType,
                           const std::vector<std::string>& dims = {"time"}) {
    // The replies are used up in the order of the questions: object type, data type, dimensions. A
    // script in another order would answer the wrong question.
    s.md.replies = {Text("VARIABLE"), Text(dataType), Dims(dims)};
    return drops->ssFields_DragDrop(DropSource::Browser, 3, row, name, "\\SALES\\Variable\\" + name);
  }
  DropOutcome DropDimension(const QString& name, int row, const std::string& dataType = "TEXT") {
    // Two replies are enough here, since no list of dimensions is scripted for a dimension.
    s.md.replies = {Text("DIMENSION"), Text(dataType)};
    return drops->ssFields_DragDrop(DropSource::Browser, 3, row, name, "\\SALES\\Dimension\\" + name);
  }
  // Maps a row without a drop or a server reply. The new record takes over the row's
  // strColumnSpec, and the grid text is set separately because writing a record does not by itself
  // change the cell. Flags such as series use -1 for true and 0 for false.
  void MapRow(int row, const QString& object, const QString& type, int series = 0) {
    design->fields.Record(row) = MappedRecord(object, type, design->fields.Record(row).strColumnSpec);
    design->fields.Record(row).bSeriesMember = series;
    grid.SetText(3, row, object);
  }
  // Returns a copy, so a test can hold it as a snapshot and compare it after further drops.
  std::vector<TextFieldMapping> Records() const { return design->fields.Records(); }
  // Index 0 is row 2, so a row's name is found at index row - 2.
  QStringList Objects() const {
    QStringList out;
    for (int row = 2; row <= grid.MaxRows(); ++row) out << grid.Text(3, row);
    return out;
  }

  std::unique_ptr<TextLoaderDrops> drops;
  int redraws = 0;
};

// With an empty dimension list no dialog is needed, and the drop itself writes the record.
TEST_F(Drops, AVariableWithoutDimensionsIsMappedAtOnceWhereTheDropLands) {
  struct Case {
    int col, row, mapped;
  };
  // The heading row 1 leads to the first field row 2, row 40 past the end leads to the last row
  // 11, and row 6 is taken as it is. The column of the drop plays no part.
  for (const Case c : {Case{1, 1, 2}, Case{3, 40, 11}, Case{2, 6, 6}}) {
    // The row is unmapped and the change mark reset for each case, so that nothing left from an
    // earlier one can satisfy the checks below.
    design->fields.ClearFieldMapping(c.mapped);
    design->m_bChanged = 0;
    // The replies come in mixed and lower case, yet the record must hold VARIABLE, and decimal
    // must give data mode 0.
    s.md.replies = {Text("Variable"), Text("decimal"), Dims({})};
    const DropOutcome o = drops->ssFields_DragDrop(DropSource::Browser, c.col, c.row, "sales", kObject);
    EXPECT_EQ(o.kind, Kind::Done);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"fetch Obj(type 'sales')", "fetch Obj(data 'sales')",
                                                 "Call Vdl.Obj('dims','sales')"}));
    const TextFieldMapping& r = design->fields.Record(c.mapped);
    EXPECT_EQ(r.vObject, "sales") << c.row;
    EXPECT_EQ(r.strObjectType, "VARIABLE");
    EXPECT_EQ(r.iDataMode, 0);
    EXPECT_EQ(r.strColumnSpec, "Field " + QString::number(c.mapped - 1)) << "the row keeps its column spec";
    EXPECT_EQ(r.strNASpell, "");
    EXPECT_EQ(r.strValueExpr, "");
    EXPECT_EQ(grid.Text(3, c.mapped), "sales");
    // Row 2 moves on to 3 and row 6 to 7, but row 11 is the last one and stays active.
    EXPECT_EQ(grid.ActiveRow(), std::min(c.mapped + 1, 11)) << "the active cell moves on";
    EXPECT_EQ(grid.ActiveCol(), 3);
    EXPECT_EQ(design->m_bChanged, -1);
    EXPECT_TRUE(design->c.cmdSaveEnabled);
  }
  EXPECT_EQ(g_strLoadTarget, "sales");
  EXPECT_GT(redraws, 0);

  // Names are quoted for the level at which they stand.
  s.md.replies = {Text("RELATION"), Text("TEXT"), Dims({})};
  drops->ssFields_DragDrop(DropSource::Browser, 3, 5, "o'rel", "\\SALES\\Relation\\o'rel");
  // The commands are read from the end of the log, so anything sent earlier does not matter.
  EXPECT_EQ(s.md.sent[s.md.sent.size() - 3], "fetch Obj(type 'o\\'rel')");
  EXPECT_EQ(s.md.sent[s.md.sent.size() - 2], "fetch Obj(data, Obj(data 'o\\'rel'))");
  // Inside the outer quotes each inner backslash and quote is escaped once more: the name is first
  // written o\'rel and then o\\\'rel.
  EXPECT_EQ(s.md.sent.back(), "Call VDL.Director('LOCAL', 'Call Vdl.Obj(\\'dims\\',\\'o\\\\\\'rel\\')')");
  EXPECT_EQ(design->fields.Record(5).strObjectType, "RELATION");
  EXPECT_EQ(design->fields.Record(5).iDataMode, 2);
}

TEST_F(Drops, RefusedDropsChangeNothing) {
  // Two rows of product make a further one the third, while the single row of year is already
  // enough to refuse an INTEGER dimension.
  MapRow(4, "product", "DIMENSION");
  MapRow(5, "product", "DIMENSION");
  MapRow(6, "year", "DIMENSION");
  // Rows 8 and 9 form a series of two. Both are members, and row 8 is also the start and holds the
  // length.
  MapRow(8, "units", "VARIABLE", -1);
  design->fields.Record(8).bSeriesStart = -1;
  MapRow(9, "units", "VARIABLE", -1);
  design->fields.Record(8).vSeriesLength = 2;
  struct Case {
    const char* what;
    std::function<DropOutcome()> drop;
    Kind kind;
    int text = 0, title = 0;
  };
  // The lambdas run only in the loop below, and each scripts its own replies or drag row just
  // before its drop. They can share one grid because a refused drop must leave it as it was.
  const Case cases[] = {
      {"outside the cells", [&] { return drops->ssFields_DragDrop(DropSource::Browser, -1, -1, "sales", kObject); },
       Kind::Beep},
      {"a folder item", [&] { return drops->ssFields_DragDrop(DropSource::Browser, 3, 3, "Variable", "\\SALES\\Variable"); },
       Kind::Beep},
      {"a formula",
       [&] {
         // The object type alone decides the refusal, so no further reply is scripted.
         s.md.replies = {Text("FORMULA")};
         return drops->ssFields_DragDrop(DropSource::Browser, 3, 3, "revenue", "\\SALES\\Formula\\revenue");
       },
       Kind::Beep},
      {"a program",
       [&] {
         s.md.replies = {Text("PROGRAM")};
         return drops->ssFields_DragDrop(DropSource::Browser, 3, 3, "report", "\\SALES\\Program\\report");
       },
       Kind::Beep},
      {"an object gone from the server",
       [&] {
         s.md.replies = {ScriptedReply::Log("ERROR: no such object", 1)};
         return drops->ssFields_DragDrop(DropSource::Browser, 3, 3, "gone", "\\SALES\\Variable\\gone");
       },
       Kind::Beep},
      {"onto a series", [&] { return DropVariable("sales", 9, "DECIMAL"); }, Kind::Message, 6252, 6253},
      {"a dimension onto a third field", [&] { return DropDimension("product", 3); }, Kind::Message, 6283, 0},
      {"an INTEGER dimension onto a second", [&] { return DropDimension("year", 3, "INTEGER"); }, Kind::Message, 6284, 0},
      {"rows of another loader window",
       [&] {
         // Row 4 is mapped in this window, so taking the other window's drag for a move of own
         // rows would show up as a changed record.
         design->m_iDragRow = 4;
         return drops->ssFields_DragDrop(DropSource::Other, 3, 7);
       },
       Kind::Nothing},
      {"a row drag from the heading row",
       [&] {
         design->m_iDragRow = 1;
         return drops->ssFields_DragDrop(DropSource::OwnRows, 3, 7);
       },
       Kind::Nothing},
      {"a row moved onto itself",
       [&] {
         design->m_iDragRow = 4;
         return drops->ssFields_DragDrop(DropSource::OwnRows, 3, 4);
       },
       Kind::Nothing},
      {"a row of a series moved",
       [&] {
         // Row 9 is a later member, not the start, and is held in place as well.
         design->m_iDragRow = 9;
         return drops->ssFields_DragDrop(DropSource::OwnRows, 3, 3);
       },
       Kind::Message, 6254, 6255},
      {"a row moved onto a series",
       [&] {
         // Here the dragged row 4 is free to move, and it is the target, the start of a series,
         // that refuses.
         design->m_iDragRow = 4;
         return drops->ssFields_DragDrop(DropSource::OwnRows, 3, 8);
       },
       Kind::Message, 6252, 6253},
  };
  // The snapshots are taken after the setup and before the first case, so a change made by any
  // case shows from then on.
  const std::vector<TextFieldMapping> before = Records();
  const QStringList objects = Objects();
  for (const Case& c : cases) {
    const DropOutcome o = c.drop();
    EXPECT_EQ(o.kind, c.kind) << c.what;
    // A text of 0 means that no message is expected. A title of 0 with a text expects an empty
    // title.
    if (c.text) {
      EXPECT_EQ(o.text, GetResString(c.text)) << c.what;
      EXPECT_EQ(o.title, c.title ? GetResString(c.title) : QString()) << c.what;
      EXPECT_EQ(o.icon, MsgIcon::Exclamation);
    }
    EXPECT_TRUE(Records() == before) << c.what;
    EXPECT_EQ(Objects(), objects) << c.what;
  }
  EXPECT_TRUE(s.ui.messages.isEmpty()) << "the window shows the messages";
}

TEST_F(Drops, TheDataTypeChoosesTheDialogAndItsPreparation) {
  MapRow(7, "region", "DIMENSION");
  struct Case {
    const char* type;
    DataDialogKind dialog;
    int mode;
  };
  // Mode 1 goes with Boolean, 0 with the numeric types and 2 with text. The lower-case integer
  // checks that case does not count, and an empty data type is treated as text.
  const Case cases[] = {{"BOOLEAN", DataDialogKind::Boolean, 1},    {"integer", DataDialogKind::Numeric, 0},
                        {"SHORTINTEGER", DataDialogKind::Numeric, 0}, {"DECIMAL", DataDialogKind::Numeric, 0},
                        {"SHORTDECIMAL", DataDialogKind::Numeric, 0}, {"SHORT", DataDialogKind::Numeric, 0},
                        {"TEXT", DataDialogKind::Text, 2},           {"ID", DataDialogKind::Text, 2},
                        {"", DataDialogKind::Text, 2}};
  for (const Case& c : cases) {
    // The variable has dimensions, so the drop has to ask through a dialog instead of mapping at
    // once. Row 4 stays unmapped and serves every case.
    const DropOutcome o = DropVariable("units", 4, c.type, {"time", "product"});
    ASSERT_EQ(o.kind, Kind::DataDialog) << c.type;
    EXPECT_EQ(o.data.kind, c.dialog) << c.type;
    EXPECT_EQ(o.mode, c.mode) << c.type;
    EXPECT_EQ(o.row, 4);
    EXPECT_EQ(o.data.dimensions, (QStringList{"time", "product"}));
    EXPECT_EQ(o.data.target, "units");
    EXPECT_FALSE(o.data.fixedWidth);
    EXPECT_EQ(o.data.nextMappedRow, 7) << "a series from row 4 has room for three rows";
    EXPECT_FALSE(design->fields.Record(4).Mapped()) << "nothing is mapped before the dialog answers";
  }
  // For a dimension only INTEGER of these three gives mode 0; TEXT and MONTH both give 2.
  for (const auto& [type, mode] : std::vector<std::pair<std::string, int>>{{"INTEGER", 0}, {"TEXT", 2}, {"MONTH", 2}}) {
    const DropOutcome o = DropDimension("month", 3, type);
    ASSERT_EQ(o.kind, Kind::DimensionDialog);
    EXPECT_EQ(o.mode, mode) << type;
    EXPECT_EQ(o.dimension.mode, mode);
    // No other row holds month, so there is no pair to join.
    EXPECT_FALSE(o.dimension.joined);
  }
}

TEST_F(Drops, TheDialogsAnswersBecomeTheRecord) {
  // A numeric series over three months, and a modification.
  DropOutcome o = DropVariable("units", 3, "DECIMAL", {"month", "product"});
  DataPropertyValues v;
  v.series = true;
  v.dimension = "month";
  v.values = "'JAN26' to 'MAR26'";
  v.spacing = "";
  v.seriesLength = 3;
  v.modify = true;
  v.left = "Value";
  v.op = "*";
  v.right = "1000";
  // The first list holds the NA spellings, from which the empty one is left out, and the second
  // holds the zero spellings.
  v.spellings.rows = {QStringList{"n/a", "", "--"}, QStringList{"zero"}, QStringList{"ignored"}};
  // A pointer to values stands for OK and nullptr for Cancel.
  drops->FinishVariable(o, &v);
  const TextFieldMapping& start = design->fields.Record(3);
  // The quotes of the typed values arrive with two backslashes before each, and a colon closes the
  // clause.
  EXPECT_EQ(start.strAcross, "ACROSS month \\\\'JAN26\\\\' to \\\\'MAR26\\\\':");
  EXPECT_EQ(start.vSeriesLength, 3);
  EXPECT_EQ(start.strSpacing, "Sp 0");
  EXPECT_EQ(start.bSeriesStart, -1);
  EXPECT_EQ(start.strValueExpr, "Value * 1000");
  // The spellings are joined by a backslash and the letter n, not by a line break.
  EXPECT_EQ(start.strNASpell, "n/a\\n--");
  EXPECT_EQ(start.strZeroSpell, "zero");
  // From index 1 on these are rows 3 to 6: three rows of the series and the free row after it.
  EXPECT_EQ(Objects().mid(1, 4), (QStringList{"units - Series", "units - Series", "units - Series", ""}));
  EXPECT_EQ(design->fields.Record(5).bSeriesMember, -1);
  // The active cell goes one row down from the drop at row 3, even though row 4 belongs to the
  // series.
  EXPECT_EQ(grid.ActiveRow(), 4);

  // The other side of the modification; a text with its modifications.
  o = DropVariable("units", 7, "DECIMAL");
  // Fresh values, so that the series and the spellings of the first answer do not reach this
  // record.
  v = DataPropertyValues{};
  v.modify = true;
  v.left = "units";
  v.op = "+";
  v.right = "Value*2";
  drops->FinishVariable(o, &v);
  EXPECT_EQ(design->fields.Record(7).strValueExpr, "units + Value*2") << "both operands as typed";
  o = DropVariable("label", 8, "TEXT");
  v = DataPropertyValues{};
  v.strip = true;
  v.modifications.lowerCase = true;
  v.modifications.prefix = "O'Brien";
  v.modifications.rows = {{"-", " ", false}};
  drops->FinishVariable(o, &v);
  const TextFieldMapping& label = design->fields.Record(8);
  EXPECT_EQ(label.iCase, 2);
  EXPECT_EQ(label.bStrip, -1);
  EXPECT_EQ(label.strPrefix, "O'Brien");
  EXPECT_EQ(label.iReplaceCount, 1);
  EXPECT_EQ(label.vObject, "label");
  EXPECT_EQ(label.bSeriesMember, 0);

  // Cancel: the row keeps its record and cells, the active cell still moves on.
  const std::vector<TextFieldMapping> before = Records();
  const QStringList objects = Objects();
  // Row 8 already holds label, so a cancelled drop has an existing mapping to preserve.
  o = DropVariable("instock", 8, "BOOLEAN");
  drops->FinishVariable(o, nullptr);
  o = DropDimension("product", 8);
  drops->FinishDimension(o, nullptr);
  EXPECT_TRUE(Records() == before);
  EXPECT_EQ(Objects(), objects);
  EXPECT_EQ(grid.ActiveRow(), 9);
  EXPECT_EQ(design->m_bChanged, -1) << "the mark a cancelled drop set stays";
}

TEST_F(Drops, ASecondFieldOfADimensionJoinsThePairInTheChosenOrder) {
  // The first field of region is an ordinary mapping. Adding values sets bAppend, and iCase 1
  // stands for upper case, where 2 above was lower case.
  DropOutcome o = DropDimension("region", 3);
  AppendOrMatchValues v;
  v.addValues = true;
  v.modifications.upperCase = true;
  drops->FinishDimension(o, &v);
  EXPECT_EQ(design->fields.Record(3).bAppend, -1);
  EXPECT_EQ(design->fields.Record(3).iCase, 1);
  EXPECT_EQ(design->fields.Record(3).strObjectType, "DIMENSION");

  o = DropDimension("region", 7);
  ASSERT_EQ(o.kind, Kind::DimensionDialog);
  EXPECT_TRUE(o.dimension.joined);
  // The sample texts of the two rows tell the user which field is which: row 3 holds Tents and row
  // 7 holds b.
  EXPECT_EQ(o.dimension.upperText, "Tents");
  EXPECT_EQ(o.dimension.lowerText, "b");
  v = AppendOrMatchValues{};
  v.lowerFirst = true;
  drops->FinishDimension(o, &v);
  // The order is kept on the row just dropped; the record of row 3 stays at 0.
  EXPECT_EQ(design->fields.Record(7).bJoinOrder, -1);
  EXPECT_EQ(design->fields.Record(3).bJoinOrder, 0);
  EXPECT_EQ(design->fields.Record(7).bAppend, 0);
  // If no program is generated the command stays empty and the next check fails.
  const QString command = design->GenerateLoadProgram("L") ? s.md.sent.back().c_str() : QString();
  EXPECT_TRUE(command.contains("region= joinchars(value, _joinvar1)")) << command.toStdString();

  // Dropping the dimension again onto its own row counts only the other rows.
  o = DropDimension("region", 7);
  // Row 3 is the one other field. Counting row 7 as well would make two and refuse the drop as a
  // third field.
  EXPECT_EQ(o.kind, Kind::DimensionDialog);
  EXPECT_TRUE(o.dimension.joined);
}

TEST_F(Drops, ARowMoveTakesItsMappingAndLeavesTheColumnSpecs) {
  MapRow(4, "product", "DIMENSION");
  design->fields.Record(4).bAppend = -1;
  design->m_iDragRow = 4;
  design->m_bChanged = 0;
  // The drop lands in column 2, yet the mapping still moves to column 3 of row 9.
  EXPECT_EQ(drops->ssFields_DragDrop(DropSource::OwnRows, 2, 9).kind, Kind::Done);
  EXPECT_EQ(grid.Text(3, 4), "");
  EXPECT_EQ(grid.Text(3, 9), "product");
  EXPECT_EQ(grid.Text(2, 4), "North") << "the sample texts stay";
  EXPECT_FALSE(design->fields.Record(4).Mapped());
  // The column spec belongs to the field and not to the mapping: row 4 keeps Field 3 and row 9
  // keeps Field 8, while bAppend travels along.
  EXPECT_EQ(design->fields.Record(4).strColumnSpec, "Field 3");
  EXPECT_EQ(design->fields.Record(9).bAppend, -1);
  EXPECT_EQ(design->fields.Record(9).strColumnSpec, "Field 8");
  EXPECT_EQ(design->m_bChanged, -1);
  EXPECT_EQ(grid.ActiveRow(), 9);
  // An empty row moves nothing.
  design->m_iDragRow = 5;
  const std::vector<TextFieldMapping> before = Records();
  EXPECT_EQ(drops->ssFields_DragDrop(DropSource::OwnRows, 3, 9).kind, Kind::Done);
  EXPECT_TRUE(Records() == before);
  EXPECT_EQ(grid.Text(3, 9), "product");
}

}  // namespace
