#pragma once
// Wires the definition window at start-up: the window the rules show (frmDfn), and the
// dictionary's entries that open it (DictionaryWindows: OpenNewDefinition, OpenDefinition).
void InstallDefinitionWindows();
