/*
 * Lays out a 0x400 byte image at fixed offsets: headers in the first 0x200 bytes, the one section
 * in the rest. MakePe writes through PeBytes into a buffer that starts as zeros, so a field it
 * does not set reads as 0. WritePe saves the default form, 32-bit with a version, to disk.
 */
#pragma once
// Builds the bytes of a tiny 32-bit PE file whose resource section holds one RT_VERSION
// resource with the given file and product versions (each four 16-bit parts, most
// significant first), or a PE file without resources; 32-bit or 64-bit.
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wintest {

using VersionParts = std::array<std::uint16_t, 4>;

// Stores numbers low byte first whatever the host order. Access goes through at(), so a wrong
// offset throws instead of writing past the buffer.
class PeBytes {
 public:
  explicit PeBytes(std::size_t size) : b_(size, 0) {}
  void U16(std::size_t at, std::uint32_t v) {
    b_.at(at) = static_cast<std::uint8_t>(v);
    b_.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
  }
  // Low half first: 0xFEEF04BD becomes BD 04 EF FE.
  void U32(std::size_t at, std::uint32_t v) {
    U16(at, v & 0xFFFF);
    U16(at + 2, v >> 16);
  }
  void Bytes(std::size_t at, const char* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b_.at(at + i) = static_cast<std::uint8_t>(s[i]);
  }
  std::vector<std::uint8_t>& Data() { return b_; }

 private:
  std::vector<std::uint8_t> b_;
};

inline std::uint32_t Ms(const VersionParts& v) { return (std::uint32_t{v[0]} << 16) | v[1]; }
inline std::uint32_t Ls(const VersionParts& v) { return (std::uint32_t{v[2]} << 16) | v[3]; }

struct PeOptions {
  bool withVersion = true;
  bool pe32plus = false;  // a 64-bit image
};

inline std::vector<std::uint8_t> MakePe(const VersionParts& fileVersion, const VersionParts& productVersion,
                                        PeOptions options = {}) {
  const bool withVersion = options.withVersion;
  constexpr std::size_t kPe = 0x40, kOptional = kPe + 24;
  // The optional header starts at 88, so the section table starts at 312, or at 328 for a 64-bit
  // image. Its single 40-byte entry ends below kRaw in both cases.
  const std::size_t kOptionalSize = options.pe32plus ? 240 : 224, kSections = kOptional + kOptionalSize;
  // Sixteen directories of 8 bytes fill the rest of the optional header: 96 + 128 = 224 and 112 +
  // 128 = 240. Their count sits in the 4 bytes before them.
  const std::size_t kDirs = options.pe32plus ? 112 : 96;
  constexpr std::size_t kRaw = 0x200, kRva = 0x1000, kRawSize = 0x200;
  PeBytes pe(kRaw + kRawSize);
  pe.Bytes(0, "MZ", 2);
  pe.U32(0x3C, kPe);
  // The length is passed because the signature holds two zero bytes.
  pe.Bytes(kPe, "PE\0\0", 4);
  pe.U16(kPe + 4, 0x14C);           // machine
  pe.U16(kPe + 6, 1);               // one section
  pe.U16(kPe + 20, kOptionalSize);  // optional header size
  pe.U16(kOptional, options.pe32plus ? 0x20B : 0x10B);
  pe.U32(kOptional + kDirs - 4, 16);  // data directories
  if (withVersion) {
    // The resource directory is entry 2, hence 2 * 8 = 16 bytes in.
    pe.U32(kOptional + kDirs + 16, kRva);  // resource directory
    pe.U32(kOptional + kDirs + 20, kRawSize);
  }
  pe.Bytes(kSections, ".rsrc", 5);
  pe.U32(kSections + 8, kRawSize);
  pe.U32(kSections + 12, kRva);
  pe.U32(kSections + 16, kRawSize);
  pe.U32(kSections + 20, kRaw);
  if (!withVersion) return pe.Data();

  // Three directory levels (type, name, language), the data entry, then VS_VERSIONINFO.
  const std::size_t r = kRaw;
  // A directory has a 16-byte header, with the count of numbered entries at offset 14, and one
  // 8-byte entry. The levels therefore start at 0, 24 and 48, and the data entry at 72.
  pe.U16(r + 14, 1);
  pe.U32(r + 16, 16);
  // The high bit says that the offset leads to another directory; the entry at level three lacks
  // it and leads to the data entry.
  pe.U32(r + 20, 0x80000000u | 24);
  pe.U16(r + 24 + 14, 1);
  pe.U32(r + 24 + 16, 1);
  pe.U32(r + 24 + 20, 0x80000000u | 48);
  pe.U16(r + 48 + 14, 1);
  pe.U32(r + 48 + 16, 0x409);
  pe.U32(r + 48 + 20, 72);
  const std::size_t info = 88, infoSize = 92;
  // The data entry takes an address in the loaded image, 0x1000 + 88 = 0x1058, while the directory
  // offsets count from the section start.
  pe.U32(r + 72, kRva + info);
  pe.U32(r + 72 + 4, infoSize);
  const std::size_t v = r + info;
  pe.U16(v, infoSize);
  pe.U16(v + 2, 52);
  const char key[] = "VS_VERSION_INFO";
  // The key is UTF-16 after a 6-byte header. Its 15 characters and a zero end at 38, and padding
  // to a multiple of 4 puts the fixed block at 40; 40 + 52 gives infoSize.
  for (std::size_t i = 0; i < sizeof key - 1; ++i) pe.U16(v + 6 + 2 * i, static_cast<unsigned char>(key[i]));
  const std::size_t fixed = v + 40;
  pe.U32(fixed, 0xFEEF04BD);
  pe.U32(fixed + 4, 0x00010000);
  pe.U32(fixed + 8, Ms(fileVersion));
  pe.U32(fixed + 12, Ls(fileVersion));
  pe.U32(fixed + 16, Ms(productVersion));
  pe.U32(fixed + 20, Ls(productVersion));
  return pe.Data();
}

inline void WritePe(const std::filesystem::path& file, const VersionParts& fileVersion,
                    const VersionParts& productVersion) {
  std::filesystem::create_directories(file.parent_path());
  std::vector<std::uint8_t> bytes = MakePe(fileVersion, productVersion);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wintest
