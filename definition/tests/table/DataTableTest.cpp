// The data table's rules without a window, against a scripted table program that keeps a
// placement of named dimensions as the server does and answers each cell with the values
// it stands at ("JAN/Tents/North"), so that a cell shown under the wrong heading shows.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "CommandChannel.h"
#include "DataTable.h"
#include "DataTableEvents.h"
#include "DataTableTexts.h"
#include "DfnFixture.h"
#include "KeyCodes.h"
#include "frmColWidthRules.h"

using dfn::DfnForm;

namespace {

// The quoted literals of a command text, each with its escapes taken off.
QStringList Literals(const QString& text) {
  QStringList out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\'')) continue;
    QString lit;
    // A backslash is dropped and the character after it is kept whatever it is, so \' does not end
    // the literal: 'O\'Neil' reads as O'Neil and 'C:\\data' as C:\data. The loop stops on the
    // closing quote, which the outer step then passes; without that, the quote would open a new
    // literal.
    for (++i; i < text.size() && text[i] != QLatin1Char('\''); ++i) {
      if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) ++i;
      lit += text[i];
    }
    out << lit;
  }
  return out;
}

// The server's table program for one object: its dimensions in order and their placement.
struct FakeTable {
  // An index into names and values is a dimension's number in the object's own order. Rotations
  // leave both lists alone and change just the placement, so cell texts can be compared across
  // rotations.
  QStringList names;
  QList<QStringList> values;
  QString status;          // the validation's log
  // Tested with isNull, not isEmpty: a default-constructed string leaves the normal answers on,
  // while an empty but non-null one would replace them with an empty log.
  QString dimValsLog;      // when set, every FetchDimVals answers this log
  bool refuseRotate = false;
  QString changeAnswer = QStringLiteral("DATA_CHANGED");
  QVector<int> at;         // at[p - 1]: the dimension at position p
  QStringList changes;     // the ChangeData texts, as the server reads them

  // Positions count from 1: 1 runs across, 2 runs down and 3 onwards are the pages. A position
  // outside the placement gives -1, for which value() on the lists returns an empty name and no
  // values.
  int Dim(int position) const { return at.value(position - 1, -1); }

