#pragma once

#include <memory>

#include "schema/sql_command_set.h"
#include "shell/bridge/command_set.h"

namespace shell {

// The "sql" set over `database`: load, select, execute and close with the page's arguments
// (`db`, `query`, `values`), each on a blocking worker, since they may wait seconds for a lock or
// a connection. The exit request interrupts the running statements; the exit event closes every
// pool and waits for them.
CommandSet sqlCommandSet(std::shared_ptr<sql::SqlCommandSet> database);

}  // namespace shell
