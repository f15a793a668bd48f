#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "ResponseView.h"
#include "Wire.h"

using namespace wire;

namespace {

Reply SampleReply() {
  Reply r;
  r.outcome = 3;
  r.log = "it's a\\b\r\nline two";
  DataBlock list = DataBlock::List("NAME", {"units", "sales"});
  DataBlock typed;
  typed.edges.push_back(Edge{"PRODUCT", {"A", "B"}});
  typed.edges.push_back(Edge{"TIME", {"JAN"}});
  typed.fields = {{"B", FieldType::Boolean}, {"D", FieldType::Date},   {"I", FieldType::ID},
                  {"L", FieldType::Long},    {"S", FieldType::Single}, {"F", FieldType::Double},
                  {"T", FieldType::String}};
  typed.rows.push_back(Row{{Value::Bool(true), Value::Date(19000), Value::Id("ABCDEFGH"), Value::Long(-5),
                            Value::Single(1.5f), Value::Double(-2.25), Value::String("x")},
                           {1, 0}});
  typed.rows.push_back(Row{{Value::NA(FieldType::Boolean), Value::NA(FieldType::Date), Value::NA(FieldType::ID),
                            Value::NA(FieldType::Long), Value::NA(FieldType::Single), Value::NA(FieldType::Double),
                            Value::NA(FieldType::String)},
                           {}});
  r.blocks = {list, typed};
  return r;
}

// A payload larger than a first read buffer, of bytes that differ from place to place.
std::string Patterned(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * 7 % 251);
  return s;
}

}  // namespace

TEST(WireCodec, RequestAndResponseRoundTrip) {
  Request req{RequestKind::Execute, {"Call VDL.Director('LOCAL', 'show \\'it\\'')"}};
  auto back = DecodeRequest(EncodeRequest(req));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, req);

  Response resp{0, {"id"}, SampleReply()};
  auto again = DecodeResponse(EncodeResponse(resp));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, resp);
}

TEST(WireCodec, MalformedPayloadsAreRefused) {
  std::string good = EncodeResponse(Response{0, {}, SampleReply()});
  // Every truncation of a valid payload is refused with an error text.
  for (std::size_t n = 0; n < good.size(); n += 7) {
    std::string err;
    EXPECT_FALSE(DecodeResponse(std::string_view(good).substr(0, n), &err)) << n;
    EXPECT_FALSE(err.empty());
  }
  // Trailing garbage, an unknown kind, a huge count and a bad field type.
  EXPECT_FALSE(DecodeResponse(good + "x"));
  EXPECT_FALSE(DecodeRequest(std::string("\x09\0\0\0\0", 5)));
  EXPECT_FALSE(DecodeRequest(std::string("\x02\xff\xff\xff\x7f", 5)));
  Response bad{0, {}, {}};
  bad.reply.blocks.push_back(DataBlock::Scalar(Value::Long(1)));
  std::string enc = EncodeResponse(bad);
  std::size_t typePos = enc.size() - 5;  // the value's type byte, before its 4 bytes
  enc[typePos] = 3;
  EXPECT_FALSE(DecodeResponse(enc));
}

// The in-place reader takes exactly what the decoder takes, and reads the same from it.
TEST(WireCodec, ResponseViewAgreesWithTheDecoder) {
  Response resp{4, {"id", ""}, SampleReply()};
  std::string good = EncodeResponse(resp);
  auto view = ResponseView::Parse(good);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->ToResponse(), resp);
  EXPECT_EQ(view->log(), resp.reply.log);

  // Rows are read one after another from where the last ended.
  const BlockView& typed = view->blocks()[1];
  RowView row;
  view->ReadRow(typed, typed.firstRow, row);
  EXPECT_EQ(row.coords, (std::vector<std::uint32_t>{1, 0}));
  ASSERT_EQ(row.cells.size(), 7u);
  EXPECT_EQ(row.cells[2].text, "ABCDEFGH");
  view->ReadRow(typed, row.next, row);
  EXPECT_TRUE(row.coords.empty());
  EXPECT_TRUE(row.cells[6].na);
  EXPECT_EQ(row.next, good.size());

  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string err;
    EXPECT_FALSE(ResponseView::Parse(good.substr(0, n), &err)) << n;
    EXPECT_FALSE(err.empty());
  }
  EXPECT_FALSE(ResponseView::Parse(good + "x"));
  std::string badType = good;
  badType[badType.size() - 3] = 0x13;  // the last cell's type byte (an NA String)
  EXPECT_FALSE(DecodeResponse(badType));
  EXPECT_FALSE(ResponseView::Parse(badType));
}

