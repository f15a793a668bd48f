// The definition window's data table over a large variable, against the same table over a
// smaller one.
//
//   bench_data_table [runs]                 (5 alternating runs of each side by default)
//
// Starts `divoze NOL` in a temporary stand-in root with two databases, each with a variable
// v DECIMAL <D1 D2 D3> of 10,000 cells and a formula f = v * 2 over the same dimensions:
// BIG, whose D1 has 1,000,000 values, and SMALL, whose D1 has 10,000 (D2 12 values, D3 4,
// the same cells in both). Both are past the server's limit of a table that shows whole, so
// each shows the first 40 values of D1. Each run is a process of its own (this program with
// `measure DB`): the definition window of v (offscreen), its Data tab chosen as the user
// chooses it (the too-big message answered at once), then page changes and rotations, then
// the window of f and its page changes. It checks the commands each action sends and
// reports the times (medians within the run) and the process's peak memory.
#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppState.h"
#include "BenchHarness.h"
#include "CommandChannel.h"
#include "DataTable.h"
#include "DataTableView.h"
#include "DfnControls.h"
#include "DfnLayout.h"
#include "DfnState.h"
#include "DfnWindow.h"
#include "IMdlink.h"
#include "IndexTab.h"
#include "RecordingMdlink.h"
#include "ServerScript.h"
#include "SessionState.h"
#include "UserInteraction.h"
#include "frmDfn.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_data_table", why); }

constexpr int kCells = 10000;
constexpr int kValuesPerCall = 998;

std::string Padded(char prefix, int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%07d", prefix, i);
  return text;
}

// A database of v and f over D1 (d1Values values), D2 (12) and D3 (4), with kCells cells of
// v at the first kCells values of D1.
void MakeDatabase(const std::string& db, int d1Values) {
  demo::ServerScript s;
  std::string error;
  if (!s.Open(&error)) Die("no session: " + error);
  auto run = [&](const std::string& text) {
    const auto reply = s.Run(text, 600000);
    if (!reply || reply->outcome != 0 || !reply->log.empty())
      Die("refused: " + (reply ? reply->log : std::string("no answer")) + " for " + text.substr(0, 200));
  };
  run("dtb create '" + db + ".DB'\ndtb attach '" + db + ".DB' rw\ncall db.Define('" + db +
      "', 'd1', 'DIMENSION', 'TEXT')\ncall db.Define('" + db + "', 'd2', 'DIMENSION', 'TEXT')\ncall db.Define('" + db +
      "', 'd3', 'DIMENSION', 'TEXT')");
  auto addValues = [&](const char* dim, char prefix, int count) {
    for (int first = 0; first < count;) {
      std::string text;
      for (int call = 0; call < 10 && first < count; ++call) {
        text += "call db.AddValues('" + db + "', '" + dim + "'";
        for (int i = first; i < count && i < first + kValuesPerCall; ++i) text += ", '" + Padded(prefix, i) + "'";
        text += ")\n";
        first += kValuesPerCall;
      }
      run(text + "update");
    }
  };
  addValues("d1", 'k', d1Values);
  addValues("d2", 'm', 12);
  addValues("d3", 'q', 4);
  run("call db.Define('" + db + "', 'v', 'VARIABLE', 'DECIMAL <d1 d2 d3>')\ncall db.Define('" + db +
      "', 'f', 'FORMULA', 'DECIMAL <d1 d2 d3> v * 2')\nupdate");
  for (int first = 0; first < kCells; first += 1000) {
    std::string text;
    for (int i = first; i < first + 1000; ++i) {
      if (i > first) text += ';';
      text += "call db.SetData('" + db + "', 'v', 'D1=" + Padded('k', i) + ";D2=" + Padded('m', i % 12) +
              ";D3=" + Padded('q', i % 4) + "', " + std::to_string(i) + ".5)";
    }
    run(text + "\nupdate");
  }
  run("dtb detach " + db);
}

