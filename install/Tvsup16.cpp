/*
 * Carries out one keyword command per run. RunTvsup16 clears the answer file, parses the line,
 * looks the keyword up in a table and calls its handler with a Run that bundles arguments, answers
 * and drives. Handlers write numbered answers and return the exit code, which for the directory
 * searches is a count and not a status. After the handler, the notify window runs, and the final
 * state is written from its hook, or directly when the hook was not called.
 */
#include "Tvsup16.h"

#include "AnswerFile.h"
#include "AsciiCase.h"
#include "CommandLine.h"
#include "DataDictionary.h"
#include "DriveChecks.h"
#include "ProductDirs.h"
#include "Profile.h"
#include "Registry.h"
#include "VersionCompare.h"

#include <cstdint>
#include <initializer_list>
#include <system_error>

namespace fs = std::filesystem;
using namespace platform::win;

namespace install {

namespace {

enum ErrorCode { kBadCommandLine = 1, kMissingArgument = 2, kKeyNotCreated = 3 };

// What a handler works with. The references point to objects of RunTvsup16, so a Run must not be
// kept beyond the handler call.
struct Run {
  const CommandLine& cl;
  AnswerFile& answers;
  DosDrives& drives;

  std::optional<std::string> Arg(int n) const { return cl.Argument(n); }

