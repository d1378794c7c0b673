#pragma once

#include <cstddef>

namespace pelorin {

// The configuration is built on a thread of its own with this stack.
inline constexpr std::size_t kConfigStackBytes = 8 * 1024 * 1024;
// Exit status of every fatal stop of start-up.
inline constexpr int kFatalExit = 101;

// Process start-up: installs logging, assembles the shell, builds the configuration on its own
// thread and runs the event loop on this one. "--automation" lets WebDriver sessions drive the window.
int run(int argc, char** argv);

}  // namespace pelorin
