/*
 * Gives a test its own directory tree and helpers for exact file contents. TOLVAR_ROOT belongs to
 * the whole process, so objects that overlap must be destroyed in reverse order of creation to
 * restore the right value.
 */
#pragma once
// A fresh stand-in root for one test: a temporary directory, set as TOLVAR_ROOT while the
// object lives, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace wintest {

class TestRoot {
 public:
  TestRoot() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tolvar-win-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the name is valid only after the call.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    if (const char* old = std::getenv("TOLVAR_ROOT")) {
      // Copied, because the setenv below may invalidate the pointer from getenv.
      old_ = old;
      hadOld_ = true;
    }
    ::setenv("TOLVAR_ROOT", dir_.c_str(), 1);
  }
  ~TestRoot() {
    // The flag tells a variable that was empty from one that was not set.
    if (hadOld_)
      ::setenv("TOLVAR_ROOT", old_.c_str(), 1);
    else
      ::unsetenv("TOLVAR_ROOT");
    // With an error code the removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would remove the directory while the other object still uses it.
  TestRoot(const TestRoot&) = delete;
  TestRoot& operator=(const TestRoot&) = delete;

  const std::filesystem::path& Path() const { return dir_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return dir_ / p; }

 private:
  std::filesystem::path dir_;
  std::string old_;
  bool hadOld_ = false;
};

// Binary mode keeps "\r\n" and "\n" as given.
inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace wintest
