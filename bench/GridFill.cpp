// The spreadsheet grid with 100,000 rows of 5 ten-character texts.
//
//   bench_grid_fill [rows] [rounds]
//
// Measures, in a grid window shown offscreen (800 x 600):
//  (a) fill: the texts written cell by cell with drawing off, then drawn once, against the
//      same texts made and kept in a plain vector (the least a fill can cost); aim: within 1 s;
//  (b) paging: one page scrolled down and the viewport repainted at once, against drawing
//      the same cells' texts with a painter into an image of the viewport's size; aim: within
//      16 ms a page;
//  (c) memory: the heap in use above an empty grid after the fill, against the texts' bytes
//      (one byte a character, as the texts are plain ASCII); aim: at most 3 times;
// and counts the grid's child widgets (no widget per cell).
#include <malloc.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Grid.h"

using Clock = std::chrono::steady_clock;
using controls::Grid;

namespace {

constexpr int kCols = 5;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

size_t HeapInUse() { return mallinfo2().uordblks; }

QString TextOf(int row, int col) { return QStringLiteral("r%1c%2").arg(row, 7, 10, QLatin1Char('0')).arg(col); }

std::unique_ptr<Grid> ShownGrid() {
  auto grid = std::make_unique<Grid>();
  grid->resize(800, 600);
  grid->show();
  QApplication::processEvents();
  return grid;
}

void Fill(Grid& grid, int rows) {
  auto& cells = grid.Cells();
  controls::GridReDrawPause pause(cells);
  cells.SetMaxCols(kCols);
  cells.SetMaxRows(rows);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kCols; ++c) cells.SetText(c, r, TextOf(r, c));
  }
}

// The baseline of a fill: the same texts made and kept.
std::vector<QString> KeepTexts(int rows) {
  std::vector<QString> texts;
  texts.reserve(static_cast<size_t>(rows) * kCols);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kCols; ++c) texts.push_back(TextOf(r, c));
  }
  return texts;
}

// The baseline of a page: the shown cells' texts drawn with a painter, nothing else.
void DrawTexts(QImage& image, const Grid& grid) {
  QPainter painter(&image);
  painter.fillRect(image.rect(), Qt::white);
  painter.setFont(grid.font());
  const auto& layout = grid.Layout();
  for (const auto& row : layout.VisibleRows()) {
    for (const auto& col : layout.VisibleCols()) {
      painter.drawText(QRect(col.pos, row.pos, col.size, row.size), Qt::AlignLeft | Qt::AlignVCenter,
                       grid.Cells().Text(col.index, row.index));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  // (a) fill, alternating with the baseline.
  std::vector<double> fills;
  std::vector<double> keeps;
  for (int i = 0; i < rounds; ++i) {
    auto grid = ShownGrid();
    auto t0 = Clock::now();
    Fill(*grid, rows);
    QApplication::processEvents();  // the one repaint
    fills.push_back(Ms(Clock::now() - t0));
    t0 = Clock::now();
    const auto texts = KeepTexts(rows);
    keeps.push_back(Ms(Clock::now() - t0));
  }
  const double fill = Median(fills);
  const double keep = Median(keeps);

  // (c) memory above an empty grid.
  auto grid = ShownGrid();
  const size_t before = HeapInUse();
  Fill(*grid, rows);
  QApplication::processEvents();
  const double above = static_cast<double>(HeapInUse()) - static_cast<double>(before);
  const double textBytes = static_cast<double>(rows) * kCols * TextOf(1, 1).size();

  // (b) paging through the filled grid, alternating with the baseline.
  QScrollBar* bar = grid->verticalScrollBar();
  QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  std::vector<double> pages;
  std::vector<double> draws;
  for (int i = 0; i < 200 && bar->value() < bar->maximum(); ++i) {
    auto t0 = Clock::now();
    bar->setValue(bar->value() + bar->pageStep());
    grid->viewport()->repaint();
    pages.push_back(Ms(Clock::now() - t0));
    t0 = Clock::now();
    DrawTexts(image, *grid);
    draws.push_back(Ms(Clock::now() - t0));
  }
  const double page = Median(pages);
  const double draw = Median(draws);
  const int widgets = static_cast<int>(grid->findChildren<QWidget*>().size());

  std::printf("grid of %d rows x %d columns, %d rounds, %zu pages\n", rows, kCols, rounds, pages.size());
  std::printf("fill:   %8.1f ms   (target <= 1000 ms)   texts kept in a vector %.1f ms, ratio %.2f\n", fill, keep,
              fill / keep);
  std::printf("page:   %8.2f ms   (target <= 16 ms)     texts drawn alone %.2f ms, ratio %.2f\n", page, draw,
              page / draw);
  std::printf("memory: %8.1f MB above an empty grid   texts %.1f MB, ratio %.2f (target <= 3)\n", above / 1e6,
              textBytes / 1e6, above / textBytes);
  std::printf("child widgets of the grid: %d (no widget per cell)\n", widgets);
  return 0;
}
