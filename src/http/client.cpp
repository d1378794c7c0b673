/*
 * Implements an HTTP client on libcurl. Client::send checks the method, header names and values,
 * and the URL, then calls Shared::exchange once per hop. It follows redirects itself, under one
 * deadline and within kMaxRedirects. exchange builds a fresh easy handle for each request, sets
 * headers, proxy, credentials and method, and runs the transfer through perform on a one-handle
 * multi, so a stop token can break off any stage. Callbacks fill a Received record with the
 * status, headers and body. Every copy of a Client holds the same Shared, whose libcurl share
 * object pools connections, DNS answers and TLS sessions behind one mutex per data kind.
 */
#include "http/client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "http/text.hpp"

namespace pelorin::http {
namespace {

constexpr int kMaxRedirects = 10;
constexpr std::string_view kLoopbackHost = "127.0.0.1";

// Only ASCII letters are folded. The four-iterator std::equal returns false when the lengths
// differ.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// RFC 9110 token: the form of a method and of a header name.
bool is_token(std::string_view text) {
  // Example: "X-Riot-Token" passes, while "Bad Header" fails on its space; an empty name also
  // fails.
  static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           kSymbols.find(c) != std::string_view::npos;
  });
}

// CR or LF would end the header early and let a value inject further fields.
bool is_header_value(std::string_view text) {
  // The explicit length of 3 keeps the NUL in the set; a view built from the bare literal would
  // stop before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

struct UrlHandle {
  // curl_url can return null; parse_url checks for this before using the handle.
  CURLU* url = curl_url();
  UrlHandle() = default;
  UrlHandle(const UrlHandle&) = delete;
  UrlHandle& operator=(const UrlHandle&) = delete;
  ~UrlHandle() { curl_url_cleanup(url); }

  std::string part(CURLUPart which, unsigned flags = 0) const {
    char* text = nullptr;
    // A part that is missing or fails to read becomes an empty string, and parse_url rejects an
    // empty host.
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK) return {};
    std::string out(text);
    curl_free(text);
    return out;
  }
};

struct ParsedUrl {
  std::string text;
  Origin origin;
};