// The user: every message answered OK at once.
class AnsweringUser : public IUserInteraction {
 public:
  MsgAnswer MessageBox(const QString& text, const QString&, MsgIcon, MsgButtons) override {
    messages << text;
    return MsgAnswer::Ok;
  }
  void SetBusy(int) override {}
  void ShowStatus(const QString&) override {}
  void Yield() override {}
  QStringList messages;
};

// The table programs' commands sent since the last call, by name ("FetchPageData"), others
// by their text.
QStringList Sent(bench::RecordingMdlink& md) {
  static const QRegularExpression vt(QStringLiteral("vt\\.(\\w+)\\("), QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  for (const std::string& c : md.sent) {
    const auto m = vt.match(QString::fromStdString(c));
    out << (m.hasMatch() ? m.captured(1) : QString::fromStdString(c));
  }
  md.sent.clear();
  return out;
}

void Expect(const QStringList& sent, const QStringList& expected, const char* action) {
  if (sent != expected)
    Die(std::string(action) + " sent " + sent.join(QStringLiteral(" | ")).toStdString() + ", not " +
        expected.join(QStringLiteral(" | ")).toStdString());
}

// The window of one object, laid out as an opening in EDIT mode lays it out, shown modally
// with the work run inside its event loop.
void InWindow(const QString& name, const QString& kind, const std::function<void(frmDfn&)>& work) {
  g_bDefineMode = false;
  g_strDfnObjType = kind;
  dfn::DfnForm form;
  dfn::InstallDfnEvents(form);
  dfn::LoadDfnForm(form);
  form.SetText(form.txtDfn(0), name);
  dfn::LayoutDfnForm(form, kind, QStringLiteral("EDIT"));
  frmDfn window(form);
  QTimer::singleShot(0, &window, [&] {
    work(window);
    window.Unload();
  });
  window.ShowModal();
}

// Lets the window show what the action changed, painted.
void Shown(frmDfn& w) {
  QApplication::processEvents();
  w.Widget(QStringLiteral("ssVT"))->repaint();
}

double Timed(frmDfn& w, const std::function<void()>& action) {
  const auto t0 = bench::Clock::now();
  action();
  Shown(w);
  return bench::MsSince(t0);
}

void ChooseDataTab(frmDfn& w) {
  auto* tab = qobject_cast<controls::IndexTab*>(w.Widget(QStringLiteral("tabDfn")));
  if (!tab) Die("no tab strip");
  tab->Bar()->setCurrentIndex(3);
}

void ChoosePage(frmDfn& w, int index) {
  auto* combo = qobject_cast<QComboBox*>(w.Widget(QStringLiteral("cboPage"), 0));
  if (!combo || combo->count() != 4) Die("the page combo does not hold D3's 4 values");
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

int Measure(int argc, char** argv, const std::string& db) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InstallDataTableWindows();
  AnsweringUser user;
  SetUserInteraction(&user);
  const std::unique_ptr<bench::RecordingMdlink> recorder = bench::OpenRecordedSession("bench_data_table");
  bench::RecordingMdlink& md = *recorder;
  if (!ServerExecute(QStringLiteral("dtb attach '") + QString::fromStdString(db) + QStringLiteral(".DB' ro")))
    Die("cannot attach " + db);
  const long rssBefore = bench::StatusKib("VmRSS");

  double openMs = 0;
  std::vector<double> page, rotate, formulaPage;
  InWindow(QStringLiteral("v"), QStringLiteral("VARIABLE"), [&](frmDfn& w) {
    Sent(md);
    user.messages.clear();
    openMs = Timed(w, [&] { ChooseDataTab(w); });
    Expect(Sent(md), {"Validate", "initialize", "FetchDimVals", "FetchDimVals", "FetchDimVals", "FetchPageData"},
           "opening the Data tab");
    if (user.messages.size() != 1) Die("the too-big message was not shown once");
    const controls::GridCells& cells = w.Form().Grid(QStringLiteral("ssVT")).cells;
    if (cells.MaxCols() != 41 || cells.MaxRows() != 14)
      Die("the table is not 40 by 12 values: " + std::to_string(cells.MaxCols()) + " by " +
          std::to_string(cells.MaxRows()));
    if (cells.Text(2, 3).isEmpty()) Die("the first cell shows nothing");
    for (int i = 1; i <= 8; ++i) {
      page.push_back(Timed(w, [&] { ChoosePage(w, i % 4); }));
      Expect(Sent(md), {"FetchPageData"}, "a page change");
    }
    for (int i = 0; i < 6; ++i) {
      rotate.push_back(Timed(w, [&] { dfn::RotateTable(w.Form(), 1, 2); }));
      Expect(Sent(md), {"Rotate", "FetchDimVals", "FetchDimVals", "FetchPageData"}, "a rotation");
    }
  });
  InWindow(QStringLiteral("f"), QStringLiteral("FORMULA"), [&](frmDfn& w) {
    ChooseDataTab(w);
    Shown(w);
    Sent(md);
    for (int i = 1; i <= 8; ++i) {
      formulaPage.push_back(Timed(w, [&] { ChoosePage(w, i % 4); }));
      Expect(Sent(md), {"FetchPageData"}, "a formula's page change");
    }
    if (w.Form().Grid(QStringLiteral("ssVT")).cells.Text(2, 3).isEmpty()) Die("the formula's first cell is empty");
  });

  bench::Report("open_ms", openMs);
  bench::Report("page_ms", bench::Median(page));
  bench::Report("rotate_ms", bench::Median(rotate));
  bench::Report("formula_page_ms", bench::Median(formulaPage));
  bench::Report("peak_kib", static_cast<double>(bench::StatusKib("VmHWM")));
  bench::Report("growth_kib", static_cast<double>(bench::StatusKib("VmHWM") - rssBefore));
  CloseSession();
  SetMdlink(md.Inner());
  FreeMdlinkLibrary();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "measure") return Measure(argc, argv, argv[2]);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs <= 0) Die("usage: bench_data_table [runs]");
  bench::TempRoot root("table");
  bench::StartPersonalServer();
  const auto t0 = bench::Clock::now();
  MakeDatabase("BIG", 1000000);
  MakeDatabase("SMALL", 10000);
  std::printf("databases made in %.1f s\n", bench::MsSince(t0) / 1000);

  const std::string self = (bench::Programs() / "bench_data_table").string();
  std::vector<std::map<std::string, double>> big, small;
  for (int r = 0; r < runs; ++r) {
    big.push_back(bench::RunMeasure({self, "measure", "BIG"}));
    small.push_back(bench::RunMeasure({self, "measure", "SMALL"}));
  }
  struct Figure {
    const char* name;
    const char* what;
    double targetMs;
  };
  const Figure figures[] = {{"open_ms", "Data tab shown", 300},
                            {"page_ms", "page change", 50},
                            {"rotate_ms", "rotation", 200},
                            {"formula_page_ms", "formula's page", 100}};
  std::printf("%d runs of each; medians in ms      1,000,000 values   10,000 values\n", runs);
  for (const Figure& f : figures)
    std::printf("%-36s %12.2f %15.2f\n", f.what, bench::MedianOf(big, f.name), bench::MedianOf(small, f.name));
  const double bigPeak = bench::MedianOf(big, "peak_kib"), smallPeak = bench::MedianOf(small, "peak_kib");
  std::printf("%-36s %12.0f %15.0f\n", "peak memory (KiB)", bigPeak, smallPeak);
  for (const Figure& f : figures) {
    const double b = bench::MedianOf(big, f.name);
    bench::PrintRatio(std::string(f.what) + " over 1,000,000 values: ms / target ms", b / f.targetMs, 1.0);
    if (std::string(f.name) != "formula_page_ms")
      bench::PrintRatio(std::string(f.what) + ": 1,000,000 values / 10,000 values", b / bench::MedianOf(small, f.name),
                        1.5);
  }
  bench::PrintRatio("peak memory: 1,000,000 values - 10,000 values, in MiB", (bigPeak - smallPeak) / 1024, 5.0);
  return 0;
}
