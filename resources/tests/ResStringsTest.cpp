/*
 * Checks the string table as compiled into the program, through the public functions of
 * ResStrings.h. The first group compares known texts, the order and range of the ids, and the
 * behaviour for unknown ids and changed copies. The second scans source folders for GetResString
 * calls with a literal number and looks each id up, after a test of the scanner itself on a small
 * sample.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <climits>
#include <utility>
#include <vector>

#include "ResStrings.h"

namespace {

struct KnownText {
  int id;
  const char16_t* text;
};

// Entries whose exact wording other code and the server's users rely on, including texts
// with leading and trailing blanks, access keys and tab lists.
const KnownText kKnownTexts[] = {
    {1001, u"OK"},
    {1008, u"&Help"},
    {2813, u"  S&ave Settings"},
    {3308, u"&General|&Label|&Format|&Values|Data-D&riven Format"},
    {4405, u"&Hierarchy:  "},
    {5715, u"Save changes to "},
    {5716, u" before closing?"},
    {5801, u"Quorvex Tolvar Administrator"},
    {5804, u"&File"},
    {5808, u"-"},
    {6297, u"General  Field:"},
    {6408, u"SQL Source:  "},
    {7412, u"Error in Executing Tolvar Command"},
    {7802, u"Log was truncated"},
    {8502, u"&Select a Data Source:"},
};

TEST(resources_StringTable, KnownEntriesHaveTheirExactTexts) {
  for (const KnownText& k : kKnownTexts) {
    // Names the id in a failure message, since the loop runs the same checks for each entry.
    SCOPED_TRACE(k.id);
    EXPECT_TRUE(HasResString(k.id));
    EXPECT_EQ(GetResString(k.id), QString::fromUtf16(k.text));
  }
}

TEST(resources_StringTable, IdsAreUniqueAscendingAndInRange) {
  const std::vector<int> ids = ResStringIds();
  // Fatal on failure, because front() and back() below need a non-empty vector.
  ASSERT_GT(ids.size(), 1000u);
  EXPECT_EQ(ids.front(), 1001);
  EXPECT_EQ(ids.back(), 8502);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    EXPECT_GE(ids[i], 1001);
    EXPECT_LE(ids[i], 8502);
    // Strictly ascending neighbours also prove that no id occurs twice.
    if (i > 0) {
      EXPECT_LT(ids[i - 1], ids[i]) << "at position " << i;
    }
    EXPECT_TRUE(HasResString(ids[i])) << ids[i];
  }
}

TEST(resources_StringTable, UnknownIdGivesEmptyText) {
  // Covers both int extremes, the values just outside the range (1000 and 8503) and a gap within
  // it (1004), where the search lands on a larger id.
  for (int id : {INT_MIN, -1, 0, 1000, 1004, 8503, INT_MAX}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(HasResString(id));
    EXPECT_TRUE(GetResString(id).isEmpty());
  }
}

// GetResString returns a string that refers to the table's memory. Changing it must make Qt copy
// the text first, so a second lookup still reads the original.
TEST(resources_StringTable, TextsStayIntactWhenTheCallerChangesItsCopy) {
  QString text = GetResString(5715);
  text += "x";
  text[0] = 'Z';
  EXPECT_EQ(GetResString(5715), "Save changes to ");
}

// The ids of the GetResString(NNNN) calls in a source text, with their 1-based lines.
std::vector<std::pair<int, int>> IdsCalledIn(const QString& source) {
  // \b keeps MyGetResString(1001) out, and \d+ passes over calls with a variable. Matching goes
  // line by line, so a call split over two lines is not found.
  static const QRegularExpression call(QStringLiteral(R"(\bGetResString\s*\(\s*(\d+)\s*\))"));
  std::vector<std::pair<int, int>> ids;
  const QStringList lines = source.split('\n');
  for (int n = 0; n < lines.size(); ++n) {
    auto matches = call.globalMatch(lines[n]);
    while (matches.hasNext()) ids.emplace_back(n + 1, matches.next().captured(1).toInt());
  }
  return ids;
}

TEST(resources_CodeIds, ScannerFindsEveryCallByNumber) {
  const QString source =
      "caption = GetResString(5801);\n"
      "box(GetResString( 7412 ) + GetResString(7802), MyGetResString(1001));\n"
      "GetResString(id);\n";
  const std::vector<std::pair<int, int>> expected = {{1, 5801}, {2, 7412}, {2, 7802}};
  EXPECT_EQ(IdsCalledIn(source), expected);
}

// Every id that the administrator's code asks for by number must be in the table.
TEST(resources_CodeIds, EveryIdTheCodeUsesExists) {
  // TOLVAR_SOURCE_DIR must be defined by the build as a string literal with the path of the source
  // root.
  const QString root = QStringLiteral(TOLVAR_SOURCE_DIR);
  const QStringList folders = {"session", "shell", "databases", "definition", "loaders"};
  QStringList missing;
  int found = 0;
  for (const QString& folder : folders) {
    QDirIterator it(root + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) {
        // Marks the test as failed but goes on, so the remaining files are still scanned.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        continue;
      }
      for (const auto& [line, id] : IdsCalledIn(QString::fromUtf8(file.readAll()))) {
        ++found;
        if (!HasResString(id))
          missing << QString("%1:%2: %3").arg(path.mid(root.size() + 1)).arg(line).arg(id);
      }
    }
  }
  // Missing ids are gathered over all the folders and reported together, each with relative path
  // and line.
  EXPECT_TRUE(missing.isEmpty()) << "ids missing from strings.tsv:\n"
                                 << missing.join('\n').toStdString();
  RecordProperty("ids_checked", found);
}

}  // namespace
