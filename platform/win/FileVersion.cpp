/*
 * Extracts the fixed version numbers from a PE image, read either from a file or from a buffer in
 * memory. Both entry points wrap their input in a Source and hand it to PeImage, which does the
 * same parsing for either. Open must succeed before Version is called, because it records the
 * resource address and the section table that turn image addresses into file offsets. Version then
 * descends the resource tree to the version block and checks it before taking the numbers. A
 * failed check at any stage ends in nullopt.
 */
#include "FileVersion.h"

#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::win {

namespace {

constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::size_t kMaxSections = 96;
// The block's size comes from the file itself; this limit of 1 MiB bounds the buffer allocated for
// it.
constexpr std::uint32_t kMaxVersionResource = 1u << 20;
constexpr std::size_t kFixedFileInfoSize = 52;

// Random access to the bytes of a file or of a buffer.
class Source {
 public:
  virtual ~Source() = default;
  // Returns true only when all `size` bytes were delivered. On false the contents of `out` must
  // not be used.
  virtual bool Read(std::uint64_t offset, void* out, std::size_t size) = 0;

  // Assembles the value from little-endian bytes, whatever the host's own order: 34 12 gives
  // 0x1234. On failure `v` keeps its old value.
  bool U16(std::uint64_t offset, std::uint32_t& v) {
    std::array<std::uint8_t, 2> b{};
    if (!Read(offset, b.data(), b.size())) return false;
    v = static_cast<std::uint32_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(std::uint64_t offset, std::uint32_t& v) {
    std::array<std::uint8_t, 4> b{};
    if (!Read(offset, b.data(), b.size())) return false;
    v = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    return true;
  }
};

class SpanSource final : public Source {
 public:
  explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Read(std::uint64_t offset, void* out, std::size_t size) override {
    // The offset is compared first so that the subtraction cannot wrap. With 100 bytes, a read of
    // 4 at offset 98 is refused because only 2 remain.
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    if (size) std::memcpy(out, bytes_.data() + offset, size);
    return true;
  }

 private:
  // Only a view: the caller's bytes must stay alive as long as this source.
  std::span<const std::uint8_t> bytes_;
};

class FileSource final : public Source {
 public:
  explicit FileSource(const std::filesystem::path& file) : in_(file, std::ios::binary) {
    if (in_) {
      in_.seekg(0, std::ios::end);
      std::streamoff end = in_.tellg();
      // A file that cannot be measured counts as empty, so every read of one byte or more is
      // refused.
      size_ = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
  }
  bool Read(std::uint64_t offset, void* out, std::size_t size) override {
    if (!in_ || offset > size_ || size > size_ - offset) return false;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
    // The size was taken when the file was opened; the count catches a file that has become
    // shorter since.
    return static_cast<std::size_t>(in_.gcount()) == size;
  }

 private:
  std::ifstream in_;
  std::uint64_t size_ = 0;
};

// Where a section lies in the loaded image and where its bytes lie in the file.
struct Section {
  std::uint32_t virtualAddress, virtualSize, rawSize, rawOffset;
};

class PeImage {
 public:
  explicit PeImage(Source& src) : src_(src) {}

