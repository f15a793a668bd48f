/*
 * Keeps the browser's outline of databases, folders and objects in step with the server and with
 * the table of attached databases. A rebuild clears the outline and loads each attached database
 * with one GetObj call per folder, while single objects can be inserted or removed in place. The
 * search view fills the same outline from rows that carry their own level. Replies arrive in
 * g_Session, so a result must be read before the next command is sent. While g_bSetItemImages is
 * set, expanding an item also gives pictures to objects near it, which is why the order of the
 * SetExpand calls matters.
 */
#include "modBrowser.h"

#include <QRegularExpression>

#include "AppState.h"
#include "BrowserServices.h"
#include "ChildWindows.h"
#include "CommandChannel.h"
#include "CommandText.h"
#include "ReplyCursor.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "UserInteraction.h"

// Null while there is no browser window; most functions reach it through Outline(), whose null
// result they treat as nothing to do.
BrowserWindow* g_frmBrowser = nullptr;
// Raised only around the expansions that should assign pictures; at other times
// BrowserExpandNotification does nothing.
bool g_bSetItemImages = false;
bool g_bMouseDown = false;
bool g_bDragging = false;

void BrowserWindow::SetCaption(const QString& caption) {
  strCaption = caption;
  if (onTextsChanged) onTextsChanged();
}

void BrowserWindow::SetHelpContext(int id) {
  iHelpContextId = id;
  if (onTextsChanged) onTextsChanged();
}

void BrowserWindow::SetStatusLabels(const QString& database, const QString& object) {
  lblDB[0] = database;
  lblDB[1] = object;
  if (onTextsChanged) onTextsChanged();
}

namespace {

controls::OutlineItems* Outline() { return g_frmBrowser ? g_frmBrowser->otlDB : nullptr; }

constexpr int kDatabaseLevel = 1;
constexpr int kFolderLevel = 2;
constexpr int kObjectLevel = 3;

// The rows of the last reply (0 when the command failed or answered no data).
int ReplyRows(bool ran) {
  if (!ran || g_Session.iDataBlocks <= 0) return 0;
  return static_cast<int>(g_Session.lEdgeValues);
}

// A name the command language takes as a bare word; anything else goes quoted.
bool IsBareName(const QString& name) {
  // SALES.DB_1 passes; a name with a space or a leading digit does not.
  static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
  return bare.match(name).hasMatch();
}

// The first database item whose text is name.
int FindDatabaseItem(const controls::OutlineItems& o, const QString& name) {
  // SubtreeEnd jumps from one top-level item to the next, so a folder or object with the same text
  // is not taken for a database. The comparison is exact, including case.
  for (int i = 0; i < o.ListCount(); i = o.SubtreeEnd(i)) {
    if (o.List(i) == name) return i;
  }
  return -1;
}

// Splits "text,rest" at the first comma; the whole text and "" without one.
std::pair<QString, QString> SplitAtComma(const QString& row) {
  // For a,b,c the result is a and b,c, since only the first comma splits.
  const qsizetype comma = row.indexOf(QLatin1Char(','));
  if (comma < 0) return {row, QString()};
  return {row.left(comma), row.mid(comma + 1)};
}

// The image pass: every object under item i (or, for the last item, before it) gets its
// folder's picture and a normal font.
void ImagePass(controls::OutlineItems& o, int i) {
  const QStringList& folders = BrowserFolders();
  const QString text = o.List(i);
  const int last = o.ListCount() - 1;
  // The last item may be a folder just appended and still empty, so the objects that need a
  // picture stand before it and belong to the previous folder. With folders A, B and C, adding C
  // last gives picture B to the objects of B. The first folder has no predecessor and sets no
  // picture.
  if (i == last) {
    const qsizetype k = folders.indexOf(text);
    const QString image = k > 0 ? folders.at(k - 1) : QString();
    for (int j = i - 1; j >= 0 && o.Level(j) == kObjectLevel; --j) {
      o.SetItemFontBold(j, false);
      if (!image.isEmpty()) o.SetImage(j, image);
    }
  } else {
    const QString image = folders.contains(text) ? text : QString();
    // The run of objects ends at the first item of another level, so an empty folder touches
    // nothing.
    for (int j = i + 1; j <= last && o.Level(j) == kObjectLevel; ++j) {
      o.SetItemFontBold(j, false);
      if (!image.isEmpty()) o.SetImage(j, image);
    }
  }
}

void ShowStatusId(int id) { UI().ShowStatus(GetResString(id)); }

// After a rebuild: the item whose full path was current before, shown (its folders opened),
// or else item 0.
void SelectKeptOrFirst(controls::OutlineItems& o, const QString& keptPath) {
  if (o.ListCount() == 0) return;
  int kept = 0;
  if (!keptPath.isEmpty()) {
    for (int i = 0; i < o.ListCount(); ++i) {
      if (o.FullPath(i) == keptPath) {
        kept = i;
        break;
      }
    }
  }
  // Opens the closed parents up to the top level before selecting, so the current item is not
  // hidden in a closed folder.
  for (int a = o.Parent(kept); a >= 0; a = o.Parent(a)) {
    if (!o.Expand(a)) o.SetExpand(a, true);
  }
  o.SetListIndex(kept);
}

// The last top-level item, or -1.
int LastDatabaseItem(const controls::OutlineItems& o) {
  int last = -1;
  for (int i = 0; i < o.ListCount(); i = o.SubtreeEnd(i)) last = i;
  return last;
}

}  // namespace

