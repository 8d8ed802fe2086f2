/*
 * Starts the program and never returns. runWith registers the opener, fs, dialog and sql command
 * sets on a shell builder. It then builds the application context on a separate thread with an 8
 * MiB stack and passes it to the builder's run loop. The process exits with the loop's status. The
 * fs and dialog sets share one SavePanelPaths object. Every start-up failure goes through fatal,
 * which prints to standard error and exits with status 101.
 */
#include "app.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "context/app_configuration.h"
#include "context/app_identity.h"
#include "embedded_assets.h"
#include "migrations.h"
#include "schema/sql_command_set.h"
#include "shell/commands/fs_commands.h"
#include "shell/commands/sql_commands.h"
#include "shell/scopes/path_scope.h"
#include "shell/window/app_builder.h"

namespace brellin_lib {
namespace {

// 8 × 1024 × 1024 = 8,388,608 bytes; the failure message below says 8MiB, so keep the two in step.
constexpr std::size_t kContextThreadStack = 8u * 1024 * 1024;

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(101);
}

// Sits on the caller's stack and carries the asset table into the thread and the result back out;
// the join keeps it alive for the thread's whole run.
struct ContextJob {
  context::EmbeddedAssetTable assets;
  std::optional<context::Result<context::ApplicationContext>> result;
};

// The context is built on a thread of its own with a large stack, as the shell's start-up
// expects; the main thread only waits for it.
context::ApplicationContext buildContextOnItsThread(context::EmbeddedAssetTable assets) {
  ContextJob job{std::move(assets), std::nullopt};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // pthread calls return an error number rather than setting errno, which is why strerror(failed)
  // is used below; if the stack size is refused, no thread is created.
  int failed = pthread_attr_setstacksize(&attributes, kContextThreadStack);
  pthread_t thread{};
  if (!failed)
    failed = pthread_create(
        &thread, &attributes,
        [](void* data) -> void* {
          auto& job = *static_cast<ContextJob*>(data);
          // glibc limits thread names to 15 characters plus the terminator; "contextCreation" is
          // exactly 15.
          pthread_setname_np(pthread_self(), "contextCreation");
          job.result.emplace(context::buildApplicationContext(std::move(job.assets)));
          return nullptr;
        },
        &job);
  pthread_attr_destroy(&attributes);
  if (failed) fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(failed));
  pthread_join(thread, nullptr);

  // The thread always emplaces a result, and the join makes that write visible here, so the
  // optional is engaged.
  if (!job.result->ok()) {
    std::fprintf(stderr, "%s\n", job.result->error().c_str());
    fatal("failed to create the generated application context");
  }
  return std::move(*job.result).value();
}

std::shared_ptr<sql::SqlCommandSet> database() {
  // For the whole process: many large statements at once would otherwise take all memory.
  if (auto limited = sql::limitSqliteHeap(sql::kSqliteHeapLimitBytes); !limited.ok()) {
    // A failed heap limit only produces a warning; start-up goes on.
    sql::warnOnStandardError(limited.error());
  }
  sql::SqlCommandSetOptions options;
  // The directory is computed when this lambda is called, not here.
  options.configDirectory = [] { return sql::userConfigDirectory(quorvex::kApplicationIdentifier); };
  auto database = std::make_shared<sql::SqlCommandSet>(std::move(options));
  // Nothing is opened here: the interface's first load creates and migrates the file.
  registerDatabase(*database);
  return database;
}

}  // namespace

void run() { runWith({}); }

void runWith(StartupOverrides overrides) {
  auto savedPaths = std::make_shared<shell::SavePanelPaths>();
  shell::AppBuilder builder;
  // value_or falls back to the system implementation when no override is given; its argument is
  // evaluated either way.
  builder.registerCommandSet(shell::openerCommandSet(overrides.launchUri.value_or(shell::systemUriLauncher()),
                                                     overrides.revealItem.value_or(shell::systemItemRevealer())));
  builder.registerCommandSet(shell::fsCommandSet(savedPaths, shell::userScopeFolders()));
  builder.registerCommandSet(shell::dialogCommandSet(overrides.savePanel.value_or(shell::nativeSavePanel()),
                                                     shell::nativeMessageBox(), savedPaths));
  builder.registerCommandSet(shell::sqlCommandSet(database()));

  // Runs after database(), so the heap limit is already set when the context thread starts.
  context::ApplicationContext application = buildContextOnItsThread(embeddedAssetTable());
  auto status = builder.run(std::move(application), std::move(overrides.hooks));
  if (!status) fatal("error while running application: " + status.error());
  std::exit(status.value());
}

}  // namespace brellin_lib
