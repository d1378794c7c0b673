#include "shell/bridge.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <exception>
#include <memory>

#include "core/logging.hpp"
#include "json/json.hpp"
#include "shell/permissions.hpp"

namespace pelorin::shell {
namespace {

constexpr std::string_view kTarget = "pelorin_lib::shell::bridge";

struct DepthExceeded {};

struct PendingReply {
  explicit PendingReply(Deliver d) : deliver(std::move(d)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    if (!answered.exchange(true)) deliver(error_envelope("the command ended without an answer"));
  }

  Deliver deliver;
  std::atomic<bool> answered{false};
};

std::string json_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::variant<CommandMessage, MessageError> parse_command_message(std::string_view text) {
  // nlohmann would end the text at a NUL byte and take what follows it for nothing; JSON holds none.
  if (text.find('\0') != std::string_view::npos) return MessageError{"invalid command message: not JSON"};
  nlohmann::json message;
  try {
    // The arguments are read again by the command's own reader: refuse here, by the same limit,
    // any container it would refuse. A container opening at `depth` inside the message is at that
    // level of the arguments (the message's own object is depth 0).
    message = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
      const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                         event == nlohmann::json::parse_event_t::array_start;
      if (opens && static_cast<std::size_t>(depth) > json::max_depth) throw DepthExceeded{};
      return true;
    });
  } catch (const DepthExceeded&) {
    return MessageError{"invalid command message: nested too deeply"};
  } catch (const nlohmann::json::exception&) {
    return MessageError{"invalid command message: not JSON"};
  }
  if (!message.is_object()) return MessageError{"invalid command message: not an object"};
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return MessageError{"invalid command message: no command name"};
  const auto args = message.find("args");
  if (args != message.end() && !args->is_object() && !args->is_null()) {
    return MessageError{"invalid command message: arguments are not an object"};
  }
  const bool has_args = args != message.end() && args->is_object();
  return CommandMessage{cmd->get<std::string>(),
                        has_args ? args->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "{}"};
}

std::string envelope(const commands::Answer& answer) {
  return answer.ok ? R"({"ok":true,"value":)" + answer.json + "}" : R"({"ok":false,"error":)" + answer.json + "}";
}

std::string error_envelope(std::string_view message) { return R"({"ok":false,"error":)" + json_string(message) + "}"; }

commands::Reply reply_once(Deliver deliver) {
  auto pending = std::make_shared<PendingReply>(std::move(deliver));
  return [pending](commands::Answer answer) {
    if (!pending->answered.exchange(true)) pending->deliver(envelope(answer));
  };
}

Bridge::Bridge(commands::Dispatcher& dispatcher, OpenUrl open_url, std::string window_label)
    : dispatcher_(dispatcher), open_url_(std::move(open_url)), window_label_(std::move(window_label)) {}

void Bridge::handle(std::string_view message_text, std::string_view origin, Deliver deliver) {
  auto parsed = parse_command_message(message_text);
  if (auto* error = std::get_if<MessageError>(&parsed)) {
    deliver(error_envelope(error->text));
    return;
  }
  auto& message = std::get<CommandMessage>(parsed);
  // Only the name goes to the log: arguments can carry the Riot key.
  log::debug(kTarget, "invoke", {{"command", message.cmd}});

  std::string url;
  if (message.cmd == "plugin:opener|open_url") {
    const auto args = nlohmann::json::parse(message.args_json);
    if (const auto it = args.find("url"); it != args.end() && it->is_string()) url = it->get<std::string>();
  }
  if (!admit(message.cmd, origin, window_label_, url)) {
    log::warn(kTarget, "command refused", {{"command", message.cmd}, {"origin", std::string(origin)}});
    deliver(error_envelope("command " + message.cmd + " not allowed"));
    return;
  }
  if (message.cmd == "plugin:opener|open_url") {
    open_url_(url);
    deliver(R"({"ok":true,"value":null})");
    return;
  }
  if (message.cmd.starts_with("plugin:")) {
    // Admitted by the table, but this shell carries no such module: the page uses none of them.
    deliver(error_envelope("command " + message.cmd + " not found"));
    return;
  }

  auto reply = reply_once(deliver);
  bool known = false;
  try {
    known = dispatcher_.dispatch(message.cmd, message.args_json, reply);
  } catch (const std::exception& e) {
    reply(commands::Answer{false, json_string(e.what())});
    return;
  } catch (...) {
    reply(commands::Answer{false, json_string("the command failed")});
    return;
  }
  if (!known) reply(commands::Answer{false, json_string("command " + message.cmd + " not found")});
}

}  // namespace pelorin::shell
