/*
 * Reports results as profile entries in the file named by file_; each write returns false while
 * that path is empty, and flags go out through the text writer as "1" or "0".
 */
#include "AnswerFile.h"

#include "Profile.h"

#include <system_error>

namespace install {

using platform::win::WritePrivateProfileString;

std::string AnswerFile::RetKey(int n) { return n == 1 ? std::string("RetCode") : "RetCode" + std::to_string(n); }

bool AnswerFile::DeleteAnswerFile() const {
  std::error_code ec;
  // Removing a file that does not exist leaves ec clear, so an answer file that is already gone
  // counts as success.
  std::filesystem::remove(file_, ec);
  return !ec;
}

bool AnswerFile::WriteDoneState(bool finished) const {
  return !file_.empty() && WritePrivateProfileString("Done", "State", finished ? "1" : "0", file_);
}

bool AnswerFile::WriteErrorCode(int code) const {
  const std::string text = (code >= 1 && code <= 3) ? std::to_string(code) : std::string("99");
  return !file_.empty() && WritePrivateProfileString("VOZIREVA", "Error", text, file_);
}

bool AnswerFile::WriteRetFlag(bool flag, int n) const { return WriteRetText(flag ? "1" : "0", n); }

bool AnswerFile::WriteRetText(std::string_view text, int n) const {
  if (n < 1 || n > 7 || file_.empty()) return false;
  return WritePrivateProfileString("VOZIREVA", RetKey(n), text, file_);
}

}  // namespace install