  // The tests are on exact spelling, so "Call vt.Validate(" and "call vt.initialize(" differ in
  // more than their names. A command that fits none of them gets the empty reply at the end, which
  // also stands for success without data.
  ScriptedReply Answer(const QString& c) {
    static const QRegularExpression dimVals(QStringLiteral("^call vt\\.FetchDimVals\\(\\d+,(\\d+)\\)$"));
    static const QRegularExpression rotate(QStringLiteral("^call VT\\.Rotate\\(\\d+,'(\\d)','(\\d)'\\)$"));
    if (c.startsWith(QLatin1String("Call vt.Validate("))) {
      // The reply carries the dimension count as data and the status as its log at once. That lets
      // a table that is too big report its warning and still go on to open.
      ScriptedReply r = ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Long(static_cast<int>(names.size()))));
      r.log = status.toStdString();
      return r;
    }
    if (c.startsWith(QLatin1String("call vt.initialize("))) {
      // Opening again puts the dimensions back in the object's order, so a rotation made in an
      // earlier window does not carry over.
      at.clear();
      for (int i = 0; i < names.size(); ++i) at << i;
      return {};
    }
    if (auto m = dimVals.match(c); m.hasMatch()) {
      if (!dimValsLog.isNull()) return ScriptedReply::Log(dimValsLog.toStdString());
      const int d = Dim(m.captured(1).toInt());
      std::vector<std::string> v;
      for (const QString& s : values.value(d)) v.push_back(s.toStdString());
      ScriptedReply r = ScriptedReply::Data(ScriptedBlock::List(names.value(d).toStdString(), v));
      r.log = names.value(d).toStdString();
      return r;
    }
    if (auto m = rotate.match(c); m.hasMatch()) {
      // The refusal comes before the swap, so the placement stays what it was and later page
      // fetches still agree with the old edges.
      if (refuseRotate) return ScriptedReply::Log("ERROR: position is not a position of this table");
      // Exchanges the two dimensions and leaves the others in place. For MONTH, PRODUCT, REGION,
      // CHANNEL, positions '2' and '4' turn the placement 0,1,2,3 into 0,3,2,1: CHANNEL goes down
      // and PRODUCT to the second page.
      std::swap(at[m.captured(1).toInt() - 1], at[m.captured(2).toInt() - 1]);
      return {};
    }
    if (c.startsWith(QLatin1String("Call vt.FetchPageData("))) return Page(Literals(c));
    if (c.startsWith(QLatin1String("Call vt.ChangeData("))) {
      changes << c;
      // A refusal travels as a log without data, an accepted change as a scalar text. A test picks
      // between them by whether changeAnswer starts with ERROR.
      if (changeAnswer.startsWith(QLatin1String("ERROR"))) return ScriptedReply::Log(changeAnswer.toStdString());
      return ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Str(changeAnswer.toStdString())));
    }
    return {};
  }

  // Each cell is the text of the values it stands at, in the object's dimension order.
  ScriptedReply Page(const QStringList& pages) const {
    ScriptedBlock b;
    b.fieldTypes = {7};
    // The parts follow names, not the placement, so a cell keeps its text wherever a rotation
    // shows it. A dimension that got no value leaves an empty part between the slashes.
    auto cell = [&](const QMap<int, QString>& byDim) {
      QStringList parts;
      for (int d = 0; d < names.size(); ++d) parts << byDim.value(d);
      b.rows.push_back({ScriptedCell::Str(parts.join(QLatin1Char('/')).toStdString())});
    };
    QMap<int, QString> byDim;
    // The page literals start at position 3, so pages[0] belongs to whatever dimension stands
    // there now. Fewer literals than pages leave empty parts, which then fail the comparison with
    // the headings.
    for (int p = 3; p <= names.size(); ++p) byDim[Dim(p)] = pages.value(p - 3);
    auto edge = [&](int position) {
      ScriptedEdge e{names[Dim(position)].toStdString(), {}};
      for (const QString& v : values[Dim(position)]) e.values.push_back(v.toStdString());
      b.edges.push_back(e);
    };
    if (names.isEmpty()) {
      cell(byDim);
    } else if (names.size() == 1) {
      edge(1);
      for (const QString& v : values[0]) {
        byDim[0] = v;
        cell(byDim);
      }
    } else {
      edge(1);
      edge(2);
      // Position 1 varies fastest, so the cells come row by row. With JAN, FEB across and Tents,
      // Canoes down the order is JAN/Tents, FEB/Tents, JAN/Canoes, FEB/Canoes. Swapping the loops
      // would put cells under wrong headings without any rotation.
      for (const QString& r : values[Dim(2)]) {
        byDim[Dim(2)] = r;
        for (const QString& col : values[Dim(1)]) {
          byDim[Dim(1)] = col;
          cell(byDim);
        }
      }
    }
    return ScriptedReply::Data(b);
  }
};

// Runs the table code against FakeTable without a window. A reply is made when its command
// arrives, so it reflects the placement at that moment; nothing has to be queued ahead unless a
// test switches onExecute off.
class DataTable : public DfnTest {
 protected:
  void SetUp() override {
    DfnTest::SetUp();
    dfn::InstallDataTable();
    md.onExecute = [this](const std::string& text) {
      // The search ignores case because the rotation is sent as VT.Rotate and the other table
      // commands as vt. Commands of other kinds go to the base fixture's Answer.
      const QString inner = Inner(QString::fromStdString(text));
      md.replies.push_back(inner.contains(QLatin1String("vt."), Qt::CaseInsensitive) ? table.Answer(inner)
                                                                                     : Answer(inner));
    };
  }

