#pragma once
// The one way the windows ask for a file the server reads, and for a directory:
//   ChooseFile        a network session browses the server's file system (frmRemFile,
//                     listing what g_strRemoteFileMode names); the personal server, which
//                     runs on this workstation, shows the common Open dialog. "" = nothing
//                     chosen.
//   ChooseDirectory   frmremdir on a network session, frmBrowse on the personal server,
//                     with the Tag that decides where OK writes the directory
//                     (frmremdirRules.h) and, when not empty, the prompt line.
#include <QString>

// location is not read. flags are the Open dialog's (4100: the file must exist, the
// read-only box hidden; 4101 with the read-only flag).
QString ChooseFile(const QString& location, const QString& fileName, const QString& dialogTitle,
                   const QString& filter, unsigned flags);
void ChooseDirectory(const QString& tag, const QString& prompt = QString());
