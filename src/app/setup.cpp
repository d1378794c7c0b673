#include "app/setup.hpp"

namespace pelorin::app {
namespace {

// Until the command set is wired in here, the page's every command name is unknown and refused.
class NoCommands final : public commands::Dispatcher {
 public:
  bool dispatch(std::string_view, std::string_view, commands::Reply) override { return false; }
};

}  // namespace

std::unique_ptr<commands::Dispatcher> setup_hook(shell::SetupContext&) { return std::make_unique<NoCommands>(); }

}  // namespace pelorin::app
