#pragma once
// Drops on the text loader designer's field grid, without the window. A dimension, variable
// or relation dragged from the browser maps the field row it is dropped on, through the
// property dialog its data type calls for; a row dragged within the grid moves its mapping
// to the row it is dropped on. Drag sources are told apart by their MIME type: the
// browser's drag carries the item's text and full path, a row drag names the window whose
// grid it left, so a row from another designer window is ignored.
//
// Each step answers what the window is to do (DropOutcome): nothing, a beep, a message, a
// dialog to show, or the mapping made. A dialog's answer comes back through FinishVariable
// or FinishDimension; Cancel changes no record. Whatever the dialog's answer, the active
// cell then moves on to the next row and the Save button follows CanSaveLayout.
//
// Limits: a dimension loads at most two fields (their texts are joined into one value), an
// INTEGER dimension one; nothing is dropped onto a series and no series row moves; a series
// may not run over rows that already hold mappings (the data-property dialog refuses it).
#include <QString>

#include "DataPropertyRules.h"
#include "frmAppendOrMatchRules.h"
#include "frmLoadASCIIRules.h"

enum class DropSource { Browser, OwnRows, Other };

struct DropOutcome {
  enum class Kind { Nothing, Beep, Message, DataDialog, DimensionDialog, Done };
  Kind kind = Kind::Nothing;
  int row = 0;  // the row being mapped
  // Message (an empty title: none of its own).
  QString text, title;
  MsgIcon icon = MsgIcon::Exclamation;
  // The dialog to show.
  DataDialogSetup data;
  AppendOrMatchSetup dimension;
  // The object being mapped.
  QString name, objectType;
  int mode = 0;
  int otherRow = 0;  // a joined pair: the dimension's other row
};

class TextLoaderDrops {
 public:
  explicit TextLoaderDrops(TextLoaderDesign& design) : d_(design) {}

  // The grid's DragDrop: where the drag came from, the cell under the drop point (-1 outside
  // the cells), and for the browser the item's text and full path.
  DropOutcome ssFields_DragDrop(DropSource source, int col, int row, const QString& itemText = QString(),
                                const QString& itemPath = QString());
  // The data-property dialog's answer: its values after OK, nullptr after Cancel.
  void FinishVariable(const DropOutcome& drop, const DataPropertyValues* values);
  // The dimension-property dialog's answer.
  void FinishDimension(const DropOutcome& drop, const AppendOrMatchValues* values);

 private:
  DropOutcome FromBrowser(int row, const QString& name, const QString& path);
  DropOutcome MapVariableToField(const QString& name, DataDialogKind dialog, const QString& type, int mode, int row);
  DropOutcome MapDimensionToField(const QString& name, const QString& dataType, int row);
  DropOutcome MoveRow(int target);
  void StoreVariable(const DropOutcome& drop, const DataPropertyValues& values);
  void StoreDimension(const DropOutcome& drop, const AppendOrMatchValues& values);
  // After a mapping, made or not: the next row, the Save button, the window drawn again.
  DropOutcome AfterMapping(int row, DropOutcome outcome);
  void Redraw();
  int NextMappedRow(int row) const;

  TextLoaderDesign& d_;
};
