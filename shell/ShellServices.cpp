/*
 * Holds the single set of hooks, created at first use, and supplies defaults for unset queries.
 */
#include "ShellServices.h"

ShellServices& Shell() {
  static ShellServices services;
  return services;
}

QString SelectedDatabase() {
  return Shell().GetSelectedDatabase ? Shell().GetSelectedDatabase() : QStringLiteral("**NONE**");
}

int BrowserItemCount() { return Shell().BrowserItemCount ? Shell().BrowserItemCount() : 0; }
