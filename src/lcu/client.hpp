#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "lcu/lockfile.hpp"
#include "riot/error.hpp"

namespace pelorin::lcu {

// One authenticated GET on the League client's local interface with a client of its own: the
// 2xx body, nothing for a 404 (whose body is not read), or the error text the page shows. A stop
// request aborts it: "cancelled".
AppResult<std::optional<std::string>> lcu_get_body(const LockfileInfo& lockfile, std::string_view path,
                                                   std::stop_token stop = {});

// lcu_get_body, decoded as T with the strict reader.
template <class T>
AppResult<std::optional<T>> lcu_get(const LockfileInfo& lockfile, std::string_view path, std::stop_token stop = {}) {
  auto body = lcu_get_body(lockfile, path, std::move(stop));
  if (!body.ok()) return fail(std::move(body).error());
  if (!body->has_value()) return std::optional<T>{};
  auto record = json::read<T>(**body);
  // The reader's own message stays out of the text, as for every other decoding failure.
  if (!record) return fail(AppError::Other{"LCU JSON: error decoding response body"});
  return std::optional<T>{std::move(record).value()};
}

}  // namespace pelorin::lcu