  // The EDIT-mode window of the kind, on its data tab's panel, with the table opened.
  DfnForm& Open(const QString& kind, const QStringList& names, const QList<QStringList>& values) {
    // The fake must know the dimensions before OpenDataTable runs, since validation, edges and
    // cells are all answered from them during that call.
    table.names = names;
    table.values = values;
    form = Laid(kind, false);
    // With two entries the table takes slot 1, the number the tests expect in the commands and in
    // the form's tag. Replacing the list also drops the slot of a table opened earlier in the same
    // test.
    g_aTableSlots = QVector<TableSlot>(2);
    controls::GridCells& c = Cells();
    // Passes the grid's edit steps on to the table code. Without this link a typed cell would
    // change in the grid and no ChangeData would be sent.
    c.onEditMode = [this](int col, int row, int mode, bool changed) {
      dfn::TableEditMode(*form, col, row, mode, changed);
    };
    // Cleared after the form is laid out and before the table opens, so Sent() begins with the
    // table's own Validate.
    md.sent.clear();
    dfn::OpenDataTable(*form, QStringLiteral("units"), kind);
    return *form;
  }
  DfnForm& OpenUnits() {
    // The sizes 2, 3, 2 and 2 and the unsorted page values are there to tell mistakes apart. The
    // page combos sort, so the first page is East and Shop, although West and Web come first here.
    return Open(QStringLiteral("VARIABLE"), {"MONTH", "PRODUCT", "REGION", "CHANNEL"},
                {{"JAN", "FEB"}, {"Tents", "Canoes", "Racquets"}, {"West", "East"}, {"Web", "Shop"}});
  }
  controls::GridCells& Cells() { return form->Grid(QStringLiteral("ssVT")).cells; }
  dfn::ComboBox& Page(int i) { return form->Combo(QStringLiteral("cboPage"), i); }
  QStringList Row(int row) {
    QStringList out;
    for (int c = 1; c <= Cells().MaxCols(); ++c) out << Cells().Text(c, row);
    return out;
  }
  QStringList Column(int col) {
    QStringList out;
    for (int r = 1; r <= Cells().MaxRows(); ++r) out << Cells().Text(col, r);
    return out;
  }
  // Every data cell stands at the values its headings and the chosen pages name.
  void ExpectCellsUnderTheirHeadings() {
    // Data begins at column 2 and row 3: row 1 holds the values across, column 1 the values down,
    // and cell (1,2) the name of the dimension down.
    for (int r = 3; r <= Cells().MaxRows(); ++r) {
      for (int c = 2; c <= Cells().MaxCols(); ++c) {
        QMap<QString, QString> at;
        at[g_aTableSlots[1].strColumnDim] = Cells().Text(c, 1);
        at[Cells().Text(1, 2)] = Cells().Text(1, r);
        // Hidden pages are skipped, and mid(1) takes the & off the caption, so "&REGION" becomes
        // the key REGION.
        for (int i = 0; i < 4; ++i)
          if (Page(i).visible) at[form->Get("lblPage", i).caption.mid(1)] = Page(i).text;
        QStringList expected;
        // Joined in the object's order, as FakeTable::Page does it. After MONTH and PRODUCT change
        // places, the cell under Tents beside JAN is still expected to read JAN/Tents/East/Shop.
        for (const QString& n : table.names) expected << at.value(n);
        EXPECT_EQ(Cells().Text(c, r), expected.join('/')) << "cell " << c << "," << r;
      }
    }
  }
  void TypeInto(int col, int row, const QString& text) {
    Cells().SetActiveCell(col, row);
    // A failed assertion leaves this helper but not the calling test, which goes on to its own
    // checks.
    ASSERT_TRUE(Cells().UserBeginEdit(text));
    Cells().UserEndEdit(true);
  }

  FakeTable table;
  std::unique_ptr<DfnForm> form;
};

