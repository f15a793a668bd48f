/*
 * Sorts the wanted objects into dimensions and others, then has the store read their images in
 * that order and hands each to the writer. One reading spans the lookups and the images. The text
 * reaches the disk only at the end, so a refused name leaves no file behind.
 */
#include "JxfExport.h"

#include <unordered_set>

#include "Database.h"
#include "InterchangeFiles.h"
#include "JxfFile.h"
#include "Lexer.h"
#include "Store.h"
#include "Values.h"

namespace divoze {

namespace {

// A missing property, or a value that is not a boolean, counts as not stripped.
bool Stripped(const store::ObjectImage& o) {
  for (const auto& [key, value] : o.properties)
    if (SameName(key, "STRIPPED")) return AsBoolean(Text(value)).value_or(false);
  return false;
}

}  // namespace

ExportResult ExportObjects(Database& db, const std::vector<std::string>& names, bool all,
                           const std::filesystem::path& file, bool overwrite, const std::string& shownPath) {
  store::Store& s = db.store();
  const store::Store::Reading reading(s);
  const std::vector<std::string> wanted = all ? s.ObjectNames("", false) : names;
  std::vector<store::ObjectId> dims, others;
  std::unordered_set<store::ObjectId> taken;
  auto takeDimension = [&](const std::string& name) {
    const std::optional<store::ObjectInfo> d = s.Object(name);
    // Anything but a dimension is passed over silently, so a relation whose data type is no
    // dimension adds nothing here.
    if (d && d->definition.kind == "DIMENSION" && taken.insert(d->id).second) dims.push_back(d->id);
  };
  for (const std::string& name : wanted) {
    const std::optional<store::ObjectInfo> o = s.Object(name);
    if (!o) Refuse(name + " is not an object of database " + db.name());
    if (o->definition.kind == "DIMENSION") {
      takeDimension(o->name);
      continue;
    }
    // The set is shared with the dimensions, so an object named twice is written once.
    if (!taken.insert(o->id).second) continue;
    others.push_back(o->id);
    for (const std::string& d : o->dimensionNames) takeDimension(d);
    if (o->definition.kind == "RELATION" || o->definition.kind == "VALUESET") takeDimension(o->definition.dataType);
  }
  // Asking for a variable SALES over TIME gives TIME, SALES.
  std::vector<store::ObjectId> order = dims;
  order.insert(order.end(), others.begin(), others.end());

  ExportResult result;
  jxf::Writer writer(db.name());
  s.ReadImages(order, [&](const store::ObjectImage& image) {
    if (image.kind == "PROGRAM" && Stripped(image)) {
      // The image is const, so the lines are cleared in a copy.
      store::ObjectImage bare = image;
      bare.lines.clear();
      writer.Add(bare);
      result.stripped.push_back(image.name);
    } else {
      writer.Add(image);
    }
    ++result.written;
  });
  WriteInterchangeFile(file, writer.Finish(), overwrite, shownPath);
  return result;
}

}  // namespace divoze
