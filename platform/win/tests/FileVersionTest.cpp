/*
 * Checks the reading of the fixed version numbers from PE images, both from bytes in memory and
 * from files. The images come from the PeFixture helpers, which take the file and product versions
 * as four numbers each; the tests then compare the packed result or damage the image and expect no
 * version.
 */
#include "FileVersion.h"

#include "PeFixture.h"
#include "WinTestRoot.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace platform::win;

namespace {

TEST(win_FileVersion, TheFixedFileInfoOfAPeFileIsRead) {
  wintest::TestRoot root;
  for (bool wide : {false, true}) {
    std::vector<std::uint8_t> bytes = wintest::MakePe({5, 1, 2, 4904}, {5, 0, 0, 0xFFFF}, {true, wide});
    std::optional<FixedFileInfo> info = ParseFixedFileInfo(bytes);
    ASSERT_TRUE(info) << wide;
    // Two 16-bit numbers share each 32-bit word, the first in the upper half: 5.1 is 0x00050001,
    // and 2.4904 is 0x00021328 since 4904 is 0x1328.
    EXPECT_EQ(info->fileVersionMS, 0x00050001u);
    EXPECT_EQ(info->fileVersionLS, 0x00021328u);
    EXPECT_EQ(info->productVersionMS, 0x00050000u);
    EXPECT_EQ(info->productVersionLS, 0x0000FFFFu);
  }
  wintest::WritePe(root / "prog.exe", {1, 2, 3, 4}, {6, 0, 0, 1});
  std::optional<FixedFileInfo> fromFile = ReadFixedFileInfo(root / "prog.exe");
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->fileVersionLS, 0x00030004u);
  EXPECT_EQ(fromFile->productVersionMS, 0x00060000u);
}

TEST(win_FileVersion, FilesWithoutAVersionResourceHaveNone) {
  wintest::TestRoot root;
  wintest::WriteText(root / "text.exe", "MZ but nothing else");
  wintest::WriteText(root / "empty.dll", "");
  std::vector<std::uint8_t> noResources = wintest::MakePe({1, 0, 0, 0}, {1, 0, 0, 0}, {false, false});
  EXPECT_FALSE(ParseFixedFileInfo(noResources));
  EXPECT_FALSE(ReadFixedFileInfo(root / "text.exe"));
  EXPECT_FALSE(ReadFixedFileInfo(root / "empty.dll"));
  EXPECT_FALSE(ReadFixedFileInfo(root / "missing.exe"));
  EXPECT_FALSE(ReadFixedFileInfo(root.Path()));

  std::vector<std::uint8_t> badSignature = wintest::MakePe({1, 0, 0, 0}, {1, 0, 0, 0});
  // Flips every bit of the first byte of the fixed information, so its signature no longer matches
  // while the rest of the image stays intact.
  badSignature[0x200 + 88 + 40] ^= 0xFF;
  EXPECT_FALSE(ParseFixedFileInfo(badSignature));
}

TEST(win_FileVersion, DamagedImagesAreRefusedWithoutReadingPastTheirEnd) {
  const std::vector<std::uint8_t> good = wintest::MakePe({1, 2, 3, 4}, {1, 2, 3, 4});
  // Every cut before the end of the fixed file information loses the version.
  const std::size_t versionEnd = 0x200 + 88 + 40 + 52;
  // The sizes run from 0 to 691 (512 + 88 + 40 + 52 = 692). The span is cut but the vector behind
  // it is whole, so a parser that ignored the length would find the version and fail the check.
  for (std::size_t size = 0; size < versionEnd; ++size)
    EXPECT_FALSE(ParseFixedFileInfo(std::span(good.data(), size))) << size;
  // Offsets pointing anywhere: each field of the headers and resource directory set to
  // large values.
  for (std::size_t at = 0x3C; at < 0x200 + 88; at += 2) {
    // A fresh copy each time, so only one pair of bytes is damaged per pass. The result is not
    // checked, as some pairs do not matter to the version.
    std::vector<std::uint8_t> bad = good;
    bad[at] = 0xFF;
    bad[at + 1] = 0xFF;
    (void)ParseFixedFileInfo(bad);  // must neither crash nor read out of bounds
  }
}

}  // namespace
