/*
 * Turns the logic layers' requests into Qt calls. MessageBox maps icon and button set to a
 * QMessageBox, runs it modally and maps the pressed button back; the other methods pass straight
 * on to the shell's helpers or the event loop.
 */
#include "QtUserInteraction.h"

#include <QApplication>
#include <QMessageBox>

#include "WindowHelpers.h"

MsgAnswer QtUserInteraction::MessageBox(const QString& text, const QString& title, MsgIcon icon,
                                        MsgButtons buttons) {
  QMessageBox box(QApplication::activeWindow() ? QApplication::activeWindow() : MainWindow());
  box.setWindowTitle(title.isEmpty() ? ProgramTitle() : title);
  box.setText(text);
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  QMessageBox::StandardButton escape = QMessageBox::NoButton;
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); escape = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); escape = QMessageBox::Cancel; break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); escape = QMessageBox::No; break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      escape = QMessageBox::Cancel;
      break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); escape = QMessageBox::Cancel; break;
  }
  // Esc and the window's close button answer with this button: Cancel where there is one, No for
  // YesNo, Ok for a lone Ok.
  box.setEscapeButton(escape);
  // The box shows the arrow even while the hourglass is up.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int result = box.exec();
  // Override cursors form a stack, so this takes off only the arrow and an hourglass set earlier
  // shows again. It must stay paired with the call before exec.
  QApplication::restoreOverrideCursor();
  switch (result) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    default: return MsgAnswer::Ok;
  }
}

// The leading :: picks the global function; without it the method would call itself endlessly.
void QtUserInteraction::SetBusy(int mode) { ::SetBusy(mode); }
void QtUserInteraction::ShowStatus(const QString& text) { ::ShowStatus(text); }
// Handlers of waiting events run before this returns, so the caller's state may have changed by
// then.
void QtUserInteraction::Yield() { QCoreApplication::processEvents(); }