TEST_F(DataTable, OpeningSendsOneFetchPerDimensionAndShowsThemAtTheirEdges) {
  const struct {
    QStringList names;
    QStringList sent;
    int pageCombos;
  } cases[] = {
      {{}, {"Call vt.Validate('units')", "call vt.initialize(1,'UNITS')", "Call vt.FetchPageData(1)"}, 0},
      {{"PRODUCT"},
       {"Call vt.Validate('units')", "call vt.initialize(1,'UNITS')", "call vt.FetchDimVals(1,1)",
        "Call vt.FetchPageData(1)"},
       0},
      {{"MONTH", "PRODUCT", "REGION"},
       {"Call vt.Validate('units')", "call vt.initialize(1,'UNITS')", "call vt.FetchDimVals(1,1)",
        "call vt.FetchDimVals(1,2)", "call vt.FetchDimVals(1,3)", "Call vt.FetchPageData(1,'East')"},
       1},
      {{"MONTH", "PRODUCT", "REGION", "CHANNEL", "SIZE", "COLOUR"},
       {"Call vt.Validate('units')", "call vt.initialize(1,'UNITS')", "call vt.FetchDimVals(1,1)",
        "call vt.FetchDimVals(1,2)", "call vt.FetchDimVals(1,3)", "call vt.FetchDimVals(1,4)",
        "call vt.FetchDimVals(1,5)", "call vt.FetchDimVals(1,6)",
        "Call vt.FetchPageData(1,'East','Shop','L','Blue')"},
       4},
  };
  // Cut to the number of dimensions by position, not by name. The one-dimension case therefore has
  // PRODUCT with the values JAN and FEB, which is what its column 1 is checked for below.
  const QList<QStringList> values{{"JAN", "FEB"}, {"Tents", "Canoes"}, {"West", "East"}, {"Web", "Shop"},
                                  {"S", "L"},     {"Red", "Blue"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.size());
    Open(QStringLiteral("VARIABLE"), c.names, values.mid(0, c.names.size()));
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(form->tag, "1");
    EXPECT_TRUE(form->Get("ssVT").visible);
    const TableSlot& s = g_aTableSlots[1];
    EXPECT_EQ(s.vDimCount, c.names.size());
    // With one dimension its values go down column 1, though it stands at position 1, so the row
    // of values across is hidden. With none, the label column goes too.
    EXPECT_EQ(Cells().RowHidden(1), c.names.size() < 2);
    EXPECT_EQ(Cells().ColHidden(1), c.names.isEmpty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Page(i).visible, i < c.pageCombos) << "page " << i;
    // Page combos sort their values and choose the first; the grid stands below them.
    if (c.pageCombos > 0) {
      EXPECT_EQ(Page(0).Texts(), (QStringList{"East", "West"}));
      EXPECT_EQ(form->Get("lblPage", 0).caption, "&REGION");
      EXPECT_EQ(form->Get("ssVT").top, dfn::PageFrame(*form, 0).Bottom() + 75);
    } else {
      EXPECT_EQ(form->Get("ssVT").top, dfn::PageFrame(*form, 0).top + 100);
    }
    // Top plus height always comes to the tab's height less 450, so the grid's foot stays put
    // whether or not page combos push its top down.
    EXPECT_EQ(form->Get("ssVT").height, form->tabDfn().height - form->Get("ssVT").top - 450);
    ExpectCellsUnderTheirHeadings();
    EXPECT_EQ(Cells().ColWidth(2), 11);  // the first page sets the data width
    if (c.names.size() == 1) {
      EXPECT_EQ(Column(1), (QStringList{"", "PRODUCT", "JAN", "FEB"}));
      EXPECT_EQ(Cells().MaxCols(), 2);
      EXPECT_EQ(Cells().ColWidth(1), 16);
    }
    if (c.names.isEmpty()) {
      EXPECT_EQ(Cells().MaxCols(), 2);
      EXPECT_EQ(Cells().MaxRows(), 3);
    }
    EXPECT_EQ(Cells().Text(2, 2), "UNITS");
    if (c.names.size() == 6) {
      // A change names all six: across, down, then the four pages.
      md.sent.clear();
      // The six coordinates are separated by blanks, not commas, and use the chosen page values: L
      // and Blue are first after sorting, though S and Red were given first.
      TypeInto(2, 3, QStringLiteral("5"));
      EXPECT_EQ(Sent(), (QStringList{"Call vt.ChangeData(1,'UNITS', '5', 'JAN' 'Tents' 'East' 'Shop' 'L' 'Blue' )"}));
    }
  }
}

TEST_F(DataTable, StatusesAndRefusalsOfTheOpening) {
  const struct {
    QString status;
    QString dimValsLog;
    QString message;
    bool opens;
  } cases[] = {
      {"**NO_STATUS**\n", {}, "Unable to table units because at least one of its dimensions has no values in status.", false},
      {"**TOO_MANY_DIMS**\n", {}, "Unable to table units because it contains more than 6 dimensions.", false},
      {"**TOO_BIG**\n", {}, "Unable to view all the data for the dimension values currently in status.  The view will be restricted to a maximum of 40  each dimension.", true},
      {"ERROR: no attached database holds units\n", {}, "ERROR: no attached database holds units", false},
      {"", "ERROR: table slot 1 holds no table\n", "ERROR: table slot 1 holds no table", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status.toStdString());
    // The cases share one message list, so it is emptied to let the count of one hold for each
    // opening.
    busyUi.messages.clear();
    table.status = c.status;
    // In the last case validation passes and the failure comes from fetching the edges, after the
    // table has been initialised. Both dimensions would answer the error, yet one message is
    // expected and the slot must be free again.
    table.dimValsLog = c.dimValsLog;
    Open(QStringLiteral("VARIABLE"), {"MONTH", "PRODUCT"}, {{"JAN"}, {"Tents"}});
    ASSERT_EQ(busyUi.messages.size(), 1);
    EXPECT_EQ(busyUi.messages[0].text, c.message);
    EXPECT_EQ(busyUi.messages[0].icon, c.opens ? MsgIcon::Information : MsgIcon::Exclamation);
    EXPECT_EQ(form->Get("ssVT").visible, c.opens);
    EXPECT_EQ(!SentMatching("Call vt.FetchPageData").isEmpty(), c.opens);
    EXPECT_EQ(g_aTableSlots[1].strObject.isEmpty(), !c.opens);  // no slot kept for a table not shown
  }
}

