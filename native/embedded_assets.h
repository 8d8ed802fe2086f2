#pragma once

#include "context/embedded_asset_table.h"

namespace brellin_lib {

// The table generated at build time from the interface's build output (dist/). Cheap to call:
// the returned table only points at static data. Any thread.
context::EmbeddedAssetTable embeddedAssetTable();

}  // namespace brellin_lib