QString BrowserCaption() { return GetResString(IsViewChecked(BrowserView::UserVisible) ? 3808 : 3809); }

// Outside UNIX the name is also put in upper case: " sales " becomes SALES there and sales on
// UNIX. Outline and table lookups compare exactly, so names must have this form to be found.
QString CanonicalDatabaseName(const QString& name) {
  const QString trimmed = name.trimmed();
  return g_Session.strServerSystem == QLatin1String("UNIX") ? trimmed : trimmed.toUpper();
}

// The name is escaped but the folder goes in as it stands, so it must be a plain word such as the
// entries of BrowserFolders().
QString GetObjCommand(const QString& name, const QString& folder, bool userVisible) {
  return QStringLiteral("call db.GetObj('") + QuoteNestedString(name) + QStringLiteral("', '") + folder +
         QStringLiteral("','") + (userVisible ? QStringLiteral("YES") : QStringLiteral("NO")) + QStringLiteral("')");
}

QString ObjectTypeCommand(const QString& itemText) {
  return QStringLiteral("call vdl.Obj('TYPE','") + QuoteNestedString(itemText) + QStringLiteral("')");
}

// SALES gives upd SALES, while my db is no bare word and gives upd 'my db'.
QString UpdateDatabaseCommand(const QString& name) {
  if (IsBareName(name)) return QStringLiteral("upd ") + name;
  return QStringLiteral("upd '") + QuoteNestedString(name) + QStringLiteral("'");
}

QString CloseDatabaseCommand(const QString& name) {
  return QStringLiteral("call vdl.DBOp('db close', '") + QuoteNestedString(name) + QStringLiteral("')");
}

// Puts the caller's location in upper case, even when there is no outline to fill.
void AddDatabaseToBrowser(const QString& name, QString& location) {
  location = location.toUpper();
  QString trimmed = name.trimmed();
  controls::OutlineItems* o = Outline();
  if (!o) return;
  // RebuildBrowser calls this with the outline hidden already; restoring the former state, not
  // simply showing it, keeps it hidden until the whole rebuild is done.
  const bool wasVisible = o->Visible();
  o->SetVisible(false);
  ShowStatusId(7102);
  LoadDatabaseObjects(trimmed, location);
  o->SetVisible(wasVisible);
  UpdateBrowserStatus();
  ShowStatusId(7103);
}

