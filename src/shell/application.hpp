#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/dispatch.hpp"
#include "core/result.hpp"
#include "runtime/event_sink.hpp"
#include "shell/app_context.hpp"

namespace pelorin::shell {

// What the setup step gets from the shell while the application is built.
struct SetupContext {
  runtime::EventSink& events;          // where commands emit events for the page
  // $XDG_DATA_HOME/<identifier>, created 0700; or why it cannot be used (the program still runs).
  Result<std::filesystem::path, std::string> data_directory;
};

// Runs once, on the main thread, before the event loop delivers any command; returns the command
// handler. Returning nothing is a failure to build the application.
using SetupStep = std::function<std::unique_ptr<commands::Dispatcher>(SetupContext&)>;

// The shell's plug-ins and steps, registered before it runs.
struct Assembly {
  bool link_opener = false;      // the page script that hands external link clicks to the system
  bool settings_store = false;   // the application's data directory for the settings store
  SetupStep setup;
};

struct RunOptions {
  bool automation = false;  // accept WebDriver sessions
  // The web-font service the page document names in place of the public one.
  std::optional<std::string> font_service;
};

// Builds the application (window, page, bridge, setup step) and runs the event loop on the calling
// thread until the window closes. Returns the reason when the application could not be built.
std::optional<std::string> run_application(const AppContext& context, Assembly assembly, RunOptions options);

}  // namespace pelorin::shell
