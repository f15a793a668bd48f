/*
 * Copies a stored object with its dependent rows under a new name, inside one database, by
 * statements that select and insert in SQLite itself. The object row comes first, since its new id
 * is what the other rows hang on. Each later statement takes the old id and the new one, and one
 * whose table holds nothing for the object copies nothing.
 */
#include "ObjectCopy.h"

#include "Lexer.h"

namespace divoze::store {

// Cells keep their coordinates and targets as they are, so they go on naming the same value ids. A
// copied dimension gets new value ids, so places_ finds each value again by value_key: a place of
// id 10 with key A goes to the copy's value with key A. The left joins keep places without a
// parent, which an inner join would drop.
ObjectCopy::ObjectCopy(sqlite3* db)
    : db_(db),
      object_(db, "INSERT INTO objects(name, name_key, kind, data_type, width, storage_class, sparsity, ld, equation,"
                  " installed) SELECT ?2, ?3, kind, data_type, width, storage_class, sparsity, ld, equation, installed"
                  " FROM objects WHERE id = ?1"),
      dims_(db, "INSERT INTO object_dims(object, position, dimension) SELECT ?2, position, dimension"
                " FROM object_dims WHERE object = ?1"),
      support_(db, "INSERT INTO object_support(object, role, name) SELECT ?2, role, name FROM object_support"
                   " WHERE object = ?1"),
      props_(db, "INSERT INTO object_props(object, key, value) SELECT ?2, key, value FROM object_props WHERE object = ?1"),
      lines_(db, "INSERT INTO program_lines(object, line, text) SELECT ?2, line, text FROM program_lines"
                 " WHERE object = ?1"),
      cells_(db, "INSERT INTO cells(object, coords, value, target) SELECT ?2, coords, value, target FROM cells"
                 " WHERE object = ?1 ORDER BY id"),
      values_(db, "INSERT INTO dim_values(dimension, position, value, value_key, short_label, long_label)"
                  " SELECT ?2, position, value, value_key, short_label, long_label FROM dim_values"
                  " WHERE dimension = ?1 ORDER BY position"),
      hierarchies_(db, "INSERT INTO hierarchies(dimension, name, name_key, description, is_default)"
                       " SELECT ?2, name, name_key, description, is_default FROM hierarchies WHERE dimension = ?1"
                       " ORDER BY id"),
      levels_(db, "INSERT INTO hierarchy_levels(hierarchy, level, name) SELECT n.id, l.level, l.name"
                  " FROM hierarchies o JOIN hierarchies n ON n.dimension = ?2 AND n.name_key = o.name_key"
                  " JOIN hierarchy_levels l ON l.hierarchy = o.id WHERE o.dimension = ?1"),
      places_(db, "INSERT INTO hierarchy_values(hierarchy, value, parent, ord, level)"
                  " SELECT nh.id, nv.id, np.id, hv.ord, hv.level"
                  " FROM hierarchies oh JOIN hierarchies nh ON nh.dimension = ?2 AND nh.name_key = oh.name_key"
                  " JOIN hierarchy_values hv ON hv.hierarchy = oh.id"
                  " JOIN dim_values ov ON ov.id = hv.value"
                  " JOIN dim_values nv ON nv.dimension = ?2 AND nv.value_key = ov.value_key"
                  " LEFT JOIN dim_values op ON op.id = hv.parent"
                  " LEFT JOIN dim_values np ON np.dimension = ?2 AND np.value_key = op.value_key"
                  " WHERE oh.dimension = ?1") {}

ObjectId ObjectCopy::Copy(ObjectId from, std::string_view name) {
  {
    auto q = object_.Start();
    q.Bind(1, from).Bind(2, name).Bind(3, UpperCase(name)).Run();
  }
  // Taken before the loop, whose inserts can change the last id.
  const ObjectId to = LastInsertId(db_);
  // The order matters at the end: levels_ joins the copied hierarchies, and places_ the copied
  // values as well, so run earlier they would find nothing to join.
  for (Statement* s : {&dims_, &support_, &props_, &lines_, &cells_, &values_, &hierarchies_, &levels_,
                       &places_}) {
    auto q = s->Start();
    q.Bind(1, from).Bind(2, to).Run();
  }
  return to;
}

}  // namespace divoze::store