TEST(WireFrame, FramesCrossASocketAndOversizedLengthsAreRefused) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  ASSERT_TRUE(WriteFrame(sv[0], "hello"));
  ASSERT_TRUE(WriteFrame(sv[0], ""));
  std::string p;
  ASSERT_TRUE(ReadFrame(sv[1], p, 1000));
  EXPECT_EQ(p, "hello");
  ASSERT_TRUE(ReadFrame(sv[1], p, 1000));
  EXPECT_EQ(p, "");

  std::string err;
  EXPECT_FALSE(ReadFrame(sv[1], p, 50, &err));  // nothing sent: time-out
  EXPECT_NE(err.find("timed out"), std::string::npos);

  const char huge[4] = {'\xff', '\xff', '\xff', '\x7f'};
  ASSERT_EQ(write(sv[0], huge, 4), 4);
  EXPECT_FALSE(ReadFrame(sv[1], p, 1000, &err));
  EXPECT_NE(err.find("limit"), std::string::npos);

  // A caller's own, lower limit.
  ASSERT_TRUE(WriteFrame(sv[0], std::string(101, 'a')));
  EXPECT_FALSE(ReadFrame(sv[1], p, 1000, &err, 100));
  EXPECT_NE(err.find("limit"), std::string::npos);

  close(sv[0]);
  EXPECT_FALSE(ReadFrame(sv[1], p, 1000, &err));
  close(sv[1]);
}

// A frame larger than the first buffer arrives whole as the buffer grows; one cut short
// fails without claiming what its length announced.
TEST(WireFrame, LargeFramesGrowTheBufferAsTheyArrive) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  const std::string big = Patterned(300 * 1024 + 7);
  std::thread writer([&] { WriteFrame(sv[0], big); });
  std::string p = "old content";
  ASSERT_TRUE(ReadFrame(sv[1], p, 5000));
  writer.join();
  EXPECT_EQ(p, big);

  const char head[4] = {'\x00', '\x00', '\x00', '\x04'};  // 64 MiB announced, 3 bytes sent
  ASSERT_EQ(write(sv[0], head, 4), 4);
  ASSERT_EQ(write(sv[0], "abc", 3), 3);
  close(sv[0]);
  std::string err, cut;
  EXPECT_FALSE(ReadFrame(sv[1], cut, 1000, &err));
  EXPECT_NE(err.find("closed"), std::string::npos) << err;
  EXPECT_LE(cut.capacity(), 64u * 1024u);
  close(sv[1]);
}

// A client claims the announced length at once and reads the frame into that one buffer;
// the time limit and the peer's end still end the wait.
TEST(WireFrame, AnnouncedClaimReadsIntoOneBuffer) {
  int sv[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
  const std::string big = Patterned(300 * 1024 + 7);
  std::thread writer([&] { WriteFrame(sv[0], big); });
  std::string p = "old content";
  ASSERT_TRUE(ReadFrame(sv[1], p, 5000, nullptr, kMaxFrame, FrameClaim::Announced));
  writer.join();
  EXPECT_EQ(p, big);

  std::string err;
  const char head[4] = {'\x10', '\x00', '\x00', '\x00'};  // 16 bytes announced, 3 sent
  ASSERT_EQ(write(sv[0], head, 4), 4);
  ASSERT_EQ(write(sv[0], "abc", 3), 3);
  EXPECT_FALSE(ReadFrame(sv[1], p, 50, &err, kMaxFrame, FrameClaim::Announced));
  EXPECT_NE(err.find("timed out"), std::string::npos) << err;
  close(sv[0]);
  EXPECT_FALSE(ReadFrame(sv[1], p, 1000, &err, kMaxFrame, FrameClaim::Announced));
  EXPECT_NE(err.find("closed"), std::string::npos) << err;
  close(sv[1]);
}
