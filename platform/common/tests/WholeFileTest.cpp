/*
 * Checks the reader against real files in a fresh temporary directory: a large, an empty and a
 * missing one, and a directory in place of a file.
 */
#include "WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(WholeFileTest, ReadsEveryByteOrReportsTheFailureWithoutThrowing) {
  std::string tmpl = (fs::temp_directory_path() / "wholefileXXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer.
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  // 100000 bytes take seven reads of up to 16384, and zero bytes occur among them.
  std::string big(100000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  std::ofstream(dir / "big", std::ios::binary) << big;
  std::ofstream(dir / "empty", std::ios::binary).flush();

  EXPECT_EQ(platform::ReadWholeFile(dir / "big"), big);
  EXPECT_EQ(platform::ReadWholeFile(dir / "empty"), std::string());
  EXPECT_EQ(platform::ReadWholeFile(dir / "missing"), std::nullopt);
  // A directory opens but every read of it fails: the failure after a successful open.
  EXPECT_NO_THROW(EXPECT_EQ(platform::ReadWholeFile(dir), std::nullopt));
  fs::remove_all(dir);
}

}  // namespace
