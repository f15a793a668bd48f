#pragma once
// Wires, at start-up, the dialogs of the definition window's data-driven formats, sparsity
// and relational reach-through: the formatting formula dialog behind the dictionary's
// ShowFmtFormulaForm and ShowLoadedFmtFormulaForm, the definition window's hooks and buttons
// that open the others, and the server's relational options behind Tools > SQL Setup.
void InstallFormatWindows();
