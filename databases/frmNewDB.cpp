/*
 * Shows the shared NewDatabaseDialog() state in widgets and hands the user's edits back to it,
 * directly or through the NewDb functions. The constructor takes the height, the source and RDBMS
 * lists and the visibility of the ODBC row from that state, so it must be filled before the dialog
 * is created. Later changes of the state come back through onChanged to ShowState. The state
 * outlives the dialog, which is why the destructor detaches the callback.
 */
#include "frmNewDB.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "NewDatabase.h"
#include "ResStrings.h"
#include "WindowHelpers.h"
#include "modHelp.h"

namespace {

constexpr int kWidthTwips = 5760;
// The window's caption and borders, in twips: what a height of the window holds beyond its
// client area.
constexpr int kFrameTwips = 400;

QLineEdit* TextBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

frmNewDB::frmNewDB(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmNewDB"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  lblDBName = new QLabel(this);
  SetTwipGeometry(lblDBName, 120, 180, 1440, 255);
  txtDBName = TextBox(this, "txtDBName");
  txtDBName->setMaxLength(kMaxDatabaseNameLength);
  SetTwipGeometry(txtDBName, 1560, 120, 2520, 315);
  lblDBName->setBuddy(txtDBName);
  Label1 = new QLabel(QStringLiteral("&Directory:"), this);
  SetTwipGeometry(Label1, 120, 600, 1440, 255);
  lblNew1 = TextBox(this, "lblNew1");
  SetTwipGeometry(lblNew1, 1560, 540, 2520, 315);
  Label1->setBuddy(lblNew1);
  cmdBrowse = new QPushButton(this);
  cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
  SetTwipGeometry(cmdBrowse, 1560, 930, 1215, 375);
  ChkUseQLA = new QCheckBox(QStringLiteral(" &Use Quillon Administrator Project"), this);
  ChkUseQLA->setObjectName(QStringLiteral("ChkUseQLA"));
  SetTwipGeometry(ChkUseQLA, 120, 1440, 4200, 255);

  fmUseQLA = new QGroupBox(this);
  SetTwipGeometry(fmUseQLA, 120, 1800, 5520, 2400);
  // Creates the label through the reference passed in and sets it 60 twips lower than its field.
  // The field must already exist.
  auto row = [this](QLabel*& label, QWidget* field, int top) {
    label = new QLabel(fmUseQLA);
    SetTwipGeometry(label, 120, top + 60, 1440, 255);
    SetTwipGeometry(field, 1560, top, 2520, 315);
    label->setBuddy(field);
  };
  txtProjectName = TextBox(fmUseQLA, "txtProjectName");
  txtProjectName->setMaxLength(kMaxDatabaseNameLength);
  row(lblProjectName, txtProjectName, 300);
  cbRDBMSName = new QComboBox(fmUseQLA);
  cbRDBMSName->setObjectName(QStringLiteral("cbRDBMSName"));
  row(lblRDBMSName, cbRDBMSName, 720);
  cbODBCSource = new QComboBox(fmUseQLA);
  cbODBCSource->setObjectName(QStringLiteral("cbODBCSource"));
  row(lblODBCSource, cbODBCSource, 1140);
  txtUserID = TextBox(fmUseQLA, "txtUserID");
  // Same top as the ODBC source row, which is hidden to begin with; when that row is offered, this
  // one and the password row are moved down.
  row(lblUserID, txtUserID, 1140);
  txtPassword = TextBox(fmUseQLA, "txtPassword");
  txtPassword->setEchoMode(QLineEdit::Password);
  row(lblPassword, txtPassword, 1560);
  lblODBCSource->hide();
  cbODBCSource->hide();

  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  SetTwipGeometry(cmdOK, 4320, 120, 1215, 375);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  SetTwipGeometry(cmdCancel, 4320, 540, 1215, 375);
  cmdHelp = new QPushButton(this);
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  SetTwipGeometry(cmdHelp, 4320, 930, 1215, 375);

  LoadCaptions();
  SetHelpContextId(this, 13);
  txtDBName->installEventFilter(this);
  lblNew1->installEventFilter(this);

  NewDatabaseDialogState& d = NewDatabaseDialog();
  d.onChanged = [this] { ShowState(); };
  // The window as the load left the state.
  setFixedSize(TwipsToPixelsSize(kWidthTwips, d.heightTwips - kFrameTwips));
  // The group box grows from 2400 to 2900 twips and the two rows below the ODBC source move down
  // by the same 500: user from 1140 to 1640, password from 1560 to 2060.
  if (d.odbcVisible) {
    fmUseQLA->resize(fmUseQLA->width(), TwipsToPixelsSize(0, 2900).height());
    lblODBCSource->show();
    cbODBCSource->show();
    for (QWidget* w : {static_cast<QWidget*>(lblUserID), static_cast<QWidget*>(txtUserID),
                       static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(txtPassword)})
      w->move(w->x(), w->y() + TwipsToPixelsSize(0, 500).height());
    cbODBCSource->addItems(d.sources);
    cbODBCSource->setCurrentIndex(-1);
  }
  cbRDBMSName->addItems(d.rdbmsNames);
  cbRDBMSName->setCurrentIndex(-1);
  // The check box starts unticked and its signal is not connected yet, so the rows are disabled by
  // hand.
  EnableProjectRows(false);
  // Runs before the signals are connected, so the initial texts are not reported back as edits.
  ShowState();

  connect(txtDBName, &QLineEdit::textChanged, this, [](const QString& t) { NewDbNameChanged(t); });
  connect(lblNew1, &QLineEdit::textChanged, this, [this](const QString& t) {
    // Text that ShowState itself puts into the box is not written back to the state.
    if (!m_showing) NewDatabaseDialog().directory = t;
  });
  connect(txtProjectName, &QLineEdit::textChanged, this, [](const QString& t) { NewDbProjectChanged(t); });
  // `activated` comes only from a pick by the user, not from setCurrentIndex.
  connect(cbRDBMSName, &QComboBox::activated, this, [this](int) { NewDbRdbmsClick(cbRDBMSName->currentText()); });
  connect(cbODBCSource, &QComboBox::activated, this, [this](int) { NewDbSourceClick(cbODBCSource->currentText()); });
  connect(txtUserID, &QLineEdit::textChanged, this, [](const QString& t) { NewDatabaseDialog().user = t; });
  connect(txtPassword, &QLineEdit::textChanged, this, [](const QString& t) { NewDatabaseDialog().password = t; });
  connect(ChkUseQLA, &QCheckBox::toggled, this, [this](bool on) {
    EnableProjectRows(on);
    NewDbUseProjectClick(on);
  });
  connect(cmdBrowse, &QPushButton::clicked, this, [this] {
    NewDbBrowse();
    // The name box is disabled while the project rows are in use and then cannot take the focus.
    if (lblDBName->isEnabled()) txtDBName->setFocus();
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
}

frmNewDB::~frmNewDB() {
  // The callback holds this window's pointer and would be left dangling in the shared state.
  NewDatabaseDialog().onChanged = nullptr;
  // Clearing a filled box raises textChanged, whose handler empties the password in the shared
  // state as well.
  txtPassword->clear();
}

void frmNewDB::LoadCaptions() {
  setWindowTitle(GetResString(5901));
  lblDBName->setText(GetResString(5903));
  cmdBrowse->setText(GetResString(5902));
  lblProjectName->setText(GetResString(5916));
  lblRDBMSName->setText(GetResString(5917));
  lblODBCSource->setText(GetResString(5914));
  lblUserID->setText(GetResString(5918));
  lblPassword->setText(GetResString(5915));
  cmdOK->setText(GetResString(1001));
  cmdCancel->setText(GetResString(1002));
  cmdHelp->setText(GetResString(1008));
}

void frmNewDB::EnableProjectRows(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(fmUseQLA), static_cast<QWidget*>(lblProjectName),
                     static_cast<QWidget*>(lblRDBMSName), static_cast<QWidget*>(lblODBCSource),
                     static_cast<QWidget*>(lblUserID), static_cast<QWidget*>(lblPassword),
                     static_cast<QWidget*>(cbODBCSource), static_cast<QWidget*>(cbRDBMSName),
                     static_cast<QWidget*>(txtProjectName), static_cast<QWidget*>(txtUserID),
                     static_cast<QWidget*>(txtPassword)})
    w->setEnabled(on);
  // The name label and box take the opposite state, so input goes either to them or to the project
  // rows. The Browse handler reads this label's state to decide on the focus.
  lblDBName->setEnabled(!on);
  txtDBName->setEnabled(!on);
}

// Each text is set only when it differs, because setText moves the cursor to the end and would
// disturb someone typing. setText emits textChanged before it returns, so m_showing covers exactly
// these calls.
void frmNewDB::ShowState() {
  const NewDatabaseDialogState& d = NewDatabaseDialog();
  m_showing = true;
  if (lblNew1->text() != d.directory) lblNew1->setText(d.directory);
  if (txtDBName->text() != d.name) txtDBName->setText(d.name);
  if (txtPassword->text() != d.password) txtPassword->setText(d.password);
  cmdOK->setEnabled(d.okEnabled);
  m_showing = false;
}

void frmNewDB::cmdOK_Click() {
  // Enter calls this without going through the button, so the disabled state has to be tested
  // here.
  if (!cmdOK->isEnabled()) return;
  // When NewDbOk returns false the dialog stays open with its entries.
  if (NewDbOk()) accept();
}

void frmNewDB::cmdCancel_Click() {
  NewDbCancel();
  // The base class is named explicitly: the override of reject() calls this method, and a plain
  // reject() would recurse without end.
  QDialog::reject();
}

void frmNewDB::reject() { cmdCancel_Click(); }

void frmNewDB::keyPressEvent(QKeyEvent* event) {
  // Enter anywhere in the window presses OK.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    cmdOK_Click();
    // Not passed on, as QDialog would click the default button and run OK a second time.
    return;
  }
  QDialog::keyPressEvent(event);
}

