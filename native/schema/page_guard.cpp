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

int authorize(void*, int action, const char* first, const char* second, const char*, const char*) {
  switch (action) {
    case SQLITE_ATTACH:
      // A plain VACUUM copies through an attached database without a file name; an attached
      // file (VACUUM INTO among them) is another file. A name that is not a literal comes as null.
      return first != nullptr && first[0] == '\0' ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_DETACH:
      return SQLITE_DENY;
    case SQLITE_PRAGMA:
      // Reading a pragma stays allowed; an argument sets it, unless it names what to read.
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

void refuseTokenizer(sqlite3_context* context, int, sqlite3_value**) {
  sqlite3_result_error(context, "fts3_tokenizer is not allowed", -1);
}

// The authorizer sees only the calls that a statement makes directly, not one inside the DEFAULT
// of a temporary table, which runs when a row is inserted: such a call meets this stand-in.
int replaceTokenizerFunction(sqlite3* db) {
  int rc = SQLITE_OK;
  for (int arguments : {1, 2}) {
    if (rc == SQLITE_OK)
      rc = sqlite3_create_function_v2(db, "fts3_tokenizer", arguments, SQLITE_ANY | SQLITE_DIRECTONLY, nullptr,
                                      refuseTokenizer, nullptr, nullptr, nullptr);
  }
  return rc;
}

}  // namespace

int guardAgainstThePage(sqlite3* db) {
  int rc = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  if (rc == SQLITE_OK) rc = replaceTokenizerFunction(db);
  if (rc == SQLITE_OK) rc = sqlite3_set_authorizer(db, authorize, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(kMaxPageValueBytes));
  return rc;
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