TEST_F(DataTable, CellsShowTheirTypeAndEditFromTheValueItself) {
  struct Case {
    ScriptedCell cell;
    QString shown;
    QString edited;
  };
  // The shown text rounds to two decimals and groups thousands, while the edited text keeps the
  // value: 1234.5678 shows as 1,234.57 but is edited in full. Editing from the shown text would
  // lose digits. A value that rounds to zero loses its minus sign, as -0.004 does.
  const Case cases[] = {
      {ScriptedCell::Bool(true), "-1", "-1"},
      {ScriptedCell::Bool(false), "0", "0"},
      {ScriptedCell::Long(1234), "1,234.00", "1234"},
      {ScriptedCell::Date(46023), "46,023.00", "46023"},
      {ScriptedCell::Double(1234.5678), "1,234.57", "1234.5678"},
      {ScriptedCell::Double(-0.004), "0.00", "-0.004"},
      {ScriptedCell::Single(79.9f), "79.90", "79.9"},
      {ScriptedCell::Str("Coastal"), "Coastal", "Coastal"},
      {ScriptedCell::NA(6), "", ""},
  };
  // The replies are queued by hand here. Left on, the fixture's handler would add a second reply
  // for every fetch and the queue would run out of step.
  md.onExecute = nullptr;
  for (const Case& c : cases) {
    ScriptedBlock b = ScriptedBlock::Scalar(c.cell);
    md.replies.push_back(ScriptedReply::Data(b));
    ASSERT_TRUE(ServerExecute(QStringLiteral("fetch x")));
    const dfn::CellTexts t = dfn::CurrentCellTexts();
    EXPECT_EQ(t.shown, c.shown) << c.shown.toStdString();
    EXPECT_EQ(t.edited.isNull() ? QString() : t.edited, c.edited);
  }
  EXPECT_EQ(dfn::GroupedNumber(1234567.891, 2), "1,234,567.89");
  // Rounding carries through the thousands: -999.995 becomes -1,000.00, so the grouping has to
  // work on the rounded digits.
  EXPECT_EQ(dfn::GroupedNumber(-999.995, 2), "-1,000.00");
  EXPECT_EQ(dfn::GroupedNumber(-1, 0), "-1");
}

TEST_F(DataTable, AFormulasCellsAreLockedAndNumbersAlignRight) {
  Open(QStringLiteral("FORMULA"), {"MONTH", "PRODUCT"}, {{"JAN"}, {"Tents"}});
  // The scripted cells are texts, so the slot is marked numeric by hand and formatted again to get
  // right alignment. The labels in column 1 must stay left all the same.
  g_aTableSlots[1].bNumeric = 1;
  dfn::FormatDataTable(*form, 1);
  EXPECT_TRUE(Cells().Locked(2, 3));
  EXPECT_FALSE(Cells().IsEditable(2, 3));
  EXPECT_EQ(Cells().Look(2, 3).align, controls::CellAlign::Right);
  EXPECT_EQ(Cells().Look(1, 3).align, controls::CellAlign::Left);
  EXPECT_EQ(Cells().Look(1, 3).backColour, 0x800000);
  EXPECT_EQ(Cells().Look(1, 1).backColour, 0xC0C0C0);
  EXPECT_EQ(Cells().Look(2, 2).backColour, 0x808040);

  // The scripted cells are texts: aligned left.
  Open(QStringLiteral("VARIABLE"), {"MONTH", "PRODUCT"}, {{"JAN"}, {"Tents"}});
  EXPECT_TRUE(Cells().IsEditable(2, 3));
  EXPECT_FALSE(Cells().IsEditable(1, 3));
  EXPECT_FALSE(Cells().IsEditable(2, 2));
  EXPECT_EQ(Cells().Look(2, 3).align, controls::CellAlign::Left);
  EXPECT_FALSE(Cells().AllowBlockSelection());
}

