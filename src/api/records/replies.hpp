#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/result.hpp"
#include "json/error.hpp"
#include "json/record.hpp"

namespace pelorin::api {

// Reply of the merge of one player into another.
struct MergeResponse {
  std::int64_t matches_rerouted = 0;

  bool operator==(const MergeResponse&) const = default;
};

// Reply of the Riot ID consolidation.
struct ConsolidateResponse {
  std::int64_t merged_puuids = 0;
  std::int64_t matches_rerouted = 0;

  bool operator==(const ConsolidateResponse&) const = default;
};

// Reply of the exists-batch query: the asked ids the back-end already holds.
struct Response {
  std::vector<std::string> existing;

  bool operator==(const Response&) const = default;
};

// Whole documents: the reply bodies the back-end client reads and the texts the commands
// return. Defined out of line so the record tables are instantiated once.
Result<MergeResponse, json::Error> read_merge_response(std::string_view body);
Result<ConsolidateResponse, json::Error> read_consolidate_response(std::string_view body);
Result<Response, json::Error> read_exists_batch_response(std::string_view body);

}  // namespace pelorin::api

namespace pelorin {

template <>
struct json::Record<api::MergeResponse> {
  using T = api::MergeResponse;
  static constexpr std::string_view name = "MergeResponse";
  static constexpr auto fields =
      std::make_tuple(json::required("matchesRerouted", &T::matches_rerouted));
};

template <>
struct json::Record<api::ConsolidateResponse> {
  using T = api::ConsolidateResponse;
  static constexpr std::string_view name = "ConsolidateResponse";
  static constexpr auto fields =
      std::make_tuple(json::required("mergedPuuids", &T::merged_puuids),
                      json::required("matchesRerouted", &T::matches_rerouted));
};

template <>
struct json::Record<api::Response> {
  using T = api::Response;
  static constexpr std::string_view name = "Response";
  static constexpr auto fields = std::make_tuple(json::required("existing", &T::existing));
};

}  // namespace pelorin
