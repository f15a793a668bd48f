// Record navigation of a dynaset: records are read from the driver as the cursor first
// reaches them and kept, so the cursor can move back and return to the first record.
#include "Connection.h"
#include "Dao.h"
#include "Statement.h"

namespace dao {

namespace {

// Counts bytes for a binary column and wide characters for a text column, whose buffer has one
// element more for the nul that the driver writes.
constexpr std::size_t kChunkChars = 4096;

bool IsBinary(int type) { return type == dbBinary || type == dbLongBinary; }

// Reads one column of the current row; false and *diagnostic when the driver fails.
bool ReadColumn(SQLHSTMT statement, SQLUSMALLINT column, const Field& field, QVariant& value, QString* diagnostic) {
  // Binary values are gathered in pieces: SQLGetData continues where the last call on the same
  // column stopped. A blob of 10,000 bytes arrives as 4096, 4096 and 1808.
  if (IsBinary(field.type)) {
    QByteArray bytes;
    std::vector<char> buffer(kChunkChars);
    for (;;) {
      SQLLEN indicator = 0;
      SQLRETURN rc = SQLGetData(statement, column, SQL_C_BINARY, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                                &indicator);
      if (rc == SQL_NO_DATA) break;
      if (!odbc::Succeeded(rc)) {
        *diagnostic = odbc::DiagText(SQL_HANDLE_STMT, statement);
        return false;
      }
      // A database NULL becomes a null QVariant, which callers can tell from an empty value.
      if (indicator == SQL_NULL_DATA) {
        value = QVariant();
        return true;
      }
      // The indicator holds the bytes left before this call, not the bytes delivered, so a full
      // buffer is taken while it exceeds the buffer. Testing the size as well as the return code
      // keeps an unrelated warning from causing another read.
      const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                        (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(buffer.size()));
      const SQLLEN got = more ? static_cast<SQLLEN>(buffer.size()) : indicator;
      bytes.append(buffer.data(), static_cast<qsizetype>(got));
      if (!more) break;
    }
    value = bytes;
    return true;
  }
  QString text;
  std::vector<SQLWCHAR> buffer(kChunkChars + 1, 0);
  const SQLLEN bufferBytes = static_cast<SQLLEN>(buffer.size() * sizeof(SQLWCHAR));
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, buffer.data(), bufferBytes, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!odbc::Succeeded(rc)) {
      *diagnostic = odbc::DiagText(SQL_HANDLE_STMT, statement);
      return false;
    }
    if (indicator == SQL_NULL_DATA) {
      value = QVariant();
      return true;
    }
    // The comparison is >= here, not > as for binary, because the nul needs room too: 4097
    // characters fill the buffer's bytes exactly and are still cut to 4096.
    const bool more = rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= bufferBytes);
    const long chars = more ? static_cast<long>(kChunkChars)
                            : static_cast<long>(indicator / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
    text += odbc::FromWide(buffer.data(), std::min<long>(chars, static_cast<long>(kChunkChars)));
    if (!more) break;
  }
  // Everything that is not binary was fetched as text and is now converted by the field's type.
  // Dates, memos and GUIDs take the default branch and stay as the driver wrote them.
  switch (field.type) {
    case dbBoolean: {
      const QString t = text.trimmed();
      value = !(t.isEmpty() || t == "0" || t.compare("false", Qt::CaseInsensitive) == 0);
      return true;
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
      bool ok = false;
      qlonglong n = text.trimmed().toLongLong(&ok);
      // Text that does not parse as a number is handed on as text instead of being turned into 0.
      value = ok ? QVariant(n) : QVariant(text);
      return true;
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble: {
      bool ok = false;
      double d = text.trimmed().toDouble(&ok);
      value = ok ? QVariant(d) : QVariant(text);
      return true;
    }
    default: value = text; return true;
  }
}

Error NoCurrentRecord() { return Error{kNoCurrentRecord, "No current record"}; }
Error Closed() { return Error{kObjectClosed, "The dynaset has been closed"}; }

}  // namespace

// Fetches nothing yet; OpenRecordset asks for row 0 afterwards. The shared connection is held
// because the Statement's destructor reaches back into it through a plain pointer.
Recordset::Recordset(std::shared_ptr<Connection> connection, std::unique_ptr<Statement> statement,
                     std::vector<Field> fields)
    : connection_(std::move(connection)), statement_(std::move(statement)), fields_(std::move(fields)) {}

// Defined here, where Statement is a complete type, as its unique_ptr needs for deletion.
Recordset::~Recordset() = default;