  // A required argument that is missing: Error "2" and exit code 1.
  int Missing() const {
    answers.WriteErrorCode(kMissingArgument);
    return 1;
  }
};

// A path that cannot be mapped counts as no file, and the error code keeps file-system errors from
// being thrown.
bool IsFile(const DosDrives& drives, std::string_view dosPath) {
  std::optional<fs::path> real = drives.MapPath(dosPath);
  std::error_code ec;
  return real && fs::is_regular_file(*real, ec);
}

// Goes through the "Ver" entries, each "<installed file> <new file>", and blanks those that need
// no installing, so that the entries left with a value are the work to do. An entry stays when its
// installed file is absent, or when the new file exists and the installed one is older.
int SysFileVer(Run& r) {
  std::optional<std::string> list = r.Arg(1);
  if (!list) return r.Missing();
  std::optional<fs::path> listFile = r.drives.MapPath(*list);
  if (!listFile) return 0;
  r.answers.SetFile(*listFile);
  for (char letter : {'A', 'B', 'C'}) {
    for (int n = 0; n <= 98; ++n) {
      // Two digits with a leading zero: letter 'B' and n = 7 give "B07", and the last key of a
      // letter ends in 98.
      const std::string key = std::string(1, letter) + static_cast<char>('0' + n / 10) + static_cast<char>('0' + n % 10);
      const std::string value = GetPrivateProfileString("Ver", key, "", 521, *listFile);
      // The numbers must run without a gap: the first empty value ends this letter, and the next
      // letter starts again at 00.
      if (value.empty()) break;
      const std::size_t blank = value.find(' ');
      const std::string installed = value.substr(0, blank);
      // Stays empty when the entry names only one file. The comparison can then never answer
      // "older", so the entry is blanked if that file is there.
      std::string fresh;
      if (blank != std::string::npos) {
        const std::size_t start = value.find_first_not_of(' ', blank);
        if (start != std::string::npos) fresh = value.substr(start);
      }
      if (!IsFile(r.drives, installed)) continue;  // to be installed: the entry stays
      const bool install = IsFile(r.drives, fresh) &&
                           CompareFileVersions(r.drives, installed, fresh, true) == kFirstIsOlder;
      if (!install) WritePrivateProfileString("Ver", key, "", *listFile);
    }
  }
  r.answers.WriteDoneState(true);
  return 0;
}

int IsRemDrive(Run& r) {
  std::optional<std::string> path = r.Arg(1);
  if (!path) return r.Missing();
  r.answers.WriteRetFlag(IsPathOnRemoteDrive(r.drives, *path), 1);
  const char drive = FindFirstNetworkDrive(r.drives);
  // No network drive is answered with "0" here, whereas GetBaseData gives an empty text for the
  // same case.
  r.answers.WriteRetText(drive ? std::string(1, drive) : std::string("0"), 2);
  return 0;
}

// Argument n + 1 belongs to answer n, so the code in argument 3 is answered under number 2. A code
// left out gets no answer at all, while a code without a directory gets an empty one. The exit
// code is the number of directories found, 0 to 4.
int GetProdDirs(Run& r) {
  const std::string base = r.Arg(1).value_or("");
  int found = 0;
  for (int n = 1; n <= 4; ++n) {
    std::optional<std::string> code = r.Arg(n + 1);
    if (!code) continue;
    std::optional<std::string> dir = FindProductDir(r.drives, base, *code);
    found += dir ? 1 : 0;
    r.answers.WriteRetText(dir.value_or(""), n);
  }
  return found;
}

// Once a base is given, all seven answers are written, with empty text where an optional argument
// is missing or nothing was found.
int GetBaseData(Run& r) {
  std::optional<std::string> base = r.Arg(1);
  if (!base) return r.Missing();
  const std::optional<std::string> product = r.Arg(2);

  std::string type, remPath;
  if (product) {
    const std::string productDir = JoinBase(*base, "OLAP") + "\\" + *product;
    std::optional<fs::path> realDir = r.drives.MapPath(productDir);
    std::error_code ec;
    if (realDir && fs::is_directory(*realDir, ec) && IsFile(r.drives, productDir + "\\install.ini")) {
      // IsFile has just mapped this same path, so the optional holds a value here.
      const fs::path ini = *r.drives.MapPath(productDir + "\\install.ini");
      // The section is named by the first three characters of the product: "KVR317R" reads section
      // "KVR".
      const std::string section = product->substr(0, 3);
      type = GetPrivateProfileString(section, "Type", "", 5, ini);
      remPath = GetPrivateProfileString(section, "RemPath", "", 260, ini);
    }
  }
  r.answers.WriteRetText(type, 6);
  r.answers.WriteRetText(remPath, 7);

  const char drive = FindFirstNetworkDrive(r.drives);
  r.answers.WriteRetText(drive ? std::string(1, drive) : std::string(), 1);

  // FindProductDir already returns the directory name in upper case, so this changes only the base
  // part, which it hands back as given. Answer 3 below keeps the base unchanged.
  r.answers.WriteRetText(ToUpperAscii(r.Arg(3) ? FindProductDir(r.drives, *base, *r.Arg(3)).value_or("") : ""), 2);
  r.answers.WriteRetText(r.Arg(4) ? FindProductDir(r.drives, *base, *r.Arg(4)).value_or("") : "", 3);

  std::optional<DictionaryPlace> dictionary = FindDataDictionary(r.drives, *base, product);
  r.answers.WriteRetText(dictionary ? dictionary->directory : "", 4);
  r.answers.WriteRetText(dictionary ? dictionary->databasePath : "", 5);
  return 0;
}

// Unlike GetProdDirs, a code without a directory leaves its answer unwritten. The exit code is
// again the number found, here 0 to 2.
int GetObjAnalDirs(Run& r) {
  const std::string base = r.Arg(1).value_or("");
  int found = 0;
  for (int n = 1; n <= 2; ++n) {
    std::optional<std::string> code = r.Arg(n + 1);
    if (!code) continue;
    if (std::optional<std::string> dir = FindProductDir(r.drives, base, *code)) {
      ++found;
      r.answers.WriteRetText(*dir, n);
    }
  }
  return found;
}

// Creates `keyPath` under HKEY_CLASSES_ROOT and sets the default values of its sub-keys.
// Success: RetCode "1", exit 0. Any failure: Error "3", RetCode "0", exit 1.
int WriteRegistry(Run& r, const std::string& keyPath, std::initializer_list<std::pair<const char*, std::string>> values) {
  RegKey key;
  bool ok = RegCreateKey(Hive::ClassesRoot, keyPath, key) == RegStatus::Ok;
  // The first failure stops the remaining values from being set, and a key that was not created is
  // never used. Values set before the failure stay.
  for (const auto& [subKey, data] : values)
    ok = ok && RegSetValue(key, subKey, data) == RegStatus::Ok;
  if (!ok) r.answers.WriteErrorCode(kKeyNotCreated);
  r.answers.WriteRetFlag(ok, 1);
  return ok ? 0 : 1;
}

int SetReg(Run& r) {
  // All arguments are checked before the registry is touched, so an incomplete command creates no
  // key.
  if (!r.Arg(1) || !r.Arg(2) || !r.Arg(3)) return r.Missing();
  return WriteRegistry(r, "Quorvex\\OLAP\\TolvarObjects\\" + *r.Arg(1), {{"ExePath", *r.Arg(2)}, {"IniPath", *r.Arg(3)}});
}

int SetCeReg(Run& r) {
  if (!r.Arg(1) || !r.Arg(2)) return r.Missing();
  // The order is the reverse of SetReg: argument 2 names the key and argument 1 is the path stored
  // in it.
  return WriteRegistry(r, "Quorvex\\OLAP\\TolvarConnection Editor\\" + *r.Arg(2), {{"ExePath", *r.Arg(1)}});
}

int SetZConFileReg(Run& r) {
  if (!r.Arg(1)) return r.Missing();
  return WriteRegistry(r, "Quorvex\\OLAP", {{"TolvarConnections", *r.Arg(1)}});
}

int IsZConRegistered(Run& r) {
  RegKey key;
  r.answers.WriteRetFlag(RegOpenKey(Hive::ClassesRoot, "Quorvex\\OLAP\\TolvarConnections", key) == RegStatus::Ok, 1);
  return 0;
}

int IsValidDir(Run& r) {
  r.answers.WriteRetFlag(IsValidDirectory(r.drives, r.Arg(1).value_or("")), 1);
  return 0;
}

int IsValidWDir(Run& r) {
  r.answers.WriteRetFlag(IsValidWritableDirectory(r.drives, r.Arg(1).value_or("")), 1);
  return 0;
}

int IsLtvVerOk(Run& r) {
  const VersionNumbers v = GetVersionNumbers(r.drives, r.Arg(1).value_or(""));
  // With major 5 the build decides: 5.0 with build 4904 passes and with 4903 fails, while 6.0
  // passes with any build. The minor number is taken as signed, so 0x8000 and above fail under
  // major 5. A file without version information reads as all zeros and fails.
  const bool ok = (v.major == 5 && static_cast<std::int16_t>(v.minor) >= 0 && v.build >= 4904) || v.major > 5;
  r.answers.WriteRetFlag(ok, 1);
  return 0;
}

// Does nothing and succeeds. Without its table entry the keyword would count as unknown and end
// with exit code 1.
int ResetTemp(Run&) { return 0; }

struct Keyword {
  const char* name;
  int (*work)(Run&);
};

// In the order in which they are tested.
constexpr Keyword kKeywords[] = {
    {"SYSFILEVER", SysFileVer},   {"ISREMDRIVE", IsRemDrive},       {"RESETTEMP", ResetTemp},
    {"GETPRODDIRS", GetProdDirs}, {"GETBASEDATA", GetBaseData},     {"GETOBJANALDIRS", GetObjAnalDirs},
    {"SETREG", SetReg},           {"SETCEREG", SetCeReg},           {"ISVALIDDIR", IsValidDir},
    {"ISLTVVEROK", IsLtvVerOk},   {"ISVALIDWDIR", IsValidWDir},     {"ISZCONREGISTERED", IsZConRegistered},
    {"SETZCONFILEREG", SetZConFileReg},
};

}  // namespace

// The first three characters are the drive root: "C:\WINDOWS" gives "C:\TVSETUP.INI".
std::string AnswerFileDosPath(const DosDrives& drives) { return drives.WindowsDirectory().substr(0, 3) + "TVSETUP.INI"; }

int RunTvsup16(std::string_view commandLine, Tvsup16Services& services) {
  AnswerFile answers(services.drives.MapPath(AnswerFileDosPath(services.drives)).value_or(fs::path()));
  // Old answers go first, so that nothing from an earlier run can be taken for an answer of this
  // one.
  answers.DeleteAnswerFile();
  answers.WriteDoneState(false);

  const CommandLine cl = ParseCommandLine(commandLine);
  if (!cl.valid) {
    // Nothing was asked: no notify window, no final state, and no success either.
    answers.WriteErrorCode(kBadCommandLine);
    return 1;
  }
  // Returns before the notify window and the final state, so the state written above stays as it
  // is.
  if (cl.keyword == "V") {
    if (services.showMessage) services.showMessage("Version 1.7 (16-bit)", "Version");
    return 0;
  }

  Run run{cl, answers, services.drives};
  int exitCode = 1;  // an unknown keyword: no work, no answer
  for (const Keyword& k : kKeywords) {
    if (cl.keyword == k.name) {
      exitCode = k.work(run);
      break;
    }
  }

  // The final state is in the answer file before the end of the run is broadcast, so that
  // whoever the broadcast wakes reads a complete answer file.
  bool finalStateWritten = false;
  auto writeFinalState = [&] {
    answers.WriteDoneState(true);
    finalStateWritten = true;
  };
  if (services.runNotifyWindow) services.runNotifyWindow(writeFinalState);
  // Covers a missing notify service and a window that could not be shown, where the hook did not
  // run. The flag keeps the state from being written a second time after a normal run.
  if (!finalStateWritten) writeFinalState();
  return exitCode;
}

}  // namespace install
