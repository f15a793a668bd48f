/*
 * Holds the single table of dialog hooks and can empty it.
 */
#include "DictionaryDialogs.h"

DictionaryDialogServices& DictionaryDialogs() {
  static DictionaryDialogServices services;
  return services;
}

void ResetDictionaryDialogs() { DictionaryDialogs() = DictionaryDialogServices{}; }
