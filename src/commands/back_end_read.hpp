#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "api/client.hpp"
#include "commands/body.hpp"
#include "json/error.hpp"

namespace pelorin::commands {

// Takes a command's arguments in their order, clamps its limits and composes its back-end request.
using Request = std::function<AppResult<api::Call>(const Arguments&)>;

template <class Reply>
using ReplyReader = Result<Reply, json::Error> (*)(std::string_view);
template <class Reply>
using ResultWriter = std::string (*)(const Reply&);

// The commands that are one back-end GET each: compose the request, send it, read the reply as its
// record or list and answer it written back, unchanged and in the back-end's order.
template <class Reply>
Handler back_end_read(AppState& state, Request request, ReplyReader<Reply> read, ResultWriter<Reply> write) {
  return bind_body(
      state,
      [request = std::move(request), read, write](AppState& s, const Arguments& args, std::stop_token stop) -> Outcome {
        auto call = request(args);
        if (!call) return fail(std::move(call).error());
        auto reply = s.api_client.fetch<Reply>(call.value(), read, std::move(stop));
        if (!reply) return fail(std::move(reply).error());
        return write(reply.value());
      });
}

}  // namespace pelorin::commands