// Writes the canonical form of the name back to the caller, then fills the outline and enters the
// database in the table.
void LoadDatabaseObjects(QString& name, const QString& location) {
  controls::OutlineItems* o = Outline();
  if (!o) return;
  g_bSetItemImages = true;
  name = CanonicalDatabaseName(name);
  const int d = o->AddItem(name);
  o->SetExpand(d, true);
  o->SetItemForeColor(d, 0);
  const bool userVisible = IsViewChecked(BrowserView::UserVisible);
  int p = -1;
  for (const QString& folder : BrowserFolders()) {
    p = o->AddItem(folder, d);
    o->SetExpand(d, true);
    // The folder is the last item at this moment, so expanding it gives pictures to the objects of
    // the folder loaded before it.
    o->SetExpand(p, true);
    o->SetItemForeColor(p, 0);
    o->SetItemFontBold(p, false);
    const int rows = ReplyRows(RunDirector(location, GetObjCommand(name, folder, userVisible)));
    for (int r = 1; r <= rows; ++r) {
      ReadEdgeValue(r);
      MoveToRow(r);
      // The row's text is copied from g_Session.strValue at once, because the next row replaces
      // it.
      o->AddItem(g_Session.strValue.toLower(), p);
    }
    o->SetExpand(p, false);
  }
  o->SetExpand(d, true);
  // No folder follows the last one to trigger its pictures, so it is expanded again now that its
  // objects are in. The flag is lowered before it is closed.
  o->SetExpand(p, true);
  g_bSetItemImages = false;
  o->SetExpand(p, false);

  // A database already in the table keeps its slot and its stored location, so a rebuild does not
  // enter it twice.
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (slot.strName == name) return;
  }
  qsizetype free = -1;
  for (qsizetype i = 0; i < g_aAttachedDbs.size(); ++i) {
    // A slot emptied by DetachDatabase is used again before the table grows.
    if (g_aAttachedDbs[i].strName.isEmpty()) {
      free = i;
      break;
    }
  }
  if (free < 0) {
    g_aAttachedDbs.append(AttachedDatabase{});
    free = g_aAttachedDbs.size() - 1;
  }
  g_aAttachedDbs[free].strName = name;
  g_aAttachedDbs[free].strLocation = location.toUpper();
}

void BrowserExpandNotification(int index) {
  controls::OutlineItems* o = Outline();
  if (g_bSetItemImages && o) ImagePass(*o, index);
}

void RebuildBrowser() {
  controls::OutlineItems* o = Outline();
  if (!o) return;
  HourglassGuard hourglass;
  ShowStatusId(7104);
  // The path is kept because item indexes lose their meaning once the outline is cleared.
  const QString keptPath = o->ListIndex() >= 0 ? o->FullPath(o->ListIndex()) : QString();
  o->SetVisible(false);
  o->Clear();
  g_frmBrowser->SetHelpContext(17);
  g_frmBrowser->SetCaption(BrowserCaption());
  QStringList names;
  // Works on a copy of the names, since loading a database can change the table.
  const int count = GetAttachedDatabases(names);
  for (int i = 0; i < count; ++i) {
    // A new string for each database, because AddDatabaseToBrowser takes it by reference and
    // writes to it.
    QString location = QStringLiteral("LOCAL");
    AddDatabaseToBrowser(names.at(i), location);
  }
  // The rebuild leaves a current item, so that the menus that follow the selection stay on.
  SelectKeptOrFirst(*o, keptPath);
  UpdateBrowserStatus();
  o->SetVisible(true);
  ShowStatusId(7105);
}