  // Follows the headers in file order: the MZ header, the PE signature its field at 0x3C points
  // to, the COFF header, the optional header and the section table. It is meant to be called once
  // per object, since sections are appended.
  bool Open() {
    std::array<std::uint8_t, 2> mz{};
    if (!src_.Read(0, mz.data(), 2) || mz[0] != 'M' || mz[1] != 'Z') return false;
    std::uint32_t peOffset = 0;
    if (!src_.U32(0x3C, peOffset)) return false;
    std::array<std::uint8_t, 4> sig{};
    if (!src_.Read(peOffset, sig.data(), 4) || std::memcmp(sig.data(), "PE\0\0", 4) != 0) return false;
    // Offsets are kept in 64 bits, so a huge value from the file runs past the end and fails the
    // read instead of wrapping round to a valid place.
    const std::uint64_t coff = std::uint64_t{peOffset} + 4;
    std::uint32_t sectionCount = 0, optionalSize = 0, magic = 0;
    if (!src_.U16(coff + 2, sectionCount) || !src_.U16(coff + 16, optionalSize)) return false;
    const std::uint64_t optional = coff + 20;
    if (!src_.U16(optional, magic)) return false;
    std::uint32_t countOffset = 0;
    // 0x10B marks a 32-bit image and 0x20B a 64-bit one, whose wider fields push the directory
    // count from byte 92 to byte 108.
    if (magic == 0x10B)
      countOffset = 92;
    else if (magic == 0x20B)
      countOffset = 108;
    else
      return false;
    const std::uint32_t dirsOffset = countOffset + 4;
    std::uint32_t dirCount = 0;
    // Resources are the third data directory, so at least three must be present.
    if (!src_.U32(optional + countOffset, dirCount) || dirCount < 3) return false;
    // The optional header must reach past the third 8-byte entry: 96 + 24 = 120 bytes for a 32-bit
    // image, 112 + 24 = 136 for a 64-bit one.
    if (optionalSize < dirsOffset + 3 * 8) return false;
    // Skips the two 8-byte entries before the resource entry and reads only its address, not its
    // size.
    if (!src_.U32(optional + dirsOffset + 16, resourceRva_)) return false;
    if (resourceRva_ == 0 || sectionCount > kMaxSections) return false;
    // The section table starts where the optional header's declared size ends, and each of its
    // headers takes 40 bytes.
    const std::uint64_t table = optional + optionalSize;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
      const std::uint64_t s = table + std::uint64_t{i} * 40;
      Section sec{};
      if (!src_.U32(s + 8, sec.virtualSize) || !src_.U32(s + 12, sec.virtualAddress) || !src_.U32(s + 16, sec.rawSize) ||
          !src_.U32(s + 20, sec.rawOffset))
        return false;
      sections_.push_back(sec);
    }
    return true;
  }

  // The file offset of `size` bytes at `rva`, when they lie in one section's raw data.
  bool Offset(std::uint32_t rva, std::uint32_t size, std::uint64_t& offset) const {
    for (const Section& s : sections_) {
      if (rva < s.virtualAddress) continue;
      const std::uint64_t delta = std::uint64_t{rva} - s.virtualAddress;
      // The range is held against the bytes present in the file. For a section at 0x3000 with raw
      // offset 0x400 and raw size 0x200, 4 bytes at 0x3010 give delta 0x10 and offset 0x410.
      if (delta + size > s.rawSize) continue;
      offset = std::uint64_t{s.rawOffset} + delta;
      return true;
    }
    return false;
  }

  bool ReadAt(std::uint32_t rva, void* out, std::uint32_t size) {
    std::uint64_t offset = 0;
    return Offset(rva, size, offset) && src_.Read(offset, out, size);
  }
  bool U16At(std::uint32_t rva, std::uint32_t& v) {
    std::uint64_t offset = 0;
    return Offset(rva, 2, offset) && src_.U16(offset, v);
  }
  bool U32At(std::uint32_t rva, std::uint32_t& v) {
    std::uint64_t offset = 0;
    return Offset(rva, 4, offset) && src_.U32(offset, v);
  }

  // The entry of the resource directory at `dirOffset` (relative to the resource root) with
  // the id `id` (any entry when `id` is 0): its raw OffsetToData.
  bool FindEntry(std::uint32_t dirOffset, std::uint32_t id, std::uint32_t& data) {
    std::uint32_t named = 0, ids = 0;
    const std::uint64_t dirRva = std::uint64_t{resourceRva_} + dirOffset;
    // Leaves room for the 16-byte directory header, so the additions below cannot wrap.
    if (dirRva > UINT32_MAX - 16) return false;
    const auto dir = static_cast<std::uint32_t>(dirRva);
    if (!U16At(dir + 12, named) || !U16At(dir + 14, ids)) return false;
    // Named entries and numbered ones stand in one array of 8-byte records after the header. The
    // counts are 16-bit values, and the first unreadable record ends the search.
    for (std::uint32_t i = 0; i < named + ids; ++i) {
      const std::uint64_t entry = std::uint64_t{dir} + 16 + std::uint64_t{i} * 8;
      if (entry > UINT32_MAX - 8) return false;
      std::uint32_t name = 0, offset = 0;
      if (!U32At(static_cast<std::uint32_t>(entry), name) || !U32At(static_cast<std::uint32_t>(entry) + 4, offset))
        return false;
      // A set high bit in the name field means the rest is the offset of a string, so such an
      // entry cannot match a number.
      if (id == 0 || (!(name & 0x80000000u) && name == id)) {
        data = offset;
        return true;
      }
    }
    return false;
  }

