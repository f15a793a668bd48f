#pragma once
// Rules of the main window that need no window: the status line text and the minimum size.
#include <QString>

// What the status line shows for `text`: nothing for "OFF" in any case, else the text.
QString StatusLineText(const QString& text);

enum class WindowShowState { Normal, Minimised, Maximised };

struct MainWindowSize {
  int width = 0, height = 0;  // twips
  bool operator==(const MainWindowSize&) const = default;
};

// The size the window is given back after a size change: in the normal state at least 2000
// wide and 1000 high; maximised and minimised windows are left alone.
MainWindowSize MinimumMainWindowSize(WindowShowState state, MainWindowSize size);

// The status label's width for the window's width, in the normal and maximised state;
// -1 = leave it (minimised).
int StatusLabelWidth(WindowShowState state, int windowWidth);
