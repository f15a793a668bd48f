// Replies: handles, the log, the data cursor, edge values and fields.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "FakeServer.h"
#include "HandleTable.h"
#include "Mdlink.h"

using namespace mdlink_test;
using wire::DataBlock;
using wire::FieldType;
using wire::Value;

namespace {

// A session to a fake server that answers the next command with the reply given.
class MdlinkReply : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.emplace(FakeServer::Commands([this](const std::string&) {
      std::lock_guard lock(mutex_);
      return Action::Reply(next_);
    }));
    session_ = MdOpen("", 0, 0, 0);
    ASSERT_GT(session_, 0);
  }
  void TearDown() override { MdClose(session_); }

  int Respond(wire::Reply reply) {
    {
      std::lock_guard lock(mutex_);
      next_ = std::move(reply);
    }
    int r = MdServerExecute(session_, "x");
    EXPECT_GT(r, 0);
    return r;
  }
  int RespondLog(const std::string& log) { return Respond(wire::Reply{0, log, {}}); }
  // The first data block of a reply holding these blocks.
  int Data(std::vector<DataBlock> blocks) {
    int r = Respond(wire::Reply{0, "", std::move(blocks)});
    return MdResponseData(r, 1);
  }

  TempRoot root_;
  std::mutex mutex_;
  wire::Reply next_;
  std::optional<FakeServer> server_;
  int session_ = 0;
};

std::string EdgeValue(int d, int k, int* code) {
  char buf[1024] = "(untouched)";
  *code = MdDataEdgeValue(d, k, buf, sizeof buf);
  return buf;
}

// Moves to row r the way the administrator does: forward when r is ahead, else rewind.
void MoveTo(int d, int r) {
  ASSERT_EQ(MdDataReset(d, 0), MD_OK);
  for (int i = 2; i <= r; ++i) ASSERT_EQ(MdDataNext(d, 0), MD_OK) << "row " << i;
}

}  // namespace

TEST(MdlinkHandles, TableHandsOutAtMost32767SmallHandles) {
  mdlink::HandleTable<int> table;
  for (int i = 0; i < mdlink::HandleTable<int>::kMaxHandle; ++i) {
    int h = table.Add(i);
    ASSERT_GE(h, 1);
    ASSERT_LE(h, 32767);
  }
  EXPECT_EQ(table.Add(0), 0);  // full
  ASSERT_TRUE(table.Remove(500));
  EXPECT_EQ(table.Add(1), 500);
  EXPECT_FALSE(table.Remove(0));
  EXPECT_EQ(table.Find(40000), nullptr);
}

TEST_F(MdlinkReply, LogIsCopiedWithTruncationCodeAtExactBoundaries) {
  struct Case {
    std::size_t logLength;
    int len;
    int code;
  };
  for (const Case& c : {Case{5, 7, MD_OK}, Case{5, 6, MD_OK}, Case{5, 5, MD_ERR_TRUNCATED}, Case{5, 1, MD_ERR_TRUNCATED},
                        Case{0, 1, MD_OK}, Case{32766, 32767, MD_OK}, Case{32767, 32767, MD_ERR_TRUNCATED}}) {
    std::string log(c.logLength, 'a');
    for (std::size_t i = 0; i < log.size(); ++i) log[i] = static_cast<char>('a' + i % 26);
    int r = RespondLog(log);
    std::vector<char> buf(static_cast<std::size_t>(c.len) + 1, '#');
    EXPECT_EQ(MdResponseLog(r, buf.data(), c.len), c.code) << c.logLength << "/" << c.len;
    std::size_t kept = std::min(c.logLength, static_cast<std::size_t>(c.len) - 1);
    EXPECT_EQ(std::string(buf.data()), log.substr(0, kept));
    EXPECT_EQ(buf[static_cast<std::size_t>(c.len)], '#') << "wrote past the buffer";
    MdFree(r);
  }
  int r = RespondLog("abc");
  char buf[8];
  EXPECT_EQ(MdResponseLog(r, nullptr, 8), MD_ERR_FAILED);
  EXPECT_EQ(MdResponseLog(r, buf, 0), MD_ERR_FAILED);
  EXPECT_EQ(MdResponseLog(r, buf, -3), MD_ERR_FAILED);
  EXPECT_EQ(MdResponseLog(9999, buf, 8), MD_ERR_HANDLE);
  EXPECT_EQ(MdResponseLog(session_, buf, 8), MD_ERR_HANDLE);  // a session handle is no response
}

