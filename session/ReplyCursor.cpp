#include "ReplyCursor.h"

#include <QByteArray>
#include <algorithm>
#include <string>
#include <string_view>
#include <strings.h>

#include "CodePage.h"
#include "IMdlink.h"
#include "ResStrings.h"
#include "SessionState.h"
#include "TextLimits.h"
#include "UserInteraction.h"

namespace {

constexpr int kNameBufferLength = 1024;
constexpr int kIdBufferLength = 9;
constexpr int kIdLength = 8;

void Say(int id, MsgIcon icon = MsgIcon::None) { ShowMessage(GetResString(id), QString(), icon); }

bool AllNul(const QByteArray& buffer) {
  for (char c : buffer) {
    if (c != '\0') return false;
  }
  return true;
}

// The code pages in force while a reply is read: asked of the workstation when a data block
// is selected, so that reading its rows asks nothing more.
struct ReplyPages {
  std::string ansi;
  std::string oem;
  bool ansiIsUtf8 = true;
  bool oemSharesAscii = true;  // an ASCII value needs no conversion from OEM to ANSI
  void Refresh() {
    ansi = platform::AnsiCodePage();
    oem = platform::OemCodePage();
    ansiIsUtf8 = strcasecmp(ansi.c_str(), "UTF-8") == 0;
    oemSharesAscii = platform::SharesAscii(oem, ansi);
  }
};

ReplyPages& Pages() {
  static ReplyPages pages = [] {
    ReplyPages p;
    p.Refresh();
    return p;
  }();
  return pages;
}

// Bytes up to the first NUL.
std::string_view UpToNul(const QByteArray& buffer) {
  std::string_view text(buffer.constData(), static_cast<std::size_t>(buffer.size()));
  return text.substr(0, text.find('\0'));
}

// A text in the ANSI code page as the program's text (what FromAnsi does).
QString AnsiText(std::string_view bytes) {
  const ReplyPages& p = Pages();
  if (p.ansiIsUtf8) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::string utf8 = platform::ConvertCodePage(bytes, p.ansi, "UTF-8");
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The last name made from a name buffer, with the bytes it was made from: a list's edge
// value is read twice for each row (ReadEdgeValue, then MoveToRow), and made once.
struct NameMemo {
  bool valid = false;
  bool allNul = false;
  std::string bytes;
  QString text;
};

NameMemo& Memo() {
  static NameMemo memo;
  return memo;
}

// The text of a name buffer filled by the interface: "" for a buffer of NULs only,
// otherwise cut at its NUL and right-trimmed. Names pass without code-page conversion.
const QString& NameText(const QByteArray& buffer) {
  const bool allNul = AllNul(buffer);
  std::string_view text;
  if (!allNul) {
    text = UpToNul(buffer);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  }
  NameMemo& m = Memo();
  if (m.valid && m.allNul == allNul && m.bytes == text) return m.text;
  m.text = allNul ? QString() : AnsiText(text);
  m.bytes.assign(text);
  m.allNul = allNul;
  m.valid = true;
  return m.text;
}

// Takes a text over unless the target already holds that very text (a kept one is not
// assigned again).
void Keep(QString& target, const QString& text) {
  if (!target.isSharedWith(text) || target.isNull() != text.isNull()) target = text;
}

// A value text of the interface: OEM unless the server passes texts unconverted.
QString ValueText(std::string_view bytes) {
  const ReplyPages& p = Pages();
  if (g_Session.iServerVersion == 1 || (p.oemSharesAscii && platform::IsAscii(bytes))) return AnsiText(bytes);
  return AnsiText(platform::ConvertCodePage(bytes, p.oem, p.ansi));
}

QString RightTrimmed(QString text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
  text.truncate(n);
  return text;
}

// The buffer of names (edge names and edge values), kept from one read to the next.
QByteArray& NameBuffer() {
  static QByteArray buffer;
  return buffer;
}

// Reads a name (edge name or edge value) into the buffer, cleared at the usual size, again
// into a larger one when the text filled it. Returns the interface's last code.
template <typename Read>
int ReadName(QByteArray& buffer, Read read) {
  buffer.fill('\0', kNameBufferLength);
  int rc = read(buffer.data(), static_cast<int>(buffer.size()));
  while (rc == 4 && session::FilledBuffer(buffer) && buffer.size() < session::kMaxTextBuffer) {
    buffer.fill('\0', std::min<qsizetype>(buffer.size() * 2, session::kMaxTextBuffer));
    rc = read(buffer.data(), static_cast<int>(buffer.size()));
  }
  return rc;
}

// Reads the String field into g_Exec.strStringBuffer; a text longer than the buffer is read
// again into a larger one, so it arrives whole. Returns the interface's last code.
int ReadStringField() {
  QByteArray& buffer = g_Exec.strStringBuffer;
  if (buffer.size() < session::kStringBufferLength) buffer.resize(session::kStringBufferLength, '\0');
  IMdlink& md = Mdlink();
  int rc = md.MdDataFieldString(g_Session.hData, g_Session.lField, buffer.data(), static_cast<int>(buffer.size()));
  while (rc == 4 && session::FilledBuffer(buffer) && buffer.size() < session::kMaxTextBuffer) {
    buffer.resize(std::min<qsizetype>(buffer.size() * 2, session::kMaxTextBuffer), '\0');
    rc = md.MdDataFieldString(g_Session.hData, g_Session.lField, buffer.data(), static_cast<int>(buffer.size()));
  }
  return rc;
}

}  // namespace

bool SelectDataBlock(int block) {
  g_bCursorValid = false;
  ResetCursorState();
  if (block > g_Session.iDataBlocks) return false;
  Pages().Refresh();
  Memo().valid = false;
  IMdlink& md = Mdlink();
  int d = md.MdResponseData(g_Session.hResponse, block);
  if (d == 0) return true;
  g_Session.hData = d;
  g_Session.iDataBlock = block;

  bool ok = true;
  int edges = md.MdDataNumEdges(g_Session.hData);
  if (edges == -1) {
    Say(7805);
    ok = false;
  } else {
    g_Session.iEdges = edges;
    if (edges > 0) ok = SelectEdge(1);
  }
  if (ok) {
    int fields = md.MdDataNumFields(g_Session.hData);
    if (fields == -1) {
      Say(7806);
      ok = false;
    } else {
      g_Session.iFields = fields;
      // The cursor is not valid yet: this reads only the declared type.
      if (fields > 0) ok = SelectField(1);
    }
  }
  if (ok && g_Session.iFields > 0) ok = MoveToRow(1);
  if (ok) {
    g_bCursorValid = true;
    ok = ReadFieldValue();
  }
  return ok;
}

bool SelectEdge(int edge) {
  ResetEdgeState();
  if (edge > g_Session.iEdges) return false;
  g_Session.lEdge = edge;
  QByteArray& name = NameBuffer();
  IMdlink& md = Mdlink();
  int rc = ReadName(name, [&](char* buffer, int length) {
    return md.MdDataEdgeName(g_Session.hData, g_Session.lEdge, buffer, length);
  });
  if (rc != 0) return false;
  Keep(g_Session.strEdgeName, NameText(name));
  int values = md.MdDataEdgeNumValues(g_Session.hData, g_Session.lEdge);
  if (values == -1) {
    Say(7807);
    return false;
  }
  g_Session.lEdgeValues = values;
  if (values > 0) return ReadEdgeValue(1);
  return true;
}

bool ReadEdgeValue(int32_t valueNumber) {
  if (valueNumber > g_Session.lEdgeValues) {
    Say(7808);
    return false;
  }
  g_Session.lEdgeValue = valueNumber;
  QByteArray& text = NameBuffer();
  int rc = ReadName(text, [&](char* buffer, int length) {
    return Mdlink().MdDataEdgeValue(g_Session.hData, valueNumber, buffer, length);
  });
  if (rc == 1) return true;  // answered without a text: strEdgeValue keeps its text
  if (rc != 0) return false;
  Keep(g_Session.strEdgeValue, NameText(text));
  return true;
}

bool MoveToRow(int row) {
  IMdlink& md = Mdlink();
  int next;
  if (row >= g_Session.iRow && g_Session.iRow != 0) {
    next = g_Session.iRow + 1;
  } else {
    if (md.MdDataReset(g_Session.hData, 0) == 1) {
      Say(7810);
      return false;
    }
    g_Session.iRow = 1;
    next = 2;
  }
  for (; next <= row; ++next) {
    int rc = md.MdDataNext(g_Session.hData, 0);
    if (rc == 0) {
      g_Session.iRow = next;
      continue;
    }
    if (rc == 1) {
      Say(7811);
    } else if (rc == 6) {
      Say(7812);
    }
    return false;
  }
  if (!ReadEdgeValue(g_Session.lEdgeValue)) return false;
  g_Session.iRow = row;
  return ReadFieldValue();
}

bool SelectField(int32_t field) {
  if (field > g_Session.iFields) {
    Say(7809);
    return false;
  }
  g_Session.lField = field;
  ReadFieldValue();
  g_Session.iFieldTypeAny = Mdlink().MdDataFieldTypeAny(g_Session.hData, g_Session.lField);
  NormalizeFieldType(g_Session.iFieldTypeAny);
  return true;
}

bool ReadFieldValue() {
  if (!g_bCursorValid) return true;
  ResetCurrentValue();
  IMdlink& md = Mdlink();
  const int h = g_Session.hData;
  const int f = g_Session.lField;

  bool good = true;
  g_Session.iFieldLength = md.MdDataFieldLengthCurrent(h, f);
  if (g_Session.iFieldLength == -1) good = false;
  // The type is asked whatever the length said, so no earlier value's type is kept.
  g_Session.iValueType = md.MdDataFieldTypeCurrent(h, f);
  if (g_Session.iValueType == -1) good = false;
  if (!good && md.MdDataNumFields(h) == g_Session.iFields) good = true;

  if (good && md.MdDataFieldHasValue(h, f) == 0) {
    g_Session.bNA = true;
  } else if (good) {
    switch (g_Session.iValueType) {
      case 0: g_Session.bValue = md.MdDataFieldBoolean(h, f); break;
      case 1: g_Session.lValue = md.MdDataFieldDate(h, f); break;
      case 2: {
        QByteArray& id = g_Exec.strIdBuffer;
        id.fill('\0', kIdBufferLength);
        if (md.MdDataFieldID(h, f, id.data(), kIdBufferLength) != 0) break;
        if (id[0] == '\0') {
          g_Session.strValue.clear();
          break;
        }
        g_Session.strValue = RightTrimmed(ValueText(UpToNul(id)).left(kIdLength));
        break;
      }
      case 4: g_Session.lValue = md.MdDataFieldLong(h, f); break;
      case 5: g_Session.sngValue = md.MdDataFieldSingle(h, f); break;
      case 6: g_Session.dblValue = md.MdDataFieldDouble(h, f); break;
      case 7: {
        int rc = ReadStringField();
        if (rc == 4) {
          Say(7801, MsgIcon::Information);
        } else if (rc != 0) {
          break;
        }
        g_Session.strValue = RightTrimmed(ValueText(UpToNul(g_Exec.strStringBuffer)));
        break;
      }
      default: break;
    }
  }
  NormalizeFieldType(g_Session.iValueType);
  return true;
}