// Closes the windows, saves, closes on the server and only then removes the database from outline
// and table, so an early return leaves both unchanged. g_bDialogCancelled tells the caller that
// the user stopped it.
void DetachDatabase(const QString& name) {
  if (BrowserHooks().SetSearchResultsEnabled) BrowserHooks().SetSearchResultsEnabled(false);
  // Reset first, so that a cancel left from an earlier dialog is not taken for this one.
  g_bDialogCancelled = false;
  CloseDatabaseWindows(name);
  if (g_bDialogCancelled) return;

  // The update commits what the session changed; closing after a failed one would lose it.
  // With the connection gone there is nothing left to save or to keep: the database leaves.
  const bool updated = RunDirector(GetDatabaseLocation(name), UpdateDatabaseCommand(name));
  // Log text counts as a failure even when the command ran. A lost connection skips the question.
  if ((!updated || !g_Session.strLogText.isEmpty()) && !ConnectionLostInAction()) {
    QString text = g_Session.strLogText.trimmed();
    if (!text.isEmpty()) text += QStringLiteral("\r\n\r\n");
    text += QStringLiteral("The changes to database ") + name +
            QStringLiteral(" could not be saved. Detach it anyway? The changes will be lost.");
    if (UI().MessageBox(text, QString(), MsgIcon::Exclamation, MsgButtons::YesNo) != MsgAnswer::Yes) {
      g_bDialogCancelled = true;
      return;
    }
  }
  const bool closed = RunDirector(QStringLiteral("LOCAL"), CloseDatabaseCommand(name));
  // Only a close that ran and left a log keeps the database; when the command could not run at
  // all, the removal goes on.
  if (closed && !g_Session.strLogText.isEmpty()) {
    // The server keeps the database: so do the browser and the table.
    ShowMessage(g_Session.strLogText, QString(), MsgIcon::Exclamation);
    UpdateBrowserStatus();
    return;
  }
  if (controls::OutlineItems* o = Outline()) {
    const int item = FindDatabaseItem(*o, name);
    if (item >= 0) {
      const int current = o->ListIndex();
      // Worked out before RemoveItem, which shifts the indexes. For a database at 5 whose subtree
      // ends at 20, a current item of 12 lies inside; afterwards index 5 is the next database, if
      // there is one.
      const bool selectedHere = current >= item && current < o->SubtreeEnd(item);
      o->RemoveItem(item);
      // The selection leaves with the database, to the database now in its place, else the
      // one before it: never to an object hidden in another database's closed folder.
      if (selectedHere) o->SetListIndex(item < o->ListCount() ? item : LastDatabaseItem(*o));
    }
  }
  for (AttachedDatabase& slot : g_aAttachedDbs) {
    if (slot.strName == name) {
      // The slot is emptied, not removed, so the other entries keep their positions.
      slot.strName.clear();
      slot.strLocation.clear();
      break;
    }
  }
  UpdateBrowserStatus();
}

// The user-visible view takes precedence over the search view; with neither checked, only the help
// context is set.
void RefreshBrowserView() {
  if (!g_frmBrowser) return;
  g_frmBrowser->SetHelpContext(17);
  if (IsViewChecked(BrowserView::UserVisible)) {
    RunDirector(QString(), QStringLiteral("vdl.view = 'USER'"));
    g_frmBrowser->SetCaption(GetResString(3810));
    RebuildBrowser();
    return;
  }
  if (!IsViewChecked(BrowserView::SearchResults)) return;

  RunDirector(QString(), QStringLiteral("vdl.view = 'SEARCH'"));
  const int rows = ReplyRows(RunDirector(QString(), QStringLiteral("Call sch.Build(NA, 'EXECUTE')")));
  g_frmBrowser->SetCaption(GetResString(3811));
  HourglassGuard hourglass;
  ShowStatusId(7106);
  controls::OutlineItems& o = *g_frmBrowser->otlDB;
  o.SetVisible(false);
  o.Clear();
  int database = -1;
  int folder = -1;
  for (int r = 1; r <= rows; ++r) {
    MoveToRow(r);
    const auto [text, levelText] = SplitAtComma(g_Session.strValue);
    // Rows look like text,level. A level that is not a number reads as 0 and is handled as an
    // object below.
    const int level = levelText.trimmed().toInt();
    if (level == kDatabaseLevel) {
      database = o.AddItem(text);
      o.SetExpand(database, true);
      o.SetItemForeColor(database, 0);
      // Without this reset, objects listed before the new database's first folder would land in a
      // folder of the previous database.
      folder = -1;
    } else if (level == kFolderLevel) {
      // A folder before any database stands at the top, as a database would.
      folder = database >= 0 ? o.AddItem(text, database) : o.AddItem(text);
      o.SetExpand(folder, true);
      o.SetItemForeColor(folder, 0);
      o.SetItemFontBold(folder, false);
    } else if (folder >= 0) {
      o.AddItem(text, folder);
    } else if (database >= 0) {
      o.AddItem(text, database);
    } else {
      o.AddItem(text);
    }
  }
  if (o.ListCount() > 0) o.SetListIndex(0);
  // The expansions wait until the outline is full, so that each folder already has its objects
  // when the pictures are assigned.
  g_bSetItemImages = true;
  for (int i = 0; i < o.ListCount(); ++i) {
    const int level = o.Level(i);
    if (level == kDatabaseLevel || level == kFolderLevel) o.SetExpand(i, true);
  }
  g_bSetItemImages = false;
  o.SetVisible(true);
  ShowStatusId(7107);
}

