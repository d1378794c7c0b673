#pragma once

#include <cstdint>
#include <string>

namespace pelorin::http {

// A failure of the HTTP client, kept as a value; text() gives the client's own description.
struct Error {
  enum class Kind : std::uint8_t {
    Builder,   // the request cannot be built
    Send,      // connection, TLS, or a time-out before the reply head
    Redirect,  // a redirect that may not be followed
    Body,      // the reply body cannot be read (a time-out while reading included)
    Decode,    // the reply body is not the expected JSON
    Status,    // the client's own status check (400 to 599)
    Cancelled,  // the caller's stop request ended the exchange
    NotResent,  // the request's before_resend declined to send it again: it went out once, unanswered
  };

  Kind kind = Kind::Builder;
  std::string url;      // Send, Redirect, Status
  std::uint16_t status = 0;  // Status; Body: the status of the reply head

  std::string text() const;
};

}  // namespace pelorin::http
