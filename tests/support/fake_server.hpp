#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace pelorin::test {

// One request as the fake server received it.
struct RecordedRequest {
  std::string method;
  std::string target;  // as sent: path and query, percent-encoding kept
  std::string path;    // the target before "?"
  std::string query;   // the target after "?", empty when none
  std::vector<std::pair<std::string, std::string>> headers{};
  std::string body{};
  int remote_port = 0;  // the client's end of the connection: equal ports mean a reused connection

  // The first header of that name (any case).
  std::optional<std::string> header(std::string_view name) const;
};

struct FakeReply {
  int status = 200;
  std::string body{};
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers{};
};

// An HTTP or HTTPS server on 127.0.0.1 at a free port, serving from its own thread until destroyed.
// Routes match the method and the raw path exactly (percent-encoding kept, query ignored); an
// unmatched request gets an empty 404. Every request is recorded before it is answered.
// HTTPS uses a self-signed certificate for 127.0.0.1, made once per test process.
class FakeServer {
 public:
  enum class Scheme { Http, Https };
  using Handler = std::function<FakeReply(const RecordedRequest&)>;

  explicit FakeServer(Scheme scheme = Scheme::Http);
  // Releases every stall first, so a test ends promptly whatever its client did.
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  void on(const std::string& method, const std::string& path, Handler handler);
  void on(const std::string& method, const std::string& path, FakeReply reply);
  // Reads the request and sends nothing until release().
  void stall(const std::string& method, const std::string& path);
  // Sends the head and `reply.body`, announcing a Content-Length of `declared_length`, then sends
  // nothing more until release(), when it drops the connection.
  void stall_body(const std::string& method, const std::string& path, FakeReply reply, std::size_t declared_length);
  void release();

  std::uint16_t port() const { return port_; }
  std::string base_url() const;                    // "http://127.0.0.1:PORT"
  std::string url(std::string_view target) const;  // base_url() + target
  std::vector<RecordedRequest> requests() const;

 private:
  enum class Stall { None, Head, Body };
  struct Route {
    Handler handler;
    Stall stall = Stall::None;
    std::size_t declared_length = 0;
  };

  void wait_for_release();

  Scheme scheme_;
  std::unique_ptr<httplib::Server> server_;
  std::uint16_t port_ = 0;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable released_signal_;
  bool released_ = false;
  std::map<std::pair<std::string, std::string>, Route> routes_;
  std::vector<RecordedRequest> requests_;
};

// A loopback port that refuses connections: bound, never listening, for as long as this lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;

  std::uint16_t port() const { return port_; }

 private:
  int socket_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace pelorin::test
