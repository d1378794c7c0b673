#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelorin::test {

// A proxy on 127.0.0.1 at a free port, serving each connection on a thread of its own until
// destroyed. Two kinds:
// - relay: every connection is passed on to a fixed loopback port, after `delay` (as a new
//   connection over a real network arrives a handshake later);
// - HTTP proxy: records every byte clients send it; a CONNECT to a loopback port is tunnelled, any
//   other request is answered 502 without being passed on.
class LoopbackProxy {
 public:
  static LoopbackProxy relay(std::uint16_t upstream_port, std::chrono::milliseconds delay);
  static LoopbackProxy http_proxy();

  LoopbackProxy(LoopbackProxy&&) = delete;
  ~LoopbackProxy();

  std::uint16_t port() const { return port_; }
  std::string url() const;  // "http://127.0.0.1:PORT"
  // Everything clients sent, connection after connection (HTTP proxy only).
  std::string received() const;
  std::size_t connections() const;

 private:
  LoopbackProxy(std::uint16_t upstream_port, std::chrono::milliseconds delay, bool http);
  void serve(int client);
  void pump(int client, int upstream);
  void record(const char* data, std::size_t size);

  const std::uint16_t upstream_port_;
  const std::chrono::milliseconds delay_;
  const bool http_;
  int listener_ = -1;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable stopping_signal_;
  bool stopping_ = false;
  std::string received_;
  std::size_t connections_ = 0;
  std::vector<int> sockets_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace pelorin::test
