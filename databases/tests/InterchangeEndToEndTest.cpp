// The interchange round trip through the real client interface and a real personal
// server: the demo database and fixtures with a quote, a backslash and an accented letter
// exported by dragged names and with ALL, imported into new empty databases, every object
// identical there and listed by the browser. Skipped while the programs are not built.
#include <map>

#include "CommandText.h"
#include "Database.h"
#include "GridCells.h"
#include "RealServerFixture.h"
#include "Store.h"
#include "frmExportJXFRules.h"
#include "frmImportJXFRules.h"

namespace {

using namespace endtoend;
using Images = std::map<std::string, divoze::store::ObjectImage>;

class InterchangeEndToEnd : public RealServerTest {
 protected:
  // The demo database with fixtures whose texts need care at every quoting level and in
  // the file: a quote in a name, a backslash, a quote and an accented letter (as the
  // workstation's code page writes it) in values, definitions, properties and lines.
  void Start() {
    MakeDemo();
    std::string log;
    ASSERT_TRUE(RunPlain({"dtb attach 'DEMO.DB'",
                          "call db.Define('DEMO', 'o\\'neil', 'VARIABLE', 'TEXT <product>')",
                          "call db.AddValues('DEMO', 'product', 'Caf\xe9 \\\\ bar', 'Tom\\'s')",
                          "call db.SetData('DEMO', 'o\\'neil', 'PRODUCT=Tom\\'s', 'it\\'s \\\\ caf\xe9')",
                          "call db.SetProperty('DEMO', 'units', 'DESCRIPTION', 'Units \\'sold\\' \\\\ caf\xe9')",
                          "call db.Define('DEMO', 'ratio', 'FORMULA', 'DECIMAL <product> price / 2')",
                          "vb.Text='show \\'caf\xe9\\' -\n\tshow \\'a \\\\ b\\''", "call vdl.SaveObj('notes')",
                          "update", "dtb detach DEMO"},
                         &log))
        << log;
    ASSERT_TRUE(Connect(kPersonalServer, BinDir(), false)) << MessageTexts().join('|').toStdString();
  }

  QString Home(const QString& name) const { return root_->Path("tolvar/" + name); }

  // A new, empty database made on the server and shown in the browser.
  void NewDatabase(const QString& name) {
    ASSERT_TRUE(RunDirector(QString(), "Call vdl.DBOp('db new', '" + QuoteNestedString(Home(name + ".DB")) + "')"));
    ASSERT_EQ(g_Session.strLogText, "");
    QString location = QStringLiteral("LOCAL");
    AddDatabaseToBrowser(name, location);
  }

  // The objects of a database file as its server last committed them.
  Images FileImages(const QString& name, const std::vector<std::string>& only = {}) {
    auto db = divoze::Database::Open(Home(name + ".DB").toStdString(), true);
    divoze::store::Store& s = db->store();
    std::vector<divoze::store::ObjectId> ids;
    for (const std::string& n : only.empty() ? s.ObjectNames("", false) : only) ids.push_back(s.Object(n)->id);
    Images out;
    s.ReadImages(ids, [&](const divoze::store::ObjectImage& o) { out.emplace(o.name, o); });
    return out;
  }

  void Import(const QString& database, const QString& path) {
    const std::optional<QList<ListedObject>> listed = ListJxfObjects(path);
    ASSERT_TRUE(listed.has_value()) << MessageTexts().join('|').toStdString();
    ImportRequest r{database, {}, true, path, ImportModeText(0, true, false, true)};
    for (const ListedObject& o : *listed) r.names << o.name;
    ui_.messages.clear();
    EXPECT_EQ(RunImport(r, nullptr), ImportOutcome::Imported) << MessageTexts().join('|').toStdString();
  }

  // Every object of the images is listed by the browser under the database.
  void ExpectListed(const QString& database, const Images& images) {
    for (const auto& [name, image] : images) {
      const QString folder = QString::fromStdString(image.kind).left(1) + QString::fromStdString(image.kind).mid(1).toLower();
      EXPECT_TRUE(Folder(database, folder).contains(QString::fromStdString(name).toLower()))
          << database.toStdString() << ": " << name;
    }
  }
};

TEST_F(InterchangeEndToEnd, ExportedByDraggedNamesAndWithAllEveryObjectComesBackIdentical) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // By dragged names: the list takes them as the drops give them.
  controls::GridCells cells;
  ExportObjectList list(cells);
  list.Format();
  for (const auto& [folder, name] : std::vector<std::pair<QString, QString>>{
           {"Variable", "o'neil"}, {"Formula", "ratio"}, {"Program", "notes"}, {"Relation", "region.area"}}) {
    ASSERT_TRUE(Folder("DEMO", folder).contains(name)) << name.toStdString();
    ASSERT_EQ(list.Add(cells.MaxRows(), name, folder, "DEMO"), ExportObjectList::Added::Added);
  }
  const QString byName = Home("BYNAME.JXF");
  ExportRequest r{list.Names(), byName, false, list.Database(), false, {}};
  ASSERT_EQ(RunExport(r, nullptr), ExportOutcome::Exported) << MessageTexts().join('|').toStdString();
  // The four and the dimensions they need: product, region and area.
  EXPECT_EQ(MessageTexts().last(),
            "7 objects successfully exported:  4 objects as requested and 3 additional dimensions of those objects.");

  // With ALL, as Select All in the All Objects view sends it.
  const QString all = Home("ALL.JXF");
  ExportRequest everything{{}, all, false, {}, true, QStringLiteral("DEMO")};
  ASSERT_EQ(RunExport(everything, nullptr), ExportOutcome::Exported) << MessageTexts().join('|').toStdString();

  NewDatabase("FRESH");
  Import("FRESH", all);
  const Images demo = FileImages("DEMO");
  const Images fresh = FileImages("FRESH");
  EXPECT_EQ(fresh.size(), demo.size());
  EXPECT_EQ(fresh, demo);
  EXPECT_EQ(fresh.at("product").values.size(), 6u);
  ExpectListed("FRESH", fresh);

  NewDatabase("PART");
  Import("PART", byName);
  const std::vector<std::string> seven{"o'neil", "ratio", "notes", "region.area", "product", "region", "area"};
  EXPECT_EQ(FileImages("PART"), FileImages("DEMO", seven));
  ExpectListed("PART", FileImages("PART"));

  // The export window outlives a disconnect: its export then fails as the channel says, once,
  // and stops at the first batch.
  ASSERT_FALSE(Disconnect()) << "not cancelled";
  ui_.messages.clear();
  QStringList many;
  for (int i = 0; i < 30; ++i) many << QStringLiteral("N%1").arg(i);
  EXPECT_EQ(RunExport({many, byName, true, "DEMO", false, {}}, nullptr), ExportOutcome::NotSent);
  EXPECT_EQ(MessageTexts(), QStringList{GetResString(7412)});
}

}  // namespace
