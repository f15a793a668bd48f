#pragma once
// The answer file through which TVSUP16 reports: [Done] State, [VOZIREVA] Error and the
// answers RetCode, RetCode2 ... RetCode7, all texts.
#include <filesystem>
#include <string>
#include <string_view>

namespace install {

class AnswerFile {
 public:
  explicit AnswerFile(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& File() const { return file_; }
  // From here on the answers go to another file.
  void SetFile(std::filesystem::path file) { file_ = std::move(file); }

  bool DeleteAnswerFile() const;
  // [Done] State = "1" (finished) or "0" (working).
  bool WriteDoneState(bool finished) const;
  // [VOZIREVA] Error: "1", "2" or "3"; any other code is written as "99".
  bool WriteErrorCode(int code) const;
  // "1" or "0" as answer 1 or 2.
  bool WriteRetFlag(bool flag, int n) const;
  // A text as answer n (1 to 7).
  bool WriteRetText(std::string_view text, int n) const;

  // The key of answer n: "RetCode" for 1, "RetCode<n>" for 2 to 7.
  static std::string RetKey(int n);

 private:
  std::filesystem::path file_;
};

}  // namespace install
