#include "commands/app_commands.hpp"

#include "commands/table.hpp"

namespace pelorin::commands {

AppCommands::AppCommands(api::ApiClient api, riot::RiotClient riot, Result<std::filesystem::path, std::string> data_dir,
                         runtime::EventSink& events)
    : state_(std::move(api), std::move(riot), std::move(data_dir), events),
      dispatcher_(command_table(state_), runner_) {
  // Nothing can be dispatched before this constructor returns, so no command sees the slot unfilled.
  load_stored_api_key(state_);
}

}  // namespace pelorin::commands