// Leaves no rows with complete_ set, so Eof and Bof both hold; closed_ is what lets the errors
// tell a closed dynaset from an empty one.
void Recordset::Close() {
  statement_.reset();
  complete_ = true;
  closed_ = true;
  rows_.clear();
  position_ = 0;
}

// Makes record row available when the table has it; complete_ tells when it has not.
bool Recordset::EnsureRow(std::size_t row, Error& error) {
  if (closed_) {
    error = Closed();
    return false;
  }
  // Rows are fetched strictly in order until the wanted index exists: with one row kept, asking
  // for row 2 fetches two more. Running out of rows still returns true, so callers must check
  // rows_ or Eof.
  while (rows_.size() <= row && !complete_) {
    // The connection holds the address of the statement's handle and can free it first; a null
    // handle here is therefore reported as closed.
    if (!statement_ || !statement_->ok()) {
      error = Closed();
      return false;
    }
    SQLRETURN rc = SQLFetch(statement_->handle());
    // The statement is released as soon as the result ends; the kept rows stay readable without
    // it.
    if (rc == SQL_NO_DATA) {
      complete_ = true;
      statement_.reset();
      break;
    }
    if (!odbc::Succeeded(rc)) {
      error = Error{kOdbcCallFailed, "ODBC call failed: " + odbc::DiagText(SQL_HANDLE_STMT, statement_->handle())};
      return false;
    }
    // The row is built aside and appended only when every column has been read, so rows_ never
    // holds a partial record. ODBC numbers columns from 1, hence c + 1.
    std::vector<QVariant> values(fields_.size());
    for (std::size_t c = 0; c < fields_.size(); ++c) {
      QString diagnostic;
      if (!ReadColumn(statement_->handle(), static_cast<SQLUSMALLINT>(c + 1), fields_[c], values[c], &diagnostic)) {
        error = Error{kOdbcCallFailed, "ODBC call failed: " + diagnostic};
        return false;
      }
    }
    rows_.push_back(std::move(values));
  }
  return true;
}

// The count of kept rows means the end only once complete_ is set; before that, more rows may
// follow.
bool Recordset::Eof() const { return complete_ && position_ >= static_cast<long>(rows_.size()); }

bool Recordset::Bof() const { return position_ < 0 || (complete_ && rows_.empty()); }

bool Recordset::MoveFirst(Error& error) {
  error = {};
  if (!EnsureRow(0, error)) return false;
  if (rows_.empty()) {
    error = NoCurrentRecord();
    return false;
  }
  position_ = 0;
  return true;
}

bool Recordset::MoveNext(Error& error) {
  error = {};
  if (closed_) {
    error = Closed();
    return false;
  }
  if (Eof()) {
    error = NoCurrentRecord();
    return false;
  }
  // The target row is fetched before the cursor moves, so a failed fetch leaves position_ alone.
  // Leaving the last of three rows asks for row 3, sets complete_ and succeeds with position_ 3,
  // which is Eof; only the next call fails.
  if (!EnsureRow(static_cast<std::size_t>(position_ + 1), error)) return false;
  ++position_;
  return true;
}

bool Recordset::MovePrevious(Error& error) {
  error = {};
  if (closed_) {
    error = Closed();
    return false;
  }
  if (position_ < 0) {
    error = NoCurrentRecord();
    return false;
  }
  // Needs no fetch, since earlier rows are kept. From the first record this gives -1, which is Bof
  // and still a success; a further call fails.
  --position_;
  return true;
}

bool Recordset::MoveLast(Error& error) {
  error = {};
  if (closed_) {
    error = Closed();
    return false;
  }
  while (!complete_) {
    // Asks for one row beyond those kept on each turn, so the whole remaining table is read into
    // memory.
    if (!EnsureRow(rows_.size(), error)) return false;
  }
  if (rows_.empty()) {
    error = NoCurrentRecord();
    return false;
  }
  position_ = static_cast<long>(rows_.size()) - 1;
  return true;
}

QVariant Recordset::Value(int index, Error& error) const {
  error = {};
  // Also catches a closed dynaset, whose rows are gone. A NULL field returns a null QVariant with
  // no error, so callers must look at error to tell it from a failure.
  if (position_ < 0 || position_ >= static_cast<long>(rows_.size())) {
    error = closed_ ? Closed() : NoCurrentRecord();
    return {};
  }
  if (index < 0 || static_cast<std::size_t>(index) >= fields_.size()) {
    error = Error{kOdbcCallFailed, QString("There is no field %1").arg(index)};
    return {};
  }
  return rows_[static_cast<std::size_t>(position_)][static_cast<std::size_t>(index)];
}

}  // namespace dao
