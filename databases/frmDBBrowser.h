#pragma once
// The database browser: the one child window of the main window that shows the attached
// databases, their seven type folders and their objects in the outline otlDB, with a status
// panel naming the selected database and object. The model behind it is modBrowser; the
// window hands its events to BrowserEvents and shows what the model writes.
#include <QWidget>

#include "modBrowser.h"

class QLabel;
class QFrame;
namespace controls {
class Outline;
}

class frmDBBrowser : public QWidget {
  Q_OBJECT
 public:
  explicit frmDBBrowser(QWidget* parent = nullptr);
  ~frmDBBrowser() override;

  // Captions: the outline's Tag and the FormType (both "BROWSER").
  void LoadCaptions();
  BrowserWindow& State() { return m_state; }

  controls::Outline* otlDB;
  QFrame* pnlDB;
  QLabel* lblDB[2];

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTexts();
  void OutlineMouseMove(Qt::MouseButtons buttons, double x, double y);

  BrowserWindow m_state;
};

// The pictures of the seven folders' objects (by folder name) and of database and folder
// items.
QIcon BrowserFolderPicture(const QString& folder);
QIcon BrowserDefaultPicture();
