// Prints what the fake back-end holds of the default fake world when it starts (seasons, recent
// targets, each player's profile and statistics, match details) as one JSON document, for
// scripts/fuzz.sh to cut the record reader's seeds from: the replies the fake would give, without
// building or starting it.
#include <exception>
#include <iostream>

#include "fakes/backend_data.hpp"

int main() {
  try {
    std::cout << pelorin::test::backend_data(pelorin::test::FakeWorld()).dump() << '\n';
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "fake_backend_data: " << error.what() << '\n';
    return 1;
  }
}
