/*
 * Checks the exact text that app_error_message gives for each AppError variant, and that
 * write_app_error emits that same text as a JSON string. One table pairs variants with their
 * messages, including edge values: a zero and a maximal retry delay, an unknown HTTP status, an
 * HTTP error with no URL, and an empty Other message. A second test checks JSON escaping, and that
 * two variants with equal messages serialize identically.
 */
#include "riot/error.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace pelorin {
namespace {

// Every message is compared in full, so any change of wording or punctuation in the error texts
// fails here.
TEST(AppError, MessagesAreExact) {
  const struct {
    AppError error;
    std::string message;
  } cases[] = {
      {AppError::MissingApiKey{}, "missing or invalid Riot API key"},
      {AppError::Unauthorized{}, "unauthorized \xE2\x80\x94 check your Riot API key (it may have expired)"},
      {AppError::Forbidden{}, "forbidden"},
      {AppError::NotFound{}, "not found"},
      {AppError::RateLimited{0}, "rate limited \xE2\x80\x94 retry after 0s"},
      {AppError::RateLimited{std::numeric_limits<std::uint64_t>::max()},
       "rate limited \xE2\x80\x94 retry after 18446744073709551615s"},
      {AppError::ServerError{500}, "Riot API server error: 500"},
      {AppError::Http{http::Error{http::Error::Kind::Send, "https://x.test/a", 0}},
       "HTTP error: error sending request for url (https://x.test/a)"},
      {AppError::Http{http::Error{http::Error::Kind::Status, "https://x.test/b", 418}},
       "HTTP error: HTTP status client error (418 I'm a teapot) for url (https://x.test/b)"},
      {AppError::Http{http::Error{http::Error::Kind::Status, "u", 599}},
       "HTTP error: HTTP status server error (599 <unknown status code>) for url (u)"},
      {AppError::Http{http::Error{http::Error::Kind::Decode, {}, 0}}, "HTTP error: error decoding response body"},
      {AppError::Json{json::Error{"expected value at line 1"}}, "JSON error: expected value at line 1"},
      {map_store_error("disk full"), "Store error: disk full"},
      {AppError::InvalidRiotId{}, "Invalid Riot ID format \xE2\x80\x94 expected `gameName#tagLine`"},
      {AppError::Other{""}, ""},
      {AppError::Other{"API returned 500 Internal Server Error: boom"}, "API returned 500 Internal Server Error: boom"},
  };
  // EXPECT rather than ASSERT, so every wrong row is reported in one run.
  for (const auto& c : cases) EXPECT_EQ(app_error_message(c.error), c.message);
}

TEST(AppError, JsonFormIsTheMessageAsAString) {
  EXPECT_EQ(write_app_error(AppError::Other{""}), "\"\"");
  // The quote and the newline inside the store message come out as escaped sequences, so the JSON
  // form escapes the message text rather than copying it raw.
  EXPECT_EQ(write_app_error(map_store_error("bad \"quote\"\n")), "\"Store error: bad \\\"quote\\\"\\n\"");
  const auto invalid = write_app_error(AppError::InvalidRiotId{});
  // The size is in bytes: the message's 54 plus the two enclosing quotes, since this message has
  // nothing that needs escaping.
  EXPECT_EQ(invalid.size(), 54u + 2u);
  EXPECT_EQ(invalid, "\"Invalid Riot ID format \xE2\x80\x94 expected `gameName#tagLine`\"");
  // The JSON form depends only on the message, so NotFound and an Other carrying "not found"
  // serialize to the same string.
  EXPECT_EQ(write_app_error(AppError::NotFound{}), write_app_error(AppError::Other{"not found"}));
}

}  // namespace
}  // namespace pelorin
