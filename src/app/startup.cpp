/*
 * Turns command-line arguments and the environment into run options, builds the application
 * context inside core::run_with_stack, and hands the context and assembly to
 * shell::run_application; every failure prints to standard error and returns kFatalExit.
 */
#include "app/startup.hpp"

#include <iostream>
#include <optional>
#include <string_view>

#include "app/setup.hpp"
#include "core/logging.hpp"
#include "core/stack_thread.hpp"
#include "http/client.hpp"
#include "shell/app_context.hpp"
#include "shell/application.hpp"
#include "shell/font_service.hpp"

namespace pelorin {

int run(int argc, char** argv) {
  log::install(log::filter_from_environment(), log::colour_from_environment());
  http::global_init();
  log::info("pelorin_lib", "starting", {{"version", PELORIN_VERSION}});

  shell::RunOptions options;
  options.font_service = shell::font_service_from_environment();
  for (int i = 1; i < argc; ++i) {
    // Any argument equal to --automation sets the flag; every other argument is ignored.
    if (std::string_view(argv[i]) == "--automation") options.automation = true;
  }

  // In this order: the link opener, the settings store, the setup step; the setup step returns the
  // command handler.
  shell::Assembly assembly;
  assembly.link_opener = true;
  assembly.settings_store = true;
  assembly.setup = &app::setup_hook;

  // Held in an optional because the context is created only inside the lambda on the other thread
  // and has to outlive it.
  std::optional<shell::AppContext> context;
  const auto outcome = core::run_with_stack(kConfigStackBytes, [&] {
    context.emplace(shell::build_app_context(shell::embedded_assets()));
  });
  switch (outcome.status) {
    case core::ThreadOutcome::Status::NotCreated:
      std::cerr << "unable to create thread with 8MiB stack: " << outcome.error << '\n';
      return kFatalExit;
    case core::ThreadOutcome::Status::Failed:
      std::cerr << "the generated application context failed during its creation: " << outcome.error << '\n';
      return kFatalExit;
    case core::ThreadOutcome::Status::Finished:
      break;
  }

  // Reached only after Finished, so the context has been emplaced; a returned error ends with
  // kFatalExit, and no error ends with 0.
  if (auto error = shell::run_application(*context, std::move(assembly), options)) {
    std::cerr << "error while running the application: " << *error << '\n';
    return kFatalExit;
  }
  return 0;
}

}  // namespace pelorin
