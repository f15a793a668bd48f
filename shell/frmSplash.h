#pragma once
// The splash window shown while the program starts: a borderless window holding one
// picture, centred on the screen, above other windows, with the hourglass over it.
#include <QWidget>

class QLabel;

class frmSplash : public QWidget {
  Q_OBJECT
 public:
  frmSplash();
  void LoadCaptions();

  QLabel* imgEd;
};
