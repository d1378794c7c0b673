#pragma once

#include <string>
#include <string_view>

namespace pelorin::runtime {

// Events for the page (such as "crawl:progress"), delivered in the order they are emitted.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view event, std::string payload_json) = 0;
};

}  // namespace pelorin::runtime
