/*
 * Maps DOS drive letters and paths onto directories of this machine and keeps a current drive and
 * one current directory per drive. Paths go through Resolve, which turns text into a drive letter
 * and a list of components; MapPath walks that list through the real file system, while
 * FullDosPath only joins it up again. A drive has to be mapped with SetDrive, which Load does from
 * the ini file, before paths on it resolve.
 */
#include "DosDrives.h"

#include "AsciiCase.h"
#include "Profile.h"
#include "StandInRoot.h"

#include <system_error>

namespace fs = std::filesystem;

namespace platform::win {

namespace {

// Gives 0 to 25 for a letter of either case and -1 for anything else, so a result must be checked
// before it indexes the arrays.
int Index(char letter) {
  char u = AsciiUpper(letter);
  return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The entry of `dir` named `name` without regard to case (an exact match first).
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  if (fs::exists(dir / name, ec)) return name;
  // When several entries differ only in case and none matches exactly, the first one the directory
  // iteration yields is taken. An unreadable directory ends the loop and counts as no match.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualsNoCase(entry, name)) return entry;
  }
  return std::nullopt;
}

void ApplyFlags(std::string_view flags, DriveInfo& info) {
  std::size_t pos = 0;
  while (pos < flags.size()) {
    std::size_t end = flags.find_first_of(", \t", pos);
    if (end == std::string_view::npos) end = flags.size();
    // Neighbouring separators give an empty word, which matches neither flag: "remote, cdrom"
    // splits into "remote", "" and "cdrom".
    std::string_view word = flags.substr(pos, end - pos);
    if (EqualsNoCase(word, "remote")) info.remote = true;
    if (EqualsNoCase(word, "cdrom")) info.cdrom = true;
    pos = end + 1;
  }
}

}  // namespace

DosDrives DosDrives::Load() {
  DosDrives d;
  const fs::path root = platform::StandInRoot();
  const fs::path ini = root / "drives.ini";
  for (const auto& [key, value] : GetPrivateProfileSection("Drives", ini)) {
    if (key.size() != 1 || Index(key[0]) < 0 || value.empty()) continue;
    DriveInfo info;
    fs::path dir(value);
    info.directory = dir.is_absolute() ? dir : root / dir;
    ApplyFlags(GetPrivateProfileString("Flags", key, "", ini), info);
    d.SetDrive(key[0], std::move(info));
  }
  // SetDrive sets a current drive as soon as one is mapped, so '\0' here means that no entry was
  // usable.
  if (d.currentDrive_ == '\0') d.SetDrive('C', DriveInfo{root, false, false});
  return d;
}

void DosDrives::SetDrive(char letter, DriveInfo info) {
  int i = Index(letter);
  if (i < 0) return;
  drives_[static_cast<std::size_t>(i)] = std::move(info);
  // The old current directory belonged to the previous mapping and may not exist under the new
  // one.
  currentDirs_[static_cast<std::size_t>(i)].clear();
  // The current drive is C when it is mapped, else the first mapped drive.
  char first = '\0';
  for (int k = 0; k < 26 && first == '\0'; ++k)
    if (drives_[static_cast<std::size_t>(k)]) first = static_cast<char>('A' + k);
  // An empty map that gets D makes D current; mapping C later moves the current drive to C.
  if (!Drive(currentDrive_) || AsciiUpper(letter) == 'C') currentDrive_ = Drive('C') ? 'C' : first;
}

// The pointer leads into this object's own array, so it must not outlive the object, and a later
// SetDrive for the letter changes what it shows.
const DriveInfo* DosDrives::Drive(char letter) const {
  int i = Index(letter);
  if (i < 0 || !drives_[static_cast<std::size_t>(i)]) return nullptr;
  return &*drives_[static_cast<std::size_t>(i)];
}

bool DosDrives::IsRemoteDrive(int driveNumber) const {
  if (driveNumber < 1 || driveNumber > 26) return false;
  const DriveInfo* d = Drive(static_cast<char>('A' + driveNumber - 1));
  return d && d->remote;
}

bool DosDrives::IsCdRomDrive(int driveIndex) const {
  if (driveIndex < 0 || driveIndex > 25) return false;
  const DriveInfo* d = Drive(static_cast<char>('A' + driveIndex));
  return d && d->cdrom;
}

