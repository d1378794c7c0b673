/*
 * Defines the five request writers, each turning one request record into JSON text through
 * json::write and the key tables in requests.hpp; this set has no readers.
 */
#include "api/records/requests.hpp"

#include "json/json.hpp"

namespace pelorin::api {

std::string write_player_sync_request(const PlayerSyncRequest& value) { return json::write(value); }
std::string write_identity_sync_request(const IdentitySyncRequest& value) {
  return json::write(value);
}
std::string write_merge_request(const MergeRequest& value) { return json::write(value); }
std::string write_consolidate_request(const ConsolidateRequest& value) {
  return json::write(value);
}
std::string write_exists_batch_request(const ExistsBatchRequest& value) {
  return json::write(value);
}

}  // namespace pelorin::api
