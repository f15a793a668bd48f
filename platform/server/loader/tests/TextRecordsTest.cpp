// The records of a text file and the splitting of a delimited record.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <fstream>

#include "ScratchDirectory.h"
#include "TextRecords.h"

namespace divoze::loader {
namespace {

// The temporary stream closes at the end of its statement, so all bytes are on disk before the
// path is returned. Binary mode keeps each \r\n exactly as the test spells it.
std::filesystem::path Write(const ScratchDirectory& dir, const std::string& name, const std::string& bytes) {
  const std::filesystem::path p = dir.path() / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

// An over-long line leaves a marker in its place, so a test sees both that it was reported and
// where it stood among the records.
std::vector<std::string> ReadAll(const std::filesystem::path& file) {
  LineReader r(file);
  std::vector<std::string> out;
  std::string line;
  bool tooLong = false;
  while (r.Next(line, tooLong)) out.push_back(tooLong ? "<too long>" : line);
  return out;
}

TEST(loader_TextRecords, LineEndsOfEveryKindGiveTheSameRecords) {
  ScratchDirectory dir("records-");
  const std::vector<std::string> want{"a,1", "", "b,2"};
  // The last input has no final line break and still yields "b,2"; in the other two the final
  // break adds no empty record.
  for (const char* bytes : {"a,1\r\n\r\nb,2\r\n", "a,1\n\nb,2\n", "a,1\n\nb,2"})
    EXPECT_EQ(ReadAll(Write(dir, "f.txt", bytes)), want) << bytes;
  EXPECT_TRUE(ReadAll(Write(dir, "empty.txt", "")).empty());
}

TEST(loader_TextRecords, TheFileIsCheckedBeforeItIsRead) {
  ScratchDirectory dir("records-");
  EXPECT_EQ(LineReader::Check(dir.path() / "none.txt"), "does not exist");
  EXPECT_EQ(LineReader::Check(dir.path()), "is a directory");
  // A false result means no complaint: Check gives a reason only when the file can't be read as
  // text records.
  EXPECT_FALSE(LineReader::Check(Write(dir, "f.txt", "x")));
}

TEST(loader_TextRecords, DelimitedRecordsSplitIntoTheirFields) {
  struct Case {
    const char* record;
    Delimiters d;
    std::vector<std::string> fields;
  };
  const Delimiters csv{"\"", "\"", ","};
  const Case cases[] = {
      {"a,b,,c", csv, {"a", "b", "", "c"}},
      {"\"x, y\",2", csv, {"x, y", "2"}},                 // a text field holds the delimiter
      {"\"say \"\"hi\"\"\",3", csv, {"say \"hi\"", "3"}},  // a doubled end delimiter is one
      {"a\tb\t c", {"\"", "\"", "\t"}, {"a", "b", " c"}},
      {"[a,b],c", {"[", "]", ","}, {"a,b", "c"}},
      {"'it''s',x", {"'", "'", ","}, {"it's", "x"}},
      {"a\\b,c", {"", "", "\\"}, {"a", "b,c"}},
      {"a,b", {"\"", "\"", ""}, {"a,b"}},                 // no general delimiter: one field
      {"\"a\"b,c", csv, {"ab", "c"}},
      {"a,", csv, {"a", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    EXPECT_FALSE(SplitRecord(c.record, c.d, out)) << c.record;
    EXPECT_EQ(out, c.fields) << c.record;
  }
  // The opening quote is the third character of the record, counted from 1, and stands in the
  // second field.
  std::vector<std::string> out;
  EXPECT_EQ(SplitRecord("1,\"open", csv, out), "field 2 opens a text at character 3 that is never closed");
}

// The peak resident size never falls during a process, so the difference of two readings is the
// growth in between.
long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

TEST(loader_TextRecords, AHugeLineIsSteppedOverWithoutBeingHeld) {
  ScratchDirectory dir("records-");
  const std::filesystem::path p = dir.path() / "huge.txt";
  {
    std::ofstream f(p, std::ios::binary);
    f << "first\n";
    // One chunk is 65536 bytes, and 320 of them make one line of 20971520 bytes.
    const std::string chunk(1 << 16, 'x');
    for (int i = 0; i < 320; ++i) f << chunk;  // 20 MiB
    f << "\nlast\n";
  }
  const long before = PeakKiB();
  EXPECT_EQ(ReadAll(p), (std::vector<std::string>{"first", "<too long>", "last"}));
  // The limit of 8 MiB lies well under the 20 MiB line, so holding the whole line would push the
  // growth past it.
  EXPECT_LT(PeakKiB() - before, 8 * 1024) << "the reader held the line";
}

}  // namespace
}  // namespace divoze::loader