  std::optional<FixedFileInfo> Version() {
    std::uint32_t level = 0;
    // Type RT_VERSION, then its first name, then its first language.
    if (!FindEntry(0, kRtVersion, level) || !(level & 0x80000000u)) return std::nullopt;
    if (!FindEntry(level & 0x7FFFFFFFu, 0, level)) return std::nullopt;
    // The second level may already be a leaf; otherwise one more step down must reach one. The
    // fixed depth means that directories pointing back at each other cannot cause an endless walk.
    if (level & 0x80000000u) {
      if (!FindEntry(level & 0x7FFFFFFFu, 0, level) || (level & 0x80000000u)) return std::nullopt;
    }
    const std::uint64_t leaf = std::uint64_t{resourceRva_} + level;
    if (leaf > UINT32_MAX - 8) return std::nullopt;
    std::uint32_t dataRva = 0, dataSize = 0;
    // The leaf holds an address and a size. This address is relative to the image, unlike the
    // directory offsets, which are relative to the resource root.
    if (!U32At(static_cast<std::uint32_t>(leaf), dataRva) || !U32At(static_cast<std::uint32_t>(leaf) + 4, dataSize))
      return std::nullopt;
    // The parser reads the first three 16-bit words without a check of its own and relies on this
    // minimum of 6 bytes.
    if (dataSize < 6 || dataSize > kMaxVersionResource) return std::nullopt;
    std::vector<std::uint8_t> block(dataSize);
    if (!ReadAt(dataRva, block.data(), dataSize)) return std::nullopt;
    return ParseVersionBlock(block);
  }

 private:
  // Does no bounds check: the caller must know that `at` + 1 lies inside the block, or `at` + 3
  // for U32Of.
  static std::uint32_t U16Of(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
  }
  static std::uint32_t U32Of(const std::vector<std::uint8_t>& b, std::size_t at) {
    return U16Of(b, at) | (U16Of(b, at + 2) << 16);
  }

  // VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO" in UTF-16, padding
  // to a 32-bit boundary, then VS_FIXEDFILEINFO.
  static std::optional<FixedFileInfo> ParseVersionBlock(const std::vector<std::uint8_t>& b) {
    std::size_t length = U16Of(b, 0);
    // A declared length beyond the data is cut to what was read, so the checks against `length`
    // also protect the vector.
    if (length > b.size()) length = b.size();
    const std::uint32_t valueLength = U16Of(b, 2);
    static constexpr std::string_view kKey = "VS_VERSION_INFO";
    std::size_t at = 6;
    for (char c : kKey) {
      if (at + 2 > length || U16Of(b, at) != static_cast<unsigned char>(c)) return std::nullopt;
      at += 2;
    }
    if (at + 2 > length || U16Of(b, at) != 0) return std::nullopt;
    // The 15 characters take the position from 6 to 36 and the terminator to 38, which rounds up
    // to 40. The fixed information then ends at 92, the least length accepted.
    at = (at + 2 + 3) & ~std::size_t{3};
    if (valueLength < kFixedFileInfoSize || at + kFixedFileInfoSize > length) return std::nullopt;
    if (U32Of(b, at) != kFixedFileInfoSignature) return std::nullopt;
    FixedFileInfo info;
    info.fileVersionMS = U32Of(b, at + 8);
    info.fileVersionLS = U32Of(b, at + 12);
    info.productVersionMS = U32Of(b, at + 16);
    info.productVersionLS = U32Of(b, at + 20);
    return info;
  }

  // Borrowed: the source must outlive this object.
  Source& src_;
  std::uint32_t resourceRva_ = 0;
  std::vector<Section> sections_;
};

std::optional<FixedFileInfo> FromSource(Source& src) {
  PeImage pe(src);
  if (!pe.Open()) return std::nullopt;
  return pe.Version();
}

}  // namespace

std::optional<FixedFileInfo> ReadFixedFileInfo(const std::filesystem::path& file) {
  std::error_code ec;
  // Directories and missing files stop here, and the error_code form reports trouble without
  // throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  FileSource src(file);
  return FromSource(src);
}

std::optional<FixedFileInfo> ParseFixedFileInfo(std::span<const std::uint8_t> image) {
  SpanSource src(image);
  return FromSource(src);
}

}  // namespace platform::win
