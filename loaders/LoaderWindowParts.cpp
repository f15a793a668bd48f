/*
 * Sets up the window, labels and buttons that the loader designers share, with sizes given in
 * twips and converted to pixels on the way to Qt. The new labels and buttons belong to the parent
 * widget passed in, which deletes them.
 */
#include "LoaderWindowParts.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include "WindowHelpers.h"
#include "modHelp.h"

namespace {

constexpr int kWidth = 7500, kHeight = 6300;  // twips

}  // namespace

void SetUpLoaderWindow(QWidget* window, const QString& title, int slot, int helpContext) {
  window->setWindowTitle(title);
  window->setFixedSize(TwipsToPixelsSize(kWidth, kHeight));
  window->setProperty("Tag", QString::number(slot));
  window->setProperty("FormType", QStringLiteral("DATALOAD"));
  SetHelpContextId(window, helpContext);
}

QLabel* LoaderLabel(QWidget* parent, int left, int top, int width, int height) {
  auto* l = new QLabel(parent);
  SetTwipGeometry(l, left, top, width, height);
  return l;
}

QPushButton* LoaderButton(QWidget* parent, int left, int top, int width) {
  auto* b = new QPushButton(parent);
  SetTwipGeometry(b, left, top, width, 375);
  return b;
}

void CloseLoaderWindow(QWidget* window) {
  // Inside the workspace the parent is the sub-window frame, and closing only the inner widget
  // would leave that frame standing.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) sub->close();
  else window->close();
}
