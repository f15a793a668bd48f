/*
 * Stores an object's text as one row per line and reads it back in line order; a text is replaced
 * as a whole.
 */
#include "ProgramTable.h"

namespace divoze::store {

ProgramTable::ProgramTable(sqlite3* db)
    : lines_(db, "SELECT text FROM program_lines WHERE object = ?1 ORDER BY line"),
      insert_(db, "INSERT INTO program_lines(object, line, text) VALUES(?1, ?2, ?3)"),
      deleteOf_(db, "DELETE FROM program_lines WHERE object = ?1") {}

std::vector<std::string> ProgramTable::Lines(ObjectId object) {
  auto q = lines_.Start();
  q.Bind(1, object);
  std::vector<std::string> out;
  while (q.Step()) out.push_back(q.Text(0));
  return out;
}

void ProgramTable::Replace(ObjectId object, const std::vector<std::string>& lines) {
  // The old lines go first, or their numbers would collide with the new ones; an empty list just
  // leaves the object without text.
  DeleteOf(object);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto q = insert_.Start();
    q.Bind(1, object).Bind(2, static_cast<std::int64_t>(i + 1)).Bind(3, lines[i]).Run();
  }
}

void ProgramTable::DeleteOf(ObjectId object) {
  auto q = deleteOf_.Start();
  q.Bind(1, object).Run();
}

}  // namespace divoze::store
