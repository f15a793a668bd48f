/*
 * Checks how a command's reply is walked through, with the client interface played by a script.
 * Run queues one reply and executes a command, which also selects block 1, row 1 and field 1, so
 * the tests start from a value already read. They then move by block, edge, row and field,
 * counting from 1, and find the results in the shared g_Session. The recorded interface calls show
 * how a move was made, and the recorded messages show what the user was told.
 */
#include "ReplyCursor.h"
#include "SessionFixture.h"

namespace {

using session_Cursor = SessionTest;

// Two fields over an edge of three values: names and numbers.
ScriptedBlock NamesAndNumbers() {
  // List gives each row one text field. The second field needs both a type entry and a cell in
  // every row, here the numbers 10, 11 and 12.
  ScriptedBlock b = ScriptedBlock::List("NAME", {"A", "B", "C"});
  b.fieldTypes.push_back(4);
  for (std::size_t i = 0; i < b.rows.size(); ++i) b.rows[i].push_back(ScriptedCell::Long(static_cast<int>(i) + 10));
  return b;
}

TEST_F(session_Cursor, ReplyWithoutData) {
  // Old values are put in first, so the empty results show that a reply without data clears them.
  g_Session.strValue = QStringLiteral("stale");
  g_Session.lEdgeValues = 4;
  ASSERT_TRUE(Run(ScriptedReply{}));
  EXPECT_EQ(g_Session.iDataBlocks, 0);
  EXPECT_EQ(g_Session.lEdgeValues, 0);
  EXPECT_EQ(g_Session.strValue, QString());
  EXPECT_FALSE(SelectDataBlock(1)) << "beyond the count";
  EXPECT_EQ(Messages(), QStringList());
}

TEST_F(session_Cursor, BlockWithoutHandleIsSelectedEmpty) {
  ScriptedReply reply = ScriptedReply::Data(ScriptedBlock::List("E", {"A"}));
  // The block still counts and the command still succeeds; only the handle is 0. A caller cannot
  // take iDataBlocks above 0 to mean there is data to read.
  reply.blocks[0].noHandle = true;
  EXPECT_TRUE(Run(reply));
  EXPECT_EQ(g_Session.hData, 0);
  EXPECT_EQ(g_Session.iDataBlocks, 1);
}

TEST_F(session_Cursor, ListLoopReadsEveryRowAndField) {
  ASSERT_TRUE(Run(ScriptedReply::Data(NamesAndNumbers())));
  // After the command: block 1, row 1, field 1 read.
  EXPECT_EQ(g_Session.iRow, 1);
  EXPECT_EQ(g_Session.strEdgeName, QStringLiteral("NAME"));
  EXPECT_EQ(g_Session.strEdgeValue, QStringLiteral("A"));
  EXPECT_EQ(g_Session.strValue, QStringLiteral("A"));
  EXPECT_EQ(g_Session.iFieldTypeAny, 7);
  EXPECT_EQ(g_Session.iFields, 2);

  QStringList seen;
  for (int k = 1; k <= g_Session.lEdgeValues; ++k) {
    ASSERT_TRUE(MoveToRow(k));
    // The edge value and the text of field 1 are taken before field 2 is selected, because a
    // selection reads its value into the same session record. For row 1 this gives "A=A", then
    // "/10".
    QString row = g_Session.strEdgeValue + QLatin1Char('=') + g_Session.strValue;
    ASSERT_TRUE(SelectField(2));
    EXPECT_EQ(g_Session.iFieldTypeAny, 4);
    row += QLatin1Char('/') + QString::number(g_Session.lValue);
    // Goes back to field 1, so that the next row starts from the same field as this one.
    ASSERT_TRUE(SelectField(1));
    seen << row;
  }
  EXPECT_EQ(seen, (QStringList{"A=A/10", "B=B/11", "C=C/12"}));
}

TEST_F(session_Cursor, MovesForwardInPlaceAndBack) {
  ASSERT_TRUE(Run(ScriptedReply::Data(NamesAndNumbers())));
  ASSERT_TRUE(MoveToRow(3));
  // Empties the record of calls, so the counts below belong to the next move alone.
  md.calls.clear();
  ASSERT_TRUE(MoveToRow(3));
  EXPECT_TRUE(md.CallsOf("MdDataNext").empty()) << "the same row reads again without moving";
  EXPECT_TRUE(md.CallsOf("MdDataReset").empty());
  EXPECT_EQ(g_Session.strValue, QStringLiteral("C"));

  md.calls.clear();
  ASSERT_TRUE(MoveToRow(2));
  EXPECT_EQ(md.CallsOf("MdDataReset").size(), 1u) << "an earlier row rewinds";
  // The rewind stands on row 1, so one step forward reaches row 2. Moving back costs a reset plus
  // all steps from the start.
  EXPECT_EQ(md.CallsOf("MdDataNext").size(), 1u);
  EXPECT_EQ(g_Session.strEdgeValue, QStringLiteral("B"));
  EXPECT_EQ(g_Session.strValue, QStringLiteral("B"));
  EXPECT_EQ(g_Session.iRow, 2);

  // ReadEdgeValue of k before the move finds the same text.
  ASSERT_TRUE(ReadEdgeValue(3));
  ASSERT_TRUE(MoveToRow(3));
  EXPECT_EQ(g_Session.strEdgeValue, QStringLiteral("C"));

  // The edge has three values, so row 4 fails after the last row is reached, with a message, and
  // the cursor remains usable there.
  EXPECT_FALSE(MoveToRow(4));
  EXPECT_EQ(Messages(), QStringList{QStringLiteral("No more data in the DataBlock")});
  EXPECT_EQ(g_Session.iRow, 3) << "stays on the last row reached";
}

TEST_F(session_Cursor, RefusalsAndTheirMessages) {
  // spoil changes the block before it is sent, and act is the call expected to fail afterwards.
  // Without act the failure must come from the command itself, since executing it already selects
  // the first block.
  struct Case {
    const char* what;
    void (*spoil)(ScriptedBlock&);
    bool (*act)();  // nullptr: the selection after the command is what fails
    QString message;
  };
  const Case cases[] = {
      {"edge count -1", [](ScriptedBlock& b) { b.numEdges = -1; }, nullptr, "BadHandle passed to Mdlink Function"},
      {"field count -1", [](ScriptedBlock& b) { b.numFields = -1; }, nullptr, "BadHandle passed to Mdlink Function"},
      {"edge value count -1", [](ScriptedBlock& b) { b.edges[0].numValues = -1; }, nullptr,
       "Bad Handle passed to Mdlink Function"},
      {"rewind refused", [](ScriptedBlock& b) { b.resetRc = 1; }, nullptr, "Invalid handle passed to Mdlink function"},
      {"edge value beyond the count", [](ScriptedBlock&) {}, [] { return ReadEdgeValue(4); },
       "Number of dimension values(NumDimVal) is less than requested"},
      {"field beyond the count", [](ScriptedBlock&) {}, [] { return SelectField(3); },
       "Number of fields is less than requested"},
      {"next refused", [](ScriptedBlock& b) { b.nextRc = 1; }, [] { return MoveToRow(2); },
       "Invalid handle passed ti Mdlink function"},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    ScriptedBlock block = NamesAndNumbers();
    c.spoil(block);
    bool executed = Run(ScriptedReply::Data(block));
    if (c.act) {
      ASSERT_TRUE(executed) << c.what;
      EXPECT_FALSE(c.act()) << c.what;
    } else {
      EXPECT_FALSE(executed) << c.what;
    }
    // Texts are compared exactly, so "BadHandle" and "Bad Handle" count as different messages. One
    // refusal must give one message, not a second from a caller further up.
    EXPECT_EQ(Messages(), QStringList{c.message}) << c.what;
    for (const auto& m : ui.messages) EXPECT_EQ(m.icon, MsgIcon::None) << c.what;
  }
  // Quiet refusals: an edge beyond the count, an edge name the interface does not give.
  ui.messages.clear();
  ASSERT_TRUE(Run(ScriptedReply::Data(NamesAndNumbers())));
  // The block has one edge. Asking for the second clears lEdgeValues, so a loop up to that count
  // does nothing after the refusal.
  EXPECT_FALSE(SelectEdge(2));
  EXPECT_EQ(g_Session.lEdgeValues, 0);
  ScriptedBlock noName = NamesAndNumbers();
  noName.edges[0].nameRc = 2;
  // An edge name that cannot be had fails the whole command, yet without a message, unlike the
  // refusals in the table.
  EXPECT_FALSE(Run(ScriptedReply::Data(noName)));
  EXPECT_EQ(Messages(), QStringList());
}

TEST_F(session_Cursor, ValueTypesAndTexts) {
  struct Case {
    const char* what;
    ScriptedCell cell;
    int valueType;
    QString text;
  } cases[] = {
      {"Boolean", ScriptedCell::Bool(true), 3, ""},
      {"Date", ScriptedCell::Date(1), 4, ""},
      {"ID cut to 8", ScriptedCell::Id("ABCDEFGHIJK"), 7, "ABCDEFGH"},
      {"ID right-trimmed", ScriptedCell::Id("AB  "), 7, "AB"},
      {"ID empty", ScriptedCell::Id(""), 7, ""},
      {"String of blanks", ScriptedCell::Str("   "), 7, ""},
  };
  // strValue stays "" for the Boolean and the date, as only text values fill it. An ID is cut to 8
  // characters and loses blanks at its end, so "AB  " gives "AB", and a string of blanks alone
  // gives "".
  for (const Case& c : cases) {
    ASSERT_TRUE(Run(ScriptedReply::Data(ScriptedBlock::Scalar(c.cell)))) << c.what;
    EXPECT_EQ(g_Session.iValueType, c.valueType) << c.what;
    EXPECT_EQ(g_Session.iFieldTypeAny, c.valueType) << c.what;
    EXPECT_EQ(g_Session.strValue, c.text) << c.what;
  }
  // The first case set this to true and the later ones were not Boolean, so 0 shows that each new
  // value clears the slots of the one before.
  EXPECT_EQ(g_Session.bValue, 0);
  ASSERT_TRUE(Run(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::Bool(true)))));
  EXPECT_EQ(g_Session.bValue, 1);

  // An NA value leaves the slots cleared.
  ASSERT_TRUE(Run(ScriptedReply::Data(ScriptedBlock::Scalar(ScriptedCell::NA(4)))));
  // The type is still reported for an NA value, here 4, so 0 in lValue must be read together with
  // bNA.
  EXPECT_TRUE(g_Session.bNA);
  EXPECT_EQ(g_Session.lValue, 0);
  EXPECT_EQ(g_Session.iValueType, 4);

  // Edge names of NULs only are "".
  ScriptedBlock block = ScriptedBlock::List("", {"A"});
  ASSERT_TRUE(Run(ScriptedReply::Data(block)));
  EXPECT_EQ(g_Session.strEdgeName, QString());
}

TEST_F(session_Cursor, NextBlockStartsAgain) {
  ScriptedReply reply = ScriptedReply::Data(NamesAndNumbers());
  reply.blocks.push_back(ScriptedBlock::List("OTHER", {"X", "Y"}));
  ASSERT_TRUE(Run(reply));
  // Moves away from row 1 and field 1 first; otherwise the checks below would hold even if
  // selecting a block did not reset the row and field.
  ASSERT_TRUE(MoveToRow(3));
  ASSERT_TRUE(SelectField(2));
  ASSERT_TRUE(SelectDataBlock(2));
  EXPECT_EQ(g_Session.iDataBlock, 2);
  EXPECT_EQ(g_Session.iRow, 1);
  EXPECT_EQ(g_Session.lField, 1);
  EXPECT_EQ(g_Session.strEdgeName, QStringLiteral("OTHER"));
  EXPECT_EQ(g_Session.lEdgeValues, 2);
  EXPECT_EQ(g_Session.strValue, QStringLiteral("X"));
}

}  // namespace