TEST_F(MdlinkReply, FreeingAResponseFreesItsDataAndUnknownHandlesAreHarmless) {
  for (int h : {0, -1, 9999, 40000}) MdFree(h);
  int r = Respond(wire::Reply{0, "", {DataBlock::Scalar(Value::Long(1)), DataBlock::Scalar(Value::Long(2))}});
  EXPECT_EQ(MdResponseData(r, 0), 0);
  EXPECT_EQ(MdResponseData(r, 3), 0);
  int d1 = MdResponseData(r, 1);
  int d2 = MdResponseData(r, 2);
  for (int h : {r, d1, d2}) {
    EXPECT_GE(h, 1);
    EXPECT_LE(h, 32767);
  }
  EXPECT_EQ(MdDataFieldLong(d2, 1), 2);
  EXPECT_EQ(MdResponseData(r, 1), d1);  // the same block keeps its handle

  MdFree(d2);  // a data handle alone
  EXPECT_EQ(MdDataNumFields(d2), -1);
  int d2again = MdResponseData(r, 2);
  EXPECT_GT(d2again, 0);
  EXPECT_EQ(MdDataFieldLong(d2again, 1), 2);

  MdFree(r);
  EXPECT_EQ(MdResponseOutcome(r), -1);
  EXPECT_EQ(MdResponseNumData(r), -1);
  EXPECT_EQ(MdResponseData(r, 1), 0);
  EXPECT_EQ(MdDataNumEdges(d1), -1);
  EXPECT_EQ(MdDataNumEdges(d2again), -1);
  MdFree(r);  // twice
  MdFree(d1);
  MdFree(session_);  // not freed this way: the session still works
  int again = RespondLog("still open");
  EXPECT_GT(again, 0);

  // Every data routine refuses a handle that is not a data block (here the session's).
  char buf[16];
  int bad = session_;
  EXPECT_EQ(MdDataNumEdges(bad), -1);
  EXPECT_EQ(MdDataEdgeName(bad, 1, buf, 16), MD_ERR_HANDLE);
  EXPECT_EQ(MdDataEdgeNumValues(bad, 1), -1);
  EXPECT_EQ(MdDataEdgeValue(bad, 0, buf, 16), MD_ERR_FAILED);  // never "answered without text"
  EXPECT_EQ(MdDataNumFields(bad), -1);
  EXPECT_EQ(MdDataFieldTypeAny(bad, 1), -1);
  EXPECT_EQ(MdDataFieldTypeCurrent(bad, 1), -1);
  EXPECT_EQ(MdDataFieldLengthCurrent(bad, 1), -1);
  EXPECT_EQ(MdDataFieldHasValue(bad, 1), 0);
  EXPECT_EQ(MdDataFieldID(bad, 1, buf, 9), MD_ERR_HANDLE);
  EXPECT_EQ(MdDataFieldString(bad, 1, buf, 16), MD_ERR_HANDLE);
  EXPECT_EQ(MdDataReset(bad, 0), MD_ERR_HANDLE);
  EXPECT_EQ(MdDataNext(bad, 0), MD_ERR_HANDLE);
}

TEST_F(MdlinkReply, CursorWalksRowsFromOneAndReportsTheEnd) {
  DataBlock list = DataBlock::List("NAME", {"units", "sales", "cost"});
  int d = Data({list});
  ASSERT_GT(d, 0);
  char buf[64];
  auto field = [&] {
    EXPECT_EQ(MdDataFieldString(d, 1, buf, sizeof buf), MD_OK);
    return std::string(buf);
  };
  EXPECT_EQ(field(), "units");  // on row 1 at once
  EXPECT_EQ(MdDataNext(d, 0), MD_OK);
  EXPECT_EQ(field(), "sales");
  EXPECT_EQ(MdDataNext(d, 0), MD_OK);
  EXPECT_EQ(field(), "cost");
  EXPECT_EQ(MdDataNext(d, 0), MD_ERR_NOMORE);
  EXPECT_EQ(field(), "cost");  // stays on the last row
  EXPECT_EQ(MdDataReset(d, 0), MD_OK);
  EXPECT_EQ(field(), "units");

  // A block without rows: no next row and no current value.
  DataBlock empty = DataBlock::List("NAME", {});
  int e = Data({empty});
  EXPECT_EQ(MdDataEdgeNumValues(e, 1), 0);
  EXPECT_EQ(MdDataNext(e, 0), MD_ERR_NOMORE);
  EXPECT_EQ(MdDataReset(e, 0), MD_OK);
  EXPECT_EQ(MdDataFieldLengthCurrent(e, 1), -1);
  EXPECT_EQ(MdDataFieldTypeCurrent(e, 1), -1);
  EXPECT_EQ(MdDataFieldString(e, 1, buf, sizeof buf), MD_ERR_FAILED);
}

