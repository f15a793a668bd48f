/*
 * Carries out the Help menu's commands by item index, opening help files with WinHelp, a message
 * or the About box. The command-language help file is looked up anew at each call.
 */
#include "HelpCommands.h"

#include "HelpViewer.h"
#include "Pds.h"
#include "ResStrings.h"
#include "UserInteraction.h"
#include "WindowHelpers.h"
#include "frmAbout.h"
#include "modHelp.h"
#include "modIntl.h"

QString CommandLanguageHelpFile(int index) {
  char buffer[128] = {};
  const int n = pds::QP_GetQuorvex16ProductDir("kvn317", buffer, static_cast<int>(sizeof buffer));
  // A length of zero or less means no directory, and the bare file name is returned. Otherwise n
  // limits the text taken from the buffer.
  const QString dir = n > 0 ? IntlMidB(QString::fromLocal8Bit(buffer).trimmed(), 1, n) : QString();
  const QString name = index == 4 ? QStringLiteral("TOLLANG5.HLP") : QStringLiteral("TOLLANG.HLP");
  return dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
}

void RunHelpCommand(int index) {
  QWidget* owner = MainWindow();
  switch (index) {
    case 0: platform::win::WinHelp(owner, AppHelpFile(), platform::win::HELP_CONTENTS); break;
    case 1: platform::win::WinHelp(owner, AppHelpFile(), platform::win::HELP_PARTIALKEY, 0, QString()); break;
    case 2: ShowMessage(GetResString(7725), GetResString(7726), MsgIcon::Information); break;
    case 4:
    case 5: platform::win::WinHelp(owner, CommandLanguageHelpFile(index), platform::win::HELP_CONTENTS); break;
    case 7: frmAbout::ShowModal(owner); break;
    // Indexes 3 and 6 are separators in the menu and end here.
    default: break;
  }
}
