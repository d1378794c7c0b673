/*
 * Runs an httplib server on a loopback port with one catch-all handler that records each request,
 * finds its (method, path) route and answers it, or holds it until release(). Routes, records and
 * the release flag share one mutex, and the handler copies its route out so that handlers and
 * stalls run unlocked. The constructor returns only once the accept loop runs; the destructor
 * releases stalls before stopping the server and joining its thread.
 */
#include "support/fake_server.hpp"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/temp_dir.hpp"

namespace pelorin::test {
namespace {

struct Certificate {
  TempDir dir;
  std::filesystem::path cert = dir.path() / "cert.pem";
  std::filesystem::path key = dir.path() / "key.pem";

  Certificate() {
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1"
        " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make a test certificate");
  }
};

// Made on first use and kept for the rest of the test process.
const Certificate& self_signed_certificate() {
  // A function-local static is built once, thread-safely, on first use; a throw leaves it unbuilt,
  // so the next call tries again.
  static const Certificate certificate;
  return certificate;
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [field, value] : headers) {
    // Names compare by size first, then character by character without case, so "content-type"
    // matches "Content-Type".
    if (field.size() == name.size() && std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return value;
    }
  }
  return std::nullopt;
}

FakeServer::FakeServer(Scheme scheme) : scheme_(scheme) {
  // A client that gives up closes its end; writing to it must not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  if (scheme == Scheme::Https) {
    const auto& certificate = self_signed_certificate();
    server_ = std::make_unique<httplib::SSLServer>(certificate.cert.c_str(), certificate.key.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) throw std::runtime_error("the fake server could not be set up");

  const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
    // path starts as the whole target and query as empty; both are split only when a "?" is
    // present, e.g. "/a?b=1" gives path "/a" and query "b=1".
    RecordedRequest recorded{request.method, request.target, request.target, {}, {}, request.body, request.remote_port};
    if (const auto mark = request.target.find('?'); mark != std::string::npos) {
      recorded.path = request.target.substr(0, mark);
      recorded.query = request.target.substr(mark + 1);
    }
    for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);

    Route route;
    {
      std::lock_guard lock(mutex_);
      // Recorded before the route lookup, so unmatched requests are recorded too.
      requests_.push_back(recorded);
      const auto found = routes_.find({recorded.method, recorded.path});
      if (found == routes_.end()) {
        response.status = 404;
        return;
      }
      // The route is copied out so that the handler and any stall run after the lock is dropped;
      // wait_for_release takes the same mutex.
      route = found->second;
    }
    // The request has already been read; once released, it gets an empty 503.
    if (route.stall == Stall::Head) {
      wait_for_release();
      response.status = 503;
      return;
    }
    const auto reply = route.handler(recorded);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    if (route.stall == Stall::Body) {
      // The provider announces declared_length but sends only reply.body at offset 0; its next
      // call waits for release, and returning false drops the connection.
      response.set_content_provider(
          route.declared_length, reply.content_type,
          [this, sent = reply.body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0 && !sent.empty()) return sink.write(sent.data(), sent.size());
            wait_for_release();
            return false;
          });
    } else {
      response.set_content(reply.body, reply.content_type);
    }
  };
  server_->Get(".*", dispatch);
  server_->Post(".*", dispatch);
  server_->Put(".*", dispatch);
  server_->Patch(".*", dispatch);
  server_->Delete(".*", dispatch);
  server_->Options(".*", dispatch);

  const int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error("the fake server could not bind a loopback port");
  port_ = static_cast<std::uint16_t>(port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() does nothing to a server whose accept loop has not started yet, so wait for it here.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeServer::~FakeServer() {
  release();
  server_->stop();
  thread_.join();
}

void FakeServer::on(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(mutex_);
  // A later registration for the same method and path replaces the earlier one, stall or not.
  routes_[{method, path}] = Route{std::move(handler)};
}

void FakeServer::on(const std::string& method, const std::string& path, FakeReply reply) {
  on(method, path, [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void FakeServer::stall(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  routes_[{method, path}] = Route{nullptr, Stall::Head};
}

void FakeServer::stall_body(const std::string& method, const std::string& path, FakeReply reply,
                            std::size_t declared_length) {
  std::lock_guard lock(mutex_);
  routes_[{method, path}] =
      Route{[reply = std::move(reply)](const RecordedRequest&) { return reply; }, Stall::Body, declared_length};
}

// released_ is set under the mutex before notifying, so a waiter cannot miss it; it stays true, so
// any later stall on this server passes at once.
void FakeServer::release() {
  {
    std::lock_guard lock(mutex_);
    released_ = true;
  }
  released_signal_.notify_all();
}

void FakeServer::wait_for_release() {
  std::unique_lock lock(mutex_);
  released_signal_.wait(lock, [this] { return released_; });
}

std::string FakeServer::base_url() const {
  return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string FakeServer::url(std::string_view target) const { return base_url() + std::string(target); }

std::vector<RecordedRequest> FakeServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Binding to port 0 lets the kernel pick a free port, read back with getsockname; with no listen()
// connections are refused, and keeping the socket reserves the port.
RefusingPort::RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("could not reserve a loopback port");
  }
  port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() { ::close(socket_); }

}  // namespace pelorin::test