// The four answers the administrator relies on from the edge-value routine.
TEST_F(MdlinkReply, EdgeValueIsTheCurrentRowsValueForAnyNumber) {
  int code = 0;
  // 1. After a move to row r the number last read (1) gives the value of row r.
  int d = Data({DataBlock::List("NAME", {"units", "sales", "cost"})});
  char name[1024];
  ASSERT_EQ(MdDataEdgeName(d, 1, name, sizeof name), MD_OK);
  EXPECT_EQ(std::string(name), "NAME");
  ASSERT_EQ(MdDataEdgeNumValues(d, 1), 3);
  EXPECT_EQ(EdgeValue(d, 1, &code), "units");
  for (int r : {3, 2, 1, 3}) {
    MoveTo(d, r);
    EXPECT_EQ(EdgeValue(d, 1, &code), (std::vector<std::string>{"units", "sales", "cost"}[r - 1]));
    EXPECT_EQ(code, MD_OK);
  }
  // 2. Reading number k before moving to row k, then again after the move: row k's value.
  MoveTo(d, 1);
  EXPECT_EQ(EdgeValue(d, 3, &code), "units");
  MoveTo(d, 3);
  EXPECT_EQ(EdgeValue(d, 3, &code), "cost");
  EXPECT_EQ(code, MD_OK);
  EXPECT_EQ(EdgeValue(d, 4, &code), "(untouched)");
  EXPECT_EQ(code, MD_ERR_FAILED);  // beyond the count
  EXPECT_EQ(EdgeValue(d, -1, &code), "(untouched)");
  EXPECT_EQ(code, MD_ERR_FAILED);

  // 3. Number 1 is answered at every row of a block with two edges, from the rows'
  //    coordinates (6 rows, 2 and 3 edge values).
  DataBlock table;
  table.edges = {{"PRODUCT", {"A", "B"}}, {"TIME", {"JAN", "FEB", "MAR"}}};
  table.fields = {{"SALES", FieldType::Double}};
  for (std::uint32_t t = 0; t < 3; ++t)
    for (std::uint32_t p = 0; p < 2; ++p) table.rows.push_back({{Value::Double(p * 10 + t)}, {p, t}});
  int t = Data({table});
  ASSERT_EQ(MdDataNumEdges(t), 2);
  for (int edge : {1, 2}) {
    ASSERT_GT(MdDataEdgeNumValues(t, edge), 0);
    for (int r = 1; r <= 6; ++r) {
      MoveTo(t, r);
      std::string expect = edge == 1 ? table.edges[0].values[(r - 1) % 2] : table.edges[1].values[(r - 1) / 2];
      EXPECT_EQ(EdgeValue(t, 1, &code), expect) << "edge " << edge << " row " << r;
      EXPECT_EQ(code, MD_OK);
    }
  }
  // Rewinding keeps the edge chosen last (edge 2 here).
  MoveTo(t, 1);
  EXPECT_EQ(EdgeValue(t, 1, &code), "JAN");

  // 4. A block without edges answers number 0 with 1 (no text), at row 1 and after a move.
  int s = Data({DataBlock::Scalar(Value::Long(7))});
  EXPECT_EQ(MdDataNumEdges(s), 0);
  EXPECT_EQ(EdgeValue(s, 0, &code), "");
  EXPECT_EQ(code, 1);
  MoveTo(s, 1);
  EdgeValue(s, 0, &code);
  EXPECT_EQ(code, 1);
  EdgeValue(s, 1, &code);
  EXPECT_EQ(code, MD_ERR_FAILED);
  EXPECT_EQ(MdDataEdgeNumValues(s, 1), -1);
  EXPECT_EQ(MdDataEdgeName(s, 1, name, sizeof name), MD_ERR_FAILED);
}

