// The field records of the designer and the grid rows they belong to: clearing, copying and
// filling them, series, the Delete key, and two designers side by side.
#include <gtest/gtest.h>

#include "LoaderFixture.h"

namespace {

// Adds short ways to fill the designer. A mapping lives in two places, the field record and the
// text of the grid row, so the helpers write both; a test that set just one would start from a
// state where they disagree.
class FieldRecords : public LoaderFixture {
 protected:
  // A fixed-width grid of 75 rows, every field row with its own column spec.
  FieldLayout& Fixed() {
    design->c.lblFile = QStringLiteral("data.txt");
    // Replies left over from the fixture are dropped before the click, so that it can't pick them
    // up.
    s.md.replies.clear();
    design->optFileType_Click(1);
    // Starts at row 2 because row 1 is the heading row.
    for (int row = 2; row <= 75; ++row) Spec(row, "Col " + QString::number(row) + " Width 2");
    return design->fields;
  }
  // In the fixed-width layout column 2 shows the column spec, column 3 the sample and column 4 the
  // object. The delimited layout has no spec column: there the sample is in column 2 and the
  // object in column 3.
  void Spec(int row, const QString& spec) {
    design->fields.Record(row).strColumnSpec = spec;
    grid.SetText(2, row, spec);
    grid.SetText(3, row, QStringLiteral("sample"));
  }
  // ObjectCol gives the object's column for the current layout, so this works for both.
  void Map(int row, const QString& object) {
    design->fields.Record(row).vObject = object;
    grid.SetText(design->fields.ObjectCol(), row, object);
  }
  // MarkSeries receives just the start row and the object, so the length must already be in the
  // start row's record. Flags are stored as -1 for true.
  void Series(int start, int length, const QString& object) {
    design->fields.Record(start).vSeriesLength = length;
    design->fields.Record(start).bSeriesStart = -1;
    design->fields.MarkSeries(start, object);
  }
  // 46 is the key code of Delete. The handler takes the code by reference and sets it to 0 to
  // swallow the key; the returned value lets a test check that.
  int Delete(int row) {
    grid.SetActiveCell(design->fields.ObjectCol(), row);
    int key = 46;
    design->ssFields_KeyDown(key);
    return key;
  }
};

TEST_F(FieldRecords, ClearingAndCopyingKeepTheRowsColumnSpec) {
  FieldLayout& f = Fixed();
  TextFieldMapping& r = f.Record(3);
  r.vObject = "label";
  r.iReplaceCount = 2;
  r.astrReplaceFrom[1] = "x";
  // The last entry of the array is set so that a copy or a clear that stops at iReplaceCount, here
  // 2, would be noticed.
  r.abMatchCase[99] = -1;
  r.strNASpell = "NA";
  f.CopyFieldMapping(3, 5);
  EXPECT_EQ(f.Record(5).vObject, "label");
  EXPECT_EQ(f.Record(5).astrReplaceFrom[1], "x");
  EXPECT_EQ(f.Record(5).abMatchCase[99], -1);
  // The column spec describes the place in the file rather than the mapping, so row 5 keeps its
  // own after the copy, as row 3 does after the clear.
  EXPECT_EQ(f.Record(5).strColumnSpec, "Col 5 Width 2");
  f.ClearFieldMapping(3);
  EXPECT_FALSE(f.Record(3).Mapped());
  EXPECT_EQ(f.Record(3).iReplaceCount, 0);
  EXPECT_EQ(f.Record(3).abMatchCase[99], 0);
  EXPECT_EQ(f.Record(3).strColumnSpec, "Col 3 Width 2");
}

TEST_F(FieldRecords, ModificationsAndSpellingsComeFromTheDialogsRows) {
  FieldLayout& f = Fixed();
  FieldModifications m;
  m.prefix = "p";
  m.lowerCase = true;
  // The second row has nothing to search for and is dropped, though it has a replacement. The
  // third has an empty replacement and still counts, so the result is two entries, a and c.
  m.rows = {{"a", "1", true}, {"", "ignored", true}, {"c", "", false}};
  f.StoreFieldModifications(2, m);
  const TextFieldMapping& r = f.Record(2);
  EXPECT_EQ(r.iReplaceCount, 2);
  EXPECT_EQ(r.astrReplaceFrom[0], "a");
  EXPECT_EQ(r.abMatchCase[0], -1);
  EXPECT_EQ(r.astrReplaceFrom[1], "c");
  EXPECT_EQ(r.abMatchCase[1], 0);
  EXPECT_EQ(r.iCase, 2);
  EXPECT_EQ(r.strPrefix, "p");

  struct Case {
    int mode;
    FieldSpellings d;
    QString na, zero, yes, no;
  };
  // The lists are the dialog's rows. Mode 0 reads them as NA and zero spellings, mode 1 takes yes
  // and no from the second and third, and mode 2 uses the first alone. Blank entries are skipped,
  // the rest are joined by a backslash and an n, and quotes and backslashes are escaped.
  const Case cases[] = {
      {0, {{QStringList{"N/A", "", "--"}, QStringList{"0"}, QStringList{"no"}}}, "N/A\\n--", "0", "", ""},
      {0, {{QStringList{"", "--"}, {}, {}}}, "--", "", "", ""},
      {1, {{QStringList{}, QStringList{"Y", "yes"}, QStringList{"N"}}}, "", "", "Y\\nyes", "N"},
      {2, {{QStringList{"a'b\\c"}, QStringList{"0"}, QStringList{"N"}}}, "a\\'b\\\\c", "", "", ""},
  };
  for (const Case& c : cases) {
    f.Record(4).iDataMode = c.mode;
    // An old spelling is planted so that the check also proves that storing empties the spellings
    // the mode doesn't use.
    f.Record(4).strYesSpell = "old";
    f.StoreFieldSpellings(4, c.d);
    EXPECT_EQ(f.Record(4).strNASpell, c.na);
    EXPECT_EQ(f.Record(4).strZeroSpell, c.zero);
    EXPECT_EQ(f.Record(4).strYesSpell, c.yes);
    EXPECT_EQ(f.Record(4).strNoSpell, c.no);
  }
}

TEST_F(FieldRecords, DimensionOccurrencesAndTheNextRow) {
  FieldLayout& f = Fixed();
  Map(4, "region");
  Map(7, "region");
  int first = -1;
  // Row 4 is the row being asked about and isn't counted, so two mapped rows give 1 and first
  // becomes 7. With no other occurrence first is set to 0, not left as it was.
  EXPECT_EQ(f.GetDimOccurance("region", 4, first), 1);
  EXPECT_EQ(first, 7);
  Map(7, "");
  EXPECT_EQ(f.GetDimOccurance("region", 4, first), 0);
  EXPECT_EQ(first, 0);
  f.SelectNextRow(74);
  EXPECT_EQ(grid.ActiveRow(), 75);
  f.SelectNextRow(75);
  EXPECT_EQ(grid.ActiveRow(), 75);
}

TEST_F(FieldRecords, DeleteEmptiesAPlainRowByItsLayout) {
  FieldLayout& f = Fixed();
  Map(3, "sales");
  // Reset after the mapping, so that -1 below can come only from the Delete.
  design->m_bChanged = 0;
  EXPECT_EQ(Delete(3), 0);
  EXPECT_EQ(grid.Text(2, 3), "");
  EXPECT_EQ(grid.Text(3, 3), "");
  EXPECT_EQ(grid.Text(4, 3), "");
  EXPECT_EQ(f.Record(3).strColumnSpec, "");
  EXPECT_EQ(design->m_bChanged, -1) << "removing a mapping changes the design";

  // With a delimited file row 3 is the second field. Delete removes just the mapping here; the
  // sample 5 and the spec Field 2 stay, whereas the fixed-width row above lost its spec and sample
  // too.
  LoadDelimited({"tent", "5"});
  Map(3, "sales");
  Delete(3);
  EXPECT_EQ(grid.Text(3, 3), "");
  EXPECT_EQ(grid.Text(2, 3), "5");
  EXPECT_EQ(design->fields.Record(3).strColumnSpec, "Field 2");
  EXPECT_FALSE(design->fields.Record(3).Mapped());

  // Other keys, and Delete on the heading row, do nothing but are swallowed.
  Map(2, "product");
  grid.SetActiveCell(3, 2);
  int key = 'A';
  design->ssFields_KeyDown(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(Delete(1), 0);
  EXPECT_EQ(grid.Text(3, 1), "Tolvar Object:");
  EXPECT_TRUE(design->fields.Record(2).Mapped());
}

TEST_F(FieldRecords, DeletingASeriesAsksAndTakesItFromItsStart) {
  FieldLayout& f = Fixed();
  // Two series back to back, rows 10 to 12 and 13 to 14, so a deletion that ran one row too far
  // would damage the second.
  Series(10, 3, "units");
  Series(13, 2, "sales");
  EXPECT_EQ(grid.Text(4, 12), "units - Series");
  s.ui.answers = {MsgAnswer::No};
  Delete(12);
  EXPECT_EQ(s.ui.messages.back().text, "Do you want to delete the entire series?");
  EXPECT_EQ(s.ui.messages.back().title, "Delete the entire series?");
  EXPECT_TRUE(f.Record(10).Mapped());
  // Drawing must be on again after either answer, or the grid would stop showing changes.
  EXPECT_TRUE(grid.ReDraw());
  s.ui.answers = {MsgAnswer::Yes};
  Delete(12);  // the last row of the series
  for (int row = 10; row <= 12; ++row) {
    EXPECT_FALSE(f.Record(row).Mapped()) << row;
    EXPECT_EQ(grid.Text(4, row), "") << row;
    EXPECT_EQ(f.Record(row).strColumnSpec, "") << row;
  }
  EXPECT_TRUE(f.Record(13).Mapped()) << "the next series stays";
  EXPECT_EQ(grid.Text(4, 13), "sales - Series");
  EXPECT_TRUE(grid.ReDraw());

  // A series that runs past the grid's end stops at its last row.
  Series(70, 10, "units");
  EXPECT_EQ(grid.Text(4, 75), "units - Series");
  EXPECT_EQ(grid.MaxRows(), 75);
  s.ui.answers = {MsgAnswer::Yes};
  Delete(71);
  for (int row = 70; row <= 75; ++row) EXPECT_FALSE(f.Record(row).Mapped()) << row;
}

TEST_F(FieldRecords, AMovedMappingLeavesTheColumnSpecsWhereTheyWere) {
  FieldLayout& f = Fixed();
  Map(3, "sales");
  // A move is a copy followed by a clear of the source; the other order would copy an empty
  // mapping.
  f.CopyFieldMapping(3, 5);
  f.ClearFieldMapping(3);
  EXPECT_EQ(f.Record(3).strColumnSpec, "Col 3 Width 2");
  EXPECT_EQ(f.Record(5).strColumnSpec, "Col 5 Width 2");
  EXPECT_EQ(f.Record(5).vObject, "sales");
}

TEST_F(FieldRecords, TwoDesignersKeepTheirOwnRecords) {
  LoadDelimited({"a", "b"});
  Map(2, "product");
  controls::GridCells otherGrid;
  // The second designer has its own grid and slot number. Mapping the same row 2 in both shows
  // that the records belong to each designer and aren't shared.
  TextLoaderDesign other(otherGrid, 2);
  other.Form_Load();
  other.fields.Record(2).vObject = "sales";
  EXPECT_EQ(design->fields.Record(2).vObject, "product");
  EXPECT_EQ(grid.Text(3, 2), "product");
  EXPECT_EQ(other.fields.Record(2).vObject, "sales");
}

}  // namespace
