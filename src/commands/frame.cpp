/*
 * Reads one invocation's JSON arguments by key and runs each command on its own task. Arguments
 * parses the payload once; every accessor goes through find, and the first bad key throws
 * ArgumentError from refuse. TaskDispatcher finds the name in its table and spawns a task that
 * builds the Arguments, runs the handler and answers. An ArgumentError becomes an error answer,
 * and the runner's failure callback answers with its own text.
 */
#include "commands/frame.hpp"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>

#include "json/json.hpp"

namespace pelorin::commands {

Arguments::Arguments(std::string_view command, std::string_view args_json) : command_(command) {
  // A payload that does not parse leaves object_ empty. Construction never fails; the first key
  // read then refuses.
  if (auto parsed = json::parse_value(args_json)) object_ = std::move(parsed).value();
}

void Arguments::refuse(std::string_view key, std::string_view why) const {
  throw ArgumentError{"invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + std::string(why)};
}

const nlohmann::json* Arguments::find(std::string_view key) const {
  if (!object_) refuse(key, "the arguments are not JSON");
  // JSON that is not an object, such as an array, makes every key look absent: text refuses it as
  // missing, and the optional readers give nothing.
  if (!object_->is_object()) return nullptr;
  const auto found = object_->find(key);
  return found == object_->end() ? nullptr : &*found;
}

std::string Arguments::text(std::string_view key) const {
  const auto* value = find(key);
  if (value == nullptr || value->is_null()) refuse(key, "missing required key " + std::string(key));
  if (!value->is_string()) refuse(key, "invalid type: expected a string");
  return value->get<std::string>();
}

std::optional<std::string> Arguments::optional_text(std::string_view key) const {
  const auto* value = find(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) refuse(key, "invalid type: expected a string");
  return value->get<std::string>();
}

std::optional<std::int64_t> Arguments::optional_integer(std::string_view key) const {
  const auto* value = find(key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  // nlohmann stores non-negative integers as unsigned, so they land in the next branch. For
  // example, 5 gives 5 and 2^63 is refused; a float such as 5.0 is refused too.
  if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return static_cast<std::int64_t>(value->get<std::uint64_t>());
  }
  refuse(key, "invalid type: expected a signed 64-bit integer");
}

std::int64_t clamp_limit(std::optional<std::int64_t> value, Limit limit) {
  if (!value) return limit.fallback;
  // With {fallback 20, highest 100}: none gives 20, -3 gives 1, 50 gives 50 and 500 gives 100.
  // Without a highest, 500 stays 500.
  const std::int64_t raised = std::max<std::int64_t>(*value, 1);
  return limit.highest ? std::min(raised, *limit.highest) : raised;
}

Answer answer_error(const AppError& error) { return {false, write_app_error(error)}; }

TaskDispatcher::TaskDispatcher(std::vector<Command> table, runtime::TaskRunner& runner)
    : table_(std::move(table)), runner_(runner) {}

bool TaskDispatcher::dispatch(std::string_view name, std::string_view args_json, Reply reply) {
  const auto command = std::find_if(table_.begin(), table_.end(), [name](const Command& c) { return c.name == name; });
  if (command == table_.end()) return false;

  // Shared between the body and the exception path; whichever comes first answers, and only once.
  struct OnceReply {
    explicit OnceReply(Reply r) : reply(std::move(r)) {}
    Reply reply;
    std::atomic<bool> answered{false};
    void operator()(Answer answer) {
      if (!answered.exchange(true)) reply(std::move(answer));
    }
  };
  // The reply is shared between the task body and the failure callback, so whichever runs first
  // answers and the other is dropped.
  auto shared_reply = std::make_shared<OnceReply>(std::move(reply));
  runner_.spawn(
      [handler = command->handler, name = command->name, args = std::string(args_json),
       shared_reply](std::stop_token stop) {
        Answer answer;
        try {
          answer = handler(Arguments(name, args), stop);
        } catch (const ArgumentError& error) {
          answer = answer_error(AppError::Other{error.text});
        }
        (*shared_reply)(std::move(answer));
      },
      [shared_reply](std::string text) { (*shared_reply)(answer_error(AppError::Other{std::move(text)})); });
  return true;
}

}  // namespace pelorin::commands
