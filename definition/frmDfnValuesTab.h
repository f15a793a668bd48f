#pragma once
// The values tab's widgets of the definition window beyond what every control of the window
// does: the picture of the value grid's buttons, and the parent picker's keys, mouse clicks
// and focus. A focus that leaves the picker or its scroll bar is told once the press that
// moved it has been handled, as the grid's mouse-down must see the picker still open.
#include <QObject>

class QListWidget;
class frmDfn;

namespace dfn {
class DfnForm;
}

class frmDfnValuesTab : public QObject {
  Q_OBJECT
 public:
  frmDfnValuesTab(frmDfn& window, dfn::DfnForm& form);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  frmDfn& m_window;
  dfn::DfnForm& m_form;
  QListWidget* m_picker = nullptr;
  QWidget* m_pickerBar = nullptr;
  int m_pressRow = -2;  // the picker's selected entry when the mouse went down on it
};
