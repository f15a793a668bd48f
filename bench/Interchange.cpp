// The interchange export, import and listing of a large database, each beside the least
// the same work can cost.
//
//   bench_interchange [objects] [rounds]
//
// Starts `divoze NOL` in a temporary stand-in root and makes a database of the objects
// (10,000 unless told) over the seven types: dimensions with values, variables with cells,
// relations with values, valuesets, formulas, models and programs with lines. Then, in
// alternating rounds (the median round counts):
//  (a) export: the whole list written by name through the export window's logic (the list
//      filled in the grid's cells, the ADD batches and the EXPORT through the library),
//      against the server's ALL alone;
//  (b) import: jxf.import with ALL into an empty database, against the same objects made
//      by one command text of db.Define, db.AddValues, db.SetData and program texts, and
//      update, sent through the library into another empty database;
//  (c) listing: jxf.list read and shown in the import grid (a window, offscreen), against
//      bench_wire_client, a process of its own, reading the same reply;
// and the plain copy of the interchange file and of the database file as the floor. It
// prints each figure, the ratios beside their targets (2, 1.5, 2) and the peak memory.
#include <QApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "AppState.h"
#include "BenchHarness.h"
#include "CommandChannel.h"
#include "Grid.h"
#include "GridCells.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "frmExportJXFRules.h"
#include "frmImportJXFRules.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_interchange", why); }

constexpr const char* kDatabase = "BIG";

std::string Name(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "o%05d", i);
  return name;
}

// The command text that makes the objects in database db, then commits it.
std::string MakingText(const std::string& db, int objects) {
  std::string t;
  t.reserve(static_cast<std::size_t>(objects) * 160);
  std::string last = Name(0), before = Name(0);  // the dimensions made last
  auto call = [&](const std::string& program, const std::string& args) { t += "call " + program + "('" + db + "', " + args + ")\n"; };
  for (int i = 0; i < objects; ++i) {
    const std::string n = Name(i);
    const std::string q = "'" + n + "'";
    switch (i % 7) {
      case 0:
        call("db.Define", q + ", 'DIMENSION', 'TEXT'");
        call("db.AddValues", q + ", 'north', 'south', 'east', 'west', 'centre'");
        before = last;
        last = n;
        break;
      case 1:
        call("db.Define", q + ", 'VARIABLE', 'DECIMAL <" + last + ">'");
        for (const char* v : {"north", "east", "west"}) call("db.SetData", q + ", '" + last + "=" + v + "', " + std::to_string(i) + ".25");
        break;
      case 2:
        call("db.Define", q + ", 'RELATION', '" + before + " <" + last + ">'");
        call("db.SetData", q + ", '" + last + "=north', 'south'");
        call("db.SetData", q + ", '" + last + "=east', 'west'");
        break;
      case 3: call("db.Define", q + ", 'VALUESET', '" + last + "'"); break;
      case 4: call("db.Define", q + ", 'FORMULA', 'DECIMAL <" + last + "> 2'"); break;
      case 5: call("db.Define", q + ", 'MODEL', 'DIMENSION " + last + "'"); break;
      default:
        call("db.Define", q + ", 'PROGRAM'");
        t += "vb.Text='show \\'" + n + " begins\\'-\nshow 2-\nshow \\'ends\\''\ncall vdl.SaveObj(" + q + ")\n";
        break;
    }
  }
  return t + "upd " + db + "\n";
}

// The personal server's home.
fs::path g_home;

QString Home(const std::string& file) { return QString::fromStdString((g_home / file).string()); }

// A new, empty database attached read/write first in the search order.
void NewDatabase(const std::string& name) {
  if (!ServerExecute(QString::fromStdString("dtb create '" + name + ".DB'\ndtb attach '" + name + ".DB' rw first")))
    Die("cannot make " + name + ": " + g_Session.strLogText.toStdString());
}

void Detach(const std::string& name) { ServerExecute(QString::fromStdString("dtb detach " + name)); }

double CopyMs(const fs::path& from) {
  const fs::path to = from.string() + ".copy";
  fs::remove(to);
  const auto t0 = bench::Clock::now();
  fs::copy_file(from, to);
  const double ms = bench::MsSince(t0);
  fs::remove(to);
  return ms;
}

std::string Director(const std::string& command) {
  std::string quoted;
  for (char c : command) quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
  return "Call VDL.Director('LOCAL', '" + quoted + "')";
}

}  // namespace

