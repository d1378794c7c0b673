/*
 * Runs a loopback TCP proxy: an acceptor thread starts a serve() thread per connection, which
 * waits the relay delay or reads a CONNECT head, connects upstream, and pump() copies bytes both
 * ways. Sockets and threads are listed under one mutex with the stopping flag; the destructor
 * shuts every socket down to wake blocked calls, joins all threads, and only then closes the
 * descriptors.
 */
#include "support/loopback_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <csignal>
#include <stdexcept>

namespace pelorin::test {
namespace {

sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

// Returns a connected descriptor, or -1 after closing the socket when connect fails.
int connect_loopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const auto address = loopback(port);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Loops over partial sends; MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, and an error or
// zero bytes sent returns false.
bool send_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const auto sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// The port of "CONNECT 127.0.0.1:PORT HTTP/1.1"; 0 for any other request line.
std::uint16_t connect_port(const std::string& head) {
  constexpr std::string_view prefix = "CONNECT 127.0.0.1:";
  if (!head.starts_with(prefix)) return 0;
  std::uint16_t port = 0;
  const char* begin = head.data() + prefix.size();
  std::from_chars(begin, head.data() + head.size(), port);
  return port;
}

}  // namespace

LoopbackProxy LoopbackProxy::relay(std::uint16_t upstream_port, std::chrono::milliseconds delay) {
  return LoopbackProxy(upstream_port, delay, false);
}

LoopbackProxy LoopbackProxy::http_proxy() { return LoopbackProxy(0, {}, true); }

LoopbackProxy::LoopbackProxy(std::uint16_t upstream_port, std::chrono::milliseconds delay, bool http)
    : upstream_port_(upstream_port), delay_(delay), http_(http) {
  std::signal(SIGPIPE, SIG_IGN);
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  auto address = loopback(0);
  socklen_t length = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("the loopback proxy could not listen");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] {
    for (;;) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      std::lock_guard lock(mutex_);
      // Checked under the mutex: once the destructor has shut the listed sockets down, a new
      // connection would not be, so it is closed instead; accept failing after the listener's
      // shutdown ends the loop.
      if (client < 0 || stopping_) {
        if (client >= 0) ::close(client);
        return;
      }
      ++connections_;
      sockets_.push_back(client);
      threads_.emplace_back([this, client] { serve(client); });
    }
  });
}

LoopbackProxy::~LoopbackProxy() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Wakes accept() and every blocked read; the descriptors are closed once nothing uses them.
    ::shutdown(listener_, SHUT_RDWR);
    for (const int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
  }
  stopping_signal_.notify_all();
  acceptor_.join();
  for (auto& thread : threads_) thread.join();
  for (const int fd : sockets_) ::close(fd);
  ::close(listener_);
}

std::string LoopbackProxy::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LoopbackProxy::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::size_t LoopbackProxy::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

void LoopbackProxy::record(const char* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  received_.append(data, size);
}

void LoopbackProxy::serve(int client) {
  std::uint16_t target = upstream_port_;
  if (http_) {
    std::string head;
    char buffer[4096];
    // Reads until the blank line that ends the head, recording every byte; a closed or failed read
    // ends the connection.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const auto got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      head.append(buffer, static_cast<std::size_t>(got));
      record(buffer, static_cast<std::size_t>(got));
    }
    target = connect_port(head);
    if (target == 0) {
      constexpr std::string_view refused = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      send_all(client, refused.data(), refused.size());
      ::shutdown(client, SHUT_RDWR);
      return;
    }
  } else {
    std::unique_lock lock(mutex_);
    // The relay waits delay_, but the wait ends at once when the destructor sets stopping_, and
    // then returns without connecting.
    if (stopping_signal_.wait_for(lock, delay_, [this] { return stopping_; })) return;
  }
  const int upstream = connect_loopback(target);
  if (upstream < 0) {
    ::shutdown(client, SHUT_RDWR);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    sockets_.push_back(upstream);
    // Listed under the mutex so that the destructor closes it; if stopping has already begun, it
    // is shut down here, since the destructor's shutdown loop may already have passed.
    if (stopping_) ::shutdown(upstream, SHUT_RDWR);
  }
  if (http_) {
    constexpr std::string_view established = "HTTP/1.1 200 Connection established\r\n\r\n";
    send_all(client, established.data(), established.size());
  }
  pump(client, upstream);
}

// Copies both ways until either side closes, then closes both directions of both.
void LoopbackProxy::pump(int client, int upstream) {
  pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
  char buffer[16384];
  for (;;) {
    // poll waits with no time-out; the destructor's shutdowns make it return with sockets whose
    // recv gives 0.
    if (::poll(fds, 2, -1) < 0) break;
    bool open = true;
    for (int i = 0; i < 2 && open; ++i) {
      if (fds[i].revents == 0) continue;
      const auto got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (got <= 0) {
        open = false;
        break;
      }
      const auto size = static_cast<std::size_t>(got);
      // Only the HTTP proxy records, and only bytes from the client, including tunnelled data
      // after the CONNECT head.
      if (i == 0 && http_) record(buffer, size);
      open = send_all(fds[1 - i].fd, buffer, size);
    }
    if (!open) break;
  }
  ::shutdown(client, SHUT_RDWR);
  ::shutdown(upstream, SHUT_RDWR);
}

}  // namespace pelorin::test