// Answers false only in the search view, where the caller has to refresh instead; a missing
// database or folder is shown as a message and still answers true. ACTIVE is replaced by the
// selected database in the caller's own variable.
bool InsertObjectInBrowser(QString& database, const QString& type, const QString& name) {
  if (IsViewChecked(BrowserView::SearchResults)) return false;
  const QString upperType = type.toUpper();
  const QString upperName = name.toUpper();
  if (database == QLatin1String("ACTIVE")) database = GetSelectedDatabase();
  controls::OutlineItems* o = Outline();
  if (!o) return true;
  const int d = FindDatabaseItem(*o, database);
  if (d < 0) {
    ShowMessage(QStringLiteral("Database ") + database + QStringLiteral(" is not shown in the browser."), QString(),
                MsgIcon::Exclamation);
    return true;
  }
  o->SetExpand(d, true);
  const int end = o->SubtreeEnd(d);
  int f = -1;
  for (int i = d + 1; i < end; ++i) {
    if (o->Level(i) == kFolderLevel && o->List(i).toUpper() == upperType) {
      f = i;
      break;
    }
  }
  if (f < 0) {
    ShowMessage(QStringLiteral("Database ") + database + QStringLiteral(" has no folder for objects of type ") + type +
                    QStringLiteral("."),
                QString(), MsgIcon::Exclamation);
    return true;
  }

  o->SetReDraw(false);
  int before = -1;  // insert before this item; -1 = append as the folder's last child
  bool listed = false;
  // Relies on the folder's objects being sorted without regard to case. With PRICE and UNITS
  // present, SALES goes before UNITS, while ZONE finds nothing greater and is appended. An equal
  // name ends the search and nothing is inserted.
  for (int i = f + 1; i < o->ListCount() && o->Level(i) == kObjectLevel; ++i) {
    const QString text = o->List(i).toUpper();
    if (text == upperName) {
      listed = true;
      break;
    }
    if (QString::compare(text, upperName, Qt::CaseSensitive) > 0) {
      before = i;
      break;
    }
  }
  if (!listed) {
    // The folder is opened for the insertion and closed again afterwards, so the user finds it as
    // it was.
    const bool wasCollapsed = !o->Expand(f);
    if (wasCollapsed) o->SetExpand(f, true);
    if (before < 0) {
      o->AddItem(name.toLower(), f);
    } else {
      o->InsertItem(before, name.toLower());
    }
    // Expanding once more under the flag gives the new object its picture; the flag is down again
    // before the folder may be closed.
    g_bSetItemImages = true;
    o->SetExpand(f, true);
    g_bSetItemImages = false;
    if (wasCollapsed) o->SetExpand(f, false);
  }
  o->SetReDraw(true);
  return true;
}

