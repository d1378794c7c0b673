#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/event_sink.hpp"
#include "shell/main_queue.hpp"

namespace pelorin::shell {

// The event sink the commands emit into. Events cross to the main thread through the one queue, so
// they reach the page in the order they were emitted; with no page attached they are dropped.
class PageEvents final : public runtime::EventSink {
 public:
  // Runs on the main thread with the event's name and its JSON payload text.
  using Deliver = std::function<void(const std::string& event, const std::string& payload_json)>;

  explicit PageEvents(MainQueue& queue) : queue_(queue) {}

  // Main thread only.
  void attach(Deliver deliver) { deliver_ = std::move(deliver); }

  void emit(std::string_view event, std::string payload_json) override;

 private:
  MainQueue& queue_;
  Deliver deliver_;  // touched only on the main thread
};

}  // namespace pelorin::shell