// Parses `target` as an absolute http or https URL, or as a reference relative to `base`.
std::optional<ParsedUrl> parse_url(const std::string& target, const std::string* base = nullptr) {
  UrlHandle handle;
  if (handle.url == nullptr) return std::nullopt;
  // Setting the base first lets a relative target resolve against it. CURLU_PATH_AS_IS keeps dot
  // segments as written.
  if (base != nullptr && curl_url_set(handle.url, CURLUPART_URL, base->c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) {
    return std::nullopt;
  }
  if (curl_url_set(handle.url, CURLUPART_URL, target.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) return std::nullopt;
  Origin origin{handle.part(CURLUPART_SCHEME), handle.part(CURLUPART_HOST),
                handle.part(CURLUPART_PORT, CURLU_DEFAULT_PORT)};
  if ((origin.scheme != "http" && origin.scheme != "https") || origin.host.empty()) return std::nullopt;
  // An absolute target keeps its own text; a relative one takes the URL resolved against the base.
  return ParsedUrl{base == nullptr ? target : handle.part(CURLUPART_URL), std::move(origin)};
}

struct EasyHandle {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  EasyHandle() = default;
  EasyHandle(const EasyHandle&) = delete;
  EasyHandle& operator=(const EasyHandle&) = delete;
  ~EasyHandle() {
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
  }
};

// What one exchange received; `head_done` tells a failure before the reply head from one after.
struct Received {
  const Request* request = nullptr;
  std::uint16_t status = 0;
  Headers headers;
  std::string body;
  bool head_done = false;
  bool body_skipped = false;  // the head's status asked for no body: the exchange ended there
  int sends = 0;              // times the request was about to go on the wire
  bool resend_declined = false;
};

// Called by libcurl each time the request is about to be sent on a connection, a re-send included.
int on_send(void* user, char*, char*, int, int) {
  auto& received = *static_cast<Received*>(user);
  const auto& request = *received.request;
  if (++received.sends > 1 && request.before_resend && !request.before_resend()) {
    received.resend_declined = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& received = *static_cast<Received*>(user);
  // libcurl passes each head line with its line ending still attached.
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new head (after a 1xx reply): start over.
    received.headers = {};
    const auto space = line.find(' ');
    received.status = 0;
    // The status is read from the digits after the first space. Example: "HTTP/1.1 204 No Content"
    // gives 204 and "HTTP/2 200" gives 200.
    for (auto at = space == std::string_view::npos ? line.size() : space + 1;
         at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
      received.status = static_cast<std::uint16_t>(received.status * 10 + (line[at] - '0'));
    }
  } else if (line.empty()) {
    // The blank line ending a 1xx head has a status below 200 and is skipped, so head_done marks
    // only the final head.
    if (received.status >= 200) {
      received.head_done = true;
      const auto& request = *received.request;
      if (request.on_head) request.on_head();
      if (request.wants_body != nullptr && !request.wants_body(received.status)) {
        // Returning less than given ends the transfer before any of the body is awaited.
        received.body_skipped = true;
        return 0;
      }
    }
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    auto value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // Names are kept as sent and repeats are appended, so Headers::get returns the first field of
    // a name.
    received.headers.add(std::string(line.substr(0, colon)), std::string(value));
  }
  return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  // The body arrives in pieces and is appended in order; with gzip requested, libcurl hands over
  // the bytes already decoded.
  static_cast<Received*>(user)->body.append(data, size * count);
  return size * count;
}

bool is_redirect(std::uint16_t status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool carries_credentials(const Request& request) {
  if (request.basic_auth) return true;
  const auto& fields = request.headers.fields();
  // Header names are matched case-insensitively, so "Cookie" and "COOKIE" both count as
  // credentials.
  return std::any_of(fields.begin(), fields.end(), [](const auto& field) {
    return equal_ignoring_case(field.first, "authorization") || equal_ignoring_case(field.first, "x-riot-token") ||
           equal_ignoring_case(field.first, "cookie");
  });
}

Error error(Error::Kind kind, std::string url = {}) { return Error{kind, std::move(url), 0}; }

struct MultiHandle {
  CURLM* multi = curl_multi_init();
  CURL* easy = nullptr;
  MultiHandle() = default;
  MultiHandle(const MultiHandle&) = delete;
  MultiHandle& operator=(const MultiHandle&) = delete;
  ~MultiHandle() {
    if (easy != nullptr) curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
  }
};

// Runs one transfer to its end, or until `stop` is requested: the stop wakes the wait at once, so a
// transfer stalled in any stage (resolving, connecting, waiting for a head or a body) ends promptly.
// Nothing when the stop ended it.
std::optional<CURLcode> perform(CURL* curl, std::stop_token stop) {
  MultiHandle handle;
  // A multi handle that cannot be set up is reported as CURLE_OUT_OF_MEMORY, which exchange turns
  // into a Send or Body error.
  if (handle.multi == nullptr || curl_multi_add_handle(handle.multi, curl) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  handle.easy = curl;
  // If a stop was already requested, std::stop_callback runs at once; otherwise it wakes
  // curl_multi_poll from the stopping thread.
  std::stop_callback wake(stop, [multi = handle.multi] { curl_multi_wakeup(multi); });
  for (;;) {
    int running = 0;
    if (curl_multi_perform(handle.multi, &running) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(handle.multi, &queued)) {
      // Finished messages are read before the stop check, so a transfer that completed is returned
      // even if a stop arrived at the same time.
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) return message->data.result;
    }
    if (stop.stop_requested()) return std::nullopt;
    // libcurl's own time-outs still apply; the wait only bounds how long one poll may take.
    if (curl_multi_poll(handle.multi, nullptr, 0, 1000, nullptr) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
  }
}

}  // namespace

void global_init() {
  static std::once_flag once;
  // curl_global_init must run before any other libcurl use and not concurrently with it; call_once
  // runs it one time for the whole process.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Headers::Headers(std::initializer_list<std::pair<std::string, std::string>> fields) : fields_(fields) {}

// Adds a field without replacing earlier ones of the same name.
void Headers::add(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }

std::optional<std::string_view> Headers::get(std::string_view name) const {
  for (const auto& [field, value] : fields_) {
    if (equal_ignoring_case(field, name)) return value;
  }
  return std::nullopt;
}

// Bytes that are not valid UTF-8 are replaced rather than failing the call.
std::string Response::text() const { return decode_utf8_lossy(body); }

struct Client::Shared {
  ClientOptions options;
  bool loopback_peer = false;
  CURLSH* share = nullptr;
  // One mutex per curl_lock_data value. It is mutable because the lock callbacks receive a pointer
  // to a const Shared.
  mutable std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

  Shared(ClientOptions chosen, bool loopback) : options(chosen), loopback_peer(loopback), share(curl_share_init()) {
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Shared::lock);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Shared::unlock);
    curl_share_setopt(share, CURLSHOPT_USERDATA, this);
    // Connections, DNS answers and TLS sessions are reused across every exchange made by Clients
    // that share this object.
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  ~Shared() { curl_share_cleanup(share); }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    // The access kind is ignored, so shared and exclusive requests both take the same mutex.
    static_cast<const Shared*>(user)->locks.at(data).lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<const Shared*>(user)->locks.at(data).unlock();
  }

  // One exchange with no redirect followed.
  Result<Received, Error> exchange(const ParsedUrl& url, const Request& request,
                                   std::chrono::milliseconds time_left) const;
};

Result<Received, Error> Client::Shared::exchange(const ParsedUrl& url, const Request& request,
                                                 std::chrono::milliseconds time_left) const {
  // A stop already requested returns Cancelled before any handle is created.
  if (request.stop.stop_requested()) return fail(error(Error::Kind::Cancelled));
  EasyHandle easy;
  if (easy.curl == nullptr) return fail(error(Error::Kind::Builder));
  CURL* curl = easy.curl;

  const bool with_body = request.body.has_value();
  for (const auto& [name, value] : request.headers.fields()) {
    // "Name;" is libcurl's form for a header sent with an empty value.
    const auto line = value.empty() ? name + ";" : name + ": " + value;
    easy.headers = curl_slist_append(easy.headers, line.c_str());
  }
  // A body without a Content-Type header is labelled as JSON.
  if (with_body && !request.headers.contains("content-type"))
    easy.headers = curl_slist_append(easy.headers, "Content-Type: application/json");
  // A large body would otherwise wait for a 100 Continue the server may never send.
  if (!request.headers.contains("expect")) easy.headers = curl_slist_append(easy.headers, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, url.text.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_SHARE, share);
  // Signals are disabled because transfers run on many threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  // Redirects are followed by Client::send, which checks the origin and rewrites the method on
  // each hop.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip");
  // libcurl reads a timeout of 0 as no limit at all, so at least 1 ms is passed.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(time_left.count(), 1)));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers);
  curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  // The request's own headers never go into a proxy's CONNECT.
  curl_easy_setopt(curl, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
  // A credential over plain http goes direct, never through a proxy, which would read it; over
  // https a proxy only ever tunnels it.
  const bool secret = carries_credentials(request);
  // No proxy is used when proxies are turned off, or when credentials would travel over plain
  // http.
  if (!options.use_proxy || (secret && url.origin.scheme == "http")) {
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
  } else if (secret) {
    // With credentials over https, the proxy is asked for a CONNECT tunnel and never handles the
    // request itself.
    curl_easy_setopt(curl, CURLOPT_HTTPPROXYTUNNEL, 1L);
  }
  if (loopback_peer) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  if (request.basic_auth) {
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, request.basic_auth->user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, request.basic_auth->password.c_str());
  }

  if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (with_body || request.method == "POST") {
    const std::string_view body = with_body ? std::string_view(*request.body) : std::string_view("");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.data());
    // Other methods that carry a body, such as PUT, are sent as that method with the POST body
    // settings.
    if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else if (request.method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  Received received;
  received.request = &request;
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &on_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &on_send);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &received);

  const auto outcome = perform(curl, request.stop);
  // A re-send abandoned on a stop request ends the transfer before the stop is seen.
  if (!outcome || (*outcome == CURLE_ABORTED_BY_CALLBACK && request.stop.stop_requested())) {
    return fail(error(Error::Kind::Cancelled));
  }
  // The request was not sent again because before_resend declined; the caller gets the URL.
  if (*outcome == CURLE_ABORTED_BY_CALLBACK && received.resend_declined) {
    return fail(error(Error::Kind::NotResent, request.url));
  }
  // A refused body returns 0 from on_header, which libcurl reports as a write error; body_skipped
  // keeps that from counting as a failure.
  if (*outcome != CURLE_OK && !received.body_skipped) {
    if (received.head_done) {
      // Callers that read failed replies' bodies as empty still need the status of the head.
      auto body_error = error(Error::Kind::Body);
      body_error.status = received.status;
      return fail(std::move(body_error));
    }
    return fail(error(Error::Kind::Send, request.url));
  }
  // The status already parsed by on_header is kept here.
  if (received.body_skipped) {
    received.body.clear();
    return received;
  }
  long status = 0;
  // For a completed transfer, libcurl reports the status of the final response.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  received.status = static_cast<std::uint16_t>(status);
  return received;
}

Client::Client(ClientOptions options) : Client(options, false) {}

Client::Client(ClientOptions options, bool loopback_peer) {
  global_init();
  shared_ = std::make_shared<const Shared>(options, loopback_peer);
}

Client Client::loopback_peer(std::chrono::milliseconds timeout) {
  // A loopback peer follows no redirects and never uses a proxy.
  return Client(ClientOptions{timeout, Redirects::None, false}, true);
}

Result<Response, Error> Client::send(const Request& request) const {
  // The deadline covers every hop, so redirects share one timeout budget.
  const auto deadline = std::chrono::steady_clock::now() + shared_->options.timeout;

  if (!is_token(request.method)) return fail(error(Error::Kind::Builder));
  for (const auto& [name, value] : request.headers.fields()) {
    if (!is_token(name) || !is_header_value(value)) return fail(error(Error::Kind::Builder));
  }
  auto url = parse_url(request.url);
  if (!url) return fail(error(Error::Kind::Builder));
  // This check sees only the first URL; the loopback client follows no redirects, so there is no
  // later hop to check.
  if (shared_->loopback_peer && (url->origin.scheme != "https" || url->origin.host != kLoopbackHost)) {
    return fail(error(Error::Kind::Builder));
  }

  // Each redirect hop changes this copy; the caller's request stays as it was.
  Request current = request;
  for (int followed = 0;; ++followed) {
    const auto time_left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // When the budget is spent between hops, the result is a Send error for the URL being
    // requested.
    if (time_left.count() <= 0) return fail(error(Error::Kind::Send, current.url));
    auto received = shared_->exchange(*url, current, time_left);
    if (!received) return fail(std::move(received).error());

    const auto location = received->headers.get("location");
    if (shared_->options.redirects == Redirects::None || !is_redirect(received->status) || !location) {
      // The Response carries the URL of the last hop, not necessarily the one first requested.
      return Response{received->status, std::move(received->headers), std::move(received->body), url->text};
    }
    auto next = parse_url(std::string(*location), &url->text);
    // Credentials must never reach another origin; a request without any may go anywhere.
    if (!next || (carries_credentials(current) && next->origin != url->origin) || followed == kMaxRedirects) {
      return fail(error(Error::Kind::Redirect, url->text));
    }
    const auto status = received->status;
    // A 303 turns any request except HEAD into GET; a 301 or 302 does so only for POST. The body
    // and Content-Type are dropped, while 307 and 308 keep the method and the body.
    if ((status == 303 && current.method != "HEAD") || ((status == 301 || status == 302) && current.method == "POST")) {
      current.method = "GET";
      current.body.reset();
      Headers kept;
      for (const auto& [name, value] : current.headers.fields()) {
        if (!equal_ignoring_case(name, "content-type")) kept.add(name, value);
      }
      current.headers = std::move(kept);
    }
    // The next hop uses the URL resolved against the previous one, so it is always absolute.
    current.url = next->text;
    url = std::move(next);
  }
}

Result<void, Error> check_status(const Response& response) {
  // Only 4xx and 5xx fail; a 3xx that was not followed passes as a success.
  if (response.status >= 400 && response.status <= 599) {
    return fail(Error{Error::Kind::Status, response.url, response.status});
  }
  return {};
}

}  // namespace pelorin::http
