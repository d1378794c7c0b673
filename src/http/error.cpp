/*
 * Turns an Error value into the client's own message. Kinds that carry a URL name it, and status
 * errors are split into client and server errors by their code.
 */
#include "http/error.hpp"

#include "http/status.hpp"

namespace pelorin::http {

std::string Error::text() const {
  switch (kind) {
    case Kind::Builder: return "builder error";
    case Kind::Send: return "error sending request for url (" + url + ")";
    case Kind::Redirect: return "error following redirect for url (" + url + ")";
    case Kind::Body: return "request or response body error";
    case Kind::Decode: return "error decoding response body";
    case Kind::Cancelled: return "cancelled";
    case Kind::NotResent: return "request not sent again for url (" + url + ")";
    case Kind::Status:
      // Codes below 500 read as client errors and all others as server errors, so 404 gives "HTTP
      // status client error (404 Not Found) for url (...)".
      return std::string(status < 500 ? "HTTP status client error" : "HTTP status server error") + " (" +
             status_line(status) + ") for url (" + url + ")";
  }
  return {};
}

}  // namespace pelorin::http
