#pragma once
// The tables of one connection: attached databases, the slots of the open loader, editor
// and data-table windows, the paged value lists, and the page size of those lists. Every
// connection starts them afresh; the areas that use them fill them.
//
// A slot is free when its key field is "". Tables are numbered from 0.
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

// One attached database and the Director context it was added with.
struct AttachedDatabase {
  QString strName;      // "" = free slot
  QString strLocation;  // "LOCAL" or "REMOTE"
};

// One open loader designer.
struct LoaderSlot {
  QString strName;      // loader name, upper case; "" = free slot
  QString strDatabase;  // database selected in the browser when the window opened
  QString strLocation;  // set by the window's opener
};

// One open program or model editor.
struct EditorSlot {
  QString strDatabase;  // database selected in the browser when the editor opened
  QString strObject;    // the object's name, upper case; "" = free slot
  int bDirty = 0;       // -1: the text has unsaved changes
  QString strContext;   // Director context of the object
};

// One data-table view of the definition window.
struct TableSlot {
  QString strObject;    // object name, upper case; "" = free slot
  QString strDatabase;  // database selected in the browser
  QString strKind;      // the object's type
  int vDimCount = 0;    // the object's dimensions, as the validation answered
  QVariant vLabelWidth; // width of the label column (characters); empty until set
  int16_t iDataWidth = 0;  // width of every data column (characters); 0 = not set
  int16_t bNumeric = 0;    // 1: the values are not text (data cells aligned right)
  QString strColumnDim; // the dimension across the columns
  QVariant vOldValue;   // the text of the cell being edited, put back when a change is refused
};

// One paged server-side value list.
struct VListInfo {
  QString strViewKind;     // "HIERARCHY", "LIST" or "PULLDOWN"
  QString strObjects;      // object names separated by single blanks
  QString strDimension;    // the dimension listed; "" = free slot
  int iVisibleRows = 0;
  int iFitRows = 0;
  int32_t lCount = 0;
  int32_t lCacheStart = 0;  // 0 = no page held
  int32_t lTopIndex = 0;
  int iLastScroll = 0;
  QString strVListName;     // the server's name of the list
  QString strControlKind;   // "SPREAD" or "LISTBOX"
  int iColumns = 0;
  int32_t lControlHeight = 0;
};

extern QVector<AttachedDatabase> g_aAttachedDbs;
extern QVector<LoaderSlot> g_aLoaderSlots;
extern QVector<EditorSlot> g_aEditorSlots;
extern QVector<TableSlot> g_aTableSlots;
extern QVector<VListInfo> g_aVLists;

// Page size of the paged value lists: the server's vdl.MaxFetch, always above 0.
extern int g_iMaxFetch;
// The page size used when the server gives none that can serve (no answer, 0, negative,
// or beyond the 16-bit range).
inline constexpr int kDefaultMaxFetch = 100;

// The resets of a new connection: three free attached-database slots (0 to 2), loader and
// editor slots 0 to 2, all free.
void ResetConnectionTables();
// Value lists: slots 0 and 1, all free.
void ResetVListTables();
// The page size from the server's answer (a number as text or value); kDefaultMaxFetch
// unless it is a whole number from 1 to 32767.
int MaxFetchFrom(const QVariant& answer);
