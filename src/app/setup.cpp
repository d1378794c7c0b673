/*
 * Hands the shell a dispatcher built from an installation-configured back-end client, a fresh Riot
 * client, and the context's data folder and events.
 */
#include "app/setup.hpp"

#include "api/client.hpp"
#include "commands/app_commands.hpp"
#include "riot/client.hpp"

namespace pelorin::app {

std::unique_ptr<commands::Dispatcher> setup_hook(shell::SetupContext& context) {
  return std::make_unique<commands::AppCommands>(api::ApiClient::from_installation(), riot::RiotClient(),
                                                 context.data_directory, context.events);
}

}  // namespace pelorin::app
