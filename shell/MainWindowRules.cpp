/*
 * Works out the status text and sizes from plain values, leaving it to the caller to apply them.
 */
#include "MainWindowRules.h"

QString StatusLineText(const QString& text) {
  return text.toUpper() == QStringLiteral("OFF") ? QString() : text;
}

MainWindowSize MinimumMainWindowSize(WindowShowState state, MainWindowSize size) {
  if (state != WindowShowState::Normal) return size;
  if (size.height < 1000) size.height = 1000;
  if (size.width < 2000) size.width = 2000;
  return size;
}

int StatusLabelWidth(WindowShowState state, int windowWidth) {
  if (state == WindowShowState::Minimised) return -1;
  // At the minimum width of 2000 the label gets 1860.
  return windowWidth - 140;
}
