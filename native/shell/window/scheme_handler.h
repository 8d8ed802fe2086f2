#pragma once

#include <webkit2/webkit2.h>

#include "context/embedded_asset_table.h"
#include "shell/bridge/worker_pool.h"
#include "shell/window/ipc_bridge.h"

namespace shell {

// Serves the application's scheme: POSTs to the command path go to `bridge`, every other
// request of quorvex://localhost is answered from `assets`, decompressed on a worker so the
// main thread never waits for Brotli. Requests for another host are refused. The scheme is
// registered secure and CORS-enabled, so module scripts with crossorigin load. `assets`,
// `workers` and `bridge` must outlive `context`. Main thread; before any view exists.
void registerAppScheme(WebKitWebContext* context, const context::EmbeddedAssetTable& assets, WorkerPool& workers,
                       IpcBridge& bridge);

}  // namespace shell
