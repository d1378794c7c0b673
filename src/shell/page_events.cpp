/*
 * emit queues copies of name and payload; deliver_ is checked only when the task runs.
 */
#include "shell/page_events.hpp"

namespace pelorin::shell {

void PageEvents::emit(std::string_view event, std::string payload_json) {
  queue_.post([this, name = std::string(event), payload = std::move(payload_json)] {
    if (deliver_) deliver_(name, payload);
  });
}

}  // namespace pelorin::shell
