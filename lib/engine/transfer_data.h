#pragma once

#include "automation/variant.h"
#include "engine/engine_context.h"

namespace kx {

// Performs the operation that the run's settings choose and returns its result: 0, or
// -1 once a failure is recorded. The control has brought Channels up to date first.
// Which operation runs depends only on the function and the type, never on the entry
// point.
Variant TransferData(EngineContext& context);

}  // namespace kx
