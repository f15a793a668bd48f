#pragma once
// A stand-in machine for one run of TVSUP16 in this process: a fresh root, drive C on the
// root (so the answer file is <root>/TVSETUP.INI), A a floppy, D a CD-ROM, E a network
// CD-ROM, F a network drive; the notify window replaced by a call that is counted.
#include "Profile.h"
#include "Tvsup16.h"
#include "WinTestRoot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace installtest {

using Answers = std::map<std::string, std::string>;

// "Section.Key" -> value of the answer sections of a file.
inline Answers ReadAnswers(const std::filesystem::path& file) {
  Answers out;
  for (const char* section : {"Done", "VOZIREVA"})
    for (const auto& [key, value] : platform::win::GetPrivateProfileSection(section, file))
      out[std::string(section) + "." + key] = value;
  return out;
}

class Tvsup16Fixture : public ::testing::Test {
 protected:
  Tvsup16Fixture() {
    using platform::win::DriveInfo;
    for (const char* d : {"a", "cd", "netcd", "net"}) std::filesystem::create_directories(root_ / d);
    services_.drives.SetDrive('C', DriveInfo{root_.Path(), false, false});
    services_.drives.SetDrive('A', DriveInfo{root_ / "a", false, false});
    services_.drives.SetDrive('D', DriveInfo{root_ / "cd", false, true});
    services_.drives.SetDrive('E', DriveInfo{root_ / "netcd", true, true});
    services_.drives.SetDrive('F', DriveInfo{root_ / "net", true, false});
    services_.runNotifyWindow = [this](const std::function<void()>& beforeBroadcast) {
      ++notifyRuns_;
      beforeBroadcast();
    };
    services_.showMessage = [this](std::string_view text, std::string_view title) {
      shown_ = std::string(title) + ": " + std::string(text);
    };
  }

  int Run(const std::string& commandLine) { return install::RunTvsup16(commandLine, services_); }
  std::filesystem::path AnswerFile() const { return root_ / "TVSETUP.INI"; }
  Answers Result() const { return ReadAnswers(AnswerFile()); }
  // The answers expected besides [Done] State "1".
  static Answers Finished(Answers more) {
    more["Done.State"] = "1";
    return more;
  }

  wintest::TestRoot root_;
  install::Tvsup16Services services_;
  int notifyRuns_ = 0;
  std::string shown_;
};

}  // namespace installtest
