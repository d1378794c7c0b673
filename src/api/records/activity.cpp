/*
 * Instantiates the JSON reader and writer for a whole ActivityTimeline by calling the generic
 * json::read and json::write templates.
 */
#include "api/records/activity.hpp"

#include "json/json.hpp"

namespace pelorin::api {

Result<ActivityTimeline, json::Error> read_activity_timeline(std::string_view body) {
  return json::read<ActivityTimeline>(body);
}
std::string write_activity_timeline(const ActivityTimeline& value) { return json::write(value); }

}  // namespace pelorin::api
