#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/dispatch.hpp"
#include "riot/error.hpp"
#include "runtime/tasks.hpp"

namespace pelorin::commands {

// An argument that cannot be taken: the invocation is answered with this text and does nothing else.
struct ArgumentError {
  std::string text;
};

// The arguments of one invocation, read by key in the order the command declares them. The first
// argument that cannot be taken throws ArgumentError, which the frame turns into the answer.
class Arguments {
 public:
  Arguments(std::string_view command, std::string_view args_json);

  std::string text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  std::optional<std::int64_t> optional_integer(std::string_view key) const;

 private:
  [[noreturn]] void refuse(std::string_view key, std::string_view why) const;
  const nlohmann::json* find(std::string_view key) const;

  std::string command_;
  std::optional<nlohmann::json> object_;  // nothing: the payload was not JSON
};

struct Limit {
  std::int64_t fallback;
  std::optional<std::int64_t> highest;
};

// None gives the fallback unchanged; a value is raised to 1 and, where there is one, cut to the highest.
std::int64_t clamp_limit(std::optional<std::int64_t> value, Limit limit);

Answer answer_error(const AppError& error);

// A command's body: takes its arguments, does its work and gives the answer.
using Handler = std::function<Answer(const Arguments&, std::stop_token)>;

struct Command {
  std::string_view name;
  Handler handler;
};

// Matches the name byte for byte against the table and runs the body on a task of its own.
class TaskDispatcher final : public Dispatcher {
 public:
  TaskDispatcher(std::vector<Command> table, runtime::TaskRunner& runner);
  bool dispatch(std::string_view name, std::string_view args_json, Reply reply) override;

 private:
  std::vector<Command> table_;
  runtime::TaskRunner& runner_;
};

}  // namespace pelorin::commands
