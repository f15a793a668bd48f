// The values tab of the definition window scrolled through a dimension of a million values,
// beside the same window over 10,000 values.
//
//   bench_values_scroll [values] [runs] [steps]
//
// Starts `divoze NOL` in a temporary stand-in root and makes two databases, each with an
// installed hierarchical TEXT dimension `city` (long and short labels, a parent relation, an
// order variable) whose hierarchy STANDARD gives every value after the first thousand a
// parent: one of `values` values (1,000,000 unless told) and one of 10,000. Then, in
// alternating runs (3 unless told; the median run counts), a process of its own for each
// size opens the real definition window offscreen over its dimension, as the dictionary's
// edit does, and:
//  - times the tab's opening, from the tab click to the painted grid;
//  - drives the value grid through `steps` (200 unless told) mixed scroll steps: arrows and
//    pages of the scroll bar, thumb jumps, Ctrl+End and Ctrl+Home on the grid; each is timed
//    from the scroll bar's value change (or the key press) to the grid's painted rows;
//  - counts the commands each step sends, with a recording wrapper around the client
//    interface's execute: none inside the cached page, exactly one vdl.GetVList outside it;
//  - reports its peak memory (VmHWM; the databases are made by the parent, the server is a
//    process of its own).
// It prints the figures and the ratios beside their targets.
#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AppState.h"
#include "BenchHarness.h"
#include "CommandChannel.h"
#include "DefinitionWindows.h"
#include "DfnHooks.h"
#include "DictionaryWindows.h"
#include "Grid.h"
#include "GridCells.h"
#include "IMdlink.h"
#include "IndexTab.h"
#include "RecordingMdlink.h"
#include "SessionState.h"
#include "SessionTables.h"
#include "UserInteraction.h"
#include "frmDfn.h"

namespace {

[[noreturn]] void Die(const std::string& why) { bench::Die("bench_values_scroll", why); }

constexpr int kSmall = 10000;
constexpr int kValuesPerCall = 998;

std::string Value(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "c%07d", i);
  return name;
}

// The database <db>.DB with the dimension of `values` values, made in commands of a few
// thousand statements so that no text grows with the size.
void MakeCityDatabase(const std::string& db, int values) {
  bench::RunScript("dtb create '" + db + ".DB'\ndtb attach '" + db + ".DB' rw\n" +
                   "call VDL.DfnObj('" + db + "','city','DIMENSION','TEXT','',-1,-1,'','',' ',-1,' ',12)\n" +
                   "call vdl.HierMnt(4,'CITY','STANDARD')\nupdate\ndtb detach " + db);
  const std::string attach = "dtb attach '" + db + ".DB' rw\n";
  for (int from = 1; from <= values; from += kValuesPerCall * 20) {
    std::string text = attach;
    for (int call = from; call < from + kValuesPerCall * 20 && call <= values; call += kValuesPerCall) {
      text += "call db.AddValues('" + db + "', 'city'";
      for (int i = call; i < call + kValuesPerCall && i <= values; ++i) text += ", '" + Value(i) + "'";
      text += ")\n";
    }
    bench::RunScript(text + "update\ndtb detach " + db);
  }
  for (int from = 1001; from <= values; from += 20000) {
    std::string text = attach;
    for (int i = from; i < from + 20000 && i <= values; ++i)
      text += "call vdl.HierMnt(0,'CITY','STANDARD','" + Value(i) + "','" + Value(i / 1000) + "')\n";
    bench::RunScript(text + "update\ndtb detach " + db);
  }
}

// The window shown modally with the measuring script run inside its event loop.
class MeasuredWindow : public dfn::IDfnView {
 public:
  MeasuredWindow(dfn::DfnForm& form, std::function<void(frmDfn&)> script) : window_(form), script_(std::move(script)) {}
  void ShowModal() override {
    QTimer::singleShot(0, &window_, [this] {
      script_(window_);
      window_.Unload();
    });
    window_.ShowModal();
  }
  void Unload() override { window_.Unload(); }
  void SetFocus(dfn::Control& c) override { window_.SetFocus(c); }
  dfn::Control* Focused() override { return window_.Focused(); }

 private:
  frmDfn window_;
  std::function<void(frmDfn&)> script_;
};

struct StepFigures {
  std::vector<double> ms, cachedMs, fetchedMs;  // every step; those sending nothing; those fetching a page
  int cached = 0, fetched = 0, wrong = 0;  // steps sending nothing, one GetVList, anything else
};

