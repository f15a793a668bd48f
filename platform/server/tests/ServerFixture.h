#pragma once
// A server and one session in this process, with a fresh home directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Interpreter.h"
#include "Rooms.h"
#include "ServerState.h"
#include "Session.h"

namespace divoze {

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start("UNIX"); }
  void TearDown() override {
    session.reset();
    state.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  void Start(const std::string& system) {
    session.reset();
    state.reset();
    if (root.empty()) {
      std::random_device rd;
      root = std::filesystem::temp_directory_path() / ("divoze-test-" + std::to_string(rd()) + std::to_string(rd()));
      std::filesystem::create_directories(root / "home");
    }
    ServerConfig config;
    config.system = system;
    config.home = root / "home";
    config.programDir = root / "bin";
    state = std::make_unique<ServerState>(config);
    session = std::make_unique<Session>(*state);
  }

  wire::Reply Run(const std::string& text) { return Execute(library, *state, *session, text); }
  // The field-1 texts of a reply's first block (a list reply, or none).
  static std::vector<std::string> ListRows(const wire::Reply& r) {
    std::vector<std::string> rows;
    if (r.blocks.empty()) return rows;
    for (const wire::Row& row : r.blocks[0].rows) rows.push_back(row.cells.at(0).text);
    return rows;
  }
  // The one value of a fetch or a scalar reply (an NA String when there is none).
  static wire::Value FirstValue(const wire::Reply& r) {
    return r.blocks.empty() || r.blocks[0].rows.empty() ? wire::Value{} : r.blocks[0].rows[0].cells.at(0);
  }
  wire::Reply RunIn(Session& s, const std::string& text) { return Execute(library, *state, s, text); }
  // Key and value of every property row of a vdl.GetProperty reply, the heading row left out
  // (a value may end in ">" itself: it runs up to the row's last ">>>").
  static std::map<std::string, std::string> PropertyValues(const wire::Reply& r) {
    std::map<std::string, std::string> out;
    if (r.blocks.empty()) return out;
    const std::vector<std::string>& rows = r.blocks[0].edges.at(0).values;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      std::vector<std::string> f;
      std::size_t start = 0;
      for (std::size_t end; f.size() < 4 && (end = rows[i].find(">>>", start)) != std::string::npos; start = end + 3)
        f.push_back(rows[i].substr(start, end - start));
      const std::size_t end = rows[i].rfind(">>>");
      if (f.size() == 4 && end != std::string::npos && end >= start) out[f[2]] = rows[i].substr(start, end - start);
    }
    return out;
  }

  std::filesystem::path root;
  Library library = BuildLibrary();
  std::unique_ptr<ServerState> state;
  std::unique_ptr<Session> session;
};

// The text as a quoted literal: every \ doubled, every ' written \'.
inline std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\\' || c == '\'') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

inline std::string Director(const std::string& command) { return "Call VDL.Director('LOCAL', " + Quote(command) + ")"; }

}  // namespace divoze