// Puts the caller's name in upper case and removes the first object of that name in the database,
// whatever its folder. False has the same meaning as in InsertObjectInBrowser.
bool RemoveObjectFromBrowser(QString& name, const QString& database) {
  if (IsViewChecked(BrowserView::SearchResults)) return false;
  name = name.toUpper();
  controls::OutlineItems* o = Outline();
  if (!o) return true;
  const QString db = (database.isEmpty() || database == QLatin1String("ACTIVE")) ? GetSelectedDatabase() : database;
  const int d = FindDatabaseItem(*o, db);
  if (d < 0) return true;
  const int end = o->SubtreeEnd(d);
  for (int i = d + 1; i < end; ++i) {
    if (o->Level(i) == kObjectLevel && o->List(i).toUpper() == name) {
      o->RemoveItem(i);
      break;
    }
  }
  return true;
}

// Reads the reply the caller's last command left in g_Session, with rows of the form name,type, so
// no other command may run in between.
void AddInstalledObjects(QString& database) {
  if (database.isEmpty()) database = GetSelectedDatabase();
  controls::OutlineItems* o = Outline();
  if (!o) return;
  o->SetVisible(false);
  const int rows = g_Session.iDataBlocks > 0 ? static_cast<int>(g_Session.lEdgeValues) : 0;
  bool lastInserted = true;
  for (int r = 1; r <= rows; ++r) {
    MoveToRow(r);
    const auto [objectName, objectType] = SplitAtComma(g_Session.strValue);
    lastInserted = InsertObjectInBrowser(database, objectType.trimmed(), objectName.trimmed());
  }
  o->SetVisible(true);
  // In the search view the insertions answer false, so the view is rebuilt once. This must wait
  // until the loop ends, because the refresh sends commands that replace the reply.
  if (rows > 0 && !lastInserted) RefreshBrowserView();
}

void UpdateBrowserStatus() {
  controls::OutlineItems* o = Outline();
  BrowserServices& hooks = BrowserHooks();
  auto enable = [&](const char* menu, bool on) {
    if (hooks.SetMenuEnabled) hooks.SetMenuEnabled(QString::fromLatin1(menu), on);
  };
  if (!o || o->ListCount() == 0) {
    enable("mnuDictionary", false);
    enable("mnuView", false);
    if (g_frmBrowser) g_frmBrowser->SetStatusLabels(QString(), QString());
    return;
  }
  // Without a current item the label shows the first item's text, while level 0 keeps the
  // Dictionary and View menus off.
  const int k = std::max(o->ListIndex(), 0);
  const int level = o->ListIndex() < 0 ? 0 : o->Level(o->ListIndex());
  switch (level) {
    case 0: g_frmBrowser->SetStatusLabels(o->List(k), QString()); break;
    case kDatabaseLevel: g_frmBrowser->SetStatusLabels(o->List(k), QString()); break;
    case kFolderLevel: g_frmBrowser->SetStatusLabels(GetSelectedDatabase(), QString()); break;
    default: g_frmBrowser->SetStatusLabels(GetSelectedDatabase(), o->List(k)); break;
  }
  const bool selection = level >= kDatabaseLevel;
  enable("mnuDictionary", selection);
  enable("mnuView", selection);
  // Tools needs only a non-empty outline, not a selected item.
  enable("mnuTools", true);
}

void OpenSelectedObject() {
  controls::OutlineItems* o = Outline();
  if (!o || o->ListIndex() < 0) return;
  const QString text = o->List(o->ListIndex());
  BrowserServices& hooks = BrowserHooks();
  if (hooks.DisableMainMenus) hooks.DisableMainMenus();
  UI().SetBusy(0);
  bool ran = false;
  QString type;
  {
    HourglassGuard hourglass;
    ran = RunDirector(QString(), ObjectTypeCommand(text));
    // Copied straight after the command, before later work can change g_Session.strValue.
    type = g_Session.strValue;
  }
  UI().SetBusy(-1);
  if (hooks.EnableMainMenus) hooks.EnableMainMenus();
  if (!ran) return;  // the failure has been reported; there is no type to open by
  if (!g_Session.strLogText.isEmpty()) {
    UI().MessageBox(GetResString(7101) + text, QString(), MsgIcon::None, MsgButtons::Ok);
    return;
  }
  static const QStringList kGeneralOnly{"DIMENSION", "VARIABLE", "FORMULA", "RELATION"};
  static const QStringList kEveryMode{"PROGRAM", "MODEL", "VALUESET"};
  const bool general = g_strAppType == QLatin1String("GENERAL");
  // The first four types open only when the application type is GENERAL, the other three in every
  // mode; an item of another type does nothing.
  if ((kGeneralOnly.contains(type) && general) || kEveryMode.contains(type)) {
    if (hooks.EditSelectedObject) hooks.EditSelectedObject();
  }
}

