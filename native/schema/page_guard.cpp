#include "schema/page_guard.h"

#include <sqlite3.h>

#include <initializer_list>

namespace sql {
namespace {

bool isOneOf(const char* name, std::initializer_list<const char*> names) {
  if (name == nullptr) return false;
  for (const char* candidate : names)
    if (sqlite3_stricmp(name, candidate) == 0) return true;
  return false;
}

// Set while preparePageStatement prepares on this thread: the authorizer runs inside the prepare,
// on the same thread, and a connection is used by one thread at a time.
thread_local bool preparingPageText = false;

// What the page's own statement may not do, though SQLite's own statements may.
bool isSchemaOrTransactionChange(int action) {
  switch (action) {
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_ATTACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ANALYZE:  // writes the planner's statistics, making their table when missing
      return true;
    default:
      return false;
  }
}

int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  if (preparingPageText && isSchemaOrTransactionChange(action)) return SQLITE_DENY;
  switch (action) {
    case SQLITE_ATTACH:
      // A plain VACUUM copies through an attached database without a file name; an attached
      // file (VACUUM INTO among them) is another file. A name that is not a literal comes as null.
      return first != nullptr && first[0] == '\0' ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      // Reading a pragma stays allowed; an argument sets it, unless it names what to read.
      // optimize takes none, and runs ANALYZE as SQLite's own statement.
      if (isOneOf(first, {"optimize"})) return SQLITE_DENY;
      return second == nullptr ||
                     isOneOf(first, {"table_info", "table_xinfo", "index_info", "index_xinfo", "index_list",
                                     "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check"})
                 ? SQLITE_OK
                 : SQLITE_DENY;
    case SQLITE_FUNCTION:
      // fts3_tokenizer hands out and accepts raw pointers.
      return isOneOf(second, {"fts3_tokenizer", "load_extension"}) ? SQLITE_DENY : SQLITE_OK;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

int guardAgainstThePage(sqlite3* db) {
  int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_set_authorizer(db, authorize, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxPageValueBytes));
  return rc;
}

int preparePageStatement(sqlite3* db, const char* text, int bytes, sqlite3_stmt** statement, const char** tail) {
  struct Marked {
    Marked() { preparingPageText = true; }
    ~Marked() { preparingPageText = false; }
  } marked;
  return sqlite3_prepare_v3(db, text, bytes, 0, statement, tail);
}

void withoutPageGuard(sqlite3* db, const std::function<void()>& job) {
  struct Restore {
    sqlite3* db;
    ~Restore() { sqlite3_set_authorizer(db, authorize, nullptr); }
  } restore{db};
  sqlite3_set_authorizer(db, nullptr, nullptr);
  job();
}

}  // namespace sql
