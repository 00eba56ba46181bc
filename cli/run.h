#pragma once
// The whole program behind main(), so that it can be driven from tests as well.

#include "cli/exit_status.h"

namespace pixmond::cli {

// Returns one of the statuses of exit_status.h, or 128 + a signal for an interrupted batch.
int Main(int argc, char** argv);

}  // namespace pixmond::cli