std::optional<DosDrives::Resolved> DosDrives::Resolve(std::string_view p) const {
  if (p.empty()) return std::nullopt;
  Resolved r{};
  if (p.size() >= 2 && p[1] == ':') {
    if (Index(p[0]) < 0) return std::nullopt;
    r.drive = AsciiUpper(p[0]);
    p.remove_prefix(2);
  } else {
    r.drive = currentDrive_;
  }
  if (!Drive(r.drive)) return std::nullopt;
  // Without a leading separator the path continues from that drive's current directory: with C at
  // \BAR, "C:FOO" starts as BAR and ends as BAR, FOO.
  if (p.empty() || !IsSeparator(p.front())) r.components = currentDirs_[static_cast<std::size_t>(Index(r.drive))];
  std::size_t pos = 0;
  while (pos <= p.size()) {
    std::size_t end = pos;
    while (end < p.size() && !IsSeparator(p[end])) ++end;
    std::string_view part = p.substr(pos, end - pos);
    if (part == "..") {
      // At the drive's root there is nothing left to pop, so a further ".." has no effect.
      if (!r.components.empty()) r.components.pop_back();
    } else if (!part.empty() && part != ".") {
      r.components.emplace_back(part);
    }
    pos = end + 1;
  }
  return r;
}

std::optional<fs::path> DosDrives::MapPath(std::string_view dosPath) const {
  std::optional<Resolved> r = Resolve(dosPath);
  if (!r) return std::nullopt;
  fs::path real = Drive(r->drive)->directory;
  bool found = true;
  for (const std::string& c : r->components) {
    // Once a component is missing, nothing below it can exist, so the remaining ones are appended
    // without a search.
    std::optional<std::string> entry = found ? FindEntry(real, c) : std::nullopt;
    found = entry.has_value();
    real /= found ? *entry : c;
  }
  return real;
}

std::string DosDrives::FullDosPath(std::string_view dosPath) const {
  std::optional<Resolved> r = Resolve(dosPath);
  if (!r) return {};
  std::string out = std::string(1, r->drive) + ":\\";
  for (std::size_t i = 0; i < r->components.size(); ++i) out += (i ? "\\" : "") + r->components[i];
  return out;
}

bool DosDrives::SetCurrentDrive(char letter) {
  const DriveInfo* d = Drive(letter);
  std::error_code ec;
  if (!d || !fs::is_directory(d->directory, ec)) return false;
  currentDrive_ = AsciiUpper(letter);
  return true;
}

std::string DosDrives::CurrentDirectory(char letter) const {
  if (!Drive(letter)) return {};
  // A bare "C:" adds no components, so Resolve returns exactly the drive's current directory.
  return FullDosPath(std::string(1, AsciiUpper(letter)) + ":");
}

bool DosDrives::ChangeDirectory(std::string_view dosPath) {
  std::optional<Resolved> r = Resolve(dosPath);
  if (!r) return false;
  std::optional<fs::path> real = MapPath(dosPath);
  std::error_code ec;
  if (!real || !fs::is_directory(*real, ec)) return false;
  // The components are stored as the caller spelled them; MapPath matches their case again on each
  // use.
  currentDirs_[static_cast<std::size_t>(Index(r->drive))] = r->components;
  return true;
}

std::string DosDrives::WindowsDirectory() const {
  std::error_code ec;
  const fs::path win = fs::weakly_canonical(platform::WindowsDir(), ec);
  std::string best;
  std::size_t bestLength = 0;
  for (int i = 0; i < 26; ++i) {
    const auto& d = drives_[static_cast<std::size_t>(i)];
    if (!d) continue;
    fs::path root = fs::weakly_canonical(d->directory, ec);
    if (ec) continue;
    fs::path rel = win.lexically_relative(root);
    // A relative path that starts with ".." leaves the drive's directory, so this drive does not
    // hold the Windows directory.
    if (rel.empty() || *rel.begin() == "..") continue;
    std::size_t length = root.string().size();
    // The longest root wins. With C on /dos and W on /dos/windows, a Windows directory of
    // /dos/windows becomes "W:\", not "C:\WINDOWS". On equal lengths the earlier letter stays.
    if (!best.empty() && length <= bestLength) continue;
    std::string dos = std::string(1, static_cast<char>('A' + i)) + ":\\";
    bool firstPart = true;
    for (const fs::path& part : rel) {
      if (part == ".") continue;
      dos += (firstPart ? "" : "\\") + ToUpperAscii(part.string());
      firstPart = false;
    }
    best = dos;
    bestLength = length;
  }
  return best.empty() ? std::string("C:\\WINDOWS") : best;
}

}  // namespace platform::win
