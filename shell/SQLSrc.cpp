/*
 * Offers a sorted list of data sources and keeps the answer in tag_. OK, Cancel, a double click,
 * Esc and the close button lead to cmdbutton_Click, which sets tag_ before it ends the modal loop.
 * ChooseOdbcDataSource then ignores the result of exec and reads the tag alone.
 */
#include "SQLSrc.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ResStrings.h"
#include "SqlConnections.h"
#include "SqlFormLayout.h"
#include "WindowHelpers.h"
#include "modHelp.h"

SQLSrc::SQLSrc(QWidget* parent, FillList fillList) : QDialog(parent) {
  setObjectName("SQLSrc");
  sqlforms::SetDialogLook(this, 4788, 2268);

  lblforList = new QLabel(this);
  lblforList->setObjectName("lblforList");
  SetTwipGeometry(lblforList, 240, 120, 2655, 255);
  lstDataSources = new QListWidget(this);
  lstDataSources->setObjectName("lstDataSources");
  SetTwipGeometry(lstDataSources, 240, 360, 3015, 1590);
  lstDataSources->setSortingEnabled(true);
  lblforList->setBuddy(lstDataSources);
  const int tops[] = {120, 600};
  for (int i = 0; i < 2; ++i) {
    cmdbutton[i] = new QPushButton(this);
    cmdbutton[i]->setObjectName(QString("cmdbutton(%1)").arg(i));
    SetTwipGeometry(cmdbutton[i], 3495, tops[i], 1095, 375);
    connect(cmdbutton[i], &QPushButton::clicked, this, [this, i] { cmdbutton_Click(i); });
  }
  cmdbutton[0]->setDefault(true);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName("cmdHelp");
  SetTwipGeometry(cmdHelp, 3495, 1185, 1095, 375);
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });

  // Form load.
  const auto add = [this](const QString& name) { lstDataSources->addItem(name); };
  if (fillList)
    fillList(add);
  else
    FillOdbcSourceList(add);
  // The fill's return value is not used: a failed fill that added nothing looks like an empty
  // list, and OK is disabled. Otherwise row 0 is the first name alphabetically, as sorting was
  // switched on before the fill.
  if (lstDataSources->count() == 0)
    cmdbutton[0]->setEnabled(false);
  else
    lstDataSources->setCurrentRow(0);
  SetHelpContextId(this, 77);
  PlaceForm(this, 2);
  LoadCaptions();

  connect(lstDataSources, &QListWidget::itemDoubleClicked, this, [this] { cmdbutton_Click(0); });
  // Mouse events of a list go to its viewport, so a filter on the list itself would not see them.
  lstDataSources->viewport()->installEventFilter(this);
}

void SQLSrc::LoadCaptions() {
  setWindowTitle(GetResString(8501));
  lblforList->setText(GetResString(8502));
  cmdbutton[0]->setText(GetResString(1001));
  cmdbutton[1]->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

void SQLSrc::cmdbutton_Click(int index) {
  if (index == 0) {
    const QListWidgetItem* item = lstDataSources->currentItem();
    // An item can be current without being selected, so both are needed; otherwise the answer is
    // "".
    tag_ = item && item->isSelected() ? item->text() : QString();
    QDialog::accept();
  } else {
    tag_.clear();
    QDialog::reject();
  }
}

bool SQLSrc::eventFilter(QObject* watched, QEvent* event) {
  // A double click where no row is acts as OK too (and so answers "").
  if (watched == lstDataSources->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!lstDataSources->itemAt(mouse->position().toPoint())) {
      // Without this, the row chosen earlier would be answered.
      lstDataSources->setCurrentItem(nullptr);
      cmdbutton_Click(0);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void SQLSrc::closeEvent(QCloseEvent* event) {
  tag_.clear();
  // For a visible dialog the base class calls reject, which lands in the override below.
  QDialog::closeEvent(event);
}

// Esc arrives here. cmdbutton_Click names QDialog::reject explicitly, as a plain reject() there
// would recurse.
void SQLSrc::reject() { cmdbutton_Click(1); }

QString ChooseOdbcDataSource(QWidget* parent) {
  SQLSrc dialog(parent);
  dialog.exec();
  return dialog.Tag();
}