// The steps, the same sequence for both sizes.
StepFigures Scroll(frmDfn& w, bench::RecordingMdlink& md, int steps) {
  auto* grid = qobject_cast<controls::Grid*>(w.Widget("ssHier"));
  auto* bar = qobject_cast<QScrollBar*>(w.Widget("vsbHier", 0));
  if (!grid || !bar || !bar->isVisible()) Die("no value grid with its scroll bar");
  std::mt19937 random(18);
  StepFigures out;
  for (int step = 0; step < steps; ++step) {
    const int kind = static_cast<int>(random() % 10);
    const int jump = 1 + static_cast<int>(random() % static_cast<unsigned>(bar->maximum()));
    // The keys page the list from the grid's first row (as a user's Ctrl+End there does).
    if (kind >= 8) grid->Cells().SetActiveCell(1, 2);
    const std::size_t sent = md.sent.size();
    const auto t0 = bench::Clock::now();
    switch (kind) {
      case 0: case 1: bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
      case 2: bar->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
      case 3: case 4: bar->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
      case 5: bar->triggerAction(QAbstractSlider::SliderPageStepSub); break;
      case 6: case 7: bar->setValue(jump); break;
      case 8: QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier); break;
      default: QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier); break;
    }
    grid->viewport()->repaint();
    out.ms.push_back(bench::MsSince(t0));
    const std::size_t commands = md.sent.size() - sent;
    if (commands == 0) {
      ++out.cached;
      out.cachedMs.push_back(out.ms.back());
    } else if (commands == 1 && md.sent.back().find("vdl.GetVList") != std::string::npos) {
      ++out.fetched;
      out.fetchedMs.push_back(out.ms.back());
    } else {
      ++out.wrong;
    }
    // The ends show the first and the last value.
    const QString first = grid->Cells().Text(1, 2);
    if (kind == 9 && first != QString::fromStdString(Value(1))) Die("Ctrl+Home shows " + first.toStdString());
    if (kind == 8 && bar->value() != bar->maximum())
      Die("Ctrl+End leaves the thumb at " + std::to_string(bar->value()) + " of " + std::to_string(bar->maximum()) + ", row " + std::to_string(grid->Cells().ActiveRow()));
    if (kind == 8 && grid->Cells().Text(1, 2).isEmpty()) Die("Ctrl+End shows no rows");
  }
  return out;
}