TEST_F(MdlinkReply, FieldsAreReadTypedAtTheCurrentRow) {
  DataBlock b;
  b.fields = {{"B", FieldType::Boolean}, {"D", FieldType::Date},   {"I", FieldType::ID},    {"L", FieldType::Long},
              {"S", FieldType::Single},  {"F", FieldType::Double}, {"T", FieldType::String}};
  b.rows.push_back({{Value::Bool(true), Value::Date(36525), Value::Id("ABCDEFGHIJ"), Value::Long(-42),
                     Value::Single(1.5f), Value::Double(-2.25), Value::String("it's a\\b")},
                    {}});
  b.rows.push_back({{Value::NA(FieldType::Boolean), Value::NA(FieldType::Date), Value::NA(FieldType::ID),
                     Value::NA(FieldType::Long), Value::NA(FieldType::Single), Value::NA(FieldType::Double),
                     Value::NA(FieldType::String)},
                    {}});
  int d = Data({b});
  ASSERT_EQ(MdDataNumFields(d), 7);

  struct Case {
    int field;
    int type;
    int length;
  };
  const Case cases[] = {{1, 0, 2}, {2, 1, 4}, {3, 2, 10}, {4, 4, 4}, {5, 5, 4}, {6, 6, 8}, {7, 7, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(MdDataFieldTypeAny(d, c.field), c.type);
    EXPECT_EQ(MdDataFieldTypeCurrent(d, c.field), c.type);
    EXPECT_EQ(MdDataFieldLengthCurrent(d, c.field), c.length) << c.field;
    EXPECT_EQ(MdDataFieldHasValue(d, c.field), 1);
  }
  EXPECT_EQ(MdDataFieldBoolean(d, 1), 1);
  EXPECT_EQ(MdDataFieldDate(d, 2), 36525);
  EXPECT_EQ(MdDataFieldLong(d, 4), -42);
  EXPECT_EQ(MdDataFieldSingle(d, 5), 1.5f);
  EXPECT_EQ(MdDataFieldDouble(d, 6), -2.25);
  EXPECT_EQ(MdDataFieldLong(d, 6), 0);  // a getter of another type reads nothing
  char buf[64];
  EXPECT_EQ(MdDataFieldString(d, 7, buf, sizeof buf), MD_OK);
  EXPECT_EQ(std::string(buf), "it's a\\b");
  EXPECT_EQ(MdDataFieldString(d, 4, buf, sizeof buf), MD_ERR_FAILED);  // not a text

  // An id is cut to 8 characters in its 9-character buffer.
  char id[9 + 1];
  std::memset(id, '#', sizeof id);
  EXPECT_EQ(MdDataFieldID(d, 3, id, 9), MD_OK);
  EXPECT_EQ(std::string(id), "ABCDEFGH");
  EXPECT_EQ(id[9], '#');
  EXPECT_EQ(MdDataFieldID(d, 3, id, 5), MD_ERR_TRUNCATED);  // a smaller buffer than an id needs
  EXPECT_EQ(std::string(id), "ABCD");

  // Row 2: every field NA, typed as declared.
  ASSERT_EQ(MdDataNext(d, 0), MD_OK);
  for (const Case& c : cases) {
    EXPECT_EQ(MdDataFieldHasValue(d, c.field), 0);
    EXPECT_EQ(MdDataFieldLengthCurrent(d, c.field), 0);
    EXPECT_EQ(MdDataFieldTypeCurrent(d, c.field), c.type);
  }
  EXPECT_EQ(MdDataFieldLong(d, 4), 0);
  EXPECT_EQ(MdDataFieldString(d, 7, buf, sizeof buf), MD_OK);
  EXPECT_EQ(std::string(buf), "");

  // Field numbers outside 1..7 never read anything.
  for (int f : {0, -1, 8, 1 << 30}) {
    EXPECT_EQ(MdDataFieldTypeAny(d, f), -1);
    EXPECT_EQ(MdDataFieldTypeCurrent(d, f), -1);
    EXPECT_EQ(MdDataFieldLengthCurrent(d, f), -1);
    EXPECT_EQ(MdDataFieldHasValue(d, f), 0);
    EXPECT_EQ(MdDataFieldLong(d, f), 0);
    EXPECT_EQ(MdDataFieldDouble(d, f), 0.0);
    EXPECT_EQ(MdDataFieldString(d, f, buf, sizeof buf), MD_ERR_FAILED);
    EXPECT_EQ(MdDataFieldID(d, f, buf, 9), MD_ERR_FAILED);
  }
}

TEST_F(MdlinkReply, StringIsTruncatedWithCodeFourAndStaysInTheBuffer) {
  struct Case {
    std::size_t textLength;
    int len;
    int code;
  };
  for (const Case& c : {Case{10, 11, MD_OK}, Case{10, 10, MD_ERR_TRUNCATED}, Case{10, 1, MD_ERR_TRUNCATED},
                        Case{8191, 8192, MD_OK}, Case{8192, 8192, MD_ERR_TRUNCATED}, Case{9000, 8192, MD_ERR_TRUNCATED}}) {
    std::string text(c.textLength, 'x');
    text[0] = 'A';
    int d = Data({DataBlock::Scalar(Value::String(text))});
    std::vector<char> buf(static_cast<std::size_t>(c.len) + 1, '#');
    EXPECT_EQ(MdDataFieldString(d, 1, buf.data(), c.len), c.code) << c.textLength << "/" << c.len;
    EXPECT_EQ(std::string(buf.data()), text.substr(0, std::min(c.textLength, static_cast<std::size_t>(c.len) - 1)));
    EXPECT_EQ(buf[static_cast<std::size_t>(c.len)], '#');
    EXPECT_EQ(MdDataFieldString(d, 1, buf.data(), 0), MD_ERR_FAILED);
    EXPECT_EQ(MdDataFieldString(d, 1, nullptr, 10), MD_ERR_FAILED);
  }
}
