#pragma once
// Starting another program without a shell: the program path and each argument are handed
// over as they are, so blanks, quotes and shell characters in them mean nothing special.
// The started program runs on its own; this program does not wait for it.
#include <QString>
#include <QStringList>

namespace platform::win {

// Starts `program` (a path, or a name looked up in PATH) with `arguments`. Returns false,
// with the reason in `error`, when it could not be started (missing, not executable).
bool StartProgram(const QString& program, const QStringList& arguments, QString* error = nullptr,
                  qint64* pid = nullptr);

}  // namespace platform::win
