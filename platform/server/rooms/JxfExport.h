#pragma once
// Objects of one database written to an interchange file (jxf/JxfFile.h): the objects
// asked for and the dimensions they need, the dimensions first, each with everything the
// database keeps of it. A program whose text was stripped (its STRIPPED property is YES)
// goes as its bare declaration, without lines.
#include <filesystem>
#include <string>
#include <vector>

namespace divoze {

class Database;

struct ExportResult {
  std::size_t written = 0;            // objects in the file, the dimensions brought along included
  std::vector<std::string> stripped;  // programs written without their text
};

// names: any case, a name given twice counts once; a name the database lacks refuses the
// whole export. all: every object of the database (names are not read).
ExportResult ExportObjects(Database& db, const std::vector<std::string>& names, bool all,
                           const std::filesystem::path& file, bool overwrite, const std::string& shownPath);

}  // namespace divoze