TEST_F(DataTable, PageValuesAreQuotedAndAPageChoiceFetchesOnce) {
  Open(QStringLiteral("VARIABLE"), {"MONTH", "PRODUCT", "OWNER", "PATH"},
       {{"JAN"}, {"Tents"}, {"O'Neil", "Abel"}, {"C:\\data", "D:\\"}});
  // Abel sorts before O'Neil and is the first page. The value C:\data is sent with its backslash
  // doubled, and the Director call below quotes the whole command again, which makes four
  // backslashes of it.
  EXPECT_EQ(SentMatching("Call vt.FetchPageData"), (QStringList{"Call vt.FetchPageData(1,'Abel','C:\\\\data')"}));
  // As sent, before the Director takes its level off.
  EXPECT_EQ(QString::fromStdString(md.sent.back()),
            "Call VDL.Director('LOCAL', 'Call vt.FetchPageData(1,\\'Abel\\',\\'C:\\\\\\\\data\\')')");
  md.sent.clear();
  // Index 1 counts in the sorted list Abel, O'Neil. A page choice leaves the edges as they are, so
  // one page fetch is all that may be sent.
  form->UserPicked(Page(0), 1);
  EXPECT_EQ(Sent(), (QStringList{"Call vt.FetchPageData(1,'O\\'Neil','C:\\\\data')"}));
  ExpectCellsUnderTheirHeadings();
  EXPECT_EQ(Cells().Text(2, 3), "JAN/Tents/O'Neil/C:\\data");
  md.sent.clear();
  dfn::PageComboKeyUp(*form);
  dfn::PageComboChange(*form);  // no list dropped down: nothing
  dfn::PageComboDropDown();
  dfn::PageComboChange(*form);
  dfn::PageComboChange(*form);
  // Nothing is cleared between the five calls above, so 2 is their total.
  EXPECT_EQ(SentMatching("Call vt.FetchPageData").size(), 2);
}

TEST_F(DataTable, EachRotationMovesBothEdgesAndKeepsCellsUnderTheirHeadings) {
  const struct {
    int from;
    int to;
    QString rowDim;
    QString columnDim;
    QStringList pages;  // the page labels' dimensions
  } cases[] = {
      {1, 2, "MONTH", "PRODUCT", {"REGION", "CHANNEL"}},  // the header row onto column 1
      {2, 4, "CHANNEL", "MONTH", {"REGION", "PRODUCT"}},  // the label column onto page label 2
      {3, 1, "PRODUCT", "REGION", {"MONTH", "CHANNEL"}},  // page label 1 onto row 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    // A fresh window for each case, since the expected edges are worked out from the object's own
    // order and not from the last rotation.
    OpenUnits();
    md.sent.clear();
    dfn::RotateTable(*form, c.from, c.to);
    // The fourth entry is compared with itself, so this checks the first three commands and that
    // there are exactly four. The next line checks how the fourth begins.
    EXPECT_EQ(Sent(), (QStringList{QStringLiteral("call VT.Rotate(1,'%1','%2')").arg(c.from).arg(c.to),
                                   QStringLiteral("call vt.FetchDimVals(1,%1)").arg(c.from),
                                   QStringLiteral("call vt.FetchDimVals(1,%1)").arg(c.to),
                                   Sent().value(3)}));
    EXPECT_TRUE(Sent().value(3).startsWith("Call vt.FetchPageData(1,"));
    EXPECT_EQ(Cells().Text(1, 2), c.rowDim);
    EXPECT_EQ(g_aTableSlots[1].strColumnDim, c.columnDim);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(form->Get("lblPage", i).caption, "&" + c.pages[i]);
    ExpectCellsUnderTheirHeadings();
  }
  // The dimension down, moved into page combo 2, keeps its grid order with its first value
  // chosen; the page dimension's values go down column 1.
  OpenUnits();
  dfn::RotateTable(*form, 2, 4);
  // Sorted, this list would begin with Canoes. The fetch and the combo must agree on Tents, or the
  // cells would belong to another page than the one named.
  EXPECT_EQ(Page(1).Texts(), (QStringList{"Tents", "Canoes", "Racquets"}));
  EXPECT_EQ(Page(1).text, "Tents");
  // mid(2) skips the heading row and the row with the dimension's name. Web before Shop is the
  // server's order, not the sorted order the values had in their combo.
  EXPECT_EQ(Column(1).mid(2), (QStringList{"Web", "Shop"}));
}

TEST_F(DataTable, ARefusedRotationKeepsTheEdgesItHad) {
  OpenUnits();
  const QStringList across = Row(1), down = Column(1);
  table.refuseRotate = true;
  md.sent.clear();
  dfn::RotateTable(*form, 1, 2);
  // A single command: after a refusal neither edges nor cells are fetched again, so the grid keeps
  // what it showed.
  EXPECT_EQ(Sent(), (QStringList{"call VT.Rotate(1,'1','2')"}));
  EXPECT_EQ(busyUi.messages.value(0).text, "ERROR: position is not a position of this table");
  EXPECT_EQ(Row(1), across);
  EXPECT_EQ(Column(1), down);
  EXPECT_TRUE(form->Get("ssVT").visible);
  md.sent.clear();
  // From and to are the same position, so there is nothing to exchange and the server is not
  // asked.
  dfn::RotateTable(*form, 2, 2);
  EXPECT_TRUE(md.sent.empty());
}

