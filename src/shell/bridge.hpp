#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "commands/dispatch.hpp"

namespace pelorin::shell {

// What the page posts: {"cmd": name, "args": {...}}.
struct CommandMessage {
  std::string cmd;
  std::string args_json;  // always an object; "{}" when the page sent none
};

struct MessageError {
  std::string text;
};

std::variant<CommandMessage, MessageError> parse_command_message(std::string_view text);

// The reply text the page's invoke() decodes: {"ok":true,"value":…} or {"ok":false,"error":…}.
std::string envelope(const commands::Answer& answer);
std::string error_envelope(std::string_view message);

// Hands the envelope text to the page; called at most once per invocation, from any thread.
using Deliver = std::function<void(std::string envelope)>;

// A Reply that answers exactly once: later calls are ignored, and a reply dropped unanswered (a
// command body that lost it) still answers, with an error.
commands::Reply reply_once(Deliver deliver);

// The shell's side of one invocation: origin gate, admission, the shell's own commands, then the
// program's dispatcher. Every path ends in exactly one delivery.
class Bridge {
 public:
  using OpenUrl = std::function<void(const std::string& url)>;

  Bridge(commands::Dispatcher& dispatcher, OpenUrl open_url, std::string window_label);

  void handle(std::string_view message_text, std::string_view origin, Deliver deliver);

 private:
  commands::Dispatcher& dispatcher_;
  OpenUrl open_url_;
  std::string window_label_;
};

}  // namespace pelorin::shell
