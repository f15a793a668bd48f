#pragma once
// The Help menu's commands: the help contents and index of the program's help file, the
// support notice, the command-language help files and the About box.
//
// 0 contents, 1 search (the index), 2 the support notice, 4 and 5 the command-language
// help of version 5 and 6, 7 About; any other index does nothing.
#include <QString>

void RunHelpCommand(int index);

// The command-language help file of Help item 4 or 5: the directory of product "kvn317"
// with "/TOLLANG5.HLP" or "/TOLLANG.HLP"; the bare name when the directory is unknown.
QString CommandLanguageHelpFile(int index);