bool frmNewDB::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == txtDBName || watched == lblNew1) && event->type() == QEvent::FocusIn) {
    auto* box = static_cast<QLineEdit*>(watched);
    // Selecting waits until the event loop runs again, because a mouse click that gave the focus
    // is handled after this event and would drop the selection. With `box` as the context, the
    // call is cancelled if the box is destroyed first.
    QTimer::singleShot(0, box, [box] { box->selectAll(); });
  }
  if (watched == txtDBName && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      cmdOK_Click();
      // Consumes the key; otherwise the line edit would let Enter travel on to keyPressEvent and
      // OK would run again.
      return true;
    }
    const QString text = key->text();
    // Only printable characters and backspace are checked. Arrow keys carry no text and control
    // characters are not printable, so both go straight to the box.
    if (!text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QChar(kBackspace))) {
      // A fully selected text counts as empty, since the next character replaces it: with all of
      // "Sales" selected, a typed "1" becomes the first character.
      const bool empty = txtDBName->text().isEmpty() || txtDBName->selectedText() == txtDBName->text();
      const KeyFilterResult r = NewDbNameKey(text.at(0).unicode(), empty);
      if (r.beep) QApplication::beep();
      // A zero key swallows the press; for any other result the box receives the original event.
      if (r.key == 0) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmNewDB::ShowModal(QWidget* parent) {
  frmNewDB dialog(parent);
  PlaceForm(&dialog, 2);
  // The dialog is a local object, so its destructor detaches the callback and clears the password
  // box as soon as exec has returned and this method ends.
  dialog.txtDBName->setFocus();
  dialog.exec();
}
