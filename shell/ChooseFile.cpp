/*
 * Routes a file or directory request by g_Session.iRemote: 1 opens the forms for the server's file
 * system, any other value the dialogs of this workstation.
 */
#include "ChooseFile.h"

#include <QLabel>
#include <exception>

#include "ChooseFileRules.h"
#include "CommonDialog.h"
#include "SessionState.h"
#include "WindowHelpers.h"
#include "frmBrowse.h"
#include "frmControls.h"
#include "frmRemFile.h"
#include "frmremdir.h"

QString ChooseFile(const QString& /*location*/, const QString& fileName, const QString& dialogTitle,
                   const QString& filter, unsigned flags) {
  try {
    if (g_Session.iRemote == 1) return frmRemFile::ChooseRemoteFile(MainWindow(), dialogTitle);
    // The dialog control belongs to the form that Instance() returns, so the settings below are
    // written anew on each call and do not carry over from the last one.
    controls::CommonDialog& dialog = *frmControls::Instance().CMDialog1;
    dialog.MaxFileSize = 768;
    dialog.Flags = flags;
    dialog.FileName = fileName;
    dialog.DialogTitle = dialogTitle;
    dialog.Filter = filter;
    dialog.InitDir.clear();
    dialog.ShowOpen(MainWindow());
    return dialog.FileName;
  } catch (const std::exception&) {
    // An exception ends like a cancelled choice, with an empty text.
    return QString();
  }
}

void ChooseDirectory(const QString& tag, const QString& prompt) {
  if (g_Session.iRemote == 1) {
    frmremdir form(tag, MainWindow());
    if (!prompt.isEmpty()) form.lblNew[0]->setText(prompt);
    form.exec();
  } else {
    frmBrowse form(tag, MainWindow());
    if (!prompt.isEmpty()) form.lblNew[0]->setText(prompt);
    form.exec();
  }
}
