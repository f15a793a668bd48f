#include "CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <strings.h>

namespace platform {

namespace {

constexpr const char* kWide = "UTF-32LE";  // the intermediate form: 4 bytes a character

std::string EnvOr(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string(fallback);
}

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_;
};

// The two converters of one direction (from a code page to the wide form, and from it to
// the other page). Opening them costs far more than a short text's conversion, so each
// thread opens a direction's pair once and keeps it; a converter is never shared between
// threads.
struct Direction {
  Direction(const std::string& from, const std::string& to);
  bool ok() const { return decode.ok() && encode.ok(); }
  std::string Convert(std::string_view text) const;
  Iconv decode;
  Iconv encode;
  // Every character from 1 to 127, alone or among others, comes out as itself: the two
  // pages share ASCII without shifts, so an ASCII text needs no conversion at all.
  bool keepsAscii = false;
};

Direction& DirectionOf(const std::string& from, const std::string& to) {
  thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<Direction>> directions;
  // Texts mostly come in runs of one direction: the last one is found without a look-up.
  thread_local const std::pair<const std::pair<std::string, std::string>, std::unique_ptr<Direction>>* last = nullptr;
  if (last && last->first.first == from && last->first.second == to) return *last->second;
  auto it = directions.try_emplace({from, to}).first;
  if (!it->second) it->second = std::make_unique<Direction>(from, to);
  last = &*it;
  return *it->second;
}

// Runs one conversion over the whole input. A sequence the converter refuses (invalid in the
// source, or without a counterpart in the target) is replaced by `replacement` and `skip`
// input bytes are passed over; an incomplete sequence at the end is replaced likewise.
std::string Run(iconv_t cd, std::string_view in, std::string_view replacement, std::size_t skip) {
  // A kept converter starts every call in its initial shift state, whatever the last left.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.reserve(in.size() + 16);
  char chunk[4096];
  // iconv takes a non-const input pointer but never writes through it.
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char* dst = chunk;
    std::size_t room = sizeof chunk;
    std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    int err = errno;
    out.append(chunk, static_cast<std::size_t>(dst - chunk));
    if (rc != static_cast<std::size_t>(-1) || err == E2BIG) continue;
    out.append(replacement);
    std::size_t n = err == EINVAL ? left : std::min(skip, left);
    src += n;
    left -= n;
  }
  char* dst = chunk;
  std::size_t room = sizeof chunk;
  iconv(cd, nullptr, nullptr, &dst, &room);  // the closing shift sequence, if any
  out.append(chunk, static_cast<std::size_t>(dst - chunk));
  return out;
}

Direction::Direction(const std::string& from, const std::string& to) : decode(kWide, from), encode(to, kWide) {
  if (!ok()) return;
  std::string all;
  for (int c = 1; c < 128; ++c) {
    const std::string one(1, static_cast<char>(c));
    if (Convert(one) != one) return;
    all += one;
  }
  keepsAscii = Convert(all) == all;
}

// Through UTF-32 so that a refused character is always exactly one '?'.
std::string Direction::Convert(std::string_view text) const {
  static constexpr char kWideQuestion[4] = {'?', 0, 0, 0};
  std::string wide = Run(decode.get(), text, std::string_view(kWideQuestion, 4), 1);
  return Run(encode.get(), wide, "?", 4);
}

}  // namespace

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) - 1u >= 127u) return false;
  }
  return true;
}

bool SharesAscii(const std::string& from, const std::string& to) {
  if (strcasecmp(from.c_str(), to.c_str()) == 0) return true;
  const Direction& d = DirectionOf(from, to);
  return !d.ok() || d.keepsAscii;
}

std::string AnsiCodePage() { return EnvOr("TOLVAR_ANSI_CODEPAGE", "UTF-8"); }
std::string OemCodePage() { return EnvOr("TOLVAR_OEM_CODEPAGE", "CP850"); }

std::string ConvertCodePage(std::string_view text, const std::string& from, const std::string& to) {
  if (text.empty() || strcasecmp(from.c_str(), to.c_str()) == 0) return std::string(text);
  const Direction& d = DirectionOf(from, to);
  if (!d.ok() || (d.keepsAscii && IsAscii(text))) return std::string(text);
  return d.Convert(text);
}

std::string AnsiToOem(std::string_view text) { return ConvertCodePage(text, AnsiCodePage(), OemCodePage()); }
std::string OemToAnsi(std::string_view text) { return ConvertCodePage(text, OemCodePage(), AnsiCodePage()); }
std::string Utf8ToAnsi(std::string_view text) { return ConvertCodePage(text, "UTF-8", AnsiCodePage()); }
std::string AnsiToUtf8(std::string_view text) { return ConvertCodePage(text, AnsiCodePage(), "UTF-8"); }

}  // namespace platform
