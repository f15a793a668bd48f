#pragma once
// Wires the definition window at start-up: the window the rules show (frmDfn) with its
// values tab and the dialogs it opens, its immediate edits and Format tab (DfnEdits.h), the
// dictionary's entries that open it
// (DictionaryWindows: OpenNewDefinition, OpenDefinition), and the dialogs of its formats and
// reach-through (FormatWindows.h).
void InstallDefinitionWindows();
