/*
 * Shows one picture in a frameless window that deletes itself on close, so a holder needs a
 * guarded pointer.
 */
#include "frmSplash.h"

#include <QLabel>

#include "Pictures.h"
#include "ResStrings.h"
#include "WindowHelpers.h"

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing the splash must not count as closing the last window, which would end the event loop.
  setAttribute(Qt::WA_QuitOnClose, false);
  setCursor(Qt::WaitCursor);
  imgEd = new QLabel(this);
  imgEd->setObjectName(QStringLiteral("imgEd"));
  imgEd->setFrameStyle(QFrame::Box | QFrame::Plain);
  imgEd->setLineWidth(1);
  const QPixmap picture = SplashPicture();
  imgEd->setPixmap(picture);
  // Leaves room for the one-pixel frame on both sides: a 400 by 300 picture gives 402 by 302.
  imgEd->setGeometry(0, 0, picture.width() + 2, picture.height() + 2);
  setFixedSize(imgEd->size());
  PlaceForm(this, 2);
  LoadCaptions();
}

void frmSplash::LoadCaptions() { setWindowTitle(GetResString(6301)); }
