#include "frmWait.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "NewDatabase.h"
#include "Pictures.h"
#include "WindowHelpers.h"

frmWait::frmWait(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWait"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(TwipsToPixelsSize(4560, 1200));
  Picture1 = new QLabel(this);
  Picture1->setPixmap(WindowIcon().pixmap(32, 32));
  SetTwipGeometry(Picture1, 240, 360, 480, 480);
  Label1 = new QLabel(QStringLiteral("Performing Quillon Manager build. Please wait..."), this);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  SetTwipGeometry(Label1, 900, 240, 3420, 720);
}

bool frmWait::event(QEvent* e) {
  const bool handled = QDialog::event(e);
  // The activation sends the build; where no activation comes (an offscreen session), the
  // showing does. Either way only once.
  if ((e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) && !m_sent) {
    m_sent = true;
    // After the window has painted its text.
    QTimer::singleShot(0, this, [this] {
      repaint();
      RunRelationalBuild();
      accept();
    });
  }
  return handled;
}

void frmWait::ShowModal(QWidget* parent) {
  frmWait dialog(parent);
  PlaceForm(&dialog, 2);
  dialog.exec();
}
