/*
 * Keeps the one set of window entries, created on first use.
 */
#include "DictionaryWindows.h"

DictionaryWindowServices& DictionaryWindows() {
  static DictionaryWindowServices services;
  return services;
}
