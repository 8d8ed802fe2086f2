#pragma once

#include <memory>

#include "schema/sql_command_set.h"
#include "shell/bridge/command_set.h"

namespace shell {

// The "sql" set over `database`: load, select, execute and close with the page's arguments
// (`db`, `query`, `values`), and the cursors: open_cursor (as select), fetch_rows (`cursor`,
// `rows`) and close_cursor (`cursor`). Each runs on a blocking worker, since they may wait seconds
// for a lock or a connection. A page load closes the cursors of the page before; the exit request
// interrupts the running statements; the exit event closes every pool and waits for them.
CommandSet sqlCommandSet(std::shared_ptr<sql::SqlCommandSet> database);

}  // namespace shell