TEST_F(DataTable, TilesDragFromHeadingsAndOnlyTilesRotate) {
  OpenUnits();
  // A press on a data cell followed by a move starts no drag, also after a header press.
  EXPECT_FALSE(dfn::TableMouseDown(false, 2, 1));
  // A press on row 1 records position 1 and a press on column 1 position 2, the same numbers the
  // Rotate command takes.
  EXPECT_EQ(dfn::g_iTileSource, 1);
  dfn::TableMouseUp();
  EXPECT_FALSE(dfn::TableMouseDown(false, 3, 4));
  EXPECT_FALSE(dfn::TableMouseMove());
  EXPECT_TRUE(dfn::TableMouseDown(true, 2, 1));  // the right button: the popup menu
  EXPECT_FALSE(dfn::TableMouseDown(false, 1, 5));
  EXPECT_EQ(dfn::g_iTileSource, 2);
  EXPECT_TRUE(dfn::TableMouseMove());
  EXPECT_FALSE(dfn::TableMouseMove());  // one drag at a time
  dfn::TableMouseUp();

  md.sent.clear();
  const struct {
    QString source;
    int col;
    int row;
    bool beep;
  } unmoved[] = {
      {"BROWSER", 1, 3, true},  // from the browser
      {"Table", 3, 4, true},    // onto a data cell
      {"Table", 2, 2, true},    // onto the object's name
      {"Table", 1, 4, false},   // onto its own edge
      {"Table", 0, 4, false},   // onto the grid's own heading column
      {"Table", -1, -1, false},
      {"label", 2, 1, false},
  };
  for (const auto& d : unmoved)
    EXPECT_EQ(dfn::TableDropOnGrid(*form, d.source, d.col, d.row), d.beep) << d.source.toStdString() << d.col;
  // Page labels give their position as text, 3 for the first and 4 for the second. An exchange of
  // two pages is not sent.
  dfn::TableDropOnPageLabel(*form, QStringLiteral("3"), 1);  // a page label onto a page label
  EXPECT_TRUE(md.sent.empty());

  dfn::TableDropOnGrid(*form, QStringLiteral("4"), 2, 1);  // page label 2 onto row 1
  EXPECT_EQ(SentMatching("call VT.Rotate"), (QStringList{"call VT.Rotate(1,'4','1')"}));
  // The drop below names its source just as "Table", so this press on row 1 is what makes it
  // position 1. Page label index 0 is position 3, which gives the rotation '1','3'.
  dfn::TableMouseDown(false, 3, 1);
  dfn::TableDropOnPageLabel(*form, QStringLiteral("Table"), 0);  // row 1 onto page label 1
  EXPECT_EQ(SentMatching("call VT.Rotate").value(1), "call VT.Rotate(1,'1','3')");
  // After both rotations the order is REGION, PRODUCT, CHANNEL, MONTH: the first exchanged CHANNEL
  // with MONTH, the second CHANNEL with REGION.
  ExpectCellsUnderTheirHeadings();
}

TEST_F(DataTable, AnEditedCellIsWrittenAtItsHeadingsAndARefusalPutsItBack) {
  OpenUnits();
  // Row 2 is Canoes, column 3 FEB; the pages REGION East, CHANNEL Shop.
  md.sent.clear();
  // Column 3 and row 4 are the second data column and the second data row. The quote and the
  // backslash are escaped in the command, while the grid keeps the text as typed. The two
  // coordinates this table lacks are sent as ''.
  TypeInto(3, 4, QStringLiteral("O'Neil \\ 5"));
  EXPECT_EQ(Sent(), (QStringList{"Call vt.ChangeData(1,'UNITS', 'O\\'Neil \\\\ 5', 'FEB' 'Canoes' 'East' 'Shop' '' '' )"}));
  EXPECT_EQ(Cells().Text(3, 4), "O'Neil \\ 5");
  EXPECT_TRUE(busyUi.messages.isEmpty());

  // Left as it began: nothing is written; the editor began with the cell's value.
  md.sent.clear();
  Cells().SetActiveCell(3, 4);
  ASSERT_TRUE(Cells().UserBeginEdit());
  EXPECT_EQ(Cells().EditText(), "O'Neil \\ 5");
  Cells().UserEndEdit(true);
  EXPECT_TRUE(md.sent.empty());

  table.changeAnswer = QStringLiteral("ERROR: 'abc' is not a DECIMAL value, as UNITS holds");
  TypeInto(2, 3, QStringLiteral("abc"));
  ASSERT_EQ(busyUi.messages.size(), 1);
  EXPECT_EQ(busyUi.messages[0].title, "Data Entry Error");
  EXPECT_EQ(busyUi.messages[0].text, "ERROR: 'abc' is not a DECIMAL value, as UNITS holds");
  EXPECT_EQ(Cells().Text(2, 3), "JAN/Tents/East/Shop");
  // The refusal path must also give back the busy state; a level left above zero would show here.
  EXPECT_EQ(busyUi.busyLevel, 0);

  // Ctrl+V on a cell counts as a change like typing.
  table.changeAnswer = QStringLiteral("DATA_CHANGED");
  md.sent.clear();
  Cells().SetActiveCell(2, 5);
  EXPECT_TRUE(dfn::TableKeyDown(*form, 86, controls::kCtrlMask));
  // UserBeginEdit is not called here: the key handler comes before the edit in its place, and this
  // line plays the pasted text.
  Cells().UserEditText(QStringLiteral("7"));
  Cells().UserEndEdit(true);
  EXPECT_EQ(Sent(), (QStringList{"Call vt.ChangeData(1,'UNITS', '7', 'JAN' 'Racquets' 'East' 'Shop' '' '' )"}));
  // With Shift held as well it is another key combination, and the handler leaves it alone.
  EXPECT_FALSE(dfn::TableKeyDown(*form, 86, controls::kCtrlMask | controls::kShiftMask));
  Cells().SetActiveCell(1, 3);
  EXPECT_FALSE(dfn::TableKeyDown(*form, 88, controls::kCtrlMask));  // a heading takes no cut
}

