#pragma once

namespace pelorin {

// Process start-up: installs logging, builds the application and runs its event loop.
int run(int argc, char** argv);

}  // namespace pelorin
