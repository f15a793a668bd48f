// Any loader description, loader program text (a text loader's or a relational one's) and
// delimited record is read or refused with a message, never trusted; what is read is
// written back as a program text that reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandError.h"
#include "LoaderSpec.h"
#include "SqlLoaderSpec.h"
#include "TextRecords.h"

using namespace divoze::loader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  // The parts: fields, declarations, APPEND list, delimiters, separated by NUL.
  std::vector<std::string> parts(4);
  std::size_t k = 0;
  for (char c : in) {
    if (c == '\0' && k + 1 < parts.size()) ++k;
    else parts[k].push_back(c);
  }
  const Delimiters d{parts[3].substr(0, 1), parts[3].size() > 1 ? parts[3].substr(1, 1) : std::string(),
                     parts[3].size() > 2 ? parts[3].substr(2, 1) : std::string()};
  std::vector<std::string> fields;
  SplitRecord(parts[0], d, fields);
  for (const char* kind : {"STRUCTURED", "RULED"}) {
    try {
      const LoaderSpec spec = ReadDescription(kind, parts[0], parts[1], parts[2], d);
      const std::vector<std::string> text = WriteProgramText(spec);
      const LoaderSpec again = ReadProgramText(text);
      if (WriteProgramText(again) != text) __builtin_trap();
    } catch (const divoze::CommandError&) {
    }
  }
  try {
    ReadProgramText({parts[0], parts[1], parts[2]});
  } catch (const divoze::CommandError&) {
  }
  // A relational loader's text and its targets.
  try {
    const SqlLoaderSpec spec = ReadSqlProgramText({parts[0], parts[1], parts[2], parts[3]});
    const std::vector<std::string> text = WriteSqlProgramText(spec);
    if (WriteSqlProgramText(ReadSqlProgramText(text)) != text) __builtin_trap();
    AsRecordSpec(spec);
  } catch (const divoze::CommandError&) {
  }
  try {
    ReadSqlTarget(parts[0]);
  } catch (const divoze::CommandError&) {
  }
  return 0;
}