TEST_F(DataTable, TheCoordinatesOfOneAndNoDimensions) {
  Open(QStringLiteral("RELATION"), {"PRODUCT"}, {{"Tents", "Canoes"}});
  md.sent.clear();
  // Row 4 is Canoes, the second value down. The one dimension takes the first coordinate although
  // it is shown in column 1, and the other five stay empty.
  TypeInto(2, 4, QStringLiteral("Inland"));
  EXPECT_EQ(Sent(), (QStringList{"Call vt.ChangeData(1,'UNITS', 'Inland', 'Canoes' '' '' '' '' '' )"}));
  Open(QStringLiteral("VARIABLE"), {}, {});
  md.sent.clear();
  TypeInto(2, 3, QStringLiteral("x"));
  EXPECT_EQ(Sent(), (QStringList{"Call vt.ChangeData(1,'UNITS', 'x', '' '' '' '' '' '' )"}));
}

TEST_F(DataTable, ColumnWidthsInCharacters) {
  Open(QStringLiteral("VARIABLE"), {}, {});
  std::optional<dfn::ColumnWidths> w = dfn::LoadColumnWidths(*form);
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->labelEnabled);  // no dimensions: the data width alone
  EXPECT_EQ(w->label, "");
  EXPECT_EQ(w->data, "11");
  // An empty label width does not hold OK back here because its box is disabled. With dimensions,
  // as in the rules below, an empty one does.
  EXPECT_TRUE(w->OkEnabled());
  w->data = "0";
  dfn::ApplyColumnWidths(*form, *w);
  EXPECT_EQ(Cells().ColWidth(2), 12);  // 0 shows as 12

  OpenUnits();
  w = dfn::LoadColumnWidths(*form);
  EXPECT_EQ(w->label, "16");
  const struct {
    QString label;
    QString data;
    bool ok;
  } rules[] = {{"16", "11", true}, {"", "11", false}, {"16", "", false}, {"0", "0", true}};
  // The rule asks that both widths be filled in, not that they be above zero; 0 is accepted and
  // turned into 12 when applied.
  for (const auto& r : rules) {
    w->label = r.label;
    w->data = r.data;
    EXPECT_EQ(w->OkEnabled(), r.ok) << r.label.toStdString() << "/" << r.data.toStdString();
  }
  w->label = "25";
  w->data = "8";
  dfn::ApplyColumnWidths(*form, *w);
  EXPECT_EQ(Cells().ColWidth(1), 25);
  // Column 3 stands for the data columns after the first: one data width serves them together.
  EXPECT_EQ(Cells().ColWidth(3), 8);
  dfn::RotateTable(*form, 1, 2);  // a rotation keeps the widths the user set
  EXPECT_EQ(Cells().ColWidth(1), 25);
  // With the slots emptied the new form has no table, and LoadColumnWidths answers with an empty
  // optional, which callers must test before using the widths.
  g_aTableSlots = QVector<TableSlot>(2);  // a new window: no table open in it
  EXPECT_FALSE(dfn::LoadColumnWidths(*Laid("VARIABLE", false)));
}

}  // namespace