// Climbs from the current item to its top-level parent. With items but no current one it answers
// the name in the first table slot, and without an outline or items it answers kNoDatabase.
QString GetSelectedDatabase() {
  controls::OutlineItems* o = Outline();
  if (!o) return QString::fromLatin1(kNoDatabase);
  const int current = o->ListIndex();
  if (current < 0) {
    if (o->ListCount() == 0) return QString::fromLatin1(kNoDatabase);
    return g_aAttachedDbs.isEmpty() ? QString() : g_aAttachedDbs.first().strName;
  }
  int top = current;
  while (o->Parent(top) >= 0) top = o->Parent(top);
  return o->List(top);
}

QString GetSelectedItemText() {
  const controls::OutlineItems* o = Outline();
  return o && o->ListIndex() >= 0 ? o->List(o->ListIndex()) : QString();
}

QString GetSelectedContext() { return QStringLiteral("LOCAL"); }

// An object's type is the text of its parent folder; for a database, a folder or no selection the
// answer is empty.
QString GetSelectedObjectType() {
  controls::OutlineItems* o = Outline();
  if (!o) return QString();
  const int current = o->ListIndex();
  if (o->ListCount() == 1 || current == 0) return QString();
  if (current < 0 || o->Level(current) != kObjectLevel) return QString();
  return o->List(o->Parent(current));
}

// The name must match the stored form exactly; an unknown one gives an empty location.
QString GetDatabaseLocation(const QString& name) {
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (slot.strName == name) return slot.strLocation;
  }
  return QString();
}

// When nothing is attached, names keeps its old content, so callers must go by the count. Slots
// emptied by a detach are skipped.
int GetAttachedDatabases(QStringList& names) {
  QStringList found;
  for (const AttachedDatabase& slot : g_aAttachedDbs) {
    if (!slot.strName.isEmpty()) found << slot.strName;
  }
  if (found.isEmpty()) return 0;
  names = found;
  return static_cast<int>(found.size());
}

// Reads the outline, not the server. A missing database, a missing folder and an empty folder all
// answer 0 and leave names as it was.
int GetFolderObjects(const QString& database, const QString& folder, QStringList& names) {
  controls::OutlineItems* o = Outline();
  if (!o) return 0;
  const int d = FindDatabaseItem(*o, database);
  if (d < 0) return 0;
  const int end = o->SubtreeEnd(d);
  for (int f = d + 1; f < end; ++f) {
    if (o->Level(f) != kFolderLevel || o->List(f) != folder) continue;
    QStringList found;
    for (int i = f + 1; i < o->ListCount() && o->Level(i) == kObjectLevel; ++i) found << o->List(i);
    if (found.isEmpty()) return 0;
    names = found;
    return static_cast<int>(found.size());
  }
  return 0;
}

int ListDatabaseObjects(const QString& database, QVector<ObjectEntry>& objects) {
  objects.clear();
  for (const QString& folder : BrowserFolders()) {
    // Declared inside the loop because GetFolderObjects does not clear it for an empty folder.
    // Objects come out in the order of BrowserFolders().
    QStringList names;
    const int n = GetFolderObjects(database, folder, names);
    for (int i = 0; i < n; ++i) objects.append(ObjectEntry{names.at(i), folder});
  }
  return static_cast<int>(objects.size());
}