int main(int argc, char** argv) {
  const int objects = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (objects < 7 || rounds <= 0) Die("usage: bench_interchange [objects (at least 7)] [rounds]");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  bench::TempRoot root("jxf");
  g_home = root.path() / "tolvar";
  bench::StartPersonalServer();
  bench::RunScript("dtb create '" + std::string(kDatabase) + ".DB'\ndtb attach '" + kDatabase + ".DB' rw\n" +
                   MakingText(kDatabase, objects) + "dtb detach " + kDatabase);

  QApplication app(argc, argv);
  ScriptedUserInteraction ui;  // the messages are kept, not shown
  SetUserInteraction(&ui);
  if (LoadMdlinkLibrary() != -1) Die("cannot load the client interface");
  if (!OpenSession(QString())) Die("cannot open a session");
  g_bGeneralMode = true;
  g_Session.strServerSystem = QStringLiteral("UNIX");
  if (!ServerExecute(QStringLiteral("dtb attach 'BIG.DB' ro"))) Die("cannot attach BIG.DB");
  QStringList names;
  for (int i = 0; i < objects; ++i) names << QString::fromStdString(Name(i)).toUpper();

  const QString byName = Home("BYNAME.JXF");
  const QString all = Home("ALL.JXF");
  controls::Grid importGrid;
  importGrid.resize(420, 300);
  importGrid.show();
  std::vector<double> exportByName, exportAll, importJxf, importText, listShown, copyJxf, copyDb;
  std::vector<std::map<std::string, double>> raw;
  for (int round = 0; round < rounds; ++round) {
    // (a) the export, by name through the window's logic and with ALL alone.
    auto t0 = bench::Clock::now();
    controls::GridCells cells;
    ExportObjectList list(cells);
    list.Format();
    for (const QString& n : names) list.Add(cells.MaxRows(), n, QStringLiteral("Variable"), kDatabase);
    const ExportRequest byNames{list.Names(), byName, true, list.Database(), false, {}};
    if (RunExport(byNames, nullptr) != ExportOutcome::Exported) Die("the export by name failed");
    exportByName.push_back(bench::MsSince(t0));

    t0 = bench::Clock::now();
    if (!RunDirector(QString(), ExportCommands({{}, all, true, {}, true, kDatabase}).front()) ||
        !ExportSucceeded(g_Session.strLogText))
      Die("ALL failed: " + g_Session.strLogText.toStdString());
    exportAll.push_back(bench::MsSince(t0));

    // (b) the import against the same objects made by their command text.
    const std::string into = "IN" + std::to_string(round);
    const std::string made = "MADE" + std::to_string(round);
    NewDatabase(into);
    const QString request = ImportRequests({}, true, all, ImportModeText(0, true, false, true)).front();
    t0 = bench::Clock::now();
    if (!RunDirector(QString(), request) || !g_Session.strValue.startsWith(QLatin1String("*SUCCESS")))
      Die("the import failed: " + g_Session.strValue.toStdString());
    importJxf.push_back(bench::MsSince(t0));
    Detach(into);
    NewDatabase(made);
    const QString text = QString::fromStdString(MakingText(made, objects));
    t0 = bench::Clock::now();
    if (!ServerExecute(text)) Die("the command text failed: " + g_Session.strLogText.toStdString());
    importText.push_back(bench::MsSince(t0));
    Detach(made);

    // (c) the listing shown in the import grid, and the raw client reading it.
    t0 = bench::Clock::now();
    const std::optional<QList<ListedObject>> listed = ListJxfObjects(all);
    if (!listed || listed->size() != objects) Die("the listing failed");
    ImportObjectGrid grid(importGrid.Cells());
    {
      controls::GridReDrawPause pause(importGrid.Cells());
      grid.Fill(*listed);
    }
    importGrid.repaint();
    listShown.push_back(bench::MsSince(t0));
    raw.push_back(bench::RunMeasure({(bench::Programs() / "bench_wire_client").string(), "rows", "fetch 1",
                                     Director("Call jxf.list ('" + all.toStdString() + "')")}));

    copyJxf.push_back(CopyMs(all.toStdString()));
    copyDb.push_back(CopyMs(Home("BIG.DB").toStdString()));
  }
  const double a1 = bench::Median(exportByName), a0 = bench::Median(exportAll);
  const double b1 = bench::Median(importJxf), b0 = bench::Median(importText);
  const double c1 = bench::Median(listShown), c0 = bench::MedianOf(raw, "ms");
  std::printf("objects %d, %d rounds; JXF file %ju bytes, database file %ju bytes\n", objects, rounds,
              static_cast<std::uintmax_t>(fs::file_size(all.toStdString())),
              static_cast<std::uintmax_t>(fs::file_size(Home("BIG.DB").toStdString())));
  std::printf("export by name (window logic) %9.2f ms\n", a1);
  std::printf("export ALL alone              %9.2f ms\n", a0);
  std::printf("import ALL                    %9.2f ms\n", b1);
  std::printf("the same made by command text %9.2f ms\n", b0);
  std::printf("listing shown in the grid     %9.2f ms (%g rows read raw)\n", c1, bench::MedianOf(raw, "rows"));
  std::printf("listing read by raw client    %9.2f ms\n", c0);
  std::printf("floor: copy of the JXF file   %9.2f ms\n", bench::Median(copyJxf));
  std::printf("floor: copy of the database   %9.2f ms\n", bench::Median(copyDb));
  std::printf("peak memory                   %9ld KiB\n", bench::StatusKib("VmHWM"));
  bench::PrintRatio("interchange export of " + std::to_string(objects) + " objects: by name / ALL", a1 / a0, 2.0);
  bench::PrintRatio("interchange import of " + std::to_string(objects) + " objects: ALL / command text", b1 / b0, 1.5);
  bench::PrintRatio("interchange listing of " + std::to_string(objects) + " objects: import grid / raw client", c1 / c0,
                    2.0);

  CloseSession();
  FreeMdlinkLibrary();
  SetUserInteraction(nullptr);
  return 0;
}
