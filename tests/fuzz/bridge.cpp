// The bridge's message parser and its one-reply rule. Every message, whatever its text, gets
// exactly one reply, which is a JSON envelope; accepted arguments are ones the commands' own
// reader takes; the link opener is handed only addresses in its scope.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "commands/dispatch.hpp"
#include "json/json.hpp"
#include "shell/bridge.hpp"
#include "shell/permissions.hpp"

namespace {

using namespace pelorin;

[[noreturn]] void broken(const char* what, std::string_view detail) {
  std::fprintf(stderr, "bridge: %s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Answers with the arguments, drops the reply unanswered, or knows no such command, by the name's
// length, so that each path of the bridge is taken.
class Dispatcher final : public commands::Dispatcher {
 public:
  bool dispatch(std::string_view name, std::string_view args_json, commands::Reply reply) override {
    switch (name.size() % 3) {
      case 0:
        reply(commands::Answer{true, std::string(args_json)});
        return true;
      case 1:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const auto parsed = shell::parse_command_message(text);
  if (const auto* message = std::get_if<shell::CommandMessage>(&parsed)) {
    if (text.find('\0') != std::string_view::npos) broken("accepted a message holding a NUL byte", text);
    const auto args = json::parse_value(message->args_json);
    if (!args) broken("arguments the commands' reader refuses", args.error().message);
    if (!args->is_object()) broken("arguments are not an object", message->args_json);
  } else if (!std::get<shell::MessageError>(parsed).text.starts_with("invalid command message: ")) {
    broken("refusal without its prefix", std::get<shell::MessageError>(parsed).text);
  }

  Dispatcher dispatcher;
  int deliveries = 0;
  shell::Bridge bridge(
      dispatcher,
      [&](const std::string& url) {
        if (!shell::in_opener_scope(url)) broken("link opener handed an address out of scope", url);
      },
      "main");
  bridge.handle(text, "pelorin://localhost", [&](std::string envelope) {
    ++deliveries;
    const auto reply = nlohmann::json::parse(envelope, nullptr, false);
    if (!reply.is_object() || !reply.contains("ok") || !reply["ok"].is_boolean())
      broken("reply is not an envelope", envelope);
  });
  if (deliveries != 1) broken("not exactly one reply", text);
  return 0;
}