// One size in this process: the window over the database's dimension.
int Run(const std::string& db, int steps) {
  int argc = 1;
  char name[] = "bench_values_scroll";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  ScriptedUserInteraction ui;
  SetUserInteraction(&ui);
  const std::unique_ptr<bench::RecordingMdlink> recorder = bench::OpenRecordedSession("bench_values_scroll");
  bench::RecordingMdlink& md = *recorder;
  // What a connection sets up for the windows: the page size and the value lists' slots.
  ResetConnectionTables();
  g_iMaxFetch = MaxFetchFrom(FetchValue(QStringLiteral("LOCAL"), QStringLiteral("vdl.MaxFetch")));
  ResetVListTables();
  if (!ServerExecute(QString::fromStdString("dtb attach '" + db + ".DB' rw first"))) Die("cannot attach " + db);

  double openMs = -1;
  std::size_t openCommands = 0;
  StepFigures figures;
  InstallDefinitionWindows();
  dfn::Hooks().MakeView = [&](dfn::DfnForm& f) {
    return std::make_unique<MeasuredWindow>(f, [&](frmDfn& w) {
      w.resize(900, 640);
      QApplication::processEvents();
      auto* tabs = qobject_cast<controls::IndexTab*>(w.Widget("tabDfn"));
      auto* grid = qobject_cast<controls::Grid*>(w.Widget("ssHier"));
      if (!tabs || !grid) Die("no tab or grid");
      const std::size_t sent = md.sent.size();
      const auto t0 = bench::Clock::now();
      tabs->Bar()->setCurrentIndex(2);
      grid->viewport()->repaint();
      openMs = bench::MsSince(t0);
      openCommands = md.sent.size() - sent;
      if (grid->Cells().Text(1, 2) != QString::fromStdString(Value(1))) Die("the grid does not show the first value");
      figures = Scroll(w, md, steps);
    });
  };
  UI().SetBusy(0);
  DictionaryWindows().OpenDefinition(QStringLiteral("city"), QStringLiteral("DIMENSION"));
  if (openMs < 0) Die("the window did not open: " + (ui.messages.empty() ? std::string() : ui.messages.last().text.toStdString()));
  dfn::ResetDfnHooks();
  CloseSession();
  SetMdlink(md.Inner());
  FreeMdlinkLibrary();

  std::vector<double> sorted = figures.ms;
  std::sort(sorted.begin(), sorted.end());
  bench::Report("open_ms", openMs);
  bench::Report("open_commands", static_cast<double>(openCommands));
  bench::Report("step_median_ms", bench::Median(figures.ms));
  bench::Report("step_worst_ms", sorted.empty() ? 0 : sorted.back());
  bench::Report("cached_step_median_ms", bench::Median(figures.cachedMs));
  bench::Report("fetched_step_median_ms", bench::Median(figures.fetchedMs));
  bench::Report("steps_cached", figures.cached);
  bench::Report("steps_fetched", figures.fetched);
  bench::Report("steps_wrong", figures.wrong);
  bench::Report("peak_kib", static_cast<double>(bench::StatusKib("VmHWM")));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && std::string(argv[1]) == "run") return Run(argv[2], std::atoi(argv[3]));
  const int values = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const int steps = argc > 3 ? std::atoi(argv[3]) : 200;
  if (values < kSmall || runs <= 0 || steps <= 0) Die("usage: bench_values_scroll [values (at least 10000)] [runs] [steps]");
  bench::TempRoot root("values");
  bench::StartPersonalServer();
  std::atexit([] { bench::StopPersonalServer(); });  // also when a run fails
  auto t0 = bench::Clock::now();
  MakeCityDatabase("LARGE", values);
  MakeCityDatabase("SMALL", kSmall);
  std::printf("databases made in %.0f ms\n", bench::MsSince(t0));
  const std::string self = (bench::Programs() / "bench_values_scroll").string();
  std::vector<std::map<std::string, double>> large, small;
  for (int run = 0; run < runs; ++run) {
    large.push_back(bench::RunMeasure({self, "run", "LARGE", std::to_string(steps)}));
    small.push_back(bench::RunMeasure({self, "run", "SMALL", std::to_string(steps)}));
  }
  bench::StopPersonalServer();

  auto m = [](const std::vector<std::map<std::string, double>>& r, const char* n) { return bench::MedianOf(r, n); };
  std::printf("%d and %d values, %d steps, %d runs (medians)\n", values, kSmall, steps, runs);
  for (const char* n : {"open_ms", "open_commands", "step_median_ms", "step_worst_ms", "cached_step_median_ms",
                        "fetched_step_median_ms", "steps_cached", "steps_fetched", "steps_wrong", "peak_kib"})
    std::printf("  %-16s %12.3f %12.3f\n", n, m(large, n), m(small, n));
  double wrong = 0;
  for (const auto& r : large) wrong = std::max(wrong, r.at("steps_wrong"));
  for (const auto& r : small) wrong = std::max(wrong, r.at("steps_wrong"));
  bench::PrintRatio("values_steps_not_0_or_1_getvlist", wrong, 0);
  bench::PrintRatio("values_step_median_ms_at_1m", m(large, "step_median_ms"), 16);
  bench::PrintRatio("values_step_worst_ms_at_1m", m(large, "step_worst_ms"), 50);
  // The larger list fetches on more of the same steps (a scroll bar position stands for more
  // rows), so a step is compared with the same kind of step: one inside the cached page, one
  // fetching a page. The mix of all steps is printed beside them.
  bench::PrintRatio("values_cached_step_1m_over_10k", m(large, "cached_step_median_ms") / m(small, "cached_step_median_ms"), 1.5);
  bench::PrintRatio("values_fetched_step_1m_over_10k", m(large, "fetched_step_median_ms") / m(small, "fetched_step_median_ms"), 1.5);
  std::printf("all steps 1m over 10k: %.2f (more of the steps fetch at 1m)\n", m(large, "step_median_ms") / m(small, "step_median_ms"));
  bench::PrintRatio("values_tab_open_ms_at_1m", m(large, "open_ms"), 2000);
  bench::PrintRatio("values_peak_mib_over_10k", (m(large, "peak_kib") - m(small, "peak_kib")) / 1024.0, 5);
  return 0;
}
