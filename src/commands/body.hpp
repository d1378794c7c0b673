#pragma once

#include <functional>
#include <stop_token>
#include <string>

#include "commands/app_state.hpp"
#include "commands/frame.hpp"
#include "riot/error.hpp"

namespace pelorin::commands {

// What a body gives: its result already written as JSON text, or the error that ended it.
using Outcome = AppResult<std::string>;
using Body = std::function<Outcome(AppState&, const Arguments&, std::stop_token)>;

// The frame around a body: it answers the result, or the error's message as a JSON string.
inline Handler bind_body(AppState& state, Body body) {
  return [&state, body = std::move(body)](const Arguments& args, std::stop_token stop) -> Answer {
    auto outcome = body(state, args, std::move(stop));
    if (!outcome) return answer_error(outcome.error());
    return {true, std::move(outcome).value()};
  };
}

}  // namespace pelorin::commands
