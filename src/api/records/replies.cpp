/*
 * Defines the three reply readers, each parsing a whole back-end reply body with json::read into
 * its record or a json::Error.
 */
#include "api/records/replies.hpp"

#include "json/json.hpp"

namespace pelorin::api {

Result<MergeResponse, json::Error> read_merge_response(std::string_view body) {
  return json::read<MergeResponse>(body);
}
Result<ConsolidateResponse, json::Error> read_consolidate_response(std::string_view body) {
  return json::read<ConsolidateResponse>(body);
}
Result<Response, json::Error> read_exists_batch_response(std::string_view body) {
  return json::read<Response>(body);
}

}  // namespace pelorin::api
